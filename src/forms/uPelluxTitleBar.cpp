/*
 * Gives a plain form a standard skinned title bar. The constructor reuses the form's skin or makes
 * one, and adds an optional picture, a caption label and minimize, maximize and close buttons. It
 * then places the caption and asks to be told when any of these parts is freed, so the pointers
 * can be cleared. Its window hook copies each new form caption into the label.
 */
#include "forms/uPelluxTitleBar.h"

#include "draw/uPelluxDPI.h"
#include "forms/uPelluxForm.h"
#include "forms/uPelluxNCImage.h"
#include "forms/uPelluxNCLabel.h"
#include "forms/uQvFormBorder.h"
#include "framework/uQvForms.h"

namespace {

using M = TPelluxTitleBarMetrics;

// The form's skin among its components, or nullptr.
TPelluxForm* SkinOf(TCustomForm* Form) {
    // The first skin found is used; a form with none gets one from NewSkin.
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* S = dynamic_cast<TPelluxForm*>(Form->Components(I))) return S;
    return nullptr;
}

TPelluxForm* NewSkin(TCustomForm* Form) {
    auto* Skin = new TPelluxForm(Form);
    Skin->SetTitleHeight(M::TitleHeight);
    Skin->SetFramWidth(M::FrameWidth);
    Skin->SetDoubleFrame(false);
    Skin->SetImageBorder(new TQvFormLayerBorder(Form));
    return Skin;
}

template <typename T>
void Forget(T*& Part, const TComponent* Gone) {
    if (Part == Gone) Part = nullptr;
}

// A length in the form's pixels at 96 dpi, where title-bar places are given.
int At96(TCustomForm* Form, int Pixels) {
    // Undoes the form's scale: if the form shows 96 as 144, then 30 pixels give MulDiv(30, 96,
    // 144) = 20.
    return MulDiv(Pixels, USER_DEFAULT_SCREEN_DPI, ScaleByDPI(Form, USER_DEFAULT_SCREEN_DPI));
}

}  // namespace

TPelluxTitleBar::TPelluxTitleBar(TCustomForm* Form, const TQvResID& Picture) : TQvHookWindowProc(Form) {
    FSkin = SkinOf(Form);
    if (FSkin == nullptr) FSkin = NewSkin(Form);
    // An empty resource id leaves the title bar without a picture, and the caption then starts at
    // CaptionX.
    if (!Picture.empty()) {
        FPicture = new TPelluxNCImage(Form);
        FPicture->SetPicture(Picture);
        FPicture->Pos()->SetXValue(M::PictureX);
    }
    FCaption = new TPelluxNCLabel(Form);
    FCaption->Font()->SetName(u"微软雅黑");
    FCaption->Font()->SetHeight(M::FontHeight);
    FCaption->SetCaption(Form->Caption());
    // Left to right as they show: minimize, maximize, close.
    FMinimize = NewSystemButton(bkMinimize, 3);
    FMaximize = NewSystemButton(bkMaximize, 2);
    FClose = NewSystemButton(bkClose, 1);
    for (TComponent* Part :
         std::initializer_list<TComponent*>{FSkin, FPicture, FCaption, FMinimize, FMaximize, FClose})
        if (Part != nullptr) Part->FreeNotification(this);
    PlaceCaption();
}

TPelluxSystemButton* TPelluxTitleBar::NewSystemButton(TSystemButtonKind Kind, int Slot) {
    auto* B = new TPelluxSystemButton(DestForm());
    B->Pos()->SetUseDefault(false);
    B->SetKind(Kind);
    B->Pos()->SetAlign(caRight);
    // Counted from the right edge, slot 1 being nearest: close sits one button width in, minimize
    // three.
    B->Pos()->SetXValue(Slot * M::ButtonWidth);
    B->Pos()->SetYValue(M::ButtonY);
    return B;
}

void TPelluxTitleBar::PlaceCaption() {
    TCustomForm* Form = DestForm();
    // Both centred in the title bar's height, the caption after the picture.
    const int Title = FSkin->TitleHeight();
    int X = M::CaptionX;
    if (FPicture != nullptr) {
        const int H = At96(Form, FPicture->GetHeight());
        // Centred: with a title height of 30 and a picture 16 high, YValue is 7.
        FPicture->Pos()->SetYValue((Title - H) / 2);
        X = M::PictureX + At96(Form, FPicture->GetWidth()) + M::Gap;
    }
    FCaption->Pos()->SetXValue(X);
    FCaption->Pos()->SetYValue((Title - At96(Form, FCaption->GetHeight())) / 2);
}

void TPelluxTitleBar::NewWndProc(TMessage& Message) {
    TQvHookWindowProc::NewWndProc(Message);
    // The inherited handling runs first, so the label is updated after the form's caption has
    // changed.
    if (Message.Msg == CM_TEXTCHANGED && FCaption != nullptr && DestForm() != nullptr)
        FCaption->SetCaption(DestForm()->Caption());
}

void TPelluxTitleBar::Notification(TComponent* AComponent, TOperation Operation) {
    TQvHookWindowProc::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Each freed part clears only its own pointer; the others stay.
    Forget(FSkin, AComponent);
    Forget(FPicture, AComponent);
    Forget(FCaption, AComponent);
    Forget(FMinimize, AComponent);
    Forget(FMaximize, AComponent);
    Forget(FClose, AComponent);
}

TPelluxTitleBar* AddStandardTitleBar(TCustomForm* Form, const TQvResID& Picture) {
    return new TPelluxTitleBar(Form, Picture);
}
