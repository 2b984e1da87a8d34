#include "app/uPageIcons.h"

#include <functional>

#include "draw/uPelluxImage.h"
#include "draw/uQvColor32.h"
#include "draw/uQvPolygons.h"
#include "draw/uQvSurface.h"
#include "draw/uQvVectors.h"
#include "framework/uQvImgList.h"
#include "skin/uPelluxResManager.h"

namespace {

using TPainter = std::function<void(TSurface32& S)>;

constexpr TColor32 White = 0xFFFFFFFFu;
constexpr TColor32 Blue = 0xFF2C8CF4u;
constexpr TColor32 Green = 0xFF2EAA5Au;
constexpr TColor32 Amber = 0xFFF29A2Eu;
constexpr TColor32 Slate = 0xFF66758Au;
constexpr TColor32 Red = 0xFFE0524Cu;

// One entry of List drawn by Paint on a clear surface of the list's size.
void AddDrawn(TImageList* List, const TPainter& Paint) {
    TSurface32 S;
    S.SetSize(List->Width(), List->Height());
    S.Clear(0);
    S.SetCombineMode(cmMerge);
    Paint(S);
    List->AddPixels(S.Bits(), S.Width(), S.Height(), static_cast<ptrdiff_t>(S.Width()) * 4);
}

TFloatPoint P(float X, float Y) { return FloatPoint(X, Y); }

void Stroke(TSurface32& S, std::initializer_list<TFloatPoint> Points, TColor32 C, float W, bool Closed = false) {
    StrokePolylineFS(&S, TArrayOfFloatPoint(Points), C, Closed, W, jsRound, esRound);
}

void Disc(TSurface32& S, TColor32 C) { FillPolygonFS(&S, CirclePoints(P(12, 12), 10.5f), C, pfWinding); }

void PauseBars(TSurface32& S, TColor32 C, float Top, float Bottom) {
    Stroke(S, {P(9.5f, Top), P(9.5f, Bottom)}, C, 2.6f);
    Stroke(S, {P(14.5f, Top), P(14.5f, Bottom)}, C, 2.6f);
}

}  // namespace

void AddDownloadIcons(TImageList* List) {
    // 0: downloading, an arrow down onto a line in a blue disc.
    AddDrawn(List, [](TSurface32& S) {
        Disc(S, Blue);
        Stroke(S, {P(12, 6.5f), P(12, 14.5f)}, White, 2);
        Stroke(S, {P(8.5f, 11.5f), P(12, 15), P(15.5f, 11.5f)}, White, 2);
        Stroke(S, {P(8, 17.5f), P(16, 17.5f)}, White, 1.6f);
    });
    // 1: delete, a cross in a light red ring.
    AddDrawn(List, [](TSurface32& S) {
        Stroke(S, {P(8, 8), P(16, 16)}, Red, 2);
        Stroke(S, {P(16, 8), P(8, 16)}, Red, 2);
        StrokePolylineFS(&S, CirclePoints(P(12, 12), 10), Red & 0x66FFFFFFu, true, 1.5f);
    });
    // 2: finished, a tick in a green disc.
    AddDrawn(List, [](TSurface32& S) {
        Disc(S, Green);
        Stroke(S, {P(7.5f, 12.5f), P(10.8f, 15.6f), P(16.8f, 9)}, White, 2.2f);
    });
    // 3: open the folder.
    AddDrawn(List, [](TSurface32& S) {
        FillPolygonFS(&S, TArrayOfFloatPoint{P(3, 6), P(9.5f, 6), P(11.5f, 8), P(21, 8), P(21, 19), P(3, 19)},
                      Amber);
        FillPolygonFS(&S, TArrayOfFloatPoint{P(3, 10.5f), P(21, 10.5f), P(21, 19), P(3, 19)}, 0xFFF7B955u);
    });
    // 4: pause, two bars in a blue ring.
    AddDrawn(List, [](TSurface32& S) {
        StrokePolylineFS(&S, CirclePoints(P(12, 12), 10), Blue, true, 1.5f);
        PauseBars(S, Blue, 8, 16);
    });
    // 5: start, a triangle in a blue ring.
    AddDrawn(List, [](TSurface32& S) {
        StrokePolylineFS(&S, CirclePoints(P(12, 12), 10), Blue, true, 1.5f);
        FillPolygonFS(&S, TArrayOfFloatPoint{P(9.5f, 7.5f), P(17, 12), P(9.5f, 16.5f)}, Blue);
    });
    // 6: paused, two white bars in an amber disc.
    AddDrawn(List, [](TSurface32& S) {
        Disc(S, Amber);
        PauseBars(S, White, 8, 16);
    });
}

void AddFileIcons(TImageList* List) {
    static const TColor32 Colors[] = {Blue, Green, Amber, Red, Slate};
    for (TColor32 C : Colors) {
        AddDrawn(List, [C](TSurface32& S) {
            // The sheet with its top-right corner folded, a band of the file's colour and
            // three grey lines of "text".
            FillPolygonFS(&S, TArrayOfFloatPoint{P(6, 2), P(20, 2), P(27, 9), P(27, 30), P(6, 30)}, 0xFFD4DAE3u);
            FillPolygonFS(&S, TArrayOfFloatPoint{P(7, 3), P(19.6f, 3), P(26, 9.4f), P(26, 29), P(7, 29)}, White);
            FillPolygonFS(&S, TArrayOfFloatPoint{P(20, 2), P(27, 9), P(20, 9)}, 0xFFC3CBD6u);
            FillPolygonFS(&S, RoundRectPoints({3, 15, 22, 25}, 2), C);
            for (float Y : {6.5f, 10.0f}) Stroke(S, {P(10, Y), P(16, Y)}, 0xFFC3CBD6u, 1.4f);
            Stroke(S, {P(7, 20), P(18, 20)}, White, 1.6f);
        });
    }
}

void AddCheckImages(TImageList* List) {
    // The strip holds unchecked, unchecked hot, checked and checked hot, side by side.
    static const int Frames[] = {1, 0, 3, 2};
    TPelluxImage* Strip = SkinResManager().GetImageByName(u"PelluxCheckBox", false);
    const int W = Strip != nullptr ? Strip->Width() / 4 : 0;
    for (int Frame : Frames) {
        if (W > 0)
            List->AddPixels(Strip->Bits() + Frame * W, W, Strip->Height(), static_cast<ptrdiff_t>(Strip->Width()) * 4);
        else
            AddDrawn(List, [](TSurface32&) {});
    }
}

void AddSortArrows(TImageList* List) {
    // A small solid triangle in the middle, pointing up for ascending, down for descending.
    AddDrawn(List, [](TSurface32& S) { FillPolygonFS(&S, TArrayOfFloatPoint{P(8, 14), P(12, 9.5f), P(16, 14)}, Blue); });
    AddDrawn(List, [](TSurface32& S) { FillPolygonFS(&S, TArrayOfFloatPoint{P(8, 10), P(12, 14.5f), P(16, 10)}, Blue); });
}
