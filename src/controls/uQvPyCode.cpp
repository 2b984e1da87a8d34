/*
 * Reads GBK bytes one character at a time and writes Latin text for each. Single bytes go through
 * AddSingle. Full-width ASCII (lead 0xA3) is shifted down to its single-byte form. Every other
 * pair is looked up by PairReading and written by AddReading according to the flags. PinyinOfText
 * only converts to code page 936 first.
 */
#include "controls/uQvPyCode.h"

#include "controls/uQvPyCodeTables.h"
#include "platform/uQvCodePages.h"

namespace {

// Greek capitals (row A6, trail 0xA1..0xB8) and small letters (0xC1..0xD8) alike.
const char* const GreekLetters[24] = {"a", "b", "g", "d", "e", "z", "e", "th", "i",  "k",  "l",  "m",
                                      "n", "x", "o", "p", "r", "s", "t", "u",  "ph", "kh", "ps", "o"};

bool IsAsciiAlnum(unsigned char C) {
    return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

void AddSingle(std::string& Out, unsigned char C, unsigned Flags) {
    if ((Flags & pyKeepOther) || IsAsciiAlnum(C)) Out += char(C);
}

// What a double-byte pair reads as: a syllable (shortened to its initial unless whole
// syllables are asked for), a number or Greek letter given whole, or nullptr for none.
struct TPairReading {
    const char* Text = nullptr;
    bool Syllable = false;
};

TPairReading PairReading(unsigned char Lead, unsigned char Trail) {
    // PyRowA2 is indexed by Trail - 0xA1, so trail 0xA1 is entry 0. An empty entry is a symbol
    // with no number, and it reads as none.
    if (Lead == 0xA2 && Trail > 0xA0)
        return {Trail < 0xFF && *PyRowA2[Trail - 0xA1] ? PyRowA2[Trail - 0xA1] : nullptr};
    if (Lead == 0xA6) {
        // Capitals and small letters land on the same index, so both cases read alike.
        if (Trail >= 0xA1 && Trail <= 0xB8) return {GreekLetters[Trail - 0xA1]};
        if (Trail >= 0xC1 && Trail <= 0xD8) return {GreekLetters[Trail - 0xC1]};
        return {};
    }
    // These ranges keep the PyIndex position inside the table; lead 0x81 with trail 0x40 is entry
    // 0. A stored 0, or a number past PySyllableCount, means no reading.
    if (Lead < 0x81 || Lead > 0xFE || Trail < 0x40 || Trail > 0xFE) return {};
    unsigned short N = PyIndex[(Lead - 0x81) * PyTrailCount + (Trail - 0x40)];
    return N > 0 && N <= PySyllableCount ? TPairReading{PySyllables[N], true} : TPairReading{};
}

void AddReading(std::string& Out, TPairReading Reading, unsigned Flags) {
    if (Reading.Text == nullptr) {
        if (Flags & pyMarkUnknown) Out += '?';
    } else if (!Reading.Syllable) {
        Out += Reading.Text;
    } else if (Flags & pyWholeSyllables) {
        // Whole syllables are cut to at most six letters.
        Out.append(std::string_view(Reading.Text).substr(0, 6));
    } else {
        // Without pyWholeSyllables only the syllable's first letter is written.
        Out += Reading.Text[0];
    }
}

}  // namespace

std::string PinyinOf(std::string_view Gbk, unsigned Flags) {
    std::string Out;
    for (size_t I = 0; I < Gbk.size(); ++I) {
        unsigned char Lead = Gbk[I];
        bool HasTrail = I + 1 < Gbk.size();
        unsigned char Trail = HasTrail ? Gbk[I + 1] : 0;
        // A byte up to 0x80 stands alone, and so does a lead followed by a byte below 0x40, which
        // cannot be a trail. That next byte is then read as a lead in its own turn.
        if (Lead <= 0x80 || (HasTrail && Trail < 0x40)) {
            AddSingle(Out, Lead, Flags);
            continue;
        }
        // Only the last byte can lack a trail, so the loop ends here.
        if (!HasTrail) {  // a lead byte cut off at the end
            AddReading(Out, {}, Flags);
            break;
        }
        ++I;
        // Trail 0xC1 minus 0x80 is 0x41, 'A'. It then follows the single-byte rules, so it is kept
        // as an ASCII letter.
        if (Lead == 0xA3 && Trail >= 0xA1 && Trail <= 0xFE)
            AddSingle(Out, Trail - 0x80, Flags);
        else
            AddReading(Out, PairReading(Lead, Trail), Flags);
    }
    return Out;
}

std::string PinyinOfText(std::u16string_view Text, unsigned Flags) {
    return PinyinOf(StringToCodePage(Text, 936), Flags);
}
