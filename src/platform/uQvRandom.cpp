#include "platform/uQvRandom.h"

#include <cmath>
#include <random>

#include "platform/uQvDateTime.h"

namespace {

std::mt19937& Generator() {
    static std::mt19937 G(5489u);
    return G;
}

}  // namespace

int Random(int Range) {
    if (Range <= 0) return 0;
    return static_cast<int>((uint64_t{Generator()()} * static_cast<uint64_t>(Range)) >> 32);
}

double RandomFloat() { return Generator()() / 4294967296.0; }

void Randomize() {
    // The program's clock in milliseconds: the real one when it runs for real, the virtual
    // one headless, so a scripted run draws the same numbers every time.
    constexpr double MsPerDay = 86400000.0;
    const auto Ms = static_cast<uint64_t>(std::llround(Now() * MsPerDay));
    Generator().seed(static_cast<uint32_t>(Ms ^ (Ms >> 32)));
}

void RandSeed(uint32_t Seed) { Generator().seed(Seed); }
