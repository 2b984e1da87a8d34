/*
 * Draws a separator line. The control is sized to the line's thickness: height when horizontal,
 * width when vertical. DrawSkin fills that area in Color, or strokes it as dots or dashes, and
 * then lays the optional gradient over it. Setters that change the look repaint the line, and
 * RegisterPelluxLine publishes the properties with the TPelluxLineDefaults values.
 */
#include "controls/uPelluxLine.h"

#include "draw/uPelluxCanvas.h"
#include "draw/uQvPolygons.h"
#include "draw/uQvVectors.h"
#include "framework/uQvRegistry.h"

// A new line is horizontal, 255 by 3 pixels, and drawn in the same light colour as the default
// gradient end colour.
TPelluxLine::TPelluxLine(TComponent* AOwner) : TPelluxCustomControl(AOwner) {
    SetColor(RGB(243, 248, 253));
    SetBounds(Left(), Top(), 255, 3);
    SetAutoInvalidate(true);
}

void TPelluxLine::SetKind(TLineKind Value) {
    FKind = Value;
    // For example, a 255×3 line switched to lkVertical becomes 3×255. A line whose sides already
    // fit the new kind keeps its size.
    const bool Mismatch = (FKind == lkHorizontal && Width() < Height()) || (FKind == lkVertical && Height() < Width());
    if (Mismatch) SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TPelluxLine::SetGradientSize(int Value) {
    // The field keeps its old value when Value is out of range, but the Invalidate below runs in
    // every case.
    if (Value != FGradientSize && Value >= 0 && Value <= 100) FGradientSize = Value;
    Invalidate();
}

void TPelluxLine::Resize() {
    TPelluxCustomControl::Resize();
    const bool Horizontal = FKind == lkHorizontal;
    const int Thickness = Horizontal ? Height() : Width();
    // With AutoSize the thickness is always 3. Without it, any thickness is kept but never drops
    // below 1 pixel.
    const int Wanted = FAutoSize ? 3 : std::max(Thickness, 1);
    // Returning when the thickness is already right keeps the SetBounds below from running again
    // on every resize.
    if (Wanted == Thickness) return;
    if (Horizontal)
        SetBounds(Left(), Top(), Width(), Wanted);
    else
        SetBounds(Left(), Top(), Wanted, Height());
}

void TPelluxLine::DrawSkin(TSurface32* Buffer) {
    Buffer->BeginUpdate();
    const int W = Width(), H = Height();
    const int Thickness = FKind == lkHorizontal ? H : W;
    // Color is forced fully opaque, so the control's alpha never thins the line itself.
    const TColor32 Line = SetAlpha(ToColor32(Color()), 255);
    if (FStyle == psDot || FStyle == psDash) {
        // Stroked along the top or left edge and centred on it, so about half of the
        // stroke falls inside the control.
        const TArrayOfFloatPoint Edge{TFloatPoint{0, 0}, FKind == lkHorizontal ? TFloatPoint{static_cast<float>(W), 0}
                                                                              : TFloatPoint{0, static_cast<float>(H)}};
        // The pattern is in pixels, alternating on and off: dots are 4 on and 2 off, dashes are 21
        // on and 7 off.
        const std::vector<float> Pattern = FStyle == psDot ? std::vector<float>{4, 2} : std::vector<float>{21, 7};
        for (const TArrayOfFloatPoint& Dash : DashPolyline(Edge, Pattern, false))
            StrokePolylineFS(Buffer, Dash, Line, false, static_cast<float>(Thickness + 1), jsMiter, esButt, 4.0f);
    } else {
        Buffer->FillRectS(Buffer->BoundsRect(), Line);
    }
    if (FActiveGradient) DrawGradient(Buffer);
    Buffer->EndUpdate();
    Buffer->Changed();
}

void TPelluxLine::DrawGradient(TSurface32* Buffer) {
    const bool Horizontal = FKind == lkHorizontal;
    const int Length = Horizontal ? Width() : Height();
    // The cross size is at least 2. A thickness of 1 gives 2, and a thickness of 3 gives 3.
    const int Across = std::max((Horizontal ? Height() : Width()) - 1, 1) + 1;
    // Integer percent, so 29 % of 100 is 29.
    const int S = static_cast<int>(static_cast<int64_t>(FGradientSize) * Length / 100);
    const int C = Length / 2;
    TCanvas* Canvas = Buffer->Canvas();
    // A piece from colour A at its left (top) end to B at its right (bottom) end.
    const auto Piece = [&](int From, int To, TColor A, TColor B) {
        const TRect R = Horizontal ? Rect(From, 0, To, Across) : Rect(0, From, Across, To);
        GradientFillCanvas(Canvas, A, B, Horizontal, R);
    };
    switch (FGradientAlign) {
        case gaCenter:
            // For example, Length 255 at 60 % gives S 153 and C 127. This piece covers -26..127,
            // fading from the end colour to the start colour at the centre.
            Piece(C - S, C, FGradientEndColor, FGradientStartColor);
            // The second vertical piece always reaches the bottom end.
            Piece(C - 1, Horizontal ? C + S : Length, FGradientStartColor, FGradientEndColor);
            break;
        case gaLeft:
            Piece(0, S, FGradientStartColor, FGradientEndColor);
            break;
        case gaRight:
            Piece(Length - S, Length, FGradientEndColor, FGradientStartColor);
            break;
    }
}

void RegisterPelluxLine() {
    // These enum names let stored layouts write Kind by name.
    RegisterEnum<TLineKind>(u"TLineKind", {u"lkHorizontal", u"lkVertical"});
    using L = TPelluxLine;
    using D = TPelluxLineDefaults;
    // Each property is registered with its TPelluxLineDefaults value, so a stored layout leaves
    // out any property that still holds its default.
    RegisterClass<TPelluxLine, TPelluxCustomControl>(u"TPelluxLine")
        .Prop(u"Kind", &L::Kind, &L::SetKind, D::Kind)
        .Prop(u"GradientSize", &L::GradientSize, &L::SetGradientSize, D::GradientSize)
        .Prop(u"ActiveGradient", &L::ActiveGradient, &L::SetActiveGradient, D::ActiveGradient)
        .Color(u"GradientStartColor", &L::GradientStartColor, &L::SetGradientStartColor, D::GradientStartColor)
        .Prop(u"AutoSize", &L::AutoSize, &L::SetAutoSize, D::AutoSize)
        .Prop(u"GradientAlign", &L::GradientAlign, &L::SetGradientAlign, D::GradientAlign)
        .Color(u"GradientEndColor", &L::GradientEndColor, &L::SetGradientEndColor, D::GradientEndColor)
        .Prop(u"Style", &L::Style, &L::SetStyle, D::Style);
}
