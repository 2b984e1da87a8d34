// The pinyin table generator: writes src/controls/uQvPyCodeTables.cpp from Debian's data,
// the Mandarin readings of Unihan (unicode-data) and glibc's GBK conversion (iconv).
//
//   qv_pygen OUT.cpp          writes the tables
//   qv_pygen --check FILE     fails when FILE is not what the generator writes now
//
// A character's reading is its first kMandarin value (Unihan lists the reading most used in
// the mainland first), else the first of kHanyuPinlu, kXHC1983, kHanyuPinyin; a few
// polyphones take the reading Chinese input expects instead (Overrides below). Tone marks
// are dropped and ü is written v. Syllables are numbered from 1 in alphabetical order,
// the rare ones (MinorSyllables) after the others, so that the common numbers stay put.

#include <bzlib.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const DataDir = "/usr/share/unicode/";

// Characters whose usual reading in a search by initials is not Unihan's first.
const std::map<char32_t, std::string> Overrides = {
    {U'行', "hang"},
};

// Interjections, dialect and loan syllables: numbered after the common ones.
const std::set<std::string> MinorSyllables = {
    "chua", "den", "ei",  "eng", "fiao", "fo",  "gei", "hm",   "kei",  "lia",
    "lo",   "m",   "miu", "n",   "neng", "nun", "rua", "seng", "shei", "zhuai",
};

std::string ReadBzip2(const std::string& Path) {
    FILE* F = std::fopen(Path.c_str(), "rb");
    if (!F) throw std::runtime_error("cannot open " + Path + " (package unicode-data)");
    int Err = BZ_OK;
    BZFILE* B = BZ2_bzReadOpen(&Err, F, 0, 0, nullptr, 0);
    std::string Out;
    char Buf[65536];
    while (Err == BZ_OK) {
        int N = BZ2_bzRead(&Err, B, Buf, sizeof Buf);
        if (Err == BZ_OK || Err == BZ_STREAM_END) Out.append(Buf, N);
    }
    BZ2_bzReadClose(&Err, B);
    std::fclose(F);
    return Out;
}

std::vector<char32_t> Utf8ToCodePoints(const std::string& S) {
    std::vector<char32_t> Out;
    for (size_t I = 0; I < S.size();) {
        unsigned char C = S[I];
        int Len = C < 0x80 ? 1 : C < 0xE0 ? 2 : C < 0xF0 ? 3 : 4;
        char32_t Cp = Len == 1 ? C : C & (0x3F >> (Len - 1));
        for (int K = 1; K < Len && I + K < S.size(); ++K) Cp = Cp << 6 | (S[I + K] & 0x3F);
        Out.push_back(Cp);
        I += Len;
    }
    return Out;
}

// A toned pinyin syllable in lower-case ASCII (ü as v); empty when it holds anything else.
std::string PlainSyllable(const std::string& Toned) {
    static const std::u32string Vowels[] = {U"aāáǎà", U"eēéěèêếề", U"iīíǐì", U"oōóǒò",
                                            U"uūúǔù", U"vǖǘǚǜü",   U"nńňǹ",  U"mḿ"};
    std::string Out;
    for (char32_t Cp : Utf8ToCodePoints(Toned)) {
        if (Cp >= 0x300 && Cp <= 0x36F) continue;  // combining tone marks
        if (Cp < 0x80 && std::isalpha(int(Cp))) {
            Out += char(std::tolower(int(Cp)));
            continue;
        }
        bool Found = false;
        for (const auto& V : Vowels)
            if (V.find(Cp) != std::u32string::npos) Out += char(V[0]), Found = true;
        if (!Found) return {};
    }
    return Out;
}

std::string FirstValue(const std::string& Field, const std::string& Value) {
    std::string V = Value.substr(0, Value.find(' '));
    if (Field == "kHanyuPinlu") V = V.substr(0, V.find('('));
    if (Field == "kXHC1983" || Field == "kHanyuPinyin") V = V.substr(V.find(':') + 1);
    return V.substr(0, V.find(','));
}

// Code point -> plain syllable, by the field order above.
std::map<char32_t, std::string> ReadReadings() {
    static const char* const Order[] = {"kMandarin", "kHanyuPinlu", "kXHC1983", "kHanyuPinyin"};
    std::map<char32_t, std::pair<int, std::string>> Best;
    std::istringstream In(ReadBzip2(std::string(DataDir) + "Unihan_Readings.txt.bz2"));
    for (std::string Line; std::getline(In, Line);) {
        if (Line.size() < 3 || Line[0] != 'U') continue;
        size_t T1 = Line.find('\t'), T2 = Line.find('\t', T1 + 1);
        std::string Field = Line.substr(T1 + 1, T2 - T1 - 1);
        int Rank = int(std::find(std::begin(Order), std::end(Order), Field) - std::begin(Order));
        if (Rank == 4) continue;
        char32_t Cp = char32_t(std::stoul(Line.substr(2, T1 - 2), nullptr, 16));
        std::string Plain = PlainSyllable(FirstValue(Field, Line.substr(T2 + 1)));
        auto It = Best.find(Cp);
        if (!Plain.empty() && (It == Best.end() || Rank < It->second.first)) Best[Cp] = {Rank, Plain};
    }
    std::map<char32_t, std::string> Out;
    for (auto& [Cp, R] : Best) Out[Cp] = R.second;
    for (auto& [Cp, S] : Overrides) Out[Cp] = S;
    return Out;
}

// Code point -> numeric value of UnicodeData.txt (the numbered symbols of row A2).
std::map<char32_t, std::string> ReadNumbers() {
    std::ifstream In(std::string(DataDir) + "UnicodeData.txt");
    if (!In) throw std::runtime_error("cannot open UnicodeData.txt (package unicode-data)");
    std::map<char32_t, std::string> Out;
    for (std::string Line; std::getline(In, Line);) {
        std::vector<std::string> F;
        std::stringstream Ss(Line);
        for (std::string P; std::getline(Ss, P, ';');) F.push_back(P);
        if (F.size() > 8 && !F[8].empty() && F[8].find('/') == std::string::npos)
            Out[char32_t(std::stoul(F[0], nullptr, 16))] = F[8];
    }
    return Out;
}

// The character a GBK pair stands for, by glibc; 0 when it stands for none.
char32_t DecodeGbk(iconv_t Cd, unsigned char Lead, unsigned char Trail) {
    char In[2] = {char(Lead), char(Trail)};
    char32_t Out[2] = {};
    char* Ip = In;
    char* Op = reinterpret_cast<char*>(Out);
    size_t Il = 2, Ol = sizeof Out;
    iconv(Cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(Cd, &Ip, &Il, &Op, &Ol) == size_t(-1) || Il != 0 || Ol != sizeof Out - 4) return 0;
    return Out[0];
}

std::string Capitalised(std::string S) {
    S[0] = char(std::toupper(S[0]));
    return S;
}

std::string Generate() {
    auto Readings = ReadReadings();
    auto Numbers = ReadNumbers();
    iconv_t Cd = iconv_open("UTF-32LE", "GBK");
    if (Cd == iconv_t(-1)) throw std::runtime_error("iconv has no GBK conversion");

    std::vector<std::string> Codes;  // the reading of each pair, empty for none
    std::set<std::string> Used;
    for (int Lead = 0x81; Lead <= 0xFE; ++Lead)
        for (int Trail = 0x40; Trail <= 0xFE; ++Trail) {
            auto It = Readings.find(DecodeGbk(Cd, Lead, Trail));
            Codes.push_back(It == Readings.end() ? "" : It->second);
            if (It != Readings.end()) Used.insert(It->second);
        }
    std::vector<std::string> Syllables;
    for (bool Minor : {false, true})
        for (auto& S : Used)
            if (MinorSyllables.count(S) == Minor) Syllables.push_back(S);

    std::ostringstream O;
    O << "// Generated by tools/pygen from Unihan's Mandarin readings and glibc's GBK\n"
         "// conversion; do not edit (run qv_pygen to write it anew).\n"
         "// clang-format off\n\n"
         "#include \"controls/uQvPyCodeTables.h\"\n\n";
    O << "const int PySyllableCount = " << Syllables.size() << ";\n\n";
    O << "const char* const PySyllables[" << Syllables.size() + 1 << "] = {\n    \"\",";
    for (size_t I = 0; I < Syllables.size(); ++I)
        O << (I % 10 == 9 ? "\n    " : " ") << '"' << Capitalised(Syllables[I]) << "\",";
    O << "\n};\n\n";
    int Known = 0;
    O << "const unsigned short PyIndex[PyLeadCount * PyTrailCount] = {";
    for (size_t I = 0; I < Codes.size(); ++I) {
        size_t N = 0;
        if (!Codes[I].empty()) {
            N = std::find(Syllables.begin(), Syllables.end(), Codes[I]) - Syllables.begin() + 1;
            ++Known;
        }
        O << (I % 16 == 0 ? "\n   " : "") << ' ' << N << ',';
    }
    O << "\n};\n\n";
    O << "const char* const PyRowA2[94] = {";
    for (int Trail = 0xA1; Trail <= 0xFE; ++Trail) {
        auto It = Numbers.find(DecodeGbk(Cd, 0xA2, Trail));
        O << ((Trail - 0xA1) % 12 == 0 ? "\n   " : "") << " \"" << (It == Numbers.end() ? "" : It->second)
          << "\",";
    }
    O << "\n};\n\n";
    O << "// " << Known << " of " << Codes.size() << " codes have a reading.\n";
    iconv_close(Cd);
    return O.str();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::string Text = Generate();
        if (argc == 3 && std::string(argv[1]) == "--check") {
            std::ifstream In(argv[2], std::ios::binary);
            std::string Committed((std::istreambuf_iterator<char>(In)), {});
            if (Committed == Text) return 0;
            std::cerr << argv[2] << " differs from what the generator writes; run qv_pygen\n";
            return 1;
        }
        if (argc != 2) {
            std::cerr << "usage: qv_pygen OUT.cpp | --check FILE\n";
            return 2;
        }
        std::ofstream(argv[1], std::ios::binary) << Text;
        return 0;
    } catch (const std::exception& E) {
        std::cerr << "qv_pygen: " << E.what() << '\n';
        return 1;
    }
}
