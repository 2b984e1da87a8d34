/*
 * Resizes and turns 32-bit surfaces through an affine transformation with a linear resampler.
 * ScaleImage and DrawZoomedCentered share PrepareScale, which installs the resampler on the source
 * and sizes the destination to the transformed bounds. The rotation functions build their own
 * transformation about the centre, render into a temporary surface and copy it back with
 * TakePixels. The image-list helpers copy an entry's rows into a surface, and ScaleImageListIcon
 * adds a DPI-dependent ScaleImage on top.
 */
#include "draw/uPelluxScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "draw/uPelluxDPI.h"
#include "draw/uQvResamplersEx.h"
#include "draw/uQvTransforms.h"
#include "framework/uQvImgList.h"
#include "platform/uQvGdiBitmaps.h"

namespace {

// The resampler is installed on the source, which keeps it afterwards. pamTransparentEdge makes
// samples taken beyond the edges read as transparent.
void UseLinearResampler(TCustomSurface32* Src) {
    auto Linear = std::make_unique<TLinearResampler>();
    Linear->SetPixelAccessMode(pamTransparentEdge);
    Src->SetResampler(std::move(Linear));
}

// A NaN or infinite edge counts as 0, so a bad factor ends in an empty size. Rounding is half to
// even: 25.5 becomes 26 and 24.5 becomes 24.
int RoundedEdge(float V) {
    return std::isfinite(V) ? RoundHalfEven(static_cast<double>(V)) : 0;
}

// Sizes Dst to the scaled bounds of Src and returns the transformation, or false when the
// result is empty.
bool PrepareScale(TCustomSurface32* Src, TCustomSurface32* Dst, double Factor, TAffineTransformation& T) {
    UseLinearResampler(Src);
    T.SetSrcRect(FloatRect(Src->BoundsRect()));
    T.Scale(static_cast<float>(Factor));
    const TFloatRect B = T.GetTransformedBounds();
    // Each edge is rounded on its own, and the size is their difference, clamped at 0.
    Dst->SetSize(std::max(RoundedEdge(B.Right) - RoundedEdge(B.Left), 0),
                 std::max(RoundedEdge(B.Bottom) - RoundedEdge(B.Top), 0));
    return !Dst->Empty();
}

// Dst takes the size and pixels of From.
void TakePixels(TCustomSurface32* Dst, const TCustomSurface32& From) {
    Dst->SetSize(From.Width(), From.Height());
    // memcpy runs only when there are pixels. Changed is raised either way.
    if (!Dst->Empty())
        std::memcpy(Dst->Bits(), From.Bits(),
                    sizeof(TColor32) * static_cast<size_t>(From.Width()) * From.Height());
    Dst->Changed();
}

}  // namespace

void ScaleImage(TCustomSurface32* Src, TCustomSurface32* Dst, double Factor) {
    if (Src == nullptr || Dst == nullptr) return;
    // Scaling in place builds the result in a temporary surface and copies it back, so source
    // pixels are not overwritten while they are still being read.
    if (Src == Dst) {
        TSurface32 Scaled;
        ScaleImage(Src, &Scaled, Factor);
        TakePixels(Dst, Scaled);
        return;
    }
    TAffineTransformation T;
    if (!PrepareScale(Src, Dst, Factor, T)) return;
    for (int Pass = 0; Pass < 8; ++Pass) Transform(Dst, Src, &T);
}

void DrawZoomedCentered(TCustomSurface32* Src, TCustomSurface32* Dst, double Delta) {
    if (Src == nullptr || Dst == nullptr || Src->Empty()) return;
    // This is the factor at which Src covers Dst in both directions, plus Delta. Src 100x50 into
    // Dst 200x200 gives max(2, 4) = 4 before Delta.
    const double S = std::max(static_cast<double>(Dst->Width()) / Src->Width(),
                              static_cast<double>(Dst->Height()) / Src->Height()) +
                     Delta;
    TSurface32 Zoomed;
    // Zoomed takes Src's properties, so drawing it onto Dst follows the same settings as Src.
    Src->CopyPropertiesTo(&Zoomed);
    TAffineTransformation T;
    if (!PrepareScale(Src, &Zoomed, S, T)) return;
    Transform(&Zoomed, Src, &T);
    Dst->Draw((Dst->Width() - Zoomed.Width()) / 2, (Dst->Height() - Zoomed.Height()) / 2, &Zoomed);
}

void RotateImage(TCustomSurface32* Surface, bool GrowToFit, TColor FillColor, bool KeepDrawMode,
                 double Angle) {
    if (Surface == nullptr) return;
    const float W = static_cast<float>(Surface->Width()), H = static_cast<float>(Surface->Height());
    // The centre is the pivot, so the picture turns in place and the same call always
    // gives the same pixels.
    TAffineTransformation T;
    T.SetSrcRect(FloatRect(Surface->BoundsRect()));
    // Moving the centre to the origin before rotating makes the rotation turn about the centre.
    // The translate that comes later places the centre of the result in the middle of the new
    // size.
    T.Translate(-W / 2, -H / 2);
    T.Rotate(static_cast<float>(-Angle));
    int NewW = Surface->Width(), NewH = Surface->Height();
    if (GrowToFit) {
        const TFloatRect B = T.GetTransformedBounds();
        // The bounds are taken before the last translate, which does not change their size. A
        // 100x50 image turned 90 degrees gives NewW 50 and NewH 100.
        NewW = std::max(RoundedEdge(B.Right - B.Left), 0);
        NewH = std::max(RoundedEdge(B.Bottom - B.Top), 0);
    }
    T.Translate(static_cast<float>(NewW) / 2, static_cast<float>(NewH) / 2);
    const TColor32 Fill = ToColor32(FillColor);
    TSurface32 Result;
    Result.SetSize(NewW, NewH);
    // The result starts as the fill colour, so corners that the turned picture leaves uncovered
    // show FillColor.
    Result.Clear(Fill);
    // Without KeepDrawMode the source is drawn as dmTransparent and stays that way. With
    // KeepDrawMode it is drawn in its own mode and switched to dmTransparent only afterwards.
    if (!KeepDrawMode) Surface->SetDrawMode(dmTransparent);
    Transform(&Result, Surface, &T);
    TakePixels(Surface, Result);
    Surface->SetOuterColor(Fill);
    if (KeepDrawMode) Surface->SetDrawMode(dmTransparent);
}

void RotateImage(TCustomSurface32* Surface, double Angle) {
    // 0x1FFFFFFF is passed as the fill colour, with no growth and no kept draw mode.
    RotateImage(Surface, false, static_cast<TColor>(0x1FFFFFFF), false, Angle);
}

bool ImageListIcon(const TCustomImageList* ImageList, int Index, TSurface32* Surface) {
    if (ImageList == nullptr || Surface == nullptr) return false;
    const TGdiBitmap* Entry = ImageList->Bits(Index);
    if (Entry == nullptr) return false;
    // The surface is sized to the entry, then filled one row at a time from Row(Y) into
    // ScanLine(Y), Width pixels per row.
    Surface->SetSize(Entry->Width(), Entry->Height());
    for (int Y = 0; Y < Surface->Height(); ++Y)
        std::memcpy(Surface->ScanLine(Y), Entry->Row(Y),
                    sizeof(TColor32) * static_cast<size_t>(Surface->Width()));
    Surface->SetDrawMode(dmBlend);
    Surface->Changed();
    return true;
}

bool ScaleImageListIcon(const TControl* Control, const TCustomImageList* ImageList, int Index,
                        TSurface32* Surface) {
    if (ImageList == nullptr || Surface == nullptr) return false;
    const double Factor = GetDPIScale(Control);
    TSurface32 Icon;
    // The icon is read into a local surface, so a factor at or below 1.0 and a failed lookup both
    // leave Surface as it was.
    if (Factor <= 1.0 || !ImageListIcon(ImageList, Index, &Icon)) return false;
    ScaleImage(&Icon, Surface, Factor);
    Surface->SetDrawMode(dmBlend);
    return true;
}

void TurnImage(TCustomSurface32* Surface, double Angle) {
    if (Surface == nullptr || Surface->Empty()) return;
    const float W = static_cast<float>(Surface->Width()), H = static_cast<float>(Surface->Height());
    TAffineTransformation T;
    T.SetSrcRect(FloatRect(Surface->BoundsRect()));
    T.Translate(-W / 2, -H / 2);
    T.Rotate(static_cast<float>(-Angle));
    T.Translate(W / 2, H / 2);
    // The resampler is installed on Surface itself. With blend and merge, the turned pixels
    // combine onto a result cleared to 0, so everything outside the picture stays transparent.
    UseLinearResampler(Surface);
    Surface->SetDrawMode(dmBlend);
    Surface->SetCombineMode(cmMerge);
    TSurface32 Result;
    Result.SetSize(Surface->Width(), Surface->Height());
    Result.Clear(0);
    Transform(&Result, Surface, &T);
    TakePixels(Surface, Result);
}
