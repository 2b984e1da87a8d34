// A small corpus of well-formed and malformed documents. Well-formed ones read without a
// warning and write back byte for byte; malformed ones give exactly the listed warnings
// and failures, so no damaged input passes silently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml_test_support.h"

namespace {

// One corpus entry: a name for failure traces, the raw input bytes, and the diagnostics the load
// must log, in order.
struct TCorpusCase {
    const char* Name;
    std::string Input;
    std::vector<std::string> Problems;  // empty: well-formed, and it must round-trip
};

// Twenty-two bytes ending in a line feed, so every position in a warning for an input built on it
// counts from here: "<a><" ends at 22 + 4 = 26, the pos that "lone less-than" reports.
const std::string Decl = "<?xml version=\"1.0\"?>\n";

// Well-formed cases come first with no problems; each malformed one lists every warning or
// failure, so one extra, missing or reordered diagnostic fails the case. Positions name byte
// offsets in the stream, such as its end for a cut-off input, or the start of the offending
// markup, as with "<!FOO" at 22.
const TCorpusCase Corpus[] = {
    // Well-formed.
    {"nesting", Decl + "<a><b><c>t</c></b><b/><b>u<d/>v</b></a>", {}},
    {"attribute quotes", Decl + "<a x=\"1\" y='2' z=\"it's\" w='say \"hi\"' e=\"\"/>", {}},
    {"white space between attributes", Decl + "<a\n  x=\"1\"\ty=\"2\"\n/>", {}},
    {"references", Decl + "<a t=\"&lt;&amp;&gt;\">&#x1F600;&#38;&amp;&unknown; &amp</a>", {}},
    {"cdata", Decl + "<a>x<![CDATA[<b>&amp;</b>]]>y<![CDATA[]]></a>", {}},
    {"comments and instructions", Decl + "<!--top--><?pi data?>\n<a><!-- in --><?x y?>t</a>\n<!--end-->\n", {}},
    {"style sheet", Decl + "<?xml-stylesheet type=\"text/xsl\" href=\"s.xsl\"?>\n<?xml-model href=\"m\"?><a/>", {}},
    {"document type",
     Decl + "<!DOCTYPE a SYSTEM \"a[1].dtd\" [\n<!ELEMENT a (#PCDATA)>\n<!ATTLIST a x CDATA \"a>b\">\n"
            "<!ENTITY e \"v\">\n<!ENTITY % p 'q'>\n%p;\n<!NOTATION n SYSTEM \"n\">\n<![INCLUDE[<![IGNORE[x]]>]]>\n"
            "<!--c-->\n]>\n<a>&e;</a>",
     {}},
    {"utf-8 text", Decl + "<名 属=\"值\">文\xF0\x9F\x98\x80</名>", {}},
    {"text around the root", Decl + "\n<a/>\n\n", {}},
    {"declaration keeps one line end", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n\n<a/>", {}},

    // Malformed.
    {"no declaration", "<a>text</a>", {"warn: unknown encoding"}},
    {"text cut short", Decl + "<a><b>text", {"warn: stream terminated prematurely at pos 32"}},
    {"open start tag", Decl + "<a x=\"1\"", {"warn: stream terminated prematurely at pos 30"}},
    {"open attribute value", Decl + "<a x=\"1/>", {"warn: stream terminated prematurely at pos 31"}},
    {"open comment", Decl + "<a><!-- x", {"warn: stream terminated prematurely at pos 31"}},
    {"open cdata", Decl + "<a><![CDATA[x]]", {"warn: stream terminated prematurely at pos 37"}},
    {"open instruction", Decl + "<a><?pi", {"warn: stream terminated prematurely at pos 29"}},
    {"open document type", Decl + "<!DOCTYPE a [<!ENTITY e \"v\">", {"warn: stream terminated prematurely at pos 50"}},
    {"open end tag", Decl + "<a></a", {"warn: stream terminated prematurely at pos 28"}},
    {"lone less-than", Decl + "<a><", {"warn: stream terminated prematurely at pos 26"}},
    {"unquoted value", Decl + "<a x=1 y=\"2\"/>",
     {"warn: quote char expected at pos 27", "warn: quote char expected at pos 28"}},
    {"stray quote", Decl + "<a x=\"1\"\"/>", {"warn: illegal quote at pos 30"}},
    {"crossed end tags", Decl + "<a><b></a></b>",
     {"warn: begin and end tag mismatch: \"b\" and \"a\" at line 2 (pos 28)",
      "warn: begin and end tag mismatch: \"a\" and \"b\" at line 2 (pos 32)"}},
    {"end tag at the top", Decl + "<a/></a>", {"warn: unsupported tag (\"</a>\") at pos 26"}},
    {"unknown markup at the top", Decl + "<!FOO x><a/>", {"warn: illegal tag (\"<!FOO\") at pos 22"}},
    {"unknown markup inside", Decl + "<a><!FOO></a>",
     {"warn: illegal tag (\"<!FOO>\") at pos 25", "warn: unsupported tag (\"</a>\") at pos 31"}},
    {"declaration inside", Decl + "<a><?xml version=\"1.0\"?></a>",
     {"warn: illegal tag (\"<?xml\") at pos 25", "warn: unsupported tag (\"</a>\") at pos 46"}},
    {"element without a name", Decl + "<a>< b/></a>",
     {"warn: illegal tag (\"<\") at pos 25", "warn: unsupported tag (\"</a>\") at pos 30"}},
    {"bad end of start tag", Decl + "<a x=\"1\"?>t</a>",
     {"warn: illegal end tag (\"?>\") at line 2 (streampos 30)", "warn: unsupported tag (\"</a>\") at pos 33"}},
    {"ebcdic", "\x4C\x6F\xA7\x94\x93\x40", {"fail: unsupported encoding (EBCDIC)"}},
    {"too short", "<a/>", {"warn: stream terminated prematurely at pos 4"}},
};

}  // namespace

TEST(XmlConformance, CorpusGivesExactlyItsProblems) {
    for (const TCorpusCase& C : Corpus) {
        // All cases run in one test, so the trace names the case in each failure message.
        SCOPED_TRACE(C.Name);
        TLoggedDocument L;
        // The inputs end lines with a bare line feed; the default style writes CRLF, which would
        // break the round trip below.
        L.Doc.SetEolStyle(esLF);
        L.Load(C.Input);
        EXPECT_EQ(L.Problems, C.Problems);
        // Only well-formed input must save back unchanged; malformed input is checked for its
        // diagnostics alone.
        if (C.Problems.empty()) {
            EXPECT_EQ(L.Save(), C.Input);
        }
    }
}

// The same documents in UTF-16, with and without a byte order mark, read alike.
TEST(XmlConformance, Utf16ReadsLikeUtf8) {
    // One CJK character in an attribute and a surrogate pair in the text, with CRLF line ends,
    // encoded below in four ways.
    const std::u16string Text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<a x=\"\u503C\">\U0001F600\r\n</a>";
    for (const bool BigEndian : {false, true}) {
        for (const bool Bom : {false, true}) {
            // The mark is FE FF for big-endian and FF FE for little-endian; without it, the byte
            // order must still be found from the data.
            std::string Bytes = Bom ? (BigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
            for (char16_t U : Text) {
                // Each UTF-16 unit is split into its two bytes; for U+503C Hi is 0x50 and Lo 0x3C,
                // stored as 3C 50 in little-endian.
                const char Hi = static_cast<char>(U >> 8), Lo = static_cast<char>(U & 0xFF);
                Bytes += BigEndian ? std::string{Hi, Lo} : std::string{Lo, Hi};
            }
            TLoggedDocument L;
            L.Doc.SetEolStyle(esLF);
            L.Load(Bytes);
            EXPECT_TRUE(L.Problems.empty());
            // The detected order must match the bytes whether or not a mark was present.
            EXPECT_EQ(L.Doc.ExternalEncoding(), BigEndian ? seUTF16BE : seUTF16LE);
            EXPECT_EQ(L.Doc.Root()->Value(), u"\U0001F600");
            EXPECT_EQ(L.Doc.Root()->AttributeByName(u"x")->Value(), u"\u503C");
        }
    }
}

TEST(XmlConformance, ClosingStylesAndDirectCloseTag) {
    TLoggedDocument L;
    // No line-end style is set here, so the saved declaration ends in CRLF, and the empty element
    // b, read with an end tag, is written as b/ by default.
    L.Load(Decl + "<a><b></b><c/></a>");
    EXPECT_EQ(L.Save(), "<?xml version=\"1.0\"?>\r\n<a><b/><c/></a>");
    // With ncDefault each element keeps the form it was read in.
    L.Doc.SetNodeClosingStyle(ncDefault);
    EXPECT_EQ(L.Save(), "<?xml version=\"1.0\"?>\r\n<a><b></b><c/></a>");
    // ncFull gives every empty element an end tag, so the direct close tag set next shows only
    // once ncClose is chosen.
    L.Doc.SetNodeClosingStyle(ncFull);
    L.Doc.SetDirectCloseTag(u" />");
    EXPECT_EQ(L.Save(), "<?xml version=\"1.0\"?>\r\n<a><b></b><c></c></a>");
    L.Doc.SetNodeClosingStyle(ncClose);
    // In compact format with CR line ends, both the declaration's line end and the line feed
    // inside the value are written as CR.
    L.Doc.SetEolStyle(esCR);
    L.Doc.SetXmlFormat(xfCompact);
    L.Doc.Root()->SetValue(u"1\n2");
    EXPECT_EQ(L.Save(), "<?xml version=\"1.0\"?>\r<a>1\r2<b /><c /></a>");
}

namespace {

// Every node with its kind, name, value and the IDs of its texts, in document order.
std::string Dump(const TQvXmlDocument& Doc) {
    std::string Out;
    // Pre-order walk over an explicit stack: roots and children are pushed last-first, so the
    // first is popped first.
    std::vector<std::pair<const TXmlNode*, int>> Pending;
    for (int I = Doc.RootNodeCount() - 1; I >= 0; --I) Pending.emplace_back(Doc.RootNodes(I), 0);
    while (!Pending.empty()) {
        const auto [N, Depth] = Pending.back();
        Pending.pop_back();
        Out += std::string(static_cast<size_t>(Depth), ' ') + StringToUtf8(N->ElementTypeName()) + " " +
               std::string(N->NameUtf8()) + "=" + StringToUtf8(N->Value());
        // The IDs make the dump differ when texts reach the symbol table in another order, even if
        // names and values match.
        if (const auto* E = dynamic_cast<const TXmlElement*>(N)) Out += " #" + std::to_string(E->NameID());
        if (const auto* A = dynamic_cast<const TXmlAttribute*>(N))
            Out += " #" + std::to_string(A->NameID()) + " #" + std::to_string(A->CoreValue().ValueID());
        if (const auto* T = dynamic_cast<const TXmlCharData*>(N)) Out += " #" + std::to_string(T->ValueID());
        Out += "\n";
        for (int I = N->NodeCount() - 1; I >= 0; --I) Pending.emplace_back(N->Nodes(I), Depth + 1);
    }
    // The table's size is appended, so a text added only once per document also counts.
    return Out + std::to_string(Doc.SymbolTable().Count()) + " texts\n";
}

}  // namespace

// Without anyone listening, texts reach the table a few nodes late; the tree, the IDs and
// the bytes written are the same as when each text is added at once.
TEST(XmlConformance, DocumentsReadAlikeWhetherAnyoneListensOrNot) {
    // Three thousand items with attributes in both quote styles, text and a comment; every
    // eleventh, from item 0, ends with a mismatched end tag, so the large input also logs
    // warnings.
    std::string Many = Decl + "<list>";
    for (int I = 0; I < 3000; ++I) {
        const std::string N = std::to_string(I);
        Many += "\n <i n=\"" + N + "\" k='" + std::to_string(I % 7) + "'>t" + N;
        Many += "<!--" + std::to_string(I % 5) + "--></i" + (I % 11 == 0 ? "x>" : ">");
    }
    Many += "\n</list>";
    std::vector<std::string> Inputs{Many};
    // Every corpus input is compared too, malformed ones included.
    for (const TCorpusCase& C : Corpus) Inputs.push_back(C.Input);
    for (const std::string& Input : Inputs) {
        for (const TXmlFormatType Format : {xfPreserve, xfCompact}) {
            for (const bool Fix : {false, true}) {
                // Quiet has no owner and so no one to tell; Heard logs each diagnostic.
                TQvXmlDocument Quiet(nullptr);
                TLoggedDocument Heard;
                for (TQvXmlDocument* D : {&Quiet, &Heard.Doc}) {
                    D->SetXmlFormat(Format);
                    D->SetFixStructuralErrors(Fix);
                }
                TMemoryStream In(Input);
                Quiet.LoadFromStream(In);
                Heard.Load(Input);
                // Stops at the first input whose trees differ, naming its first 60 bytes.
                ASSERT_EQ(Dump(Quiet), Dump(Heard.Doc)) << Input.substr(0, 60);
                TMemoryStream Out;
                Quiet.SaveToStream(Out);
                // Both documents must write identical bytes, whatever format and repair setting
                // they were read with.
                EXPECT_EQ(Out.Bytes(), Heard.Save());
            }
        }
    }
}
