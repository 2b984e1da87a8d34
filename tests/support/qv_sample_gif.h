#pragma once
// A tiny animated GIF written byte by byte, for the tests of the decoder and its users.

#include <cstdint>
#include <vector>

// A 2 x 2 animation playing twice: red, green, blue and a transparent pixel for 200 ms,
// then all blue with a 0 ms delay (which plays as 100 ms).
std::vector<uint8_t> MakeGif();
