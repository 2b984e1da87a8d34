// Hostile input: deep nesting, references at and past the limits of their codes, entity
// declarations and their expansion, files that are no files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "xml/uQvXmlText.h"
#include "xml_test_support.h"

namespace {

constexpr int Deep = 100000;

std::string ReadData(const std::string& Name) {
    std::ifstream In(std::string(QV_TEST_DATA_DIR) + "/" + Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

std::string Repeat(std::string_view S, int N) {
    std::string R;
    R.reserve(S.size() * static_cast<size_t>(N));
    for (int I = 0; I < N; ++I) R += S;
    return R;
}

}  // namespace

// Reading refuses elements nested deeper than 10,000 levels (written in the readable
// format, each level adds an indent to every line inside it) and keeps what it read;
// searching, writing and freeing never recurse, whatever depth the tree was built to.
TEST(XmlRobustness, NestingIsBoundedOnReadingAndNeverRecursed) {
    TLoggedDocument L;
    const std::string TooDeep = ReadData("xml/nesting-10001.xml");
    L.Load(TooDeep);
    EXPECT_EQ(L.Problems,
              (std::vector<std::string>{"fail: elements nested deeper than 10000 levels at pos 30022"}));
    EXPECT_EQ(TooDeep.substr(30022, 4), "<a>x");
    TXmlNode* Deepest = L.Doc.Root();
    int Levels = 1;
    for (; Deepest->NodeCount() > 0; ++Levels) Deepest = Deepest->Nodes(0);
    EXPECT_EQ(Levels, 10000);

    const std::string Closed =
        "<?xml version=\"1.0\"?>\r\n" + Repeat("<a>", 10000) + "x" + Repeat("</a>", 10000);
    L.Load(Closed);
    EXPECT_TRUE(L.Problems.empty());
    EXPECT_EQ(L.Save(), Closed);

    TXmlNode* N = L.Doc.Root();
    for (int I = 0; I < Deep; ++I) N = N->NodeNew(u"b");
    N->SetValue(u"y");
    const std::string Built = L.Save();
    EXPECT_EQ(Built.size(), Closed.size() + 7u * Deep + 1);
    TXmlNode* Text = L.Doc.Root()->FindNode(u"chardata");
    ASSERT_NE(Text, nullptr);
    EXPECT_EQ(Text->FullPath().size(), 2u * 10000 + 9);
    EXPECT_EQ(L.Doc.Root()->FindNode(u"/a/b/b")->Parent()->Parent(), L.Doc.Root());
    EXPECT_EQ(L.Doc.Root()->FindNode(u"c"), nullptr);
    L.Doc.Root()->NodeDelete(0);
}

TEST(XmlRobustness, CharacterReferencesStayWithinUnicode) {
    TLoggedDocument L;
    L.Load(
        "<?xml "
        "version=\"1.0\"?><r>&#0;|&#1;|&#xD7FF;|&#xD800;|&#xDFFF;|&#xE000;|&#x10FFFF;|&#x110000;|&#1114111;|"
        "&#1114112;|&#0000000000000000000000065;|&#99999999999999999999999999;|&#;|&#x;|&#6a;|&#-1;|&#X41;</"
        "r>");
    EXPECT_EQ(L.Doc.Root()->Value(),
              u"&#0;|\u0001|\uD7FF|&#xD800;|&#xDFFF;|\uE000|\U0010FFFF|&#x110000;|\U0010FFFF|&#1114112;|A|"
              u"&#99999999999999999999999999;|&#;|&#x;|&#6a;|&#-1;|A");
}

// Declared entities expand once each, up to a budget per text, so a few bytes of input
// cannot turn into gigabytes.
TEST(XmlRobustness, EntityExpansionIsBounded) {
    const std::string Big(512 * 1024, 'x');
    TLoggedDocument L;
    L.Load("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY big \"" + Big + "\"><!ENTITY nest \"&big;&big;\">]>" +
           "<r>" + Repeat("&big;", 3) + "&nest;</r>");
    const std::string Value = StringToUtf8(L.Doc.Root()->Value());
    EXPECT_EQ(Value, Repeat(Big, 2) + "&big;&big;&big;");
}

// Declarations are gathered into a map once per state of the document: the first of a name
// holds, external and parameter entities give nothing, and a change to the document type
// is seen at the next read.
TEST(XmlRobustness, DeclaredEntitiesResolveThroughOneMapPerDocument) {
    TLoggedDocument L;
    L.Load(ReadData("xml/entities.xml"));
    ASSERT_TRUE(L.Problems.empty());
    TXmlElement* Root = L.Doc.Root();
    EXPECT_EQ(Root->Value(), u"v0|v7|v199|&ext;|&p;|&nope;|A&&e0;");
    EXPECT_EQ(Root->AttributeByName(u"a")->Value(), u"v199");
    int DocType = 0;
    while (L.Doc.RootNodes(DocType)->ElementType() != xeDocType) ++DocType;
    L.Doc.RootNodes(DocType)->FindNode(u"e0")->SetName(u"renamed");
    EXPECT_EQ(Root->Value(), u"&e0;|v7|v199|&ext;|&p;|&nope;|A&&e0;");
    L.Doc.RootNodeDelete(DocType);
    EXPECT_EQ(Root->Value(), u"&e0;|&e7;|&e199;|&ext;|&p;|&nope;|&chars;");
}

// Every lookup of a declared name is paid from the expansion budget with the reference's
// length: once expansions have spent it, the remaining references are not even looked up.
TEST(XmlRobustness, EntityLookupsDrawOnTheExpansionBudget) {
    const std::string Text = "&big;&big;" + Repeat("&e;", 100000);
    const size_t Budget = 1024 * 1024 + 4 * Text.size();
    const std::string Big((Budget - 10) / 2 - 30, 'x');  // leaves 60 to 61 bytes after two
    int Lookups = 0;
    const std::string Out =
        XmlResolveReferences(Text, [&](std::string_view Name) -> std::optional<std::string_view> {
            ++Lookups;
            if (Name == "big") return Big;
            return std::string_view();
        });
    EXPECT_EQ(Lookups, 2 + 20);
    EXPECT_EQ(Out, Big + Big + Repeat("&e;", 100000 - 20));
}

// A document is read from a regular file only, up to 64 MiB: a FIFO is refused at once
// (never waited on), and a refused file leaves the tree as it was.
TEST(XmlRobustness, LoadFromFileTakesRegularFilesOfBoundedSize) {
    TLoggedDocument L;
    std::ofstream("doc.xml") << "<?xml version=\"1.0\"?><r>1</r>";
    L.Doc.LoadFromFile(u"doc.xml");
    EXPECT_EQ(L.Doc.Root()->Value(), u"1");
    ASSERT_EQ(mkfifo("pipe.xml", 0600), 0);
    try {
        L.Doc.LoadFromFile(u"pipe.xml");
        ADD_FAILURE() << "a FIFO was read";
    } catch (const EFOpenError& E) {
        EXPECT_STREQ(E.what(), "Cannot open file \"pipe.xml\". Not a regular file");
    }
    std::filesystem::resize_file("doc.xml", (64u << 20) + 1);
    EXPECT_THROW(L.Doc.LoadFromFile(u"doc.xml"), EFOpenError);
    EXPECT_THROW(L.Doc.LoadFromFile(u"missing.xml"), EFOpenError);
    EXPECT_EQ(L.Doc.Root()->Value(), u"1");
}
