/*
 * Tests TIniFile against real files in the current folder. Reads match sections and keys without
 * regard to case, and only the first of two same-named sections counts. Values are trimmed, and
 * one pair of quotes is taken off them. A missing file or key gives the default, and reading never
 * creates the file. Writes change only the target line or the end of its section, keep the file's
 * BOM and line endings, and refuse input that would break the layout. A failed write leaves the
 * disk as it was, and reads see changes made by other writers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/uQvIniFiles.h"
#include "framework/uQvStringList.h"

namespace fs = std::filesystem;

namespace {

// Raw bytes, so BOM and CR LF compare exactly; a missing file gives an empty string.
std::string Slurp(const char* Name) {
    std::ifstream In(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// Binary, so "\r\n" reaches disk unchanged; the temporary stream closes at the end of the
// statement.
void Put(const char* Name, const std::string& Bytes) { std::ofstream(Name, std::ios::binary) << Bytes; }

}  // namespace

TEST(IniFile, ReadingFollowsTheProfileRulesAndNeverCreatesTheFile) {
    TIniFile Missing(u"none.ini");
    EXPECT_EQ(Missing.ReadString(u"Page1", u"ServerIP", u"127.0.0.1"), u"127.0.0.1");
    EXPECT_EQ(Missing.ReadInteger(u"Page1", u"ServerPort", 1433), 1433);
    EXPECT_FALSE(Missing.SectionExists(u"Page1"));
    // Lookups on a missing file must not leave one behind.
    EXPECT_FALSE(fs::exists("none.ini"));

    // BOM first, a key before any header, a comment, then "[page1]" and a later "[Page1]" that
    // differs only in case.
    Put("a.ini", "\xEF\xBB\xBF"
                 "Orphan=before any section\r\n"
                 "; comment=not a key\r\n"
                 "[page1]\r\n"
                 "  SERVERIP =  \" 10.0.0.1 \"  \r\n"
                 "ServerPort=abc\r\n"
                 "Hex=0x1F\r\n"
                 "Neg=-$10\r\n"
                 "Flag=2\r\n"
                 "Zero=0\r\n"
                 "Name=功能\r\n"
                 "Ratio=0.5\r\n"
                 "[Page1]\r\n"
                 "Later=ignored, the first section counts\r\n");
    TIniFile Ini(u"a.ini");
    // The section matches in any case and the key is trimmed; outer blanks go, then the quotes, so
    // the blanks inside them stay.
    EXPECT_EQ(Ini.ReadString(u"PAGE1", u"ServerIP", u""), u" 10.0.0.1 ");  // one pair of quotes goes
    // "abc" does not parse, so the default comes back.
    EXPECT_EQ(Ini.ReadInteger(u"Page1", u"ServerPort", 1433), 1433);
    EXPECT_EQ(Ini.ReadInteger(u"Page1", u"Hex", 0), 31);
    // "$10" is hex 16, and the minus applies to it.
    EXPECT_EQ(Ini.ReadInteger(u"Page1", u"Neg", 0), -16);
    EXPECT_TRUE(Ini.ReadBool(u"Page1", u"Flag", false));
    EXPECT_FALSE(Ini.ReadBool(u"Page1", u"Zero", true));
    EXPECT_TRUE(Ini.ReadBool(u"Page1", u"Name", true));  // not a number: the default
    EXPECT_EQ(Ini.ReadString(u"Page1", u"Name", u""), u"功能");
    EXPECT_EQ(Ini.ReadFloat(u"Page1", u"Ratio", 0), 0.5);
    // "Later" sits in the second "[Page1]", which is never searched, since the first section of
    // that name counts.
    EXPECT_EQ(Ini.ReadString(u"Page1", u"Later", u"-"), u"-");
    EXPECT_EQ(Ini.ReadString(u"Page1", u"; comment", u"-"), u"-");
    // A key above every header belongs to no section, not even the empty name.
    EXPECT_FALSE(Ini.ValueExists(u"", u"Orphan"));
    EXPECT_TRUE(Ini.ValueExists(u"page1", u"zero"));

    TStringList L;
    Ini.ReadSections(L);
    // Headers are listed as written, the duplicate included.
    EXPECT_EQ(L.Text(), u"page1\r\nPage1\r\n");
    Ini.ReadSection(u"Page1", L);
    // The first section's eight keys, names trimmed but in their written case.
    EXPECT_EQ(L.Count(), 8);
    EXPECT_EQ(L.Strings(0), u"SERVERIP");
    Ini.ReadSectionValues(u"Page1", L);
    EXPECT_EQ(L.Strings(1), u"ServerPort=abc");
}

TEST(IniFile, TheFirstWriteCreatesAPrivateFile) {
    TIniFile Ini(u"new.ini");
    ASSERT_TRUE(Ini.WriteBool(u"Page1", u"Active", true));
    ASSERT_TRUE(Ini.WriteString(u"Page1", u"ServerIP", u"127.0.0.1"));
    ASSERT_TRUE(Ini.WriteInteger(u"Page2", u"Count", -5));
    // A new file gets LF endings, no BOM, and a blank line between sections.
    EXPECT_EQ(Slurp("new.ini"), "[Page1]\nActive=1\nServerIP=127.0.0.1\n\n[Page2]\nCount=-5\n");
    struct stat St;
    ASSERT_EQ(stat("new.ini", &St), 0);
    // Only the permission bits are compared.
    EXPECT_EQ(St.st_mode & 0777, 0600u);
}

TEST(IniFile, WritesReplaceInPlaceAppendToTheSectionAndLeaveEverythingElseAlone) {
    const std::string Original = "\xEF\xBB\xBF; settings\r\n"
                                 "[Other]\r\n"
                                 "Keep = \"as it was\"  \r\n"
                                 "\r\n"
                                 "[Page1]\r\n"
                                 "  serverport = 1433\r\n"
                                 "Junk line without equals\r\n"
                                 "\r\n"
                                 "[Last]\r\n"
                                 "X=\xFF\xFE broken bytes\r\n"
                                 "Tail=1";
    Put("b.ini", Original);
    TIniFile Ini(u"b.ini");
    // The key is found in any case; the line is rewritten with the file's spelling and without the
    // blanks round "=".
    ASSERT_TRUE(Ini.WriteInteger(u"PAGE1", u"ServerPort", 1434));
    // A new key goes after the section's last non-blank line, even a junk one, and before the
    // blank separator.
    ASSERT_TRUE(Ini.WriteString(u"Page1", u"ServerIP", u"10.1.1.1"));
    // The last line had no newline; one is added before the append, in the file's CR LF style.
    ASSERT_TRUE(Ini.WriteString(u"Last", u"New", u"v"));
    // A missing section is appended after a blank line; the value is stored as UTF-8.
    ASSERT_TRUE(Ini.WriteString(u"Fresh", u"K", u"新"));
    EXPECT_EQ(Slurp("b.ini"), "\xEF\xBB\xBF; settings\r\n"
                              "[Other]\r\n"
                              "Keep = \"as it was\"  \r\n"
                              "\r\n"
                              "[Page1]\r\n"
                              "serverport=1434\r\n"
                              "Junk line without equals\r\n"
                              "ServerIP=10.1.1.1\r\n"
                              "\r\n"
                              "[Last]\r\n"
                              "X=\xFF\xFE broken bytes\r\n"
                              "Tail=1\r\n"
                              "New=v\r\n"
                              "\r\n"
                              "[Fresh]\r\n"
                              "K=\xE6\x96\xB0\r\n");
    // The line stays untouched on disk but reads back trimmed and unquoted.
    EXPECT_EQ(Ini.ReadString(u"Other", u"Keep", u""), u"as it was");

    ASSERT_TRUE(Ini.DeleteKey(u"Last", u"tail"));
    // Erasing takes the header, its lines and the blank line that ended the section.
    ASSERT_TRUE(Ini.EraseSection(u"page1"));
    // Deleting from a section that does not exist reports success and changes nothing.
    ASSERT_TRUE(Ini.DeleteKey(u"Nowhere", u"x"));
    EXPECT_EQ(Slurp("b.ini"), "\xEF\xBB\xBF; settings\r\n[Other]\r\nKeep = \"as it was\"  \r\n\r\n[Last]\r\n"
                              "X=\xFF\xFE broken bytes\r\nNew=v\r\n\r\n[Fresh]\r\nK=\xE6\x96\xB0\r\n");
}

// Reading trims blanks and takes off one pair of double quotes; writing quotes exactly the
// values that would otherwise come back changed, so every value reads back as written.
TEST(IniFile, ValuesReadBackAsWritten) {
    // Each value has a blank, quote or emptiness that a plain write would lose on reading.
    const String Values[] = {u"abc", u"\"abc\"",   u"  padded  ",  u" lead", u"trail\t",
                             u"\"",  u"\"half",    u"half\"",      u"\"\"",  u"   ",
                             u"",    u"a \"b\" c", u"\" spaced \""};
    TIniFile Ini(u"q.ini");
    for (const String& V : Values) {
        ASSERT_TRUE(Ini.WriteString(u"S", u"K", V));
        EXPECT_EQ(Ini.ReadString(u"S", u"K", u"-"), V) << StringToUtf8(V);
    }
    // Only values that need them get quotes; several keys go in one write.
    ASSERT_TRUE(Ini.WriteStrings(u"T", {{u"Plain", u"a b"}, {u"Quoted", u"\"abc\""}, {u"Padded", u" x "}}));
    // Only the last value of the loop remains: a value already in quotes gets one more pair, so
    // reading strips just the outer pair.
    EXPECT_EQ(Slurp("q.ini"),
              "[S]\nK=\"\" spaced \"\"\n\n[T]\nPlain=a b\nQuoted=\"\"abc\"\"\nPadded=\" x \"\n");
    // One bad key rejects the whole batch, so "Plain" keeps its old value.
    EXPECT_FALSE(Ini.WriteStrings(u"T", {{u"Plain", u"changed"}, {u"Bad=Key", u"x"}}));
    EXPECT_EQ(Ini.ReadString(u"T", u"Plain", u""), u"a b");
}

TEST(IniFile, WritesThatWouldBreakTheFileAreRefused) {
    Put("c.ini", "[S]\nK=1\n");
    TIniFile Ini(u"c.ini");
    // Newline in a value, "=" or a leading ";" in a key, "]" in a section, an empty section or a
    // blank key: each is refused.
    EXPECT_FALSE(Ini.WriteString(u"S", u"K", u"1\n[Injected]\nX=1"));
    EXPECT_FALSE(Ini.WriteString(u"S", u"A=B", u"x"));
    EXPECT_FALSE(Ini.WriteString(u"S", u";K", u"x"));
    EXPECT_FALSE(Ini.WriteString(u"S]", u"K", u"x"));
    EXPECT_FALSE(Ini.WriteString(u"", u"K", u"x"));
    EXPECT_FALSE(Ini.WriteString(u"S", u"  ", u"x"));
    // The refused writes left the file byte for byte as it was.
    EXPECT_EQ(Slurp("c.ini"), "[S]\nK=1\n");
}

TEST(IniFile, AFailedWriteLosesNothing) {
    TIniFile NoFolder(u"missing/d.ini");
    // The write fails without creating the parent folder.
    EXPECT_FALSE(NoFolder.WriteString(u"S", u"K", u"v"));
    EXPECT_FALSE(fs::exists("missing"));

    fs::create_directory("dir.ini");
    TIniFile Folder(u"dir.ini");
    EXPECT_FALSE(Folder.WriteString(u"S", u"K", u"v"));
    EXPECT_EQ(Folder.ReadString(u"S", u"K", u"default"), u"default");
    EXPECT_TRUE(fs::is_directory("dir.ini"));

    // A link is neither followed nor replaced.
    Put("target.ini", "[S]\nK=secret\n");
    fs::create_symlink("target.ini", "link.ini");
    TIniFile Link(u"link.ini");
    // The read does not follow the link, so the target's value stays unseen.
    EXPECT_EQ(Link.ReadString(u"S", u"K", u"default"), u"default");
    EXPECT_FALSE(Link.WriteString(u"S", u"K", u"v"));
    EXPECT_TRUE(fs::is_symlink("link.ini"));
    EXPECT_EQ(Slurp("target.ini"), "[S]\nK=secret\n");

    // A FIFO in place of the file neither blocks the reader nor is replaced.
    ASSERT_EQ(mkfifo("fifo.ini", 0600), 0);
    TIniFile Fifo(u"fifo.ini");
    // The read returns the default at once instead of waiting for a writer on the FIFO.
    EXPECT_EQ(Fifo.ReadString(u"S", u"K", u"default"), u"default");
    EXPECT_FALSE(Fifo.WriteString(u"S", u"K", u"v"));
    EXPECT_EQ(fs::status("fifo.ini").type(), fs::file_type::fifo);

    // A file far too large to be settings is left alone.
    {
        std::ofstream Big("big.ini", std::ios::binary);
        Big << "[S]\nK=1\n";
        // The seek to 17 << 20 (17,825,792 bytes) makes a sparse file over 17 MiB; that size is
        // refused for reading and writing.
        Big.seekp(17 << 20);
        Big << "end";
    }
    const auto Size = fs::file_size("big.ini");
    TIniFile Huge(u"big.ini");
    EXPECT_EQ(Huge.ReadInteger(u"S", u"K", 7), 7);
    EXPECT_FALSE(Huge.WriteInteger(u"S", u"K", 2));
    EXPECT_EQ(fs::file_size("big.ini"), Size);

    int Leftovers = 0;
    // Any entry whose name starts with a dot counts as a leftover from the failed writes above.
    for (const auto& E : fs::directory_iterator(fs::current_path())) Leftovers += E.path().filename().string()[0] == '.';
    EXPECT_EQ(Leftovers, 0);
}

TEST(IniFile, AFileWhereTheFolderBelongsLosesNothing) {
    Put("plain", "[S]\nK=1\n");
    // "plain" is a file, so "plain/e.ini" cannot exist; the file in its place must survive.
    TIniFile Ini(u"plain/e.ini");
    EXPECT_FALSE(Ini.WriteInteger(u"S", u"K", 2));
    EXPECT_EQ(Ini.ReadInteger(u"S", u"K", 0), 0);
    EXPECT_EQ(Slurp("plain"), "[S]\nK=1\n");
}

// Reads keep the parsed file while it stays the same and see the changes made behind their
// back: rewritten in place, replaced by another writer (same size), removed. A large section
// reads in one pass (before, each line looked for the section's end again).
TEST(IniFile, ReadsFollowEveryChangeOfTheFileAndLargeSectionsReadInOnePass) {
    Put("c.ini", "[S]\nK=aaaa\n");
    TIniFile Ini(u"c.ini");
    EXPECT_EQ(Ini.ReadString(u"S", u"K", u""), u"aaaa");
    // The content changes from four to five characters, so the file's size changes too.
    Put("c.ini", "[S]\nK=bbbbb\n");
    EXPECT_EQ(Ini.ReadString(u"S", u"K", u""), u"bbbbb");
    TIniFile Other(u"c.ini");
    // Another writer keeps the size at five bytes, so the reload is not detected by size alone.
    ASSERT_TRUE(Other.WriteString(u"S", u"K", u"ccccc"));
    EXPECT_EQ(Ini.ReadString(u"S", u"K", u""), u"ccccc");
    ASSERT_TRUE(fs::remove("c.ini"));
    // Once the file is gone, the cached parse no longer answers.
    EXPECT_FALSE(Ini.ValueExists(u"S", u"K"));

    std::string Big = "[Big]\n";
    const int Keys = 40000;
    for (int I = 0; I < Keys; ++I) Big += "Key" + std::to_string(I) + "=" + std::to_string(I) + "\n";
    Put("big.ini", Big + "[After]\nKey0=x\n");
    TIniFile Large(u"big.ini");
    TStringList Values;
    Large.ReadSectionValues(u"Big", Values);
    ASSERT_EQ(Values.Count(), Keys);
    EXPECT_EQ(Values.Strings(Keys - 1), u"Key39999=39999");
    // Keys 0, 997, 1994 and so on up to 39880 are sampled from one parse.
    for (int I = 0; I < Keys; I += 997)
        EXPECT_EQ(Large.ReadInteger(u"Big", u"Key" + Utf8ToString(std::to_string(I)), -1), I);
    // The "Key0" in "[After]" is separate from the one in "[Big]".
    EXPECT_EQ(Large.ReadString(u"After", u"Key0", u""), u"x");
}
