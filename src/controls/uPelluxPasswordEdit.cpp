/*
 * Draws each character of the hidden text as the same picture at a fixed advance. CharWidthAt
 * reports that advance to the plain edit's layout, caret and scroll code, and PaintChar draws the
 * picture over an optional selection band. When the edit is disabled, or the selection colour is
 * opaque, the picture is first recoloured on a scratch surface. ShowPassword hands both calls back
 * to the plain edit. Setters that change the advance scroll to the caret again before repainting.
 */
#include "controls/uPelluxPasswordEdit.h"

#include "draw/uPelluxDPI.h"
#include "draw/uQvColor32.h"
#include "framework/uQvRegistry.h"

namespace {

// The disabled text colour of the plain edit.
constexpr TColor DisabledMarkColor = static_cast<TColor>(0xCCCCCC);

// Room above and below a picture that a selected character's highlight takes, at 96 dpi.
constexpr int SelectionPad = 4;

}  // namespace

TPelluxPasswordEdit::TPelluxPasswordEdit(TComponent* AOwner)
    : TPelluxPngEdit(AOwner), FTinted(std::make_unique<TSurface32>()) {
    // The scratch surface blends onto the buffer, so a recoloured picture keeps the soft alpha
    // edges it copies from the source.
    FTinted->SetDrawMode(dmBlend);
    SetBounds(Left(), Top(), 140, Height());
    SetDisableIME(true);
    Space()->SetLeft(7);
    FKeyboardItem = EdItems()->Add();
    FKeyboardItem->SetImage(u"PelluxKeyboard");
    FKeyboardItem->Pos()->SetX(4);
    FKeyboardItem->Pos()->SetY(2);
    SetBlockWinMsg(true);
    EditModel().SetDisableCopy(true);
}

TPelluxPasswordEdit::~TPelluxPasswordEdit() = default;

void TPelluxPasswordEdit::SetPasswordChar(const TQvResID& Value) {
    if (FPasswordChar == Value) return;
    FPasswordChar = Value;
    Relayout();
}

void TPelluxPasswordEdit::SetXSpace(int Value) {
    if (FXSpace == Value) return;
    FXSpace = Value;
    Relayout();
}

// Only the vertical offset changes and every advance stays the same, so a repaint is enough and no
// rescroll is needed.
void TPelluxPasswordEdit::SetYSpace(int Value) {
    if (FYSpace == Value) return;
    FYSpace = Value;
    Invalidate();
}

void TPelluxPasswordEdit::SetShowPassword(bool Value) {
    if (FShowPassword == Value) return;
    FShowPassword = Value;
    Relayout();
}

void TPelluxPasswordEdit::Relayout() {
    ScrollToCaret();
    Invalidate();
}

TPelluxImage* TPelluxPasswordEdit::CharImage() const {
    return SkinResManager().GetImageByName(FPasswordChar, true);
}

int TPelluxPasswordEdit::Advance() {
    const TPelluxImage* Image = CharImage();
    return (Image != nullptr ? Image->Width() : 0) + ScaleByDPI(this, FXSpace);
}

int TPelluxPasswordEdit::CharWidthAt(int Pos) {
    if (FShowPassword) return TPelluxPngEdit::CharWidthAt(Pos);
    // Positions outside the text, or an edit with no parent, take no room.
    if (Parent() == nullptr || Pos < 0 || Pos >= Model().Length()) return 0;
    return Advance();
}

void TPelluxPasswordEdit::PaintChar(TSurface32* Buffer, int X, int Y, const String& Ch, bool Selected) {
    if (FShowPassword) {
        TPelluxPngEdit::PaintChar(Buffer, X, Y, Ch, Selected);
        return;
    }
    TPelluxImage* Image = CharImage();
    const int Gap = ScaleByDPI(this, FXSpace);
    const int Top = Y + ScaleByDPI(this, FYSpace);
    const int ImageHeight = Image != nullptr ? Image->Height() : 0;
    // A disabled edit draws no selection band, even for selected characters.
    const bool Highlight = Selected && Enabled();
    if (Highlight) {
        // The character's whole slot, so that a selected run reads as one band.
        const int Pad = ScaleByDPI(this, SelectionPad);
        const TRect Box = Rect(X, Top - Pad, X + Advance(), Top + ImageHeight + Pad);
        // An opaque selection colour is filled solid; any lower SelColorAlpha blends the highlight
        // over what is already in the buffer.
        if (SelColorAlpha() == 255)
            Buffer->FillRectS(Box, ToColor32(clHighlight));
        else
            Buffer->FillRectTS(Box, ::SetAlpha(ToColor32(clHighlight), SelColorAlpha()));
    }
    // With no picture only the band is drawn, so a selected run still shows how many characters it
    // covers.
    if (Image == nullptr) return;
    // Half the gap on each side: the caret, standing between two slots, never touches one.
    const int Left = X + Gap / 2;
    TSurface32* Mark = Image;
    if (!Enabled() || (Highlight && SelColorAlpha() == 255)) {
        // The picture's shape in the colour the text would have.
        const TColor32 Ink = ToColor32(Enabled() ? clHighlightText : DisabledMarkColor) & 0x00FFFFFF;
        // The scratch surface is resized for each tinted character, so it always matches the
        // current picture.
        FTinted->SetSize(Image->Width(), Image->Height());
        for (int Row = 0; Row < Image->Height(); ++Row) {
            const TColor32* Src = Image->PixelPtr(0, Row);
            TColor32* Dst = FTinted->PixelPtr(0, Row);
            for (int Col = 0; Col < Image->Width(); ++Col) Dst[Col] = (Src[Col] & 0xFF000000) | Ink;
        }
        Mark = FTinted.get();
    } else {
        Image->SetDrawMode(dmBlend);
    }
    Mark->DrawTo(Buffer, Left, Top);
}

// The registered defaults match the field initialisers in the header.
void RegisterPelluxPasswordEdit() {
    using T = TPelluxPasswordEdit;
    RegisterClass<T, TPelluxPngEdit>(u"TPelluxPasswordEdit")
        .Prop(u"PasswordChar", &T::PasswordChar, &T::SetPasswordChar, String(u"PelluxPasswordchar"))
        .Prop(u"XSpace", &T::XSpace, &T::SetXSpace, 2)
        .Prop(u"YSpace", &T::YSpace, &T::SetYSpace, 4)
        .Prop(u"ShowPassword", &T::ShowPassword, &T::SetShowPassword, false);
}
