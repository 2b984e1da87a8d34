/*
 * Draws the classic tree pictures with filled rectangles, frames, polygons and ellipses on a
 * canvas. Argb turns a colour into an opaque 32-bit pixel for writing straight into bitmap rows,
 * which the dotted brush does when its colours change. TQvDottedBrush keeps one 8 x 8 pattern
 * brush and fills one-pixel rectangles with it. The check image maps a 16-pixel design to any size
 * through MulDiv, and draws the tick column by column.
 */
#include "treeview/uQvTreeGlyphs.h"

#include <algorithm>
#include <cmath>

#include "framework/uQvPictures.h"
#include "platform/uQvGdiPrimitives.h"

namespace {
uint32_t Argb(TColor Color) {
    // COLORREF holds red in its low byte; the pixel needs red in bits 16 to 23, so red and blue
    // swap and alpha becomes opaque, e.g. 0x0000FF gives 0xFFFF0000.
    const COLORREF C = ColorToRGB(Color);
    return 0xFF000000u | (C & 0xFFu) << 16 | (C & 0xFF00u) | (C >> 16 & 0xFFu);
}

void Fill(TCanvas* C, const TRect& R, TColor Color) {
    C->Brush()->SetColor(Color);
    C->FillRect(R);
}
}  // namespace

// ---- Dotted lines ---------------------------------------------------------------------

TQvDottedBrush::TQvDottedBrush() : FBrush(std::make_unique<TBrush>()) {}

TQvDottedBrush::~TQvDottedBrush() = default;

void TQvDottedBrush::SetColors(TColor Line, TColor Back) {
    // The pattern bitmap is rebuilt only when a colour differs.
    if (Line == FLine && Back == FBack) return;
    FLine = Line;
    FBack = Back;
    TBitmap Pattern(8, 8);
    const uint32_t L = Argb(Line);
    const uint32_t B = Argb(Back);
    for (int Y = 0; Y < 8; ++Y) {
        uint32_t* Row = Pattern.ScanLine(Y);
        // Pixel (1, 0) gets Line, (0, 0) and (1, 1) get Back.
        for (int X = 0; X < 8; ++X) Row[X] = ((X + Y) & 1) ? L : B;
    }
    FBrush->SetBitmap(&Pattern);
}

void TQvDottedBrush::Line(TCanvas* Canvas, int X1, int Y1, int X2, int Y2) {
    // Right and bottom are exclusive, so 1 is added to include the end points: (5, 2) to (5, 10)
    // fills Rect(5, 2, 6, 11).
    const TRect R = Rect(std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2) + 1, std::max(Y1, Y2) + 1);
    FillRect(Canvas->Handle(), &R, FBrush->Handle());
}

// ---- Buttons and check images ---------------------------------------------------------

void QvDrawExpandButton(TCanvas* C, int X, int Y, TQvButtonStyle Style, bool Expanded, TColor Frame,
                        TColor Fill_, TColor Sign) {
    constexpr int S = QvButtonSize;
    if (Style == bsTriangle) {
        C->Brush()->SetColor(Sign);
        C->Pen()->SetColor(Sign);
        if (Expanded)
            C->Polygon({TPoint{X, Y + 2}, TPoint{X + S - 1, Y + 2}, TPoint{X + S / 2, Y + S - 2}});
        else
            C->Polygon({TPoint{X + 2, Y}, TPoint{X + S - 3, Y + S / 2}, TPoint{X + 2, Y + S - 1}});
        return;
    }
    // A fill of clNone leaves the inside unpainted.
    if (Fill_ != clNone) Fill(C, Rect(X + 1, Y + 1, X + S - 1, Y + S - 1), Fill_);
    C->Brush()->SetColor(Frame);
    C->FrameRect(Rect(X, Y, X + S, Y + S));
    // With S = 9 the minus bar is row Y + 4 from X + 2 to X + 6; a collapsed button adds the
    // upright bar of the plus.
    Fill(C, Rect(X + 2, Y + S / 2, X + S - 2, Y + S / 2 + 1), Sign);
    if (!Expanded) Fill(C, Rect(X + S / 2, Y + 2, X + S / 2 + 1, Y + S - 2), Sign);
}

void QvDrawCheckImage(TCanvas* C, int X, int Y, TCheckType Type, TCheckState State, bool Hot, bool Disabled,
                      int Size) {
    const bool Pressed = State == csUncheckedPressed || State == csCheckedPressed || State == csMixedPressed;
    const bool Checked = State == csCheckedNormal || State == csCheckedPressed;
    const bool Mixed = State == csMixedNormal || State == csMixedPressed;
    const TColor Frame = Disabled ? clGrayText : Hot ? clHighlight : clBtnShadow;
    const TColor Inside = Pressed || Disabled ? clBtnFace : clWindow;
    const TColor Mark = Disabled ? clGrayText : clWindowText;
    // A rectangle of the 16-pixel picture, to the scale of Size.
    const auto At = [X, Y, Size](int L, int T, int R, int B) {
        // MulDiv scales and rounds: at Size 24 the design edge 14 lands at 21.
        const auto S = [Size](int V) { return MulDiv(V, Size, QvCheckImageSize); };
        return Rect(X + S(L), Y + S(T), X + S(R), Y + S(B));
    };
    const TRect Box = At(1, 1, 14, 14);
    switch (Type) {
        case ctNone:
            return;
        case ctRadioButton:
            C->Pen()->SetColor(Frame);
            C->Brush()->SetColor(Inside);
            C->Ellipse(Box);
            if (Checked) {
                C->Pen()->SetColor(Mark);
                C->Brush()->SetColor(Mark);
                C->Ellipse(At(5, 5, 10, 10));
            }
            return;
        case ctButton: {
            TRect R = Box;
            DrawEdge(C->Handle(), &R, Pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
            return;
        }
        default:
            break;
    }
    Fill(C, Box, Inside);
    C->Brush()->SetColor(Frame);
    // A whole pixel of frame per 16 of side: Size 32 gives 2, anything under 32 gives 1.
    const int FrameWidth = std::max(1, Size / QvCheckImageSize);
    for (int I = 0; I < FrameWidth; ++I)
        C->FrameRect(Rect(Box.Left + I, Box.Top + I, Box.Right - I, Box.Bottom - I));
    if (Mixed && Type == ctTriStateCheckBox) {
        Fill(C, At(4, 4, 11, 11), Disabled ? clGrayText : clBtnShadow);
    } else if (Checked) {
        // A tick three pixels thick at 16, column by column: its middle runs down along
        // v = u + 3 to (6.5, 9.5), then up along v = 16 - u (u, v in 16ths of the side).
        const double K = static_cast<double>(Size) / QvCheckImageSize;
        // Tick columns run from ceil(4K) to ceil(10K) exclusive: at Size 16, columns 4 to 9.
        const int First = static_cast<int>(std::ceil(4 * K)), End = static_cast<int>(std::ceil(10 * K));
        for (int O = First; O < End; ++O) {
            // Each column's pixel centre in design units; at Size 16, column 4 gives U = 4.5, V =
            // 7.5, so rows 6 to 8 are filled.
            const double U = (O + 0.5) / K, V = U <= 6.5 ? U + 3 : 16 - U;
            const int Top = RoundHalfEven((V - 1.5) * K), Bottom = RoundHalfEven((V + 1.5) * K);
            Fill(C, Rect(X + O, Y + Top, X + O + 1, Y + Bottom), Mark);
        }
    }
}

// ---- Header marks ---------------------------------------------------------------------

void QvDrawSortArrow(TCanvas* C, int X, int Y, bool Ascending, TColor Color) {
    // Rows of 8, 6, 4, 2 and... pixels, centred: a triangle without antialiasing.
    for (int I = 0; I < QvSortArrowHeight - 1; ++I) {
        // Row widths are 8, 6, 4, 2; ascending puts the widest at Y + 4 so the point is at the
        // top, descending puts it at Y.
        const int Row = Ascending ? Y + QvSortArrowHeight - 1 - I : Y + I;
        Fill(C, Rect(X + I, Row, X + QvSortArrowWidth - I, Row + 1), Color);
    }
}

void QvDrawDropMark(TCanvas* C, int X, int Y, TColor Color) {
    constexpr int S = QvDropMarkSize;
    // A two-pixel shaft down the middle, from Y + 3 to Y + 13.
    Fill(C, Rect(X + S / 2 - 1, Y + 3, X + S / 2 + 1, Y + S - 3), Color);
    for (int I = 0; I < 4; ++I) {
        // Two heads of widths 8, 6, 4, 2: one from the top row down, one from the bottom row up,
        // each narrowing toward the middle.
        Fill(C, Rect(X + S / 2 - 4 + I, Y + I, X + S / 2 + 4 - I, Y + I + 1), Color);
        Fill(C, Rect(X + S / 2 - 4 + I, Y + S - 1 - I, X + S / 2 + 4 - I, Y + S - I), Color);
    }
}
