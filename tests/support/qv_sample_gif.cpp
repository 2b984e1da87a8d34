#include "support/qv_sample_gif.h"

#include <string>

namespace {

// An image block of 2 x 2 indexes in a four-colour table, each index a literal code after
// a clear code, so the code width never grows.
void PutImage(std::vector<uint8_t>& B, const std::vector<uint8_t>& Indices) {
    B.insert(B.end(), {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2});
    std::vector<int> Codes;
    for (uint8_t I : Indices) Codes.insert(Codes.end(), {4, I});
    Codes.push_back(5);
    std::vector<uint8_t> Packed;
    uint32_t Acc = 0;
    int Bits = 0;
    for (int C : Codes) {
        Acc |= uint32_t(C) << Bits;
        for (Bits += 3; Bits >= 8; Bits -= 8, Acc >>= 8) Packed.push_back(uint8_t(Acc));
    }
    if (Bits > 0) Packed.push_back(uint8_t(Acc));
    B.push_back(uint8_t(Packed.size()));
    B.insert(B.end(), Packed.begin(), Packed.end());
    B.push_back(0);
}

}  // namespace

// A 2 x 2 animation playing twice: red, green, blue and a transparent pixel for 200 ms,
// then all blue with a 0 ms delay (which plays as 100 ms).
std::vector<uint8_t> MakeGif() {
    std::vector<uint8_t> B = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x81, 0, 0};
    B.insert(B.end(), {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
    B.insert(B.end(), {0x21, 0xFF, 11});
    for (char C : std::string("NETSCAPE2.0")) B.push_back(uint8_t(C));
    B.insert(B.end(), {3, 1, 2, 0, 0});
    B.insert(B.end(), {0x21, 0xF9, 4, 0x01, 20, 0, 3, 0});
    PutImage(B, {0, 1, 2, 3});
    B.insert(B.end(), {0x21, 0xF9, 4, 0x00, 0, 0, 0, 0});
    PutImage(B, {2, 2, 2, 2});
    B.push_back(0x3B);
    return B;
}
