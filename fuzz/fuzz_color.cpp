// Colour strings on arbitrary bytes (as UTF-8): the checked and the raising reader agree,
// and a colour read writes as a string that reads back to it.
#include "platform/uQvColor.h"
#include "platform/uQvStrUtils.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const String S = Utf8ToString(std::string(reinterpret_cast<const char*>(Data), Size));
    TColor Tried = 0;
    const bool Ok = TryStringToColor(S, Tried);
    bool Raised = false;
    TColor Read = 0;
    try {
        Read = StringToColor(S);
    } catch (const std::exception&) {
        Raised = true;
    }
    if (Ok == Raised || (Ok && Read != Tried)) std::abort();
    if (!Ok) return 0;
    TColor Again = 0;
    if (!TryStringToColor(ColorToString(Tried), Again) || Again != Tried) std::abort();
    String Name;
    if (ColorToIdent(Tried, Name) && (!IdentToColor(Name, Again) || Again != Tried)) std::abort();
    return 0;
}
