/*
 * Reads a byte stream into a TQvXmlDocument in one forward pass, without recursion. Run picks the
 * encoding from the first bytes and decodes to UTF-8 with LF line ends when needed. It then loops:
 * text up to the next "<" goes to the innermost open element or to the root list, and ParseTag
 * classifies the tag and hands it to one parsing method. Open elements are kept on the FOpen stack
 * rather than the call stack. FStop, set by premature ends and illegal tags, ends the loop. Names
 * and texts go through FSymbols, so their IDs may be written a few nodes later; Flush must run
 * before any text is read back or FText is replaced.
 */
#include "xml/uQvXmlParser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "xml/uQvXmlCharsets.h"
#include "xml/uQvXmlDocument.h"
#include "xml/uQvXmlEncoding.h"

namespace {

// Character classes of the scanners, one table lookup per byte.
enum : uint8_t {
    ccBlank = 1,     // TAB, LF, CR, space
    ccNameEnd = 2,   // ends an element name: blank, "/", ">", "["
    ccAttrEnd = 4,   // ends an attribute name: blank, "=", "/", ">", "?"
    ccListEnd = 8,   // ends an attribute list: "!", "/", ">", "?"
    ccTokenEnd = 16  // ends a name in a document type: blank, ">", "["
};

// Built at compile time. Blanks get every class except ccListEnd, so a blank ends names and tokens
// but never the attribute list, whose loop skips blanks itself.
struct TCharClasses {
    uint8_t Of[256] = {};
    constexpr TCharClasses() {
        for (unsigned char C : {'\t', '\n', '\r', ' '}) Of[C] = ccBlank | ccNameEnd | ccAttrEnd | ccTokenEnd;
        for (unsigned char C : {'/', '>', '['}) Of[C] |= ccNameEnd;
        for (unsigned char C : {'=', '/', '>', '?'}) Of[C] |= ccAttrEnd;
        for (unsigned char C : {'!', '/', '>', '?'}) Of[C] |= ccListEnd;
        for (unsigned char C : {'>', '['}) Of[C] |= ccTokenEnd;
    }
};
constexpr TCharClasses Classes;

// True when C has any of the bits in Class. The byte indexes the table through unsigned char, so
// bytes of 128 and up never give a negative index.
bool Is(char C, uint8_t Class) { return (Classes.Of[static_cast<unsigned char>(C)] & Class) != 0; }

// Text blanks: every byte below 33.
bool IsLow(char C) { return static_cast<unsigned char>(C) < 33; }

std::string_view TrimLow(std::string_view S) {
    while (!S.empty() && IsLow(S.front())) S.remove_prefix(1);
    while (!S.empty() && IsLow(S.back())) S.remove_suffix(1);
    return S;
}

// The case folding covers ASCII only: bytes outside a to z compare exactly, so non-ASCII letters
// that differ in case do not match.
bool SameAsciiNoCase(std::string_view A, std::string_view B) {
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
               return (X >= 'a' && X <= 'z' ? X - 32 : X) == (Y >= 'a' && Y <= 'z' ? Y - 32 : Y);
           });
}

// An end tag that names an element further out closes up to it only this far out.
constexpr size_t RepairReach = 256;
// Elements nest at most this deep; the readable format writes one indent per ancestor, so
// deeper documents would grow quadratically when written.
constexpr size_t MaxNesting = 10000;
// Tags quoted in diagnostics are cut to this many bytes.
constexpr size_t QuotedTagLength = 40;

enum TTagKind {
    tkElement,
    tkEndTag,
    tkComment,
    tkCData,
    tkDocType,
    tkDtdElement,
    tkDtdAttList,
    tkDtdEntity,
    tkDtdNotation,
    tkStyleSheet,
    tkDeclaration,
    tkInstruction,
    tkUnknown,
};

struct TKeyword {
    std::string_view Text;
    TTagKind Kind;
};
constexpr TKeyword DtdKeywords[] = {
    {"ATTLIST", tkDtdAttList}, {"DOCTYPE", tkDocType},     {"ELEMENT", tkDtdElement},
    {"ENTITY", tkDtdEntity},   {"NOTATION", tkDtdNotation},
};

TXmlElementType DtdType(TTagKind Kind) {
    switch (Kind) {
        case tkDtdAttList:
            return xeDtdAttList;
        case tkDtdEntity:
            return xeDtdEntity;
        case tkDtdNotation:
            return xeDtdNotation;
        default:
            return xeDtdElement;
    }
}

class TXmlParser {
public:
    TXmlParser(TQvXmlDocument& Doc, std::string_view Bytes)
        : FDoc(Doc), FRaw(Bytes), FPreserve(Doc.PreserveWhiteSpace()), FListening(Doc.HasDebugHandler()),
          FSymbols(Doc.SymbolTable(), FListening || Doc.OnNodeNew || Doc.OnNodeLoaded) {}
    void Run();

private:
    bool AtEnd() const { return FPos >= FText.size(); }
    // Out of range this yields '\0', which belongs to no character class, so lookahead past the
    // end simply fails to match.
    char Peek(size_t Ahead = 0) const { return FPos + Ahead < FText.size() ? FText[FPos + Ahead] : '\0'; }
    std::string_view Slice(size_t From, size_t To) const { return FText.substr(From, To - From); }
    bool LookingAt(std::string_view S, bool IgnoreCase = false, size_t Ahead = 0) const {
        const std::string_view Here = FText.substr(std::min(FPos + Ahead, FText.size()), S.size());
        return IgnoreCase ? SameAsciiNoCase(Here, S) : Here == S;
    }
    void SkipBlanks() {
        while (!AtEnd() && Is(FText[FPos], ccBlank)) ++FPos;
    }
    // The position of the next C at or after FPos, or FText.size() when there is none, so callers
    // test the result with AtEnd or against the size.
    size_t FindChar(char C) const {
        const void* P = FPos < FText.size() ? std::memchr(FText.data() + FPos, C, FText.size() - FPos) : nullptr;
        return P != nullptr ? static_cast<size_t>(static_cast<const char*>(P) - FText.data()) : FText.size();
    }
    // The first of Stops outside quoted runs, or the end when a quote is left open.
    size_t FindOutsideQuotes(std::string_view Stops) const;
    // The text up to Terminator, which is skipped; at the end of input: nothing.
    std::optional<std::string_view> UpTo(std::string_view Terminator);

    int LineAt(size_t Pos);
    std::string QuotedTag(size_t From) const;
    void Premature();
    void IllegalTag(size_t TagStart);
    void IllegalEndTag();

    TTagKind Classify();
    TXmlContainerNode* Current() const { return FOpen.empty() ? nullptr : FOpen.back().Element; }
    // The name of the open element Up levels out (1: the innermost).
    std::string_view OpenName(size_t Up) const;
    TXmlNode* Attach(TXmlContainerNode* Parent, std::unique_ptr<TXmlNode> Node);
    void Loaded(TXmlNode* Node) {
        if (FDoc.OnNodeLoaded) FDoc.OnNodeLoaded(&FDoc, Node);
    }
    template <class T>
    T* AddText(TXmlContainerNode* Parent, std::string_view Text);
    void AddSplitText(TXmlContainerNode* Parent, std::string_view Text, bool MayBeValue);

    bool TopLevelText();
    void ParseTag();
    void ParseElement(size_t TagStart);
    bool ParseAttributes(TXmlContainerNode* Node);
    void ParseEndTag(size_t TagStart);
    void CloseInnermost();
    void ParseTextTag(TTagKind Kind, TXmlContainerNode* Parent);
    void ParseDeclaration(TTagKind Kind);
    void ApplyDeclaredEncoding(const std::string& Name);
    void ParseDocType();
    bool ParseDtdSubset(TXmlDocType* DocType);
    void ParseConditionalSection(TXmlDocType* DocType);
    void ParseDtdNode(TTagKind Kind, TXmlDocType* DocType);

    struct TOpen {
        TXmlElement* Element;
        std::string_view Name;  // as read, while its ID may still be on the way
    };

    TQvXmlDocument& FDoc;
    std::string_view FRaw;   // the stream after its byte order mark
    std::string FDecoded;    // the text, when it differs from the bytes
    std::string_view FText;  // the text: UTF-8, LF line ends
    size_t FPos = 0;
    const bool FPreserve;
    const bool FListening;
    // Texts are added a few nodes late unless someone may look at the tree while it grows
    // (a node handler or a diagnostics listener); the views above stay valid meanwhile.
    TQvXmlSymbolQueue FSymbols;
    bool FStop = false;
    bool FByteStream = false;  // 8-bit data without a BOM: a declaration may name its code page
    bool FDeclarationSeen = false;
    std::vector<TOpen> FOpen;  // elements whose end tag is still to come
    size_t FLinePos = 0;       // LineAt's memo: FLinePos lies on line FLine
    int FLine = 1;
};

// ---- Input and diagnostics ------------------------------------------------------------

size_t TXmlParser::FindOutsideQuotes(std::string_view Stops) const {
    // Quote holds the open quote char. The other quote char inside it is plain text, so in 'a"b'
    // the double quote opens nothing.
    char Quote = 0;
    for (size_t I = FPos; I < FText.size(); ++I) {
        const char C = FText[I];
        if (Quote != 0) {
            if (C == Quote) Quote = 0;
        } else if (C == '"' || C == '\'') {
            Quote = C;
        } else if (Stops.find(C) != std::string_view::npos) {
            return I;
        }
    }
    return FText.size();
}

// On success FPos moves past Terminator: for "<!-- x -->" with FPos after "<!--", the result is "
// x " and FPos lands after "-->". On failure FPos goes to the end.
std::optional<std::string_view> TXmlParser::UpTo(std::string_view Terminator) {
    const size_t End = FText.find(Terminator, FPos);
    if (End == std::string_view::npos) {
        FPos = FText.size();
        return std::nullopt;
    }
    const std::string_view Text = Slice(FPos, End);
    FPos = End + Terminator.size();
    return Text;
}

int TXmlParser::LineAt(size_t Pos) {
    // Counted from the last diagnostic's position, which is mostly just before.
    const std::string_view Between = Slice(std::min(Pos, FLinePos), std::max(Pos, FLinePos));
    const int Lines = static_cast<int>(std::count(Between.begin(), Between.end(), '\n'));
    FLine += Pos >= FLinePos ? Lines : -Lines;
    FLinePos = Pos;
    return FLine;
}

// Takes up to 40 bytes from From and stops at a blank or just after a closing ">", so a long tag
// is cut rather than quoted whole.
std::string TXmlParser::QuotedTag(size_t From) const {
    size_t End = From;
    while (End < FText.size() && End - From < QuotedTagLength && !Is(FText[End], ccBlank) && FText[End] != '>')
        ++End;
    if (End < FText.size() && FText[End] == '>') ++End;
    return std::string(Slice(From, End));
}

// Sets FStop, so Run's loop ends once the current tag returns.
void TXmlParser::Premature() {
    FDoc.Report(wsWarn, u"stream terminated prematurely at pos %d", {FPos});
    FStop = true;
}

// Reports only when a debug handler is attached; the recovery below runs either way.
void TXmlParser::IllegalTag(size_t TagStart) {
    if (FListening)
        FDoc.Report(wsWarn, u"illegal tag (\"%s\") at pos %d", {Utf8ToString(QuotedTag(TagStart)), TagStart});
    // At the top the parse ends; inside an element that element does.
    if (FOpen.empty())
        FStop = true;
    else
        CloseInnermost();
}

void TXmlParser::IllegalEndTag() {
    if (FListening)
        FDoc.Report(wsWarn, u"illegal end tag (\"%s\") at line %d (streampos %d)",
                    {Utf8ToString(QuotedTag(FPos)), LineAt(FPos), FPos});
}

// ---- Building -------------------------------------------------------------------------

TXmlNode* TXmlParser::Attach(TXmlContainerNode* Parent, std::unique_ptr<TXmlNode> Node) {
    // The raw pointer is taken before ownership moves, so OnNodeNew and the caller both get the
    // node now held by its parent or the root list.
    TXmlNode* Raw = Node.get();
    if (Parent != nullptr)
        Parent->AddContent(std::move(Node));
    else
        FDoc.RootNodeAdd(std::move(Node));
    if (FDoc.OnNodeNew) FDoc.OnNodeNew(&FDoc, Raw);
    return Raw;
}

template <class T>
T* TXmlParser::AddText(TXmlContainerNode* Parent, std::string_view Text) {
    // The value ID reaches the node through FSymbols, so with a queued table the node's text is
    // unset until a later flush.
    auto Node = std::make_unique<T>(&FDoc);
    FSymbols.Add(Text, Node->ValueIDTarget());
    return static_cast<T*>(Attach(Parent, std::move(Node)));
}

// Content text: the blanks around it become white-space nodes when they are kept, the
// text between them a text node, the first of which is the element's value.
void TXmlParser::AddSplitText(TXmlContainerNode* Parent, std::string_view Text, bool MayBeValue) {
    // With white space preserved, "  hi \n" gives a white-space node "  ", a text node "hi" and a
    // white-space node " \n". Text made only of blanks gives just the first node, because the
    // trailing one needs End > Begin.
    size_t Begin = 0;
    while (Begin < Text.size() && IsLow(Text[Begin])) ++Begin;
    size_t End = Text.size();
    while (End > Begin && IsLow(Text[End - 1])) --End;
    if (FPreserve && Begin > 0) Loaded(AddText<TXmlWhiteSpace>(Parent, Text.substr(0, Begin)));
    if (End > Begin) {
        TXmlCharData* Core = AddText<TXmlCharData>(Parent, Text.substr(Begin, End - Begin));
        // Only the first text of a container becomes its value; later texts leave ValueIndex
        // alone. Document type subsets pass MayBeValue false.
        if (MayBeValue && Parent->ValueIndex() < 0) Parent->SetValueIndex(Parent->NodeCount() - 1);
        Loaded(Core);
    }
    if (FPreserve && End < Text.size() && End > Begin) Loaded(AddText<TXmlWhiteSpace>(Parent, Text.substr(End)));
}

// ---- The document ---------------------------------------------------------------------

void TXmlParser::Run() {
    // Streams of four bytes or fewer are rejected before signature detection, whose table rows are
    // up to four bytes long.
    if (FRaw.size() <= 4) {
        FDoc.Report(wsWarn, u"stream terminated prematurely at pos %d", {FRaw.size()});
        return;
    }
    TXmlBomInfo Bom;
    const std::optional<TXmlSignature> Signature = XmlDetectSignature(FRaw);
    if (!Signature) FDoc.Report(wsWarn, u"unknown encoding", {});
    Bom.Encoding = Signature ? Signature->Encoding : seUTF8;
    if (Signature && Signature->IsBOM) {
        Bom.HasBOM = true;
        Bom.Len = Signature->Length;
        std::memcpy(Bom.BOM, FRaw.data(), static_cast<size_t>(Bom.Len));
    }
    FDoc.SetExternalBomInfo(Bom);
    FDoc.SetExternalEncoding(Bom.Encoding);
    // The starting code page follows the detected encoding. ANSI gets 0, which the first
    // declaration may replace through ApplyDeclaredEncoding.
    FDoc.SetExternalCodePage(Bom.Encoding == seUTF8      ? 65001
                             : Bom.Encoding == seUTF16LE ? 1200
                             : Bom.Encoding == seUTF16BE ? 1201
                                                         : 0);
    if (!XmlEncodingSupported(Bom.Encoding)) {
        FDoc.Report(wsFail, u"unsupported encoding (%s)", {Utf8ToString(XmlEncodingName(Bom.Encoding))});
        return;
    }
    if (Bom.HasBOM) {
        FDoc.Report(wsInfo, u"BOM with encoding %s", {Utf8ToString(XmlEncodingName(Bom.Encoding))});
        FRaw.remove_prefix(static_cast<size_t>(Bom.Len));
    }
    FByteStream = !Bom.HasBOM && (Bom.Encoding == seAnsi || Bom.Encoding == seUTF8);
    // Under code page 0, 8-bit data without any CR is already UTF-8 with LF ends, so FText views
    // FRaw and no copy is made. Otherwise XmlDecode builds FDecoded.
    if (FByteStream && FRaw.find('\r') == std::string_view::npos) {
        FText = FRaw;  // nothing to decode
    } else {
        FDecoded = XmlDecode(FRaw, Bom.Encoding, 0);
        FText = FDecoded;
    }
    FDoc.SymbolTable().Reserve(FText.size() / 64);

    // Each pass handles the text before one tag and then the tag itself. AbortParsing lets the
    // document stop the loop between tags.
    while (!FStop && !FDoc.AbortParsing()) {
        if (FOpen.empty()) {
            if (!TopLevelText()) break;
        } else {
            const size_t Lt = FindChar('<');
            // Inside an element, the text up to the next "<" belongs to it and may become its
            // value.
            AddSplitText(FOpen.back().Element, Slice(FPos, Lt), true);
            FPos = Lt;
            // Reaching the end while elements are still open counts as a premature end.
            if (AtEnd()) {
                Premature();
                break;
            }
        }
        ParseTag();
    }
    // Writes the queued IDs into their nodes, so no node is left without its name or text once Run
    // returns.
    FSymbols.Flush();
}

// Text outside the root element; false at the end of the input.
bool TXmlParser::TopLevelText() {
    // Unless white space is preserved, text made only of low bytes adds nothing, and other text is
    // trimmed.
    const size_t Lt = FindChar('<');
    std::string_view Text = Slice(FPos, Lt);
    if (!FPreserve) Text = TrimLow(Text);
    if (!Text.empty()) Loaded(AddText<TXmlCharData>(nullptr, Text));
    FPos = Lt;
    return !AtEnd();
}

// Called with FPos just after "<". It advances past the marker of the kind it returns, or leaves
// FPos in place for tkElement. At "!ELEMENT a ..." it returns tkDtdElement with FPos before " a".
TTagKind TXmlParser::Classify() {
    if (LookingAt("!--")) {
        FPos += 3;
        return tkComment;
    }
    if (LookingAt("![CDATA[", true)) {
        FPos += 8;
        return tkCData;
    }
    if (Peek() == '!') {
        for (const TKeyword& K : DtdKeywords) {
            if (LookingAt(K.Text, true, 1)) {
                FPos += 1 + K.Text.size();
                return K.Kind;
            }
        }
        return tkUnknown;
    }
    if (Peek() == '/') {
        ++FPos;
        return tkEndTag;
    }
    if (Peek() == '?') {
        // "<?xml-model ...?>" and the like are instructions, not declarations.
        auto Keyword = [this](std::string_view K) {
            const char After = Peek(K.size());
            return LookingAt(K, true) && (Is(After, ccBlank) || After == '?');
        };
        if (Keyword("?xml-stylesheet")) {
            FPos += 15;
            return tkStyleSheet;
        }
        if (Keyword("?xml")) {
            FPos += 4;
            return tkDeclaration;
        }
        ++FPos;
        return tkInstruction;
    }
    return tkElement;
}

void TXmlParser::ParseTag() {
    const size_t TagStart = FPos++;
    if (AtEnd()) {
        Premature();
        return;
    }
    const TTagKind Kind = Classify();
    // Inside is read before the tag is parsed: declarations, document types and DTD declarations
    // are legal only in the root list.
    const bool Inside = !FOpen.empty();
    switch (Kind) {
        case tkElement:
            ParseElement(TagStart);
            break;
        case tkEndTag:
            ParseEndTag(TagStart);
            break;
        case tkComment:
        case tkCData:
        case tkInstruction:
            ParseTextTag(Kind, Current());
            break;
        case tkDeclaration:
        case tkStyleSheet:
            if (Inside)
                IllegalTag(TagStart);
            else
                ParseDeclaration(Kind);
            break;
        case tkDocType:
            if (Inside)
                IllegalTag(TagStart);
            else
                ParseDocType();
            break;
        case tkDtdElement:
        case tkDtdAttList:
        case tkDtdEntity:
        case tkDtdNotation:
            if (Inside)
                IllegalTag(TagStart);
            else
                ParseDtdNode(Kind, nullptr);
            break;
        case tkUnknown:
            IllegalTag(TagStart);
            break;
    }
}

// ---- Elements -------------------------------------------------------------------------

void TXmlParser::ParseElement(size_t TagStart) {
    // The depth check comes first, so the rejected element adds no node and the whole parse stops.
    if (FOpen.size() >= MaxNesting) {
        FDoc.Report(wsFail, u"elements nested deeper than %d levels at pos %d", {MaxNesting, TagStart});
        FStop = true;
        return;
    }
    const size_t Start = FPos;
    while (!AtEnd() && !Is(FText[FPos], ccNameEnd)) ++FPos;
    // An empty name, as in "< a>" or "<>", makes an illegal tag.
    const std::string_view Name = Slice(Start, FPos);
    if (Name.empty()) {
        IllegalTag(TagStart);
        return;
    }
    auto Node = std::make_unique<TXmlElement>(&FDoc);
    FSymbols.Add(Name, Node->NameIDTarget());
    // The element is attached before its attributes, so OnNodeNew sees it with no attributes yet;
    // Loaded follows only once it is complete.
    auto* Element = static_cast<TXmlElement*>(Attach(Current(), std::move(Node)));
    if (!ParseAttributes(Element)) return;
    if (LookingAt("/>")) {
        FPos += 2;
        Element->SetNodeClosingStyle(ncClose);
        Loaded(Element);
    } else if (Peek() == '>') {
        ++FPos;
        // Only a start tag ended by ">" stays open, and its name as read is kept for matching the
        // end tag.
        FOpen.push_back({Element, Name});
    } else {
        // Any other character ends the element as if it were empty. FPos stays on that character,
        // and the next pass reads it as text.
        IllegalEndTag();
        Loaded(Element);
    }
}

// Attributes and the white space between them, up to the character that ends the list;
// false when the input ended first.
bool TXmlParser::ParseAttributes(TXmlContainerNode* Node) {
    for (;;) {
        const size_t RunStart = FPos;
        SkipBlanks();
        // A single space is the default separator and leaves no trace. Any other run, such as two
        // spaces or a line end, is reported to a listener and, when white space is kept, stored as
        // a direct node.
        if (FPos > RunStart && !(FPos - RunStart == 1 && FText[RunStart] == ' ')) {
            if (FListening)
                FDoc.Report(wsHint, u"non-default chardata at line %d (pos %d)", {LineAt(RunStart), RunStart});
            if (FPreserve) {
                auto Space = std::make_unique<TXmlWhiteSpace>(&FDoc);
                FSymbols.Add(Slice(RunStart, FPos), Space->ValueIDTarget());
                Node->AddDirect(std::move(Space));
            }
        }
        if (AtEnd()) {
            Premature();
            return false;
        }
        const char C = FText[FPos];
        if (Is(C, ccListEnd)) return true;
        if (C == '"' || C == '\'') {
            FDoc.Report(wsWarn, u"illegal quote at pos %d", {FPos});
            ++FPos;
            continue;
        }
        const size_t NameStart = FPos;
        while (!AtEnd() && !Is(FText[FPos], ccAttrEnd)) ++FPos;
        auto Attr = std::make_unique<TXmlAttribute>(&FDoc);
        FSymbols.Add(Slice(NameStart, FPos), Attr->NameIDTarget());
        const size_t NameEnd = FPos;
        SkipBlanks();
        bool Ok = true;
        if (Peek() == '=') {
            ++FPos;
            SkipBlanks();
        } else {
            // No "=": the blanks after the name are the next run.
            FPos = NameEnd;
            Ok = false;
        }
        const char Quote = Peek();
        if (Ok && (Quote == '"' || Quote == '\'')) {
            // The value runs to the next matching quote char, with no escaping. A missing closing
            // quote stores the attribute without a value and ends the parse.
            const size_t End = FText.find(Quote, FPos + 1);
            if (End == std::string_view::npos) {
                Node->AddDirect(std::move(Attr));
                FPos = FText.size();
                Premature();
                return false;
            }
            FSymbols.Add(Slice(FPos + 1, End), Attr->CoreValue().ValueIDTarget());
            Attr->CoreValue().SetQuoteStyle(Quote == '"' ? qsQuote : qsApos);
            FPos = End + 1;
        } else if (!AtEnd()) {
            // An attribute without "=" or without a quote is still added, with no value ID stored.
            FDoc.Report(wsWarn, u"quote char expected at pos %d", {FPos});
        }
        Node->AddDirect(std::move(Attr));
    }
}

void TXmlParser::ParseEndTag(size_t TagStart) {
    // An end tag at the top level has nothing to close, so it stops the parse.
    if (FOpen.empty()) {
        if (FListening)
            FDoc.Report(wsWarn, u"unsupported tag (\"%s\") at pos %d", {Utf8ToString(QuotedTag(TagStart)), TagStart});
        FStop = true;
        return;
    }
    const size_t Gt = FindChar('>');
    if (Gt == FText.size()) {
        FPos = Gt;
        Premature();
        return;
    }
    const std::string_view Name = TrimLow(Slice(FPos, Gt));
    FPos = Gt + 1;
    TXmlElement* Element = FOpen.back().Element;
    // Whatever the name, the innermost element was closed by an end tag, so it is marked ncFull
    // before matching.
    Element->SetNodeClosingStyle(ncFull);
    if (Name == OpenName(1)) {
        CloseInnermost();
        return;
    }
    if (FDoc.FixStructuralErrors()) {
        // Up is 1 for the innermost element, already compared above, so the search covers at most
        // RepairReach elements further out. With a, b and c open and "</a>", Up 3 matches: a is
        // marked ncFull, then c, b and a are closed, and b keeps its closing style.
        const size_t Reach = std::min(FOpen.size(), RepairReach + 1);
        for (size_t Up = 2; Up <= Reach; ++Up) {
            if (OpenName(Up) != Name) continue;
            if (FListening)
                FDoc.Report(wsWarn, u"level mismatch between subnode \"%s\" and endnode \"%s\" at line %d (pos %d)",
                            {Element->Name(), Utf8ToString(Name), LineAt(TagStart), TagStart});
            FOpen[FOpen.size() - Up].Element->SetNodeClosingStyle(ncFull);
            for (size_t I = 0; I < Up; ++I) CloseInnermost();
            return;
        }
    }
    // A name that matches nothing in reach, or any mismatch when repair is off, closes only the
    // innermost element.
    if (FListening)
        FDoc.Report(wsWarn, u"begin and end tag mismatch: \"%s\" and \"%s\" at line %d (pos %d)",
                    {Element->Name(), Utf8ToString(Name), LineAt(TagStart), TagStart});
    CloseInnermost();
}

std::string_view TXmlParser::OpenName(size_t Up) const {
    const TOpen& Open = FOpen[FOpen.size() - Up];
    // A handler may have renamed it meanwhile.
    return FSymbols.Immediate() ? Open.Element->NameUtf8() : Open.Name;
}

// An element counts as loaded only when it leaves the stack, so OnNodeLoaded sees it with all its
// content.
void TXmlParser::CloseInnermost() {
    TXmlElement* Element = FOpen.back().Element;
    FOpen.pop_back();
    Loaded(Element);
}

// Comments, CDATA sections and instructions, in an element, a document type or the root list.
void TXmlParser::ParseTextTag(TTagKind Kind, TXmlContainerNode* Parent) {
    // The terminator follows from the kind: "-->", "]]>" or "?>". An unterminated tag is a
    // premature end.
    const std::optional<std::string_view> Text = UpTo(Kind == tkComment ? "-->" : Kind == tkCData ? "]]>" : "?>");
    if (!Text) {
        Premature();
        return;
    }
    if (Kind == tkComment && FDoc.DropCommentsOnParse()) {
        FDoc.Report(wsInfo, u"option DropCommentsOnParse is true, deleting comment", {});
        return;
    }
    if (Kind == tkComment) {
        Loaded(AddText<TXmlComment>(Parent, *Text));
    } else if (Kind == tkInstruction) {
        Loaded(AddText<TXmlInstruction>(Parent, *Text));
    } else {
        TXmlCData* Section = AddText<TXmlCData>(Parent, *Text);
        // A CDATA section can be its element's value, like text. In the root list there is no
        // parent to mark.
        if (Parent != nullptr && Parent->ValueIndex() < 0) Parent->SetValueIndex(Parent->NodeCount() - 1);
        Loaded(Section);
    }
}

// ---- Declarations ---------------------------------------------------------------------

void TXmlParser::ParseDeclaration(TTagKind Kind) {
    std::unique_ptr<TXmlDeclaration> Node;
    if (Kind == tkStyleSheet)
        Node = std::make_unique<TXmlStyleSheet>(&FDoc);
    else
        Node = std::make_unique<TXmlDeclaration>(&FDoc);
    auto* Declaration = static_cast<TXmlDeclaration*>(Attach(nullptr, std::move(Node)));
    if (!ParseAttributes(Declaration)) return;
    if (LookingAt("?>")) {
        FPos += 2;
        // One LF right after "?>" is swallowed, so with preserved white space it does not become
        // top-level text.
        if (Peek() == '\n') ++FPos;
    } else {
        IllegalEndTag();
    }
    // Only the first "<?xml" declaration can change the encoding; style sheets never do.
    const bool First = Kind == tkDeclaration && !FDeclarationSeen;
    FSymbols.Flush();  // the attributes' texts are read next, and the text may be decoded anew
    // The encoding is read before Loaded, so a handler that changes the declaration cannot alter
    // what is applied.
    const std::string Encoding = First ? StringToUtf8(Declaration->Encoding()) : std::string();
    Loaded(Declaration);
    if (First) {
        FDeclarationSeen = true;
        ApplyDeclaredEncoding(Encoding);
    }
}

// The rest of an 8-bit stream is read in the code page the declaration names. Data that
// came as UTF-16, or with a UTF-8 byte order mark, keeps its encoding: the bytes already
// said what they are, and 8-bit data is never UTF-16 or UTF-32.
void TXmlParser::ApplyDeclaredEncoding(const std::string& Name) {
    int CodePage = XmlCharsetCodePage(Name);
    FDoc.Report(wsInfo, u"declaration with encoding \"%s\" and codepage %d", {Utf8ToString(Name), CodePage});
    if (!FByteStream) return;
    if (CodePage == 1200 || CodePage == 1201 || CodePage == 12000 || CodePage == 12001) CodePage = 65001;
    FDoc.SetExternalEncoding(CodePage == 65001 ? seUTF8 : seAnsi);
    FDoc.SetExternalCodePage(CodePage);
    if (CodePage == 65001) return;
    // FPos counts decoded bytes. When FText is a copy, XmlUndecodedLength turns FPos back into a
    // raw offset by counting each CR LF as two bytes, so a position just after a decoded "?>\n"
    // maps to just after the raw "?>\r\n".
    const std::string_view Rest =
        FText.data() == FRaw.data() ? FRaw.substr(FPos) : FRaw.substr(XmlUndecodedLength(FRaw, FPos));
    // The part already parsed keeps its bytes, so FPos and the nodes read so far stay valid, and
    // only the rest is decoded again. No view into the old FDecoded is still needed: the queue was
    // flushed, and FOpen is empty because declarations are refused inside elements.
    std::string Text(FText.substr(0, FPos));
    Text += XmlDecode(Rest, seAnsi, CodePage);
    FDecoded = std::move(Text);
    FText = FDecoded;
}

// ---- Document types -------------------------------------------------------------------

void TXmlParser::ParseDocType() {
    auto* DocType = static_cast<TXmlDocType*>(Attach(nullptr, std::make_unique<TXmlDocType>(&FDoc)));
    SkipBlanks();
    const size_t NameStart = FPos;
    while (!AtEnd() && !Is(FText[FPos], ccTokenEnd)) ++FPos;
    DocType->SetNameID(FSymbols.AddNow(Slice(NameStart, FPos)));
    const size_t IdStart = FPos;
    // The external ID is everything up to "[" or ">" outside quotes, so a ">" inside a quoted
    // literal does not end it.
    FPos = FindOutsideQuotes("[>");
    const std::string_view ExternalID = TrimLow(Slice(IdStart, FPos));
    DocType->SetExternalID(Utf8ToString(ExternalID));
    if (Peek() == '[') {
        ++FPos;
        if (!ParseDtdSubset(DocType)) return;
        SkipBlanks();
    }
    if (Peek() == '>') {
        ++FPos;
    } else if (AtEnd()) {
        Premature();
        return;
    } else {
        // After the subset or the ID only ">" may follow. Anything else is reported, and parsing
        // goes on from there.
        IllegalEndTag();
    }
    Loaded(DocType);
}

// The internal subset up to its "]"; false when the parse has to stop.
bool TXmlParser::ParseDtdSubset(TXmlDocType* DocType) {
    // Each pass adds the text before the next "<" or "]" as children and then handles one tag. The
    // "]" that ends the subset is consumed.
    for (;;) {
        const size_t Start = FPos;
        while (!AtEnd() && FText[FPos] != '<' && FText[FPos] != ']') ++FPos;
        // MayBeValue is false, so subset text never becomes the document type's value.
        AddSplitText(DocType, Slice(Start, FPos), false);
        if (AtEnd()) {
            Premature();
            return false;
        }
        if (FText[FPos] == ']') {
            ++FPos;
            return true;
        }
        const size_t TagStart = FPos++;
        // "<![" opens a conditional section. A CDATA section is instead classified and then
        // refused as illegal, which stops the parse because no element is open.
        if (LookingAt("![") && !LookingAt("![CDATA[", true)) {
            FPos += 2;
            ParseConditionalSection(DocType);
        } else {
            const TTagKind Kind = AtEnd() ? tkUnknown : Classify();
            if (Kind == tkComment || Kind == tkInstruction)
                ParseTextTag(Kind, DocType);
            else if (Kind == tkDtdElement || Kind == tkDtdAttList || Kind == tkDtdEntity || Kind == tkDtdNotation)
                ParseDtdNode(Kind, DocType);
            else
                IllegalTag(TagStart);
        }
        // IllegalTag here always sets FStop, because document types are parsed only when no
        // element is open.
        if (FStop) return false;
    }
}

// "<![" ... "]]>", sections inside it included. The next opening and closing are each
// searched for once, so nesting never rescans the text.
void TXmlParser::ParseConditionalSection(TXmlDocType* DocType) {
    const size_t Start = FPos;
    size_t Open = FText.find("<![", FPos);
    size_t Close = FText.find("]]>", FPos);
    // Depth counts the open sections. For "INCLUDE[ <![IGNORE[x]]> ]]>", the inner "<![" raises
    // Depth to 2, the first "]]>" lowers it to 1 and the second to 0, and the stored text is
    // "INCLUDE[ <![IGNORE[x]]> ".
    for (int Depth = 1;;) {
        if (Close == std::string_view::npos) {
            FPos = FText.size();
            Premature();
            return;
        }
        if (Open < Close) {
            ++Depth;
            FPos = Open + 3;
            Open = FText.find("<![", FPos);
            continue;
        }
        FPos = Close + 3;
        if (--Depth == 0) break;
        Close = FText.find("]]>", FPos);
    }
    Loaded(AddText<TXmlConditionalSection>(DocType, Slice(Start, FPos - 3)));
}

// <!ELEMENT name body>, <!ENTITY % name body> and their kin; the body is kept as written.
void TXmlParser::ParseDtdNode(TTagKind Kind, TXmlDocType* DocType) {
    SkipBlanks();
    std::string Name;
    // A "%" followed by a blank marks a parameter entity. The name is stored as "% " plus the
    // name, so "%  x" becomes "% x".
    if (Kind == tkDtdEntity && Peek() == '%' && Is(Peek(1), ccBlank)) {
        ++FPos;
        SkipBlanks();
        Name = "% ";
    }
    const size_t NameStart = FPos;
    while (!AtEnd() && !Is(FText[FPos], ccTokenEnd)) ++FPos;
    Name += Slice(NameStart, FPos);
    const size_t BodyStart = FPos;
    // The body runs to the first ">" outside quotes, so in <!ENTITY a "x>y"> the quoted "x>y" is
    // kept whole.
    FPos = FindOutsideQuotes(">");
    const std::string_view Body = TrimLow(Slice(BodyStart, FPos));
    auto Node = XmlNewNode(DtdType(Kind), &FDoc);
    auto* Declaration = static_cast<TXmlDtdElement*>(Node.get());
    Declaration->SetNameID(FSymbols.AddNow(Name));
    // An empty body adds no value node, so ValueIndex stays -1.
    if (!Body.empty()) {
        auto Text = std::make_unique<TXmlCharData>(&FDoc);
        Text->SetValueID(FSymbols.AddNow(Body));
        Declaration->SetValueIndex(Declaration->AddContent(std::move(Text)));
    }
    Attach(DocType, std::move(Node));
    if (AtEnd()) {
        Premature();
        return;
    }
    ++FPos;
    Loaded(Declaration);
}

}  // namespace

// Each call builds a fresh parser, so no parser state carries over between streams.
void XmlParse(TQvXmlDocument& Doc, std::string_view Bytes) { TXmlParser(Doc, Bytes).Run(); }
