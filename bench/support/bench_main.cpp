// The benchmarks' main: QV_SIMD=plain|sse2|avx2 caps the vector width of the drawing
// kernels, so one machine measures each width; the widths in use are printed with the
// context of every run, with the load average the run started at; rows measured in pairs
// with a peer print their pooled ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "draw/uQvRaster.h"
#include "draw/uQvResamplersEx.h"
#include "platform/uQvPixel.h"
#include "support/bench_paired.h"

namespace {

bool ApplySimdSwitch() {
    const char* Value = std::getenv("QV_SIMD");
    if (!Value || !*Value) return true;
    static const struct {
        const char* Name;
        TSimdWidth Width;
    } Widths[] = {{"plain", TSimdWidth::Plain}, {"sse2", TSimdWidth::Sse2}, {"avx2", TSimdWidth::Avx2}};
    for (const auto& W : Widths)
        if (std::strcmp(Value, W.Name) == 0) {
            LimitSimdWidth(W.Width);
            return true;
        }
    std::fprintf(stderr, "QV_SIMD must be plain, sse2 or avx2, not \"%s\"\n", Value);
    return false;
}

// The first three fields of /proc/loadavg (1, 5 and 15 minutes), or "unknown".
std::string LoadAverage() {
    std::FILE* F = std::fopen("/proc/loadavg", "r");
    if (!F) return "unknown";
    double A = 0, B = 0, C = 0;
    const bool Read = std::fscanf(F, "%lf %lf %lf", &A, &B, &C) == 3;
    std::fclose(F);
    if (!Read) return "unknown";
    char Text[64];
    std::snprintf(Text, sizeof Text, "%.2f %.2f %.2f", A, B, C);
    return Text;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ApplySimdSwitch()) return 2;
    benchmark::AddCustomContext("simd", std::string("pixel ") + PixelKernels().Name + ", coverage " +
                                            CoverageKernels().Name + ", resample " + LinearRowKernels().Name);
    benchmark::AddCustomContext("load", LoadAverage());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintPairedSummary();
    std::printf("load at the end: %s\n", LoadAverage().c_str());
    benchmark::Shutdown();
    return 0;
}
