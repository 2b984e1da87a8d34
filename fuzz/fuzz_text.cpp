// Text decoding on arbitrary bytes: the first byte picks a code page and an XML encoding.
// Text decoded from a code page encodes back to bytes that decode to it again, a string
// list saved and loaded again holds the same lines, and an XML stream's text decoded,
// encoded and decoded again is unchanged.
#include "framework/uQvStreams.h"
#include "framework/uQvStringList.h"
#include "platform/uQvCodePages.h"
#include "xml/uQvXmlEncoding.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool Condition) {
    if (!Condition) std::abort();
}

constexpr int CodePages[] = {936, 950, 932, 949, 1252, 1251, 437, 65001};
constexpr TXmlStringEncoding Encodings[] = {seAnsi, seUTF8, seUTF16BE, seUTF16LE};

void CodePageRoundTrip(std::string_view Bytes, int CodePage) {
    const String Text = CodePageToString(Bytes, CodePage);
    // Undecodable bytes became U+FFFD, which the code page cannot hold.
    if (Text.find(u'\uFFFD') != String::npos) return;
    Check(CodePageToString(StringToCodePage(Text, CodePage), CodePage) == Text);
}

void StringListRoundTrip(std::string_view Bytes) {
    TStringList Read;
    TMemoryStream In(Bytes);
    Read.LoadFromStream(In);
    TMemoryStream Saved;
    Read.SaveToStream(Saved);
    Saved.SetPosition(0);
    TStringList Again;
    Again.LoadFromStream(Saved);
    Check(Again.Count() == Read.Count());
    for (int I = 0; I < Read.Count(); ++I) Check(Again.Strings(I) == Read.Strings(I));
}

void XmlRoundTrip(std::string_view Bytes, TXmlStringEncoding Encoding, int CodePage) {
    const std::string Utf8 = XmlDecode(Bytes, Encoding, CodePage);
    std::string Encoded;
    if (!XmlEncode(Utf8, Encoding, CodePage, Encoded)) return;
    // UTF-16 comes back after its byte order mark.
    std::string_view Body = Encoded;
    if ((Encoding == seUTF16BE || Encoding == seUTF16LE) && Body.size() >= 2) Body.remove_prefix(2);
    Check(XmlDecode(Body, Encoding, CodePage) == Utf8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    const int CodePage = CodePages[Data[0] % std::size(CodePages)];
    const TXmlStringEncoding Encoding = Encodings[Data[0] / std::size(CodePages) % std::size(Encodings)];
    const std::string_view Bytes(reinterpret_cast<const char*>(Data + 1), Size - 1);
    CodePageRoundTrip(Bytes, CodePage);
    StringListRoundTrip(Bytes);
    XmlRoundTrip(Bytes, Encoding, CodePage);
    return 0;
}
