/*
 * Panels. TPelluxCustomPanel paints its background one of two ways: a gradient, or Color at Alpha
 * under an optional skin image. It then paints a centred caption and a one- or two-line border on
 * any chosen sides, and insets its client area to match. TPelluxBorderPanel starts transparent and
 * frames itself with a nine-grid skin image in a 2-pixel strip. It switches to the hot image while
 * it is focused or the mouse is over it (or its owner says so), as long as ActiveHotFrame is on.
 * RegisterPelluxPanels publishes these classes and the border panel's defaults.
 */
#include "controls/uPelluxPanel.h"

#include "draw/uPelluxDPI.h"
#include "draw/uQvMisc.h"
#include "framework/uQvRegistry.h"

namespace {

// The closed rectangle polygon of columns X1..X2 and rows Y1..Y2 (right and bottom
// exclusive), as the gradient fill takes it.
TArrayOfArrayOfFloatPoint RectContour(int X1, int Y1, int X2, int Y2) {
    // The far edges X2 and Y2 are used as given, so the polygon covers exactly the columns
    // X1..X2-1.
    const float L = static_cast<float>(X1), T = static_cast<float>(Y1);
    const float R = static_cast<float>(X2), B = static_cast<float>(Y2);
    return {{{L, T}, {R, T}, {R, B}, {L, B}}};
}

}  // namespace

// ---- TPelluxCustomPanel ---------------------------------------------------------------

TPelluxCustomPanel::TPelluxCustomPanel(TComponent* AOwner) : TPelluxCustomControl(AOwner) {
    // csAcceptsControls lets the panel hold child controls, such as the message box's buttons and
    // check box.
    SetControlStyle(ControlStyle() + csAcceptsControls + csCaptureMouse + csClickEvents + csDoubleClicks);
    SetColor(clWhite);
    SetBounds(Left(), Top(), 185, 114);
}

void TPelluxCustomPanel::SetBorderSides(TSides Value) {
    if (FBorderSides == Value) return;
    FBorderSides = Value;
    Realign();
    Invalidate();
}

void TPelluxCustomPanel::SetDoubleBorder(bool Value) {
    if (FDoubleBorder == Value) return;
    FDoubleBorder = Value;
    Realign();
    Invalidate();
}

void TPelluxCustomPanel::AdjustClientRect(TRect& Rect) const {
    TPelluxCustomControl::AdjustClientRect(Rect);
    // The inset equals the number of border lines drawn per side, so child controls never cover
    // the border.
    const int Inset = FDoubleBorder ? 2 : 1;
    if (FBorderSides.Contains(sdLeft)) Rect.Left += Inset;
    if (FBorderSides.Contains(sdTop)) Rect.Top += Inset;
    if (FBorderSides.Contains(sdRight)) Rect.Right -= Inset;
    if (FBorderSides.Contains(sdBottom)) Rect.Bottom -= Inset;
}

void TPelluxCustomPanel::DrawSkin(TSurface32* Buffer) {
    // In design mode the panel is always painted opaque, so a transparent panel still shows where
    // it is.
    const bool Opaque = FAlpha == 255 || Designing();
    // A gradient fill ignores Color and the background image altogether.
    if (FBackgroundFillType == ftGradient) {
        DrawGradient(Buffer);
    } else {
        TPelluxImage* Image = SkinResManager().GetImageByName(FBackgroundImage, true);
        if (FAlpha > 0) {
            const TColor32 Fill = ToColor32(Color());
            if (Opaque)
                Buffer->FillRectS(Buffer->BoundsRect(), ::SetAlpha(Fill, 255));
            else
                Buffer->FillRectTS(Buffer->BoundsRect(), ::SetAlpha(Fill, FAlpha));
        }
        if (Image != nullptr) {
            if (FBackgroundFillType == ftNormal)
                Image->DrawTo(Buffer, ScaleByDPI(this, FBackgroundOffsetX), ScaleByDPI(this, FBackgroundOffsetY));
            else
                DrawImageByMode(Image, Buffer, FBackgroundFillType);
        }
    }
    DrawPanelCaption(Buffer);
    // OnCustomDraw is called only for a panel that is not opaque. It runs after the caption and
    // before the border.
    if (!Opaque && OnCustomDraw) OnCustomDraw(this, Buffer);
    DrawBorder(Buffer);
}

bool TPelluxPanel::SkinCoversBackground() const {
    // This must match the Opaque test in DrawSkin: the skin covers the background only for a
    // non-gradient fill whose alpha is 255, or above 0 at design time.
    return BackgroundFillType() != ftGradient && Alpha() > 0 && (Alpha() == 255 || Designing());
}

void TPelluxCustomPanel::DrawPanelCaption(TSurface32* Bitmap) {
    if (!FCaptionVisible) return;
    // Font already follows the control's scale (ScaleForPPI scales font heights), so it is
    // not scaled again here.
    Bitmap->SetFont(Font());
    const TSize Extent = Bitmap->TextExtent(Caption());
    // The caption is centred on the whole panel, without regard to the border insets.
    Bitmap->Textout((Width() - Extent.cx) / 2, (Height() - Extent.cy) / 2, Caption());
}

void TPelluxCustomPanel::DrawGradient(TSurface32* Bitmap) {
    const int W = Width(), H = Height();
    const bool Horizontal = FGradientDirection == gdHorizontal;
    // Integer percent, so 29 % of 100 is 29 (truncated toward zero for negative sizes).
    const int S = static_cast<int>(static_cast<int64_t>(FGradientSize) * (Horizontal ? W : H) / 100);
    // Drawing into a cleared scratch surface and then blending it onto the bitmap keeps the
    // gradient's alpha over what is already there.
    TSurface32 Scratch;
    Scratch.SetSize(Bitmap->Width(), Bitmap->Height());
    Scratch.Clear(0);
    Scratch.SetDrawMode(dmBlend);
    const std::vector<TColor32> Colors{::SetAlpha(ToColor32(FGradientStartColor), FAlpha),
                                       ::SetAlpha(ToColor32(FGradientEndColor), FAlpha)};
    // Angle 0 puts the start colour at the left edge, 180 at the right, 270 at the top and
    // 90 at the bottom.
    const auto Piece = [&](int From, int To, double Angle) {
        // This skips empty pieces, such as those from a GradientSize of 0 or below.
        if (To <= From) return;
        const TArrayOfArrayOfFloatPoint C = Horizontal ? RectContour(From, 0, To, std::max(H - 1, 1) + 1)
                                                       : RectContour(0, From, std::max(W - 1, 1) + 1, To);
        GradientFillPolygons(&Scratch, C, pfAlternate, Angle, Colors);
    };
    const int Mid = (Horizontal ? W : H) / 2;
    const int Extent = Horizontal ? W : H;
    switch (FGradientAlign) {
        case gaCenter:
            Piece(Mid - S, Mid, Horizontal ? 180 : 90);
            // The second vertical piece always reaches the bottom edge.
            Piece(Mid, Horizontal ? Mid + S : Extent, Horizontal ? 0 : 270);
            break;
        case gaLeft:
            Piece(0, S, Horizontal ? 0 : 270);
            break;
        case gaRight:
            Piece(Extent - S, Extent, Horizontal ? 180 : 90);
            break;
    }
    Scratch.DrawTo(Bitmap);
}

void TPelluxCustomPanel::DrawBorder(TSurface32* Bitmap) {
    // No border is drawn in the designer.
    if (Designing()) return;
    const int W = Width(), H = Height();
    const TColor32 Outer = ::SetAlpha(ToColor32(FBorderColor), FBorderAlpha);
    // The inner line of a double border is always white, at the same alpha as the outer line.
    const TColor32 Inner = ::SetAlpha(0xFFFFFF, FBorderAlpha);
    if (FBorderSides.Contains(sdLeft)) {
        Bitmap->LineAS(0, 0, 0, H, Outer);
        if (FDoubleBorder) Bitmap->LineAS(1, 1, 1, H, Inner);
    }
    if (FBorderSides.Contains(sdTop)) {
        Bitmap->LineAS(0, 0, W, 0, Outer);
        if (FDoubleBorder) Bitmap->LineAS(1, 1, W, 1, Inner);
    }
    if (FBorderSides.Contains(sdRight)) {
        // These size checks keep the right and bottom lines off the left and top lines of a 1- or
        // 2-pixel panel.
        if (W > 1) Bitmap->LineAS(W - 1, 0, W - 1, H, Outer);
        if (FDoubleBorder && W > 2 && H > 1) Bitmap->LineAS(W - 2, 1, W - 2, H - 1, Inner);
    }
    if (FBorderSides.Contains(sdBottom)) {
        if (W > 1 && H > 1) Bitmap->LineAS(0, H - 1, W, H - 1, Outer);
        if (FDoubleBorder && W > 2 && H > 2) Bitmap->LineAS(1, H - 2, W - 1, H - 2, Inner);
    }
}

// ---- TPelluxBorderPanel ---------------------------------------------------------------

TPelluxBorderPanel::TPelluxBorderPanel(TComponent* AOwner) : TPelluxPanel(AOwner) {
    SetAlpha(0);
}

bool TPelluxBorderPanel::Hot() const {
    // Focus lights the frame just as the mouse does, but only while ActiveHotFrame is on.
    return (FInControl || FOverControl || Focused()) && FActiveHotFrame;
}

void TPelluxBorderPanel::UpdateFrame(bool ViaMouse, bool InFocus) {
    if (Designing()) return;
    // Mouse hover and the owner's notice are kept in separate flags, so the frame stays lit while
    // either one holds.
    if (ViaMouse)
        FOverControl = InFocus;
    else
        FInControl = InFocus;
    Invalidate();
}

void TPelluxBorderPanel::AdjustClientRect(TRect& Rect) const {
    TPelluxCustomControl::AdjustClientRect(Rect);
    // The frame takes FNCSize pixels on every side from the client area. The panel's own border
    // sides are not used here.
    InflateRect(Rect, -FNCSize, -FNCSize);
}

void TPelluxBorderPanel::DrawSkin(TSurface32* Buffer) {
    if (Designing()) {
        TPelluxPanel::DrawSkin(Buffer);
        return;
    }
    const int W = Width(), H = Height();
    if (!Transparent()) {
        CopyParentBackground(this, Buffer, BoundsRect());
        // The colour fill stops 2 pixels inside the edge, leaving the frame strip to the ring.
        Buffer->FillRectTS(2, 2, W - 2, H - 2, ::SetAlpha(ToColor32(Color()), Alpha()));
    }
    // The base DrawSkin runs only when there is a background image.
    if (!BackgroundImage().empty()) TPelluxPanel::DrawSkin(Buffer);
    TSurface32 Work;
    // The ring is drawn on a copy. Only the 2-pixel edge strips are copied back below, so the ring
    // never covers the caption or the inside of the panel.
    Work.Assign(Buffer);
    if (TPelluxImage* Ring = SkinResManager().GetImageByName(Hot() ? FBorderEffectHot : FBorderEffectNormal, true))
        DrawNineGridThirds(Ring, &Work, false);
    DrawPanelCaption(Buffer);
    // These are the top, bottom, left and right 2-pixel strips. The corners are covered twice with
    // the same pixels.
    const TRect Strips[] = {Rect(0, 0, W, 2), Rect(0, H - 2, W, H), Rect(0, 0, 2, H), Rect(W - 2, 0, W, H)};
    for (const TRect& R : Strips) Buffer->Draw(R.Left, R.Top, R, &Work);
}

void TPelluxBorderPanel::MouseEntered() {
    TPelluxPanel::MouseEntered();
    // Without mouse tracking the owner of the panel drives the frame; lighting it here
    // would leave it lit, since the leave does not put it out.
    if (FCMMouse) UpdateFrame(true, true);
}

void TPelluxBorderPanel::MouseLeft() {
    TPelluxPanel::MouseLeft();
    // This mirrors MouseEntered: with mouse tracking, leaving puts the frame out again.
    if (FCMMouse) UpdateFrame(true, false);
}

// ---- registration ---------------------------------------------------------------------

void RegisterPelluxPanels() {
    RegisterClass<TPelluxCustomPanel, TPelluxCustomControl>(u"TPelluxCustomPanel");
    auto Panel = RegisterClass<TPelluxPanel, TPelluxCustomPanel>(u"TPelluxPanel");
    PublishPelluxPanel(Panel);
    auto Border = RegisterClass<TPelluxBorderPanel, TPelluxPanel>(u"TPelluxBorderPanel");
    // The Alpha default of 0 matches the constructor, so a transparent border panel stores no
    // Alpha value.
    Border.Default(u"Alpha", 0)
        .Prop(u"ActiveHotFrame", &TPelluxBorderPanel::ActiveHotFrame, &TPelluxBorderPanel::SetActiveHotFrame, true)
        .Prop(u"BorderEffectNormal", &TPelluxBorderPanel::BorderEffectNormal,
              &TPelluxBorderPanel::SetBorderEffectNormal, String(u"PelluxBorderNormal"))
        .Prop(u"BorderEffectHot", &TPelluxBorderPanel::BorderEffectHot, &TPelluxBorderPanel::SetBorderEffectHot,
              String(u"PelluxBorderHot"));
}
