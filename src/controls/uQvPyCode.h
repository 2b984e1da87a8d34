#pragma once
// uQvPyCode: the pinyin of narrow GBK text, as initials ("中国" -> "ZG") or whole
// syllables ("ZhongGuo"), for finding Chinese items by what is typed on a Latin keyboard.

#include <string>
#include <string_view>

#include "platform/uQvBase.h"

enum : unsigned {
    pyWholeSyllables = 1,  // the whole syllable (at most six letters) instead of its initial
    pyMarkUnknown = 2,     // a character without a reading gives '?' instead of nothing
    pyKeepOther = 4,       // every single-byte character is kept, not only 0-9, A-Z, a-z
};

// The pinyin of GBK bytes. Full-width letters and digits count as their ASCII forms, the
// numbered symbols give their numbers ("①" -> "1") and Greek letters a transliteration
// ("α" -> "a"). A pair the tables do not know, or a lead byte with nothing after it, has
// no reading.
std::string PinyinOf(std::string_view Gbk, unsigned Flags = 0);
// The same for text, converted to GBK first (characters GBK lacks have no reading).
std::string PinyinOfText(std::u16string_view Text, unsigned Flags = 0);
