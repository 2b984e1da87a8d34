/*
 * Checks the settings object returned by ProSettings against its INI file in a folder of each
 * test's own. It covers the defaults when there is no file, writes that happen only on a change
 * and replace a whole section at once, and other sections, keys and bytes kept as they were. It
 * also covers how stored values are read, BeginUpdate and EndUpdate, a damaged file, an unwritable
 * folder, and shutdown. The fixture points the temp path at a fresh folder and resets the settings
 * before each test, so each test starts with no file and a new object. Tests read the file back
 * byte for byte with Slurp and seed it with Put.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/uProSettings.h"
#include "platform/uQvPaths.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary, so CR LF pairs and bytes such as 0xFF compare exactly as
// written. A file that cannot be opened reads as an empty string.
std::string Slurp(const fs::path& P) {
    std::ifstream In(P, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

class Settings : public testing::Test {
protected:
    void SetUp() override {
        // Counter only grows, so tests in one run get settings-1, settings-2 and so on, and no
        // test sees another's file.
        Folder = fs::current_path() / ("settings-" + std::to_string(++Counter));
        fs::create_directory(Folder);
        // The temp path must be set before the reset, so the new settings object takes its file
        // name from this folder; the first test checks that name.
        SetTempPathForTests(Utf8ToString(Folder.string()));
        ResetProSettingsForTests();
    }
    void TearDown() override {
        // Reset before the temp path is cleared, so nothing made after the test uses this folder.
        ResetProSettingsForTests();
        SetTempPathForTests(u"");
    }
    fs::path File() const { return Folder / "VarnothOptions.ini"; }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next line reads them. The file is truncated, not appended to.
    void Put(const std::string& Bytes) const { std::ofstream(File(), std::ios::binary) << Bytes; }

    fs::path Folder;
    // Static, so it is shared by every test of the fixture.
    static inline int Counter = 0;
};

}  // namespace

// Nothing is written while every value still equals its default.
TEST_F(Settings, DefaultsWithoutAFileAndNoFileCreated) {
    TProSettings* S = ProSettings();
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->FileName(), Utf8ToString((Folder / "VarnothOptions.ini").string()));
    EXPECT_EQ(S->Page1()->ServerIP(), u"127.0.0.1");
    EXPECT_EQ(S->Page1()->ServerPort(), 1433);
    EXPECT_FALSE(S->Page1()->Active());
    EXPECT_FALSE(S->Page2()->ActiveTest());
    EXPECT_FALSE(S->Page3()->ActiveField1());
    EXPECT_EQ(S->SkinStyle()->ColorIndex(), 0);
    EXPECT_EQ(S->SkinStyle()->ColorMode(), cmDefault);
    EXPECT_EQ(S->SkinStyle()->H(), 50);
    EXPECT_EQ(S->SkinStyle()->S(), 50);
    // Setting a value it already has writes nothing.
    S->Page1()->SetServerPort(1433);
    S->Page1()->SetServerIP(u"127.0.0.1");
    S->SkinStyle()->SetColorMode(cmDefault);
    EXPECT_FALSE(fs::exists(File()));
    // Repeated calls return the same object until a reset.
    EXPECT_EQ(ProSettings(), S);
}

// The first change creates the file with only its own section, keys in the order Active, ServerIP,
// ServerPort. A later section is appended after a blank line.
TEST_F(Settings, ANewPortRewritesExactlyThePage1KeysInOrder) {
    ProSettings()->Page1()->SetServerPort(1434);
    EXPECT_EQ(Slurp(File()), "[Page1]\nActive=0\nServerIP=127.0.0.1\nServerPort=1434\n");
    ProSettings()->SkinStyle()->SetH(120);
    EXPECT_EQ(Slurp(File()), "[Page1]\nActive=0\nServerIP=127.0.0.1\nServerPort=1434\n\n"
                             "[SkinStyle]\nColorMode=0\nH=120\nS=50\nColorIndex=0\n");
    // Strings compare exactly, case included.
    ProSettings()->Page1()->SetServerIP(u"LOCALHOST");
    // Both calls write because the case differs. The reset then rereads every value from the file.
    ProSettings()->Page1()->SetServerIP(u"localhost");
    ResetProSettingsForTests();
    EXPECT_EQ(ProSettings()->Page1()->ServerIP(), u"localhost");
    EXPECT_EQ(ProSettings()->Page1()->ServerPort(), 1434);
    EXPECT_EQ(ProSettings()->SkinStyle()->H(), 120);
}

// A changed value rewrites its section in one replacement of the file, not one per key
// (each replacement is a new file made in the folder, then renamed over the old).
TEST_F(Settings, ASectionIsWrittenInOneReplacementOfTheFile) {
    TProSettings* S = ProSettings();
    // Non-blocking, so read returns -1 once the queue is empty and the loop below ends.
    const int Watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(Watch, 0);
    // Only IN_CREATE is watched, so each counted event is one file made in the folder.
    ASSERT_GE(inotify_add_watch(Watch, Folder.c_str(), IN_CREATE), 0);
    S->SkinStyle()->SetColorMode(cmCustom);
    S->Page1()->SetServerIP(u"10.0.0.2");
    // inotify_event is read in place from the buffer, so the buffer is aligned for it.
    alignas(inotify_event) char Buffer[4096];
    int Files = 0;
    // Each event is its header plus len bytes of name, so P steps by both to reach the next event.
    for (ssize_t N; (N = read(Watch, Buffer, sizeof Buffer)) > 0;)
        for (char* P = Buffer; P < Buffer + N;
             P += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(P)->len)
            ++Files;
    close(Watch);
    // Two setter calls on two sections give two files: one replacement per changed section, none
    // per key. SkinStyle comes first in the file because it was written first.
    EXPECT_EQ(Files, 2);
    EXPECT_EQ(Slurp(File()),
              "[SkinStyle]\nColorMode=1\nH=50\nS=50\nColorIndex=0\n\n"
              "[Page1]\nActive=0\nServerIP=10.0.0.2\nServerPort=1433\n");
}

TEST_F(Settings, OtherSectionsAndKeysSurviveAWriteUntouched) {
    // A comment line, CR LF endings, a key padded with spaces, a foreign key, a foreign section
    // and a 0xFF byte.
    Put("; written by hand\r\n[Page1]\r\nServerPort = 1433 \r\nComment=keep me\r\n\r\n"
        "[Page2]\r\nActiveTest=2\r\n\r\n[Mine]\r\nX=\xFF\r\n");
    ProSettings()->Page1()->SetActive(true);
    // Only the ServerPort line loses its spaces. The two missing Page1 keys are added at the end
    // of their section before its blank line, and CR LF is kept throughout.
    EXPECT_EQ(Slurp(File()), "; written by hand\r\n[Page1]\r\nServerPort=1433\r\nComment=keep me\r\n"
                             "Active=1\r\nServerIP=127.0.0.1\r\n\r\n"
                             "[Page2]\r\nActiveTest=2\r\n\r\n[Mine]\r\nX=\xFF\r\n");
}

TEST_F(Settings, StoredValuesFollowTheReadingRules) {
    // abc is no number, so ServerPort keeps 1433. 0x1 and 0x0A are read as hex, giving true and
    // 10. ActiveTest=2 reads as true. H=-5 is kept. S=x falls back to 50.
    Put("[Page1]\nServerPort=abc\nActive=0x1\n[Page2]\nActiveTest=2\n[Page3]\nActiveField1=0\n"
        "[SkinStyle]\nColorMode=7\nColorIndex=0x0A\nH=-5\nS=x\n");
    TProSettings* S = ProSettings();
    EXPECT_EQ(S->Page1()->ServerPort(), 1433);
    EXPECT_TRUE(S->Page1()->Active());
    EXPECT_TRUE(S->Page2()->ActiveTest());
    EXPECT_FALSE(S->Page3()->ActiveField1());
    EXPECT_EQ(S->SkinStyle()->ColorMode(), cmDefault);  // 7 names no mode
    EXPECT_EQ(S->SkinStyle()->ColorIndex(), 10);
    EXPECT_EQ(S->SkinStyle()->H(), -5);
    EXPECT_EQ(S->SkinStyle()->S(), 50);
    ResetProSettingsForTests();
    // The file is written before the next ProSettings call reads it. The upper-case section and
    // lower-case key still match.
    Put("[SKINSTYLE]\ncolormode=1\n");
    EXPECT_EQ(ProSettings()->SkinStyle()->ColorMode(), cmCustom);
}

TEST_F(Settings, EndUpdateRewritesTheSectionEvenWhenNothingChanged) {
    TProSettings_Page2* Page2 = ProSettings()->Page2();
    // The update count goes to 2.
    Page2->BeginUpdate();
    Page2->BeginUpdate();
    // The count does not hold writes back: the change is written at once.
    Page2->SetActiveTest(true);  // the counter does not hold writes back
    EXPECT_EQ(Slurp(File()), "[Page2]\nActiveTest=1\n");
    fs::remove(File());
    // Decrements to 1 and rewrites the removed section though no value changed.
    Page2->EndUpdate();
    EXPECT_EQ(Page2->UpdateCount(), 1);
    EXPECT_EQ(Slurp(File()), "[Page2]\nActiveTest=1\n");
    Put("[Page2]\nActiveTest=0\n");  // changed behind its back
    // Reaching 0 writes the in-memory value over the outside change.
    Page2->EndUpdate();
    EXPECT_EQ(Slurp(File()), "[Page2]\nActiveTest=1\n");
    EXPECT_EQ(Page2->UpdateCount(), 0);
}

TEST_F(Settings, ADamagedFileGivesDefaultsAndKeepsItsBytes) {
    std::string Junk;
    // 4096 bytes of a fixed pattern, so reruns see the same junk.
    for (int I = 0; I < 4096; ++I) Junk.push_back(static_cast<char>((I * 7919) % 256));
    Put(Junk);
    TProSettings* S = ProSettings();
    EXPECT_EQ(S->Page1()->ServerPort(), 1433);
    S->Page3()->SetActiveField1(true);
    const std::string After = Slurp(File());
    // The write appends its section after the junk and leaves the junk's bytes as the file's
    // prefix.
    ASSERT_GT(After.size(), Junk.size());
    EXPECT_EQ(After.substr(0, Junk.size()), Junk);
    ResetProSettingsForTests();
    // After a reset the appended section is found despite the junk before it.
    EXPECT_TRUE(ProSettings()->Page3()->ActiveField1());
}

TEST_F(Settings, AnUnwritableFolderKeepsTheValueInMemoryAndCrashesNothing) {
    // This folder does not exist. The reset below makes the new object take this path.
    SetTempPathForTests(Utf8ToString((Folder / "gone").string()));
    ResetProSettingsForTests();
    TProSettings* S = ProSettings();
    S->Page1()->SetServerPort(2000);
    S->SkinStyle()->SetColorMode(cmCustom);
    EXPECT_EQ(S->Page1()->ServerPort(), 2000);
    EXPECT_EQ(S->SkinStyle()->ColorMode(), cmCustom);
    // The failed write does not create the folder.
    EXPECT_FALSE(fs::exists(Folder / "gone"));
}

TEST_F(Settings, AfterShutdownNothingIsMadeAgain) {
    ASSERT_NE(ProSettings(), nullptr);
    ShutdownProSettings();
    // Repeated calls after shutdown still return null: no object is made again.
    EXPECT_EQ(ProSettings(), nullptr);
    EXPECT_EQ(ProSettings(), nullptr);
    ResetProSettingsForTests();
    // A reset makes ProSettings build an object again.
    EXPECT_NE(ProSettings(), nullptr);
}
