// The pinyin of GBK text: the telling characters, each flag, the special rows, and input
// cut off or outside the tables.

#include <gtest/gtest.h>

#include "controls/uQvPyCode.h"
#include "controls/uQvPyCodeTables.h"

namespace {

std::string Bytes(std::initializer_list<unsigned char> B) {
    return std::string(B.begin(), B.end());
}

int SyllableOf(unsigned Code) {
    return PyIndex[((Code >> 8) - 0x81) * PyTrailCount + (Code & 0xFF) - 0x40];
}

}  // namespace

TEST(PinyinTest, TellingCharactersReadAsTheTablesSay) {
    struct Row {
        unsigned Code;
        int Number;
        const char* Syllable;
    };
    for (Row R : {Row{0xB0A1, 1, "A"}, Row{0xD6D0, 376, "Zhong"}, Row{0xB9FA, 104, "Guo"},
                  Row{0xD0D0, 108, "Hang"}, Row{0xC0D6, 161, "Le"}}) {
        EXPECT_EQ(SyllableOf(R.Code), R.Number) << std::hex << R.Code;
        EXPECT_STREQ(PySyllables[R.Number], R.Syllable);
    }
    EXPECT_EQ(PinyinOfText(u"中国行乐"), "ZGHL");
    EXPECT_EQ(PinyinOfText(u"中国行乐", pyWholeSyllables), "ZhongGuoHangLe");
}

TEST(PinyinTest, FlagsChooseWhatOtherCharactersGive) {
    // "A-1 中★": ★ is a GBK symbol without a reading.
    const std::u16string Text = u"A-1 中★";
    EXPECT_EQ(PinyinOfText(Text), "A1Z");
    EXPECT_EQ(PinyinOfText(Text, pyMarkUnknown), "A1Z?");
    EXPECT_EQ(PinyinOfText(Text, pyKeepOther), "A-1 Z");
    EXPECT_EQ(PinyinOfText(Text, pyKeepOther | pyMarkUnknown | pyWholeSyllables), "A-1 Zhong?");
    // A character GBK cannot hold becomes '?' on the way, a single byte kept only on demand.
    EXPECT_EQ(PinyinOfText(u"中😀"), "Z");
}

TEST(PinyinTest, FullWidthGreekAndNumberedSymbolsFold) {
    EXPECT_EQ(PinyinOfText(u"Ａｂ９－"), "Ab9");
    EXPECT_EQ(PinyinOfText(u"Ａｂ９－", pyKeepOther), "Ab9-");
    EXPECT_EQ(PinyinOfText(u"αΘψω", pyWholeSyllables), "athpso");
    EXPECT_EQ(PinyinOfText(u"①⑽⒛Ⅻ"), "1102012");
}

TEST(PinyinTest, CutOffOrUnknownPairsHaveNoReading) {
    // A lead byte at the very end: nothing read past it.
    EXPECT_EQ(PinyinOf(Bytes({0xD6, 0xD0, 0xB9})), "Z");
    EXPECT_EQ(PinyinOf(Bytes({0xD6, 0xD0, 0xB9}), pyMarkUnknown), "Z?");
    // Lead or trail 0xFF, row A2 past its numbers, and a trail below 0x40 (two singles).
    EXPECT_EQ(PinyinOf(Bytes({0xFF, 0xA1, 0xB0, 0xFF, 0xA2, 0xFF, 0xA2, 0xFE}), pyMarkUnknown),
              "???"
              "?");
    EXPECT_EQ(PinyinOf(Bytes({0xD6, 0x31})), "1");
    EXPECT_EQ(PinyinOf(Bytes({0x80, 'x'})), "x");
    EXPECT_EQ(PinyinOf(""), "");
}
