#pragma once
// The pinyin tables behind uQvPyCode, written by tools/pygen (uQvPyCodeTables.cpp).

// Lead bytes 0x81..0xFE, trail bytes 0x40..0xFE of the GBK double-byte codes.
constexpr int PyLeadCount = 0xFE - 0x81 + 1;
constexpr int PyTrailCount = 0xFE - 0x40 + 1;

// Syllable names numbered from 1 ("A", "Ai", ...; ü written v); entry 0 is empty.
extern const int PySyllableCount;
extern const char* const PySyllables[];
// The syllable number of each code, (lead - 0x81) * PyTrailCount + trail - 0x40; 0: none.
extern const unsigned short PyIndex[PyLeadCount * PyTrailCount];
// The numbers of the numbered symbols of row A2, by trail byte - 0xA1; "" for the others.
extern const char* const PyRowA2[94];
