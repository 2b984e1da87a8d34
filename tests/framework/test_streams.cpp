/*
 * Checks memory and file streams: reading, writing and seeking in memory along with their errors;
 * opening and creating files and the error class each failure raises; and saving to files so the
 * old file is replaced whole. Each test writes its files into the current folder and reopens them
 * to check the bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/uQvStreams.h"
#include "framework/uQvStringList.h"

TEST(Streams, MemoryStreamReadsWritesAndSeeks) {
    TMemoryStream S;
    S.WriteUInt32(68);
    S.WriteUInt32(17);
    EXPECT_EQ(S.Size(), 8);
    // The bytes of 68 and 17 come out low byte first, four bytes each.
    EXPECT_EQ(S.Bytes(), std::string_view("\x44\0\0\0\x11\0\0\0", 8));
    S.SetPosition(4);
    EXPECT_EQ(S.ReadUInt32(), 17u);
    EXPECT_EQ(S.Remaining(), 0);
    char C;
    // At the end, Read returns 0 bytes without throwing, whereas ReadBuffer insists on the full
    // count and throws.
    EXPECT_EQ(S.Read(&C, 1), 0);
    try {
        S.ReadBuffer(&C, 1);
        FAIL();
    } catch (const EReadError& E) {
        EXPECT_STREQ(E.what(), "Stream read error");
    }
    // A negative position is refused with -1.
    EXPECT_EQ(S.Seek(-1, soBeginning), -1);
    S.Seek(10, soBeginning);  // writing past the end fills the gap
    S.WriteBuffer("x", 1);
    EXPECT_EQ(S.Size(), 11);
    // Byte 9 lies in the gap between 8 and 10 and reads 0.
    EXPECT_EQ(S.Memory()[9], 0);
    S.SetSize(2);
    // Cutting the size from 11 to 2 pulls the position back to the new end.
    EXPECT_EQ(S.Position(), 2);

    TMemoryStream Copy;
    // With a count of 0, CopyFrom copies the whole source from its start, even though S's position
    // is at its end.
    Copy.CopyFrom(S, 0);
    EXPECT_EQ(Copy.Bytes(), std::string_view("\x44\0", 2));
}

TEST(Streams, FileStreamOpensCreatesAndReportsFailures) {
    {
        TFileStream F(u"data.bin", fmCreate);
        F.WriteBuffer("hello", 5);
        // Cuts "hello" down to 4 bytes; closing the scope closes the file before it is reopened
        // for reading.
        F.SetSize(4);
    }
    TFileStream R(u"data.bin", fmOpenRead);
    EXPECT_EQ(R.Size(), 4);
    char Buf[8] = {};
    R.ReadBuffer(Buf, 4);
    EXPECT_STREQ(Buf, "hell");
    // A stream opened with fmOpenRead refuses to write.
    EXPECT_THROW(R.WriteBuffer("x", 1), EWriteError);
    try {
        TFileStream Missing(u"missing.bin", fmOpenRead);
        FAIL();
    } catch (const EFOpenError& E) {
        // The message starts with the quoted name, followed by more text.
        EXPECT_EQ(std::string(E.what()).rfind("Cannot open file \"missing.bin\". ", 0), 0u) << E.what();
    }
    std::filesystem::create_directory("folder");
    // A folder cannot be opened as a file, and a file cannot be created in a folder that does not
    // exist.
    EXPECT_THROW(TFileStream(u"folder", fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(u"nowhere/x.bin", fmCreate), EFCreateError);

    TMemoryStream M;
    M.LoadFromFile(u"data.bin");
    EXPECT_EQ(M.Bytes(), "hell");
    M.SaveToFile(u"copy.bin");
    TMemoryStream Back;
    Back.LoadFromFile(u"copy.bin");
    EXPECT_EQ(Back.Bytes(), "hell");
    EXPECT_THROW(Back.LoadFromFile(u"missing.bin"), EFOpenError);
    // A failed load keeps the stream's earlier bytes.
    EXPECT_EQ(Back.Bytes(), "hell");
}

// Saves to a file write a new file and rename it over the old one: another name of the old
// file (a hard link) keeps the old bytes, a link at the target is refused and what it
// names kept, the mode stays.
TEST(Streams, SavesToFilesReplaceTheFileWhole) {
    namespace fs = std::filesystem;
    std::ofstream("list.txt") << "old";
    fs::permissions("list.txt", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_hard_link("list.txt", "other-name.txt");
    TStringList L;
    L.Add(u"new");
    L.SaveToFile(u"list.txt");
    TMemoryStream M;
    M.LoadFromFile(u"list.txt");
    // TStringList writes each line followed by CR LF.
    EXPECT_EQ(M.Bytes(), "new\r\n");
    EXPECT_EQ(fs::status("list.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    M.LoadFromFile(u"other-name.txt");
    // The hard link still reads "old", so the save wrote a new file instead of rewriting the old
    // one in place.
    EXPECT_EQ(M.Bytes(), "old");

    M.SaveToFile(u"copy.txt");
    fs::create_symlink("copy.txt", "link.txt");
    EXPECT_THROW(L.SaveToFile(u"link.txt"), EFCreateError);
    EXPECT_THROW(M.SaveToFile(u"link.txt"), EFCreateError);
    EXPECT_TRUE(fs::is_symlink("link.txt"));
    TMemoryStream Back;
    Back.LoadFromFile(u"copy.txt");
    // The symlink's target keeps its bytes after both refusals.
    EXPECT_EQ(Back.Bytes(), "old");
}
