/*
 * Writes a document tree as UTF-8 markup into a TXmlSink. Run goes over the root nodes, and
 * Element writes each element tree without recursion, using a stack of frames. Open writes a start
 * tag with its attributes and pushes a frame unless it closes the tag directly. The loop then
 * writes that frame's children one at a time, pushing child elements and writing text kinds in
 * place, and writes the end tag when the children run out. Indents and line ends are written only
 * in the readable format, and the first DirectNodeCount nodes of a container are its attributes
 * and the white space between them.
 */
#include "xml/uQvXmlWriter.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "xml/uQvXmlDocument.h"
#include "xml/uQvXmlText.h"

namespace {

// How far ahead in a child list nodes are fetched.
constexpr size_t Lookahead = 4;

// The kinds written inside an element besides elements.
bool IsTextKind(TXmlElementType Type) {
    return Type == xeCharData || Type == xeWhiteSpace || Type == xeComment || Type == xeCData ||
           Type == xeInstruction;
}

std::string_view DtdKeyword(TXmlElementType Type) {
    switch (Type) {
        case xeDtdAttList:
            return "ATTLIST";
        case xeDtdEntity:
            return "ENTITY";
        case xeDtdNotation:
            return "NOTATION";
        default:
            // Any kind not listed falls back to ELEMENT.
            return "ELEMENT";
    }
}

class TXmlWriter {
public:
    // Format, line end, indent and close-tag text are read once. The views point into the
    // document, which must outlive the writer.
    TXmlWriter(const TQvXmlDocument& Doc, TXmlSink& Out)
        : FDoc(Doc),
          FReadable(Doc.XmlFormat() == xfReadable),
          FEol(Doc.EolText()),
          FIndent(Doc.IndentUtf8()),
          FCloseTag(Doc.DirectCloseTagUtf8()),
          FOut(Out) {}

    void Run();

private:
    // One element whose content is being written. Next indexes its node list, starting after the
    // attributes, and HasElements chooses the indented layout for its content and end tag.
    struct TFrame {
        const TXmlContainerNode* Node;
        size_t Next;  // the next child to write
        int Depth;
        bool HasElements;
    };

    void Indent(int Depth) {
        if (FReadable)
            for (int I = 0; I < Depth; ++I) FOut += FIndent;
    }
    void LineEnd() {
        if (FReadable) FOut += FEol;
    }
    // Stored text uses LF line ends; each LF is written as the document's Eol.
    void Text(std::string_view Stored) { XmlAppendLfToEol(FOut, Stored, FEol); }
    void Attributes(const TXmlContainerNode& Node);
    void TextNode(const TXmlCharData& Node, TXmlElementType Type);
    void Declaration(const TXmlDeclaration& Node);
    void DocType(const TXmlDocType& Node);
    void DtdNode(const TXmlDtdElement& Node);
    // Writes the start of an element and, when it has content, pushes it.
    void Open(const TXmlElement& Element, int Depth);
    void Element(const TXmlElement& Element, int Depth);

    const TQvXmlDocument& FDoc;
    const bool FReadable;
    const std::string_view FEol;
    const std::string_view FIndent;
    const std::string_view FCloseTag;
    std::vector<TFrame> FStack;
    TXmlSink& FOut;
};

void TXmlWriter::Attributes(const TXmlContainerNode& Node) {
    const TXmlNodeList& Nodes = Node.NodeList();
    // Tracks whether the node just written was white space, so a stored separator is not doubled
    // with an added space.
    bool AfterSpace = false;
    for (size_t I = 0; I < static_cast<size_t>(Node.DirectNodeCount()); ++I) {
        const TXmlNode& N = *Nodes[I];
        const TXmlElementType Type = N.ElementType();
        if (Type == xeWhiteSpace) {
            // White space between attributes is written as stored, apart from line ends.
            Text(static_cast<const TXmlCharData&>(N).Text());
        } else if (Type == xeAttribute) {
            const auto& A = static_cast<const TXmlAttribute&>(N);
            // White space written before it takes the place of the separating space.
            if (!AfterSpace) FOut += ' ';
            FOut += A.NameUtf8();
            FOut += '=';
            // The value is written between its own quote character exactly as stored; nothing is
            // escaped here.
            FOut += A.CoreValue().QuoteChar();
            FOut += A.CoreValue().Text();
            FOut += A.CoreValue().QuoteChar();
        }
        AfterSpace = Type == xeWhiteSpace;
    }
}

void TXmlWriter::TextNode(const TXmlCharData& Node, TXmlElementType Type) {
    switch (Type) {
        case xeComment:
            FOut += "<!--";
            Text(Node.Text());
            FOut += "-->";
            break;
        case xeCData:
            FOut += "<![CDATA[";
            Text(Node.Text());
            FOut += "]]>";
            break;
        case xeCondSection:
            FOut += "<![";
            Text(Node.Text());
            FOut += "]]>";
            break;
        case xeInstruction:
            FOut += "<?";
            Text(Node.Text());
            FOut += "?>";
            break;
        default:
            Text(Node.Text());
    }
}

void TXmlWriter::Declaration(const TXmlDeclaration& Node) {
    FOut += "<?";
    FOut += Node.NameUtf8();
    Attributes(Node);
    FOut += "?>";
    // Whatever the format: the parser takes one line end after a declaration again.
    FOut += FEol;
}

void TXmlWriter::DocType(const TXmlDocType& Node) {
    FOut += "<!DOCTYPE ";
    FOut += Node.NameUtf8();
    // An empty external ID leaves no stray space after the name.
    if (!Node.ExternalIDUtf8().empty()) {
        FOut += ' ';
        FOut += Node.ExternalIDUtf8();
    }
    // The internal subset is written only when there are children, each on its own line at indent
    // 1. A child that is neither a DTD declaration nor character data still gets the indent and
    // line end but no text.
    if (Node.NodeCount() > 0) {
        FOut += " [";
        LineEnd();
        for (const auto& Child : Node.NodeList()) {
            Indent(1);
            if (const auto* Dtd = dynamic_cast<const TXmlDtdElement*>(Child.get()))
                DtdNode(*Dtd);
            else if (const auto* Chars = dynamic_cast<const TXmlCharData*>(Child.get()))
                TextNode(*Chars, Chars->ElementType());
            LineEnd();
        }
        FOut += ']';
    }
    FOut += '>';
    LineEnd();
}

void TXmlWriter::DtdNode(const TXmlDtdElement& Node) {
    FOut += "<!";
    FOut += DtdKeyword(Node.ElementType());
    FOut += ' ';
    FOut += Node.NameUtf8();
    if (!Node.BodyUtf8().empty()) {
        FOut += ' ';
        Text(Node.BodyUtf8());
    }
    FOut += '>';
}

void TXmlWriter::Open(const TXmlElement& Element, int Depth) {
    Indent(Depth);
    FOut += '<';
    FOut += Element.NameUtf8();
    Attributes(Element);
    const TXmlNodeList& Nodes = Element.NodeList();
    // The first few children are fetched now, so the child loop in Element finds them in cache.
    for (size_t I = 0; I < std::min(Nodes.size(), Lookahead); ++I) __builtin_prefetch(Nodes[I].get());
    // First is the index of the first content node; the nodes before it are the attributes just
    // written.
    const size_t First = static_cast<size_t>(Element.DirectNodeCount());
    // A document-wide style other than ncDefault overrides the element's own.
    const TXmlNodeClosingStyle Style =
        FDoc.NodeClosingStyle() != ncDefault ? FDoc.NodeClosingStyle() : Element.NodeClosingStyle();
    // Only an element with no content and the ncClose style is closed by FCloseTag. Any other
    // empty element gets a pushed frame and so a separate end tag.
    if (First == Nodes.size() && Style == ncClose) {
        FOut += FCloseTag;
        LineEnd();
        return;
    }
    FOut += '>';
    // Content that begins with text stays on the start tag's line; content that begins with any
    // other node starts a new line.
    if (First < Nodes.size() && !IsTextKind(Nodes[First]->ElementType())) LineEnd();
    bool HasElements = false;
    // The scan stops at the first child element. For example, children text, element, text give
    // true, so each text is put on its own indented line.
    for (size_t I = First; I < Nodes.size() && !HasElements; ++I) HasElements = Nodes[I]->ElementType() == xeElement;
    FStack.push_back({&Element, First, Depth, HasElements});
}

void TXmlWriter::Element(const TXmlElement& Root, int Depth) {
    Open(Root, Depth);
    while (!FStack.empty()) {
        TFrame& Frame = FStack.back();
        const TXmlNodeList& Nodes = Frame.Node->NodeList();
        if (Frame.Next == Nodes.size()) {
            // The end tag is indented only when the element holds elements; text-only content
            // keeps it on the same line, as in <a>x</a>.
            if (Frame.HasElements) Indent(Frame.Depth);
            FOut += "</";
            FOut += Frame.Node->NameUtf8();
            FOut += '>';
            LineEnd();
            FStack.pop_back();
            continue;
        }
        // A text at the first content position follows the start tag on its line, so it is not
        // indented.
        const bool FirstPosition = Frame.Next == static_cast<size_t>(Frame.Node->DirectNodeCount());
        // A node a few places on is asked for now; the tree is mostly out of the cache.
        if (Frame.Next + Lookahead < Nodes.size()) __builtin_prefetch(Nodes[Frame.Next + Lookahead].get());
        const TXmlNode& Child = *Nodes[Frame.Next++];
        const TXmlElementType Type = Child.ElementType();
        const int ChildDepth = Frame.Depth + 1;
        // HasElements and ChildDepth are copied out first, because Open's push_back may reallocate
        // FStack and invalidate Frame.
        const bool HasElements = Frame.HasElements;
        if (Type == xeElement) {
            Open(static_cast<const TXmlElement&>(Child), ChildDepth);  // may move Frame
        } else if (IsTextKind(Type)) {
            if (HasElements && !FirstPosition) Indent(ChildDepth);
            TextNode(static_cast<const TXmlCharData&>(Child), Type);
            if (HasElements) LineEnd();
        }
    }
}

void TXmlWriter::Run() {
    // Room for the expected size is taken once up front, so the sink rarely grows mid-write.
    FOut.Reserve(XmlExpectedSize(FDoc));
    for (const auto& Node : FDoc.RootNodeList()) {
        const TXmlElementType Type = Node->ElementType();
        // Stylesheet instructions have the same form as the declaration and are written the same
        // way.
        if (Type == xeDeclaration || Type == xeStylesheet) {
            Declaration(static_cast<const TXmlDeclaration&>(*Node));
        } else if (Type == xeElement) {
            Element(static_cast<const TXmlElement&>(*Node), 0);
        } else if (Type == xeDocType) {
            DocType(static_cast<const TXmlDocType&>(*Node));
        } else if (const auto* Dtd = dynamic_cast<const TXmlDtdElement*>(Node.get())) {
            DtdNode(*Dtd);
            LineEnd();
        } else if (const auto* Chars = dynamic_cast<const TXmlCharData*>(Node.get())) {
            TextNode(*Chars, Chars->ElementType());
            LineEnd();
        }
    }
}

}  // namespace

std::string TXmlStringSink::Take() {
    // FEnd - FAt is the unused tail that MakeRoom allocated, and cutting it leaves exactly the
    // bytes written.
    FText.resize(FText.size() - static_cast<size_t>(FEnd - FAt));
    FAt = FEnd = nullptr;
    return std::move(FText);
}

void TXmlStringSink::MakeRoom(size_t Need) {
    // Used is worked out before the resize, while FAt and FEnd still point into the old buffer.
    const size_t Used = FText.size() - static_cast<size_t>(FEnd - FAt);
    // Grows to double the size, or to exactly Used + Need when that is larger. For example, size
    // 1000 with 100 used and Need 950 becomes 2000.
    FText.resize(std::max(FText.size() * 2, Used + Need));
    FAt = FText.data() + Used;
    FEnd = FText.data() + FText.size();
}

size_t XmlExpectedSize(const TQvXmlDocument& Doc) {
    // Most of the output is stored text, written about once, and markup adds a quarter;
    // a document read or written before is about that size again.
    const size_t Texts = Doc.SymbolTable().TextBytes();
    // For example, 8000 text bytes and a last text of 12000 give max(10000, 12750) + 256 = 13006.
    return std::max(Texts + Texts / 4, Doc.LastTextSize() + Doc.LastTextSize() / 16) + 256;
}

void XmlWriteDocument(const TQvXmlDocument& Doc, TXmlSink& Sink) { TXmlWriter(Doc, Sink).Run(); }

std::string XmlWriteDocument(const TQvXmlDocument& Doc) {
    TXmlStringSink Sink;
    XmlWriteDocument(Doc, Sink);
    return Sink.Take();
}
