// The surface's hot paths, each measured in pairs with the peer library doing the nearest
// equivalent work on the same sizes and the same pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "draw/uQvSurface.h"
#include "support/bench_paired.h"

#ifdef QV_HAVE_BENCH_PEERS
#include <pixman.h>
#endif

namespace {

constexpr int FullW = 1920, FullH = 1080;

// Straight-alpha pixels with every alpha from 0 to 255, in no order.
void FillNoise(TCustomSurface32& S, uint32_t Seed) {
    std::mt19937 Rng(Seed);
    for (int Y = 0; Y < S.Height(); ++Y)
        for (int X = 0; X < S.Width(); ++X) S.SetPixel(X, Y, Rng());
}

// A skin-like picture: opaque body, transparent corners, soft edges.
void FillSkin(TCustomSurface32& S) {
    for (int Y = 0; Y < S.Height(); ++Y)
        for (int X = 0; X < S.Width(); ++X) {
            const int Edge = std::min(std::min(X, S.Width() - 1 - X), std::min(Y, S.Height() - 1 - Y));
            const uint32_t A = Edge >= 8 ? 255 : static_cast<uint32_t>(Edge * 32);
            S.SetPixel(X, Y,
                       (A << 24) | (static_cast<uint32_t>(X * 7) & 0xFF) << 16 |
                           (static_cast<uint32_t>(Y * 3) & 0xFF) << 8 | 0x40);
        }
}

#ifdef QV_HAVE_BENCH_PEERS

// The peer works on premultiplied pixels; the same straight pixels are converted once.
struct TPeerImage {
    explicit TPeerImage(const TCustomSurface32& S) : Store(static_cast<size_t>(S.Width()) * S.Height()) {
        for (size_t I = 0; I < Store.size(); ++I) {
            const uint32_t P = S.Bits()[I], A = P >> 24;
            auto Pre = [A](uint32_t C) { return (C * A + 127) / 255; };
            Store[I] = (A << 24) | (Pre((P >> 16) & 255) << 16) | (Pre((P >> 8) & 255) << 8) | Pre(P & 255);
        }
        Image = pixman_image_create_bits(PIXMAN_a8r8g8b8, S.Width(), S.Height(), Store.data(), S.Width() * 4);
    }
    ~TPeerImage() { pixman_image_unref(Image); }
    TPeerImage(const TPeerImage&) = delete;
    TPeerImage& operator=(const TPeerImage&) = delete;

    std::vector<uint32_t> Store;
    pixman_image_t* Image;
};

#endif

// Block Draw with dmBlend over noise / the peer's OVER composite of the same pictures.
// Arg 0: every alpha in no order; 1: a skin-like picture.
void BM_DrawBlend(benchmark::State& State) {
    TSurface32 Src, Dst;
    Src.SetSize(FullW, FullH);
    if (State.range(0) == 0)
        FillNoise(Src, 1);
    else
        FillSkin(Src);
    Src.SetDrawMode(dmBlend);
    Dst.SetSize(FullW, FullH);
    FillNoise(Dst, 2);
    auto Ours = [&] {
        Dst.Draw(0, 0, &Src);
        benchmark::DoNotOptimize(Dst.Bits());
    };
#ifdef QV_HAVE_BENCH_PEERS
    TPeerImage S(Src), D(Dst);
    RunPaired(State,
              State.range(0) == 0 ? "Draw dmBlend, every alpha / pixman OVER"
                                  : "Draw dmBlend, skin-like / pixman OVER",
              Ours, [&] {
                  pixman_image_composite32(PIXMAN_OP_OVER, S.Image, nullptr, D.Image, 0, 0, 0, 0, 0, 0, FullW,
                                           FullH);
                  benchmark::DoNotOptimize(D.Store.data());
              });
#else
    RunAlone(State, Ours);
#endif
    State.SetItemsProcessed(State.iterations() * FullW * FullH);
}
BENCHMARK(BM_DrawBlend)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// FillRectTS of a translucent colour / the peer's OVER fill of the same colour.
void BM_FillRectTS(benchmark::State& State) {
    TSurface32 Dst;
    Dst.SetSize(FullW, FullH);
    FillNoise(Dst, 3);
    auto Ours = [&] {
        Dst.FillRectTS(0, 0, FullW, FullH, 0x80336699u);
        benchmark::DoNotOptimize(Dst.Bits());
    };
#ifdef QV_HAVE_BENCH_PEERS
    TPeerImage D(Dst);
    // 0x80336699 premultiplied, in 16 bits per channel.
    const pixman_color_t Colour{0x1A1A, 0x3333, 0x4D4D, 0x8080};
    const pixman_box32_t Box{0, 0, FullW, FullH};
    RunPaired(State, "FillRectTS 0x80336699 / pixman OVER fill", Ours, [&] {
        pixman_image_fill_boxes(PIXMAN_OP_OVER, D.Image, &Colour, 1, &Box);
        benchmark::DoNotOptimize(D.Store.data());
    });
#else
    RunAlone(State, Ours);
#endif
    State.SetItemsProcessed(State.iterations() * FullW * FullH);
}
BENCHMARK(BM_FillRectTS)->Unit(benchmark::kMicrosecond);

// Nearest stretch of 960 x 540 to 1920 x 1080 / the peer with a nearest x2 transform.
// Arg 0: dmOpaque / SRC; 1: dmBlend / OVER.
void BM_StretchNearest(benchmark::State& State) {
    const bool Blend = State.range(0) != 0;
    TSurface32 Src, Dst;
    Src.SetSize(FullW / 2, FullH / 2);
    FillNoise(Src, 4);
    Src.SetDrawMode(Blend ? dmBlend : dmOpaque);
    Dst.SetSize(FullW, FullH);
    FillNoise(Dst, 5);
    auto Ours = [&] {
        Dst.Draw(Dst.BoundsRect(), Src.BoundsRect(), &Src);
        benchmark::DoNotOptimize(Dst.Bits());
    };
#ifdef QV_HAVE_BENCH_PEERS
    TPeerImage S(Src), D(Dst);
    pixman_transform_t Half;
    pixman_transform_init_scale(&Half, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(S.Image, &Half);
    pixman_image_set_filter(S.Image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    const pixman_op_t Op = Blend ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
    RunPaired(State,
              Blend ? "Nearest stretch x2 dmBlend / pixman OVER" : "Nearest stretch x2 dmOpaque / pixman SRC",
              Ours, [&] {
                  pixman_image_composite32(Op, S.Image, nullptr, D.Image, 0, 0, 0, 0, 0, 0, FullW, FullH);
                  benchmark::DoNotOptimize(D.Store.data());
              });
#else
    RunAlone(State, Ours);
#endif
    State.SetItemsProcessed(State.iterations() * FullW * FullH);
}
BENCHMARK(BM_StretchNearest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
