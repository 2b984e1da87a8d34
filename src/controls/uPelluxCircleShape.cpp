/*
 * Paints a named skin picture clipped to an ellipse that fills the control, on top of a panel. The
 * constructor sets a colour, a 120 by 120 size, zero alpha and no border sides, and the
 * registration uses these values as defaults.
 */
#include "controls/uPelluxCircleShape.h"

#include "draw/uPelluxCanvas.h"
#include "framework/uQvRegistry.h"

TPelluxCircleShape::TPelluxCircleShape(TComponent* AOwner) : TPelluxCustomPanel(AOwner) {
    SetColor(RGB(28, 183, 235));
    SetBounds(Left(), Top(), 120, 120);
    // Zero alpha and no border sides make the panel itself add no fill or frame around the
    // ellipse.
    SetAlpha(0);
    SetBorderSides({});
}

void TPelluxCircleShape::DrawSkin(TSurface32* Buffer) {
    TPelluxImage* Image = SkinResManager().GetImageByName(FPicture, true);
    // An unknown picture name paints nothing.
    if (Image == nullptr) return;
    // A picture without its own transparency is shown opaque.
    TSurface32 Opaque;
    TCustomSurface32* Shown = Image;
    if (Image->DrawMode() != dmBlend) {
        // The copy is made so that the shared skin image keeps its own alpha; only the local
        // surface is made fully opaque.
        Opaque.Assign(Image);
        Opaque.ResetAlpha(255);
        Shown = &Opaque;
    }
    // The ellipse is the whole control rectangle and is drawn straight through the buffer's
    // handle, together with the control's Color.
    DrawImageInEllipse(Buffer->Handle(), Rect(0, 0, Width(), Height()), Shown, Color());
}

// These defaults mirror the constructor, so a circle shape left as created stores none of them.
void RegisterPelluxCircleShape() {
    using T = TPelluxCircleShape;
    RegisterClass<T, TPelluxCustomPanel>(u"TPelluxCircleShape")
        .Prop(u"Alpha", &T::Alpha, &T::SetAlpha, uint8_t{0})
        .Prop(u"BorderSides", &T::BorderSides, &T::SetBorderSides, TSides{})
        .Color(u"BorderColor", &T::BorderColor, &T::SetBorderColor, RGB(186, 203, 217))
        .Prop(u"BackgroundImage", &T::BackgroundImage, &T::SetBackgroundImage, String())
        .Prop(u"BackgroundOffsetX", &T::BackgroundOffsetX, &T::SetBackgroundOffsetX, 0)
        .Prop(u"BackgroundOffsetY", &T::BackgroundOffsetY, &T::SetBackgroundOffsetY, 0)
        .Prop(u"DoubleBorder", &T::DoubleBorder, &T::SetDoubleBorder, true)
        .Prop(u"Picture", &T::Picture, &T::SetPicture, String());
}
