// An image list's stored entries read from arbitrary bytes: a read either takes the whole
// input, which then writes back byte for byte, or raises an error and leaves the list as it
// was.
#include "framework/uQvImgList.h"
#include "framework/uQvStreams.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    TImageList List(nullptr);
    List.SetWidth(3);
    List.SetHeight(2);
    TMemoryStream In(Bytes);
    bool Read = false;
    try {
        List.ReadData(In);
        Read = true;
    } catch (const std::exception&) {
    }
    if (!Read) {
        if (List.Count() != 0 || List.Width() != 3 || List.Height() != 2) std::abort();
        return 0;
    }
    TMemoryStream Out;
    List.WriteData(Out);
    if (Out.Bytes() != Bytes) std::abort();
    return 0;
}
