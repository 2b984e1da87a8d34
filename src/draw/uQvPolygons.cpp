/*
 * Fills and strokes polygons on a 32-bit surface by scanline rasterisation. A renderer holds the
 * target surface, fill mode, colour and an optional filler. PolyPolygonFS clips to the surface,
 * rasterises the contours into coverage spans and hands each span either to RenderSpan, which
 * over-blends a solid colour, or to RenderFillerSpan, which passes weights to the filler's line
 * callback. The free fill and stroke functions build a throwaway renderer for each call, and
 * strokes become outlines filled with the winding rule. TPolygonEx collects 16.16 fixed-point
 * contours and draws them through these functions.
 */
#include "draw/uQvPolygons.h"

#include <algorithm>
#include <cmath>

#include "platform/uQvPixel.h"
#include "platform/uQvScopeExit.h"

// --- TBitmapPolygonFiller ------------------------------------------------------------------

void TBitmapPolygonFiller::SetPattern(TCustomSurface32* Value) {
    // Each setter notifies only on a real change, so setting the same value again raises no
    // Changed.
    if (FPattern == Value) return;
    FPattern = Value;
    Changed();
}

void TBitmapPolygonFiller::SetOffsetX(int Value) {
    if (FOffsetX == Value) return;
    FOffsetX = Value;
    Changed();
}

void TBitmapPolygonFiller::SetOffsetY(int Value) {
    if (FOffsetY == Value) return;
    FOffsetY = Value;
    Changed();
}

namespace {

// The pattern index of a surface coordinate, made non-negative.
int Wrap(int64_t V, int Size) {
    // The % of C++ keeps the sign of the dividend, so a negative remainder is moved up by Size.
    // For example, V = -3 and Size = 5 give R = -3 and index 2. The 64-bit argument keeps DstY -
    // OffsetY from overflowing, and Size must not be zero, which FillLine ensures by refusing an
    // empty pattern.
    const int64_t R = V % Size;
    return static_cast<int>(R < 0 ? R + Size : R);
}

// How one pattern pixel F goes into the surface pixel D with the weight W.
enum TPatternCombine { pcBlend, pcMerge, pcCustom };

template <TPatternCombine Kind>
TFillLineEvent PatternLine(TCustomSurface32* Pattern, int OffsetX, int OffsetY, bool ForceOpaque) {
    // The width, height, master alpha and mask are read once, when the callback is made, and
    // captured by value. Only the pattern pointer is kept, so its pixels are read at fill time.
    const int W = Pattern->Width(), H = Pattern->Height();
    // An opaque pattern is weighted by coverage alone; the others also by master alpha.
    const uint32_t MasterAlpha = ForceOpaque ? 255 : Pattern->MasterAlpha();
    // ORing 0xFF000000 sets the alpha byte of every pattern pixel to full, so a dmOpaque pattern
    // ignores its own alpha. A mask of 0 leaves the pixels as they are.
    const TColor32 OpaqueMask = ForceOpaque ? 0xFF000000u : 0u;
    return [=](TColor32* Dst, int DstX, int DstY, int Length, const uint32_t* Alpha) {
        // A span lies on one row, so the pattern row is chosen once. The column is wrapped once
        // here and then stepped with a cheap wrap at the end of the loop. For example, W = 4,
        // OffsetX = 1 and DstX = 0 give Column 3, then 0, 1, 2 and so on.
        const TColor32* Row = Pattern->ScanLine(Wrap(int64_t{DstY} - OffsetY, H));
        int Column = Wrap(int64_t{DstX} - OffsetX, W);
        for (int I = 0; I < Length; ++I) {
            const TColor32 F = Row[Column] | OpaqueMask;
            // At full master alpha the coverage is used unchanged and the multiply is skipped.
            const uint32_t Weight = MasterAlpha == 255 ? Alpha[I] : MulDiv255Down(Alpha[I], MasterAlpha);
            if constexpr (Kind == pcBlend)
                BlendIntoMaster(F, Dst[I], Weight);
            else if constexpr (Kind == pcMerge)
                Dst[I] = MergeOverMaster(F, Dst[I], Weight);
            else
                Pattern->OnPixelCombine(F, Dst[I], Weight);
            if (++Column == W) Column = 0;
        }
    };
}

}  // namespace

// An empty callback is returned for a missing or empty pattern, for dmTransparent, and for
// dmCustom without a handler. PolyPolygonFS then rasterises nothing for the filler, but it still
// reports the changed areas.
TFillLineEvent TBitmapPolygonFiller::FillLine() {
    TCustomSurface32* P = FPattern;
    if (P == nullptr || P->Empty()) return {};
    const bool Merge = P->CombineMode() == cmMerge;
    switch (P->DrawMode()) {
        case dmOpaque:
        case dmBlend: {
            const bool Opaque = P->DrawMode() == dmOpaque;
            return Merge ? PatternLine<pcMerge>(P, FOffsetX, FOffsetY, Opaque)
                         : PatternLine<pcBlend>(P, FOffsetX, FOffsetY, Opaque);
        }
        case dmCustom:
            // Custom combining never forces opacity; the handler receives the pattern pixel as
            // stored.
            if (!P->OnPixelCombine) return {};
            return PatternLine<pcCustom>(P, FOffsetX, FOffsetY, false);
        case dmTransparent:
            break;
    }
    return {};
}

// --- renderers -------------------------------------------------------------------------------

void TCustomPolygonRenderer::PolygonFS(const TArrayOfFloatPoint& Points, const TFloatRect& ClipRect) {
    // The single contour is wrapped as a list of one.
    PolyPolygonFS(TArrayOfArrayOfFloatPoint{Points}, ClipRect);
}

void TPolygonRenderer::SetBitmap(TCustomSurface32* Value) {
    if (FBitmap == Value) return;
    FBitmap = Value;
    Changed();
}

void TPolygonRenderer::SetFillMode(TPolyFillMode Value) {
    if (FFillMode == Value) return;
    FFillMode = Value;
    Changed();
}

void TPolygonRenderer::SetColor(TColor32 Value) {
    if (FColor == Value) return;
    FColor = Value;
    Changed();
}

void TPolygonRenderer::SetFiller(TCustomPolygonFiller* Value) {
    if (FFiller == Value) return;
    FFiller = Value;
    Changed();
}

namespace {

// The bounding box of a contour's finite points, each side rounded half to even; false
// when the contour has no such point.
bool ContourArea(const TArrayOfFloatPoint& Points, TRect& Area) {
    bool Any = false;
    float L = 0, T = 0, R = 0, B = 0;
    for (const TFloatPoint& P : Points) {
        if (!IsFinitePoint(P)) continue;
        if (!Any) {
            L = R = P.X;
            T = B = P.Y;
            Any = true;
            continue;
        }
        L = std::min(L, P.X);
        R = std::max(R, P.X);
        T = std::min(T, P.Y);
        B = std::max(B, P.Y);
    }
    if (Any) Area = Rect(RoundHalfEven(L), RoundHalfEven(T), RoundHalfEven(R), RoundHalfEven(B));
    return Any;
}

}  // namespace

void TScanlinePolygonRenderer::PolyPolygonFS(const TArrayOfArrayOfFloatPoint& Points,
                                             const TFloatRect& ClipRect) {
    TCustomSurface32* Target = Bitmap();
    // On an early return nothing is drawn and no changed area is reported.
    if (Target == nullptr || Target->Empty() || Points.empty()) return;
    // In measuring mode the pixels are left alone, but the loop below still reports each contour's
    // area.
    if (!Target->MeasuringMode()) {
        // Never beyond the surface, whatever clip the caller gives.
        const TFloatRect Bounds = FloatRect(Target->BoundsRect());
        const TFloatRect Clip{std::max(ClipRect.Left, Bounds.Left), std::max(ClipRect.Top, Bounds.Top),
                              std::min(ClipRect.Right, Bounds.Right),
                              std::min(ClipRect.Bottom, Bounds.Bottom)};
        if (TCustomPolygonFiller* F = Filler()) {
            // BeginRendering and EndRendering are paired by the scope guard even when FillLine or
            // the rasteriser throws. The guard also clears FFillLine, so the member does not keep
            // the callback and its captured pattern after the call.
            F->BeginRendering();
            {
                const TQvScopeExit OnExit([&] {
                    FFillLine = nullptr;
                    F->EndRendering();
                });
                FFillLine = F->FillLine();
                // RenderFillerSpan calls FFillLine directly, so spans are rasterised only when a
                // callback exists.
                if (FFillLine)
                    RasterizePolyPolygon(Points, Clip,
                                         [this](const TValueSpan& S, int Y) { RenderFillerSpan(S, Y); });
            }
        } else {
            RasterizePolyPolygon(Points, Clip, [this](const TValueSpan& S, int Y) { RenderSpan(S, Y); });
        }
    }
    // Each contour reports its own bounding box, rounded and not clipped. A contour without a
    // finite point reports nothing.
    for (const TArrayOfFloatPoint& Contour : Points) {
        TRect Area;
        if (ContourArea(Contour, Area)) Target->Changed(Area, AREAINFO_RECT);
    }
}

void TScanlinePolygonRenderer::RenderSpan(const TValueSpan& Span, int DstY) {
    // Span ends are inclusive: X1 = 10 and X2 = 12 give 3 pixels. FColors only grows and is reused
    // across spans and calls.
    const int N = Span.X2 - Span.X1 + 1;
    if (FColors.size() < static_cast<size_t>(N)) FColors.resize(static_cast<size_t>(N));
    CoverageToColors(Span.Values, N, Color(), FillMode(), FColors.data());
    PixelKernels().OverBlendLine(FColors.data(), Bitmap()->PixelPtr(Span.X1, DstY), N);
}

void TScanlinePolygonRenderer::RenderFillerSpan(const TValueSpan& Span, int DstY) {
    const int N = Span.X2 - Span.X1 + 1;
    if (FWeights.size() < static_cast<size_t>(N)) FWeights.resize(static_cast<size_t>(N));
    CoverageToWeights(Span.Values, N, FillMode(), FWeights.data());
    // The callback receives the span's surface position so that the filler can align its pattern,
    // as PatternLine does with its offsets.
    FFillLine(Bitmap()->PixelPtr(Span.X1, DstY), Span.X1, DstY, N, FWeights.data());
}

// --- fill and stroke functions ---------------------------------------------------------------

void FillPolygonFS(TCustomSurface32* Surface, const TArrayOfFloatPoint& Points, TColor32 Color,
                   TPolyFillMode FillMode) {
    FillPolyPolygonFS(Surface, TArrayOfArrayOfFloatPoint{Points}, Color, FillMode);
}

void FillPolyPolygonFS(TCustomSurface32* Surface, const TArrayOfArrayOfFloatPoint& Contours, TColor32 Color,
                       TPolyFillMode FillMode) {
    // A null surface is ignored. Otherwise a renderer is made for this call and clipped to the
    // surface's clip rectangle.
    if (Surface == nullptr) return;
    TScanlinePolygonRenderer Renderer;
    Renderer.SetBitmap(Surface);
    Renderer.SetFillMode(FillMode);
    Renderer.SetColor(Color);
    Renderer.PolyPolygonFS(Contours, FloatRect(Surface->ClipRect()));
}

void FillPolygonFS(TCustomSurface32* Surface, const TArrayOfFloatPoint& Points, TCustomPolygonFiller* Filler,
                   TPolyFillMode FillMode) {
    FillPolyPolygonFS(Surface, TArrayOfArrayOfFloatPoint{Points}, Filler, FillMode);
}

void FillPolyPolygonFS(TCustomSurface32* Surface, const TArrayOfArrayOfFloatPoint& Contours,
                       TCustomPolygonFiller* Filler, TPolyFillMode FillMode) {
    // Nothing is drawn without both a surface and a filler.
    if (Surface == nullptr || Filler == nullptr) return;
    TScanlinePolygonRenderer Renderer;
    Renderer.SetBitmap(Surface);
    Renderer.SetFillMode(FillMode);
    Renderer.SetFiller(Filler);
    Renderer.PolyPolygonFS(Contours, FloatRect(Surface->ClipRect()));
}

void StrokePolyPolylineFS(TCustomSurface32* Surface, const TArrayOfArrayOfFloatPoint& Contours,
                          TColor32 Color, bool Closed, float StrokeWidth, TJoinStyle JoinStyle,
                          TEndStyle EndStyle, float MiterLimit) {
    if (Surface == nullptr) return;
    const TArrayOfArrayOfFloatPoint Outline =
        BuildPolyStrokeOutline(Contours, Closed, StrokeWidth, JoinStyle, EndStyle, MiterLimit);
    // The pieces of the stroke outline overlap, so they are filled with the winding rule to leave
    // no even-odd holes.
    FillPolyPolygonFS(Surface, Outline, Color, pfWinding);
}

void StrokePolylineFS(TCustomSurface32* Surface, const TArrayOfFloatPoint& Points, TColor32 Color,
                      bool Closed, float StrokeWidth, TJoinStyle JoinStyle, TEndStyle EndStyle,
                      float MiterLimit) {
    StrokePolyPolylineFS(Surface, TArrayOfArrayOfFloatPoint{Points}, Color, Closed, StrokeWidth, JoinStyle,
                         EndStyle, MiterLimit);
}

// --- TPolygonEx --------------------------------------------------------------------------------

TPolygonEx::TPolygonEx() : FContours(1) {}

// Clear keeps one empty contour, as the constructor does, so FContours is never empty and back()
// in AddPoint and AddPoints is always valid.
void TPolygonEx::Clear() {
    FContours.assign(1, TFixedContour());
}

void TPolygonEx::Newline() {
    // A new contour starts only when the current one has points, so repeated Newline calls add no
    // empty contours.
    if (!FContours.back().empty()) FContours.emplace_back();
}

void TPolygonEx::AddPoint(const TFixedPoint& Point) {
    FContours.back().push_back(Point);
}

void TPolygonEx::AddPoints(const TFixedPoint* Points, int Count) {
    if (Points == nullptr || Count <= 0) return;
    FContours.back().insert(FContours.back().end(), Points, Points + Count);
}

// Empty contours are left out. Each 16.16 value is divided by 65536, so 98304 becomes 1.5.
TArrayOfArrayOfFloatPoint TPolygonEx::FloatContours() const {
    TArrayOfArrayOfFloatPoint Result;
    for (const TFixedContour& Contour : FContours) {
        if (Contour.empty()) continue;
        TArrayOfFloatPoint Points;
        Points.reserve(Contour.size());
        for (const TFixedPoint& P : Contour)
            Points.push_back(
                {static_cast<float>(P.X) * (1.0f / 65536), static_cast<float>(P.Y) * (1.0f / 65536)});
        Result.push_back(std::move(Points));
    }
    return Result;
}

void TPolygonEx::Draw(TCustomSurface32* Surface, TColor32 OutlineColor, TColor32 FillColor) const {
    DrawFill(Surface, FillColor);
    // The fill is always drawn. The outline is drawn only when its colour has some alpha.
    if (AlphaComponent(OutlineColor) != 0) DrawEdge(Surface, OutlineColor);
}

void TPolygonEx::Draw(TCustomSurface32* Surface, TColor32 OutlineColor, TCustomPolygonFiller* Filler) const {
    DrawFill(Surface, Filler);
    if (AlphaComponent(OutlineColor) != 0) DrawEdge(Surface, OutlineColor);
}

// The colour fill goes straight to FillPolyPolygonFS, without the update batching of the filler
// overload and of DrawEdge.
void TPolygonEx::DrawFill(TCustomSurface32* Surface, TColor32 FillColor) const {
    FillPolyPolygonFS(Surface, FloatContours(), FillColor, FFillMode);
}

namespace {

// Runs Work with the surface's notifications held back, then reports one change.
template <typename TWork>
void Batched(TCustomSurface32* Surface, TWork&& Work) {
    // EndUpdate runs even when Work throws, but the single Changed call for the whole surface is
    // made only when Work returns normally.
    Surface->BeginUpdate();
    {
        const TQvScopeExit OnExit([&] { Surface->EndUpdate(); });
        Work();
    }
    Surface->Changed();
}

}  // namespace

void TPolygonEx::DrawFill(TCustomSurface32* Surface, TCustomPolygonFiller* Filler) const {
    if (Surface == nullptr) return;
    Batched(Surface, [&] { FillPolyPolygonFS(Surface, FloatContours(), Filler, FFillMode); });
}

void TPolygonEx::DrawEdge(TCustomSurface32* Surface, TColor32 OutlineColor) const {
    if (Surface == nullptr) return;
    Batched(Surface, [&] {
        // The edge is one pixel wide, with miter joins limited to 4 and butt ends. FClosed decides
        // whether each contour is stroked closed.
        StrokePolyPolylineFS(Surface, FloatContours(), OutlineColor, FClosed, 1.0f, jsMiter, esButt, 4.0f);
    });
}
