// The vector and resampling hot paths, each measured in pairs with the peer library doing
// the nearest equivalent work on the same sizes and the same figures.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "draw/uQvPolygons.h"
#include "draw/uQvResamplersEx.h"
#include "draw/uQvSurface.h"
#include "draw/uQvTransforms.h"
#include "support/bench_paired.h"

#ifdef QV_HAVE_BENCH_PEERS
#include <cairo.h>
#include <pixman.h>
#endif

namespace {

constexpr double Pi = std::numbers::pi;

// A star of Spikes points around (C, C): outer radius R, inner R * 0.45.
TArrayOfFloatPoint Star(int Spikes, float C, float R) {
    TArrayOfFloatPoint P;
    for (int I = 0; I < 2 * Spikes; ++I) {
        const double A = Pi * I / Spikes - Pi / 2;
        const double Radius = (I % 2 == 0) ? R : R * 0.45;
        P.push_back(
            {static_cast<float>(C + Radius * std::cos(A)), static_cast<float>(C + Radius * std::sin(A))});
    }
    return P;
}

// A closed wavy outline of Segments segments: radius 200 + 40 sin(7a) around (256, 256).
TArrayOfFloatPoint Wave(int Segments) {
    TArrayOfFloatPoint P;
    for (int I = 0; I < Segments; ++I) {
        const double A = 2 * Pi * I / Segments;
        const double R = 200 + 40 * std::sin(7 * A);
        P.push_back({static_cast<float>(256 + R * std::cos(A)), static_cast<float>(256 + R * std::sin(A))});
    }
    return P;
}

// A skin-like picture: opaque body, soft edges, colours varying along both axes.
void FillPicture(TCustomSurface32& S) {
    for (int Y = 0; Y < S.Height(); ++Y)
        for (int X = 0; X < S.Width(); ++X) {
            const int Edge = std::min(std::min(X, S.Width() - 1 - X), std::min(Y, S.Height() - 1 - Y));
            const uint32_t A = Edge >= 8 ? 255 : static_cast<uint32_t>(Edge * 32);
            S.SetPixel(X, Y,
                       (A << 24) | (static_cast<uint32_t>(X * 7) & 0xFF) << 16 |
                           (static_cast<uint32_t>(Y * 3) & 0xFF) << 8 | 0x40);
        }
}

// Our antialiased winding fill of Figure into a white Size x Size surface / cairo filling the
// same path OVER a white image surface.
void BenchFill(benchmark::State& State, const char* Row, const TArrayOfFloatPoint& Figure, int Size) {
    TSurface32 S;
    S.SetSize(Size, Size);
    S.Clear(0xFFFFFFFFu);
    auto Ours = [&] {
        FillPolygonFS(&S, Figure, 0xFF2060A0u, pfWinding);
        benchmark::DoNotOptimize(S.Bits());
    };
#ifdef QV_HAVE_BENCH_PEERS
    cairo_surface_t* C = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Size, Size);
    cairo_t* Cr = cairo_create(C);
    cairo_set_source_rgba(Cr, 1, 1, 1, 1);
    cairo_paint(Cr);
    cairo_set_source_rgba(Cr, 0x20 / 255.0, 0x60 / 255.0, 0xA0 / 255.0, 1);
    cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_WINDING);
    RunPaired(State, Row, Ours, [&] {
        cairo_move_to(Cr, Figure[0].X, Figure[0].Y);
        for (size_t I = 1; I < Figure.size(); ++I) cairo_line_to(Cr, Figure[I].X, Figure[I].Y);
        cairo_close_path(Cr);
        cairo_fill(Cr);
        cairo_surface_flush(C);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(C));
    });
    cairo_destroy(Cr);
    cairo_surface_destroy(C);
#else
    (void)Row;
    RunAlone(State, Ours);
#endif
}

void BM_FillStar20(benchmark::State& State) {
    BenchFill(State, "20-point star fill 256 x 256 / cairo", Star(20, 128, 120), 256);
}
BENCHMARK(BM_FillStar20)->Unit(benchmark::kMicrosecond);

void BM_FillPath1000(benchmark::State& State) {
    BenchFill(State, "1000-segment path fill 512 x 512 / cairo", Wave(1000), 512);
}
BENCHMARK(BM_FillPath1000)->Unit(benchmark::kMicrosecond);

// One transform pass of the linear x1.5 scale of a 500 x 300 picture (the work of each of
// the scaling helper's passes) / pixman's bilinear SRC scale of the same picture
// (premultiplied) into 750 x 450.
void BM_ScaleLinear(benchmark::State& State) {
    TSurface32 Src, Dst;
    Src.SetSize(500, 300);
    FillPicture(Src);
    auto R = std::make_unique<TLinearResampler>();
    R->SetPixelAccessMode(pamTransparentEdge);
    Src.SetResampler(std::move(R));
    Dst.SetSize(750, 450);
    TAffineTransformation T;
    T.SetSrcRect(FloatRect(Src.BoundsRect()));
    T.Scale(1.5f);
    auto Ours = [&] {
        Transform(&Dst, &Src, &T);
        benchmark::DoNotOptimize(Dst.Bits());
    };
#ifdef QV_HAVE_BENCH_PEERS
    std::vector<uint32_t> SrcPx(500 * 300), DstPx(750 * 450);
    for (size_t I = 0; I < SrcPx.size(); ++I) {
        const uint32_t P = Src.Bits()[I], A = P >> 24;
        auto Pm = [A](uint32_t C) { return (C * A + 127) / 255; };
        SrcPx[I] = (A << 24) | Pm((P >> 16) & 0xFF) << 16 | Pm((P >> 8) & 0xFF) << 8 | Pm(P & 0xFF);
    }
    pixman_image_t* PSrc = pixman_image_create_bits(PIXMAN_a8r8g8b8, 500, 300, SrcPx.data(), 500 * 4);
    pixman_image_t* PDst = pixman_image_create_bits(PIXMAN_a8r8g8b8, 750, 450, DstPx.data(), 750 * 4);
    pixman_transform_t PT;
    pixman_transform_init_scale(&PT, pixman_double_to_fixed(1 / 1.5), pixman_double_to_fixed(1 / 1.5));
    pixman_image_set_transform(PSrc, &PT);
    pixman_image_set_filter(PSrc, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    RunPaired(State, "Linear x1.5 pass 500 x 300 / pixman bilinear SRC", Ours, [&] {
        pixman_image_composite32(PIXMAN_OP_SRC, PSrc, nullptr, PDst, 0, 0, 0, 0, 0, 0, 750, 450);
        benchmark::DoNotOptimize(DstPx.data());
    });
    pixman_image_unref(PSrc);
    pixman_image_unref(PDst);
#else
    RunAlone(State, Ours);
#endif
    State.SetItemsProcessed(State.iterations() * 750 * 450);
}
BENCHMARK(BM_ScaleLinear)->Unit(benchmark::kMicrosecond);

}  // namespace
