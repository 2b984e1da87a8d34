/*
 * Renders a label caption of HTML markup through HtmlRender, which is used in four modes:
 * measuring width, measuring height, hit-testing and drawing. DrawCaption measures the caption,
 * aligns the layout rectangle, keeps it in FLayoutRect and draws it, engraved when the label is
 * disabled. Mouse moves hit-test against that kept rectangle, passing the last mouse point in the
 * params, to set the cursor and the hovered link. MouseUp fires OnHyperLinkClick for a hovered
 * link when the button is an allowed one, and AutoSize resizes the label to the measured caption.
 */
#include "controls/uPelluxHtmlLabel.h"

#include "framework/uQvRegistry.h"

void TPelluxCustomHtmlLabel::SetHyperLinkFontHotColor(TColor Value) {
    Change(FHyperLinkFontHotColor, Value);
}

// Built anew on each call from the current hot colour, script ratio and last mouse point, so
// measuring, hit-testing and drawing all see the same mouse position.
THtmlRenderParams TPelluxCustomHtmlLabel::Params() const {
    THtmlRenderParams P;
    P.HotColor = FHyperLinkFontHotColor;
    P.ScriptRatio = FSuperSubScriptRatio;
    P.Mouse = TPoint{FMouseX, FMouseY};
    return P;
}

THtmlRenderResult TPelluxCustomHtmlLabel::Render(TCanvas* Canvas, const TRect& R, THtmlRenderMode Mode,
                                                 THtmlRenderParams P) {
    Canvas->Font()->Assign(Font());
    // The canvas font's style is cleared before every render.
    Canvas->Font()->SetStyle({});
    Canvas->Brush()->SetStyle(bsClear);
    return HtmlRender(Canvas, R, P, Mode, Caption());
}

void TPelluxCustomHtmlLabel::DrawCaption(TSurface32* Bitmap) {
    Bitmap->SetFont(Font());
    TCanvas* Canvas = Bitmap->Canvas();
    const TRect Client = Rect(0, 0, Width(), Height());
    const int TextWidth = Render(Canvas, Client, hrMeasureWidth, Params()).Width;
    const int TextHeight = Render(Canvas, Client, hrMeasureHeight, Params()).Height;
    TRect R = Client;
    // Only Left and Top move; Right and Bottom stay at the client edges. Example: Width 100,
    // TextWidth 40: centred gives Left 30, right-justified gives Left 60.
    if (AlignmentHorizontal() == taRightJustify) R.Left = Width() - TextWidth;
    if (AlignmentHorizontal() == taCenter) R.Left = (Width() - TextWidth) / 2;
    if (AlignmentVertical() == taAlignBottom) R.Top = Height() - TextHeight;
    if (AlignmentVertical() == taVerticalCenter) R.Top = (Height() - TextHeight) / 2;
    // HitTest uses this rectangle, so hovering and clicking match the last paint's layout.
    FLayoutRect = R;
    if (Enabled()) {
        Render(Canvas, R, hrDraw, Params());
        return;
    }
    // Engraved: a highlight copy one pixel down and right under a shadow copy.
    THtmlRenderParams P = Params();
    P.Look = HtmlLookDisabled;
    TFont Engraved;
    Engraved.Assign(Font());
    // HtmlRender is called directly rather than through Render, whose font assignment would undo
    // the pass colour.
    const auto Pass = [&](TColor Color, int Shift) {
        Canvas->Font()->Assign(&Engraved);
        Canvas->Font()->SetStyle({});
        Canvas->Font()->SetColor(Color);
        Canvas->Brush()->SetStyle(bsClear);
        TRect Shifted = R;
        OffsetRect(Shifted, Shift, Shift);
        HtmlRender(Canvas, Shifted, P, hrDraw, Caption());
    };
    // The highlight goes first at +1,+1 and the shadow is drawn over it at 0, so the highlight
    // shows only along the lower-right edges.
    Pass(clBtnHighlight, 1);
    Pass(clBtnShadow, 0);
}

void TPelluxCustomHtmlLabel::UpdateAutoSize() {
    // Skipped while stored properties are read, when AutoSize is off, or when RoundBackground is
    // on.
    if (ComponentState().Contains(csReading) || !AutoSize() || RoundBackground()) return;
    TSurface32 Measure;
    Measure.SetSize(1, 1);
    TCanvas* Canvas = Measure.Canvas();
    const TRect R = Rect(0, 0, Width(), Height());
    const int W = Render(Canvas, R, hrMeasureWidth, Params()).Width;
    const int H = Render(Canvas, R, hrMeasureHeight, Params()).Height;
    // The label keeps its position; only its width and height change to the measured caption.
    SetBounds(Left(), Top(), W, H);
}

THtmlRenderResult TPelluxCustomHtmlLabel::HitTest() {
    TSurface32 Measure;
    Measure.SetSize(1, 1);
    // A 1x1 scratch surface is enough, since only its canvas is needed for the hit test.
    return Render(Measure.Canvas(), FLayoutRect, hrHitTest, Params());
}

void TPelluxCustomHtmlLabel::MouseMove(TShiftState Shift, int X, int Y) {
    if (!Survives([&] { TPelluxCustomLabel::MouseMove(Shift, X, Y); })) return;
    FMouseX = X;
    FMouseY = Y;
    const THtmlRenderResult Hit = HitTest();
    SetCursor(Hit.Hovered ? crHandPoint : crDefault);
    // Repaints only when the hovered state or the link name changes, so moves within one link
    // cause no repaint.
    if (Hit.Hovered != FHyperlinkHovered || Hit.LinkName != FOldLinkName) {
        FHyperlinkHovered = Hit.Hovered;
        FOldLinkName = Hit.LinkName;
        Invalidate();
    }
}

void TPelluxCustomHtmlLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!Survives([&] { TPelluxCustomLabel::MouseUp(Button, Shift, X, Y); })) return;
    FMouseX = X;
    FMouseY = Y;
    if (!FHyperLinkMouseButtons.Contains(Button)) return;
    const THtmlRenderResult Hit = HitTest();
    if (Hit.Hovered) Fire(OnHyperLinkClick, Hit.LinkName);
}

void TPelluxCustomHtmlLabel::MouseLeft() {
    TPelluxCustomLabel::MouseLeft();
    // The stored mouse point returns to 0,0, and a repaint follows only if a link was hovered.
    FMouseX = 0;
    FMouseY = 0;
    if (!FHyperlinkHovered) return;
    FHyperlinkHovered = false;
    FOldLinkName.clear();
    Invalidate();
}

void RegisterPelluxHtmlLabel() {
    using T = TPelluxHtmlLabel;
    // The enum is registered only when no info for it exists yet, so an earlier registration of it
    // is not repeated.
    if (EnumInfoOf<TMouseButton>() == nullptr) RegisterEnum<TMouseButton>(u"TMouseButton", {u"mbLeft", u"mbRight", u"mbMiddle"});
    RegisterClass<TPelluxCustomHtmlLabel, TPelluxCustomLabel>(u"TPelluxCustomHtmlLabel");
    RegisterClass<T, TPelluxCustomHtmlLabel>(u"TPelluxHtmlLabel")
        .Prop(u"Alpha", &T::Alpha, &T::SetAlpha, uint8_t{0})
        .Prop(u"AlignmentHorizontal", &T::AlignmentHorizontal, &T::SetAlignmentHorizontal, taLeftJustify)
        .Prop(u"AlignmentVertical", &T::AlignmentVertical, &T::SetAlignmentVertical, taAlignTop)
        .Prop(u"AutoSize", &T::AutoSize, &T::SetAutoSize, true)
        .Prop(u"RoundBackground", &T::RoundBackground, &T::SetRoundBackground, false)
        .Prop(u"RoundSize", &T::RoundSize, &T::SetRoundSize, 5)
        .Prop(u"HyperLinkMouseButtons", &T::HyperLinkMouseButtons, &T::SetHyperLinkMouseButtons,
              TPelluxHTLabelMouseButtons{mbLeft})
        .Color(u"HyperLinkFontHotColor", &T::HyperLinkFontHotColor, &T::SetHyperLinkFontHotColor,
               RGB(255, 0, 0));
}
