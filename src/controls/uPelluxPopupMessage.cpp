/*
 * Pops up small message windows that close themselves. Popup measures the text at the
 * message-window dpi, then sizes and places a new TPelluxPopupForm: above the last open one, or at
 * a given point after closing the others. It fills the form's icon, caption, label and optional
 * button and keeps the form in FList. Each form polls a close timer and, with animation, steps a
 * fade timer; hovering any of its controls stops the countdown and restores full opacity, and
 * leaving starts it again. Forms report closing and clicks back through FSource, which the
 * component clears on every listed form when it is destroyed.
 */
#include "controls/uPelluxPopupMessage.h"

#include <algorithm>

#include "controls/uPelluxButton.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxMessageBoxStyle.h"
#include "controls/uPelluxPanel.h"
#include "draw/uPelluxDPI.h"
#include "forms/uPelluxForm.h"
#include "forms/uPelluxNCButton.h"
#include "forms/uPelluxNCLabel.h"
#include "framework/uQvApplication.h"
#include "framework/uQvRegistry.h"
#include "framework/uQvTimer.h"
#include "platform/uQvFont.h"
#include "platform/uQvTimers.h"
#include "platform/uQvWinPos.h"

// ---- TMsgButton -----------------------------------------------------------------------

TMsgButton::TMsgButton()
    : FFont(std::make_unique<TFont>()),
      FHotFont(std::make_unique<TFont>()),
      FPictures(std::make_unique<TPngPictures>()) {
    // The picture strip is split into five frames, of which normal, hot, pressed and disabled use
    // the first four.
    FPictures->SetImage(u"PelluxButton");
    FPictures->SetCount(5);
    FPictures->SetNormal(0);
    FPictures->SetHot(1);
    FPictures->SetPressed(2);
    FPictures->SetDisable(3);
    FPictures->SetActive(true);
}

TMsgButton::~TMsgButton() = default;

// Anything other than a TMsgButton goes to the base Assign; the fonts and pictures are copied into
// the objects this button already owns, so their pointers stay the same.
void TMsgButton::Assign(const TPersistent* Source) {
    const auto* B = dynamic_cast<const TMsgButton*>(Source);
    if (B == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FVisible = B->FVisible;
    FCaption = B->FCaption;
    FFont->Assign(B->FFont.get());
    FHotFont->Assign(B->FHotFont.get());
    FPictures->Assign(B->FPictures.get());
}

// ---- TPelluxPopupForm -----------------------------------------------------------------

namespace {
// Past the form skin's hiding at the first show (30 ms).
constexpr uint64_t SkinSettleMs = 50;
}  // namespace

TPelluxPopupForm::TPelluxPopupForm(TComponent* AOwner, int X, int Y, int AClosePause, bool ActiveAnimate)
    : TPelluxDialogForm(AOwner, X, Y), FClosePause(AClosePause), FActiveAnimate(ActiveAnimate) {
    SetFormStyle(fsStayOnTop);
    // Before any control is inside: each one made later takes this dpi as it is placed.
    if (HighDPIEnabled) ScaleForPPI(MessageWindowPPI());
    if (FActiveAnimate) {
        // An animated form starts fully transparent; FadeStep raises the alpha by 10 each 10 ms
        // tick, so going from 0 to 255 takes 26 ticks, about 260 ms.
        SetAlphaBlend(true);
        SetAlphaBlendValue(0);
        FAnimate = new TTimer(this);
        FAnimate->SetInterval(10);
        FAnimate->SetOnTimer([this](TObject*) { FadeStep(); });
    }
    FTimer = new TTimer(this);
    FTimer->SetInterval(100);
    // With a ClosePause of 0 the timer starts off and the form stays until the mouse has entered
    // and left it; CheckHover then enables the timer, and the first tick closes the form because 0
    // ms have always elapsed.
    FTimer->SetEnabled(AClosePause != 0);
    FTimer->SetOnTimer([this](TObject*) { CloseCheck(); });
    FPopupTime = GetTickCount64();
    // FMadeAt stays fixed for the skin-settle checks, while CheckHover moves FPopupTime forward
    // each time the mouse leaves.
    FMadeAt = FPopupTime;

    MakeParts();
    FPelluxForm->SetDoubleFrame(false);
    FPelluxForm->SetEraseBackGround(true);
    FPelluxForm->SetTitleHeight(27);
    HearHover(FMsg);

    // caFree frees the form after it closes; the component is told first so it can raise OnClose
    // and drop the form from FList.
    OnClose = [this](TObject*, TCloseAction& Action) {
        Action = caFree;
        if (FSource != nullptr) FSource->Closing(this);
    };
    OnClick = [this](TObject* Sender) {
        if (FSource != nullptr) FSource->Clicked(Sender);
    };
}

TPelluxPopupForm::~TPelluxPopupForm() {
    // Freed without closing (its owner went first): the component forgets it.
    if (FSource != nullptr) std::erase(FSource->FList, this);
}

void TPelluxPopupForm::CreateParams(TCreateParams& Params) {
    TForm::CreateParams(Params);
    // A bare popup of no owner and no taskbar entry; the skin paints title and frame.
    Params.Style = (Params.Style & ~static_cast<DWORD>(WS_CAPTION | WS_SYSMENU)) | WS_POPUP;
    Params.ExStyle =
        (Params.ExStyle & ~static_cast<DWORD>(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_APPWINDOW)) |
        WS_EX_TOOLWINDOW;
    Params.ClassStyle = (Params.ClassStyle | CS_SAVEBITS) & ~static_cast<UINT>(CS_DROPSHADOW);
    Params.WndParent = nullptr;
}

void TPelluxPopupForm::WndProc(TMessage& Message) {
    // Shown without taking the activation from the window the user works in.
    if (Message.Msg == CM_SHOWINGCHANGED && Showing() && Parent() == nullptr && Position() == poDesigned) {
        // DoShow runs show handlers that may free the form, so the alive check is taken before,
        // and ShowWindow runs only if the form and its handle survive.
        const TQvAliveCheck Alive = AliveCheck();
        DoShow();
        if (Alive.Alive() && HandleAllocated()) ShowWindow(Handle(), SW_SHOWNOACTIVATE);
        return;
    }
    // The form's own mouse enter and leave are rechecked after the base handling, unless that
    // handling freed the form.
    const bool Mouse = Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE;
    const TQvAliveCheck Alive = AliveCheck();
    TForm::WndProc(Message);
    if (Mouse && Alive.Alive()) CheckHover();
}

void TPelluxPopupForm::Place(TControl* C, const TRect& R) {
    TPelluxDialogForm::Place(C, this, R);
    HearHover(C);
}

void TPelluxPopupForm::HearHover(TControl* C) {
    C->OnMouseEnter = [this](TObject*) { CheckHover(); };
    C->OnMouseLeave = [this](TObject*) { CheckHover(); };
}

void TPelluxPopupForm::FadeStep() {
    // Fading out steps down by 10 and closes once the alpha is 10 or less: from 255 it goes 245,
    // 235, … 15, 5, then 0 and Close. Fading in clamps at 255.
    if (FBlendHide) {
        if (FAlpha > 10) {
            FAlpha = static_cast<BYTE>(FAlpha - 10);
        } else {
            FAlpha = 0;
            FAnimate->SetEnabled(false);
            SetAlphaBlendValue(0);
            Close();
            return;
        }
    } else if (FAlpha + 10 >= 255) {
        FAlpha = 255;
        // The form skin puts back the alpha it saved when the window first showed (0) a
        // little after that: until then the fade keeps its own in place.
        if (GetTickCount64() - FMadeAt >= SkinSettleMs) FAnimate->SetEnabled(false);
    } else {
        FAlpha = static_cast<BYTE>(FAlpha + 10);
    }
    SetAlphaBlendValue(FAlpha);
}

void TPelluxPopupForm::CloseCheck() {
    // A negative ClosePause counts as 0. Elapsed time runs from FPopupTime, which CheckHover
    // resets on each leave.
    if (GetTickCount64() - FPopupTime < static_cast<uint64_t>(std::max(FClosePause, 0))) return;
    FTimer->SetEnabled(false);
    StartFadeOut();
}

void TPelluxPopupForm::StartFadeOut() {
    // FBlendHide turns FadeStep into a fade-out; CheckHover clears it again if the mouse comes
    // back mid-fade.
    FBlendHide = true;
    if (FActiveAnimate)
        FAnimate->SetEnabled(true);
    else
        Close();
}

void TPelluxPopupForm::CheckHover() {
    const TControl* C = QvMouseControl();
    // The form acts only when the mouse passes between inside and outside. Moving between child
    // controls, each wired by HearHover, keeps the form held because their parent form is this
    // one.
    const bool Inside = C != nullptr && GetParentForm(C) == this;
    if (Inside == FHeld) return;
    FHeld = Inside;
    if (Inside) {
        FTimer->SetEnabled(false);
        FBlendHide = false;
        if (FActiveAnimate) {
            FAlpha = 255;
            SetAlphaBlendValue(255);
            // The fade timer keeps running only while the skin may still reset the alpha, as in
            // FadeStep.
            FAnimate->SetEnabled(GetTickCount64() - FMadeAt < SkinSettleMs);
        }
    } else {
        // Also a window made to stay: once left, it goes like any other.
        FPopupTime = GetTickCount64();
        FTimer->SetEnabled(true);
    }
}

// ---- TPelluxPopupMessage --------------------------------------------------------------

TPelluxPopupMessage::TPelluxPopupMessage(TComponent* AOwner)
    : TComponent(AOwner),
      FTitleFont(std::make_unique<TFont>()),
      FTextFont(std::make_unique<TFont>()),
      FButton(std::make_unique<TMsgButton>()) {}

TPelluxPopupMessage::~TPelluxPopupMessage() {
    *FAlive = false;
    for (TPelluxPopupForm* F : FList) F->FSource = nullptr;
}

TPelluxPopupForm* TPelluxPopupMessage::Popup(const String& ACaption, const String& AText) {
    return Popup(ACaption, AText, miNone, u"", 0, 0);
}

TPelluxPopupForm* TPelluxPopupMessage::Popup(const String& ACaption, const String& AText,
                                             TQvMessageIcon AIcon) {
    return Popup(ACaption, AText, AIcon, u"", 0, 0);
}

TPelluxPopupForm* TPelluxPopupMessage::PopupXY(const String& ACaption, const String& AText,
                                               TQvMessageIcon AIcon, int OrgX, int OrgY) {
    return Popup(ACaption, AText, AIcon, u"", OrgX, OrgY);
}

TPelluxPopupForm* TPelluxPopupMessage::Popup(const String& ACaption, const String& AText,
                                             TQvMessageIcon AIcon, const String& AID, int OrgX, int OrgY) {
    const int Ppi = MessageWindowPPI();
    const auto S = [Ppi](int V) { return ScaleValueByPPI(V, Ppi); };

    // Measured in screen pixels: the text in the font the label will have.
    const int W = S(FWidth);
    const TQvResID IconID = AIcon == miSuccess       ? FIconSuccess
                            : AIcon == miFailue      ? FIconFailue
                            : AIcon == miInformation ? FIconInformation
                                                     : TQvResID();
    TPelluxImage* Image = IconID.empty() ? nullptr : SkinResManager().GetImageByName(IconID, true);
    const int Iw = Image != nullptr ? Image->Width() : 0;
    const int Ih = Image != nullptr ? Image->Height() : 0;
    const int IconLeft = Image != nullptr ? S(10) : 0;
    const int IconTop = Image != nullptr ? S(20) : 0;
    // The text width is what is left after the icon, its left margin and the text offset on both
    // sides; with width 228, offset 10 and no icon, that is 208 px at 96 dpi.
    const int Tw = W - (Iw + IconLeft + 2 * S(FTextOffsetX));
    TSurface32 Measure;
    Measure.SetSize(1, 1);
    Measure.Canvas()->Font()->Assign(FTextFont.get());
    // The font height is rescaled to the message dpi, so the measurement matches the label that
    // later takes this same font.
    if (Ppi != 96) Measure.Canvas()->Font()->SetHeight(MulDiv(FTextFont->Height(), Ppi, 96));
    RECT R{0, 0, Tw, 0};
    // DT_CALCRECT with DT_WORDBREAK only measures: R keeps width Tw and its bottom grows to the
    // height of the wrapped text.
    DrawTextW(Measure.Canvas()->Handle(), AText.c_str(), -1, &R, DT_CALCRECT | DT_WORDBREAK);
    const int Th = R.Bottom - R.Top;
    const int Content = std::max(Th, Ih);
    // At 96 dpi with the registered defaults (MinHeight 100, TextOffsetY 20), text 40 px tall
    // gives 100+20+27 = 147, and text 120 px tall gives 120+20+47 = 187; a visible button adds 35.
    int H = S(FMinHeight) > Content ? S(FMinHeight + FTextOffsetY + 27) : Content + S(FTextOffsetY + 47);
    if (FButton->Visible()) H += S(35);

    const TRect Work = Screen->WorkAreaRect();
    int X, Y;
    // With no origin, the new form stacks above the newest open one. When that would rise past the
    // work area's top, it starts a new column to the left (AutoAlign) or back at the bottom right.
    if (OrgX <= 0) {
        X = Work.Right - W - 1;
        Y = Work.Bottom - H - 1;
        if (!FList.empty()) {
            const TPelluxPopupForm* P = FList.back();
            X = P->Left();
            Y = P->Top() - H - 1;
            if (Y < Work.Top) {
                X = FAutoAlign ? P->Left() - W - 1 : Work.Right - W - 1;
                Y = Work.Bottom - H - 1;
                // No room for another column: the stack starts again at the right.
                if (X < Work.Left) X = Work.Right - W - 1;
            }
        }
    } else {
        // Closing a form erases it from FList through Closing, and a close handler may close
        // others, so a copy is walked and each form is checked as still listed.
        const std::vector<TPelluxPopupForm*> Open = FList;
        for (TPelluxPopupForm* F : Open)
            if (std::find(FList.begin(), FList.end(), F) != FList.end()) F->Close();
        // X is clamped so the form ends at the work area's right edge; Y puts the form's bottom
        // just above OrgY.
        X = std::min(OrgX, Work.Right - W) - 1;
        Y = OrgY - H - 1;
    }

    // The form is owned by Application, not by this component, so it can outlive it.
    auto* F = new TPelluxPopupForm(Application, X, Y, FClosePause, FActiveAnimate);
    F->FSource = this;
    F->SetID(AID);
    F->SetBounds(X, Y, W, H);
    // Clicks are routed through F->FSource when they happen, so they stop reaching the component
    // once it is gone.
    const auto Click = [F](TObject* Sender) {
        if (F->FSource != nullptr) F->FSource->Clicked(Sender);
    };
    if (Image != nullptr) {
        F->FIcon = new TPelluxPanel(F);
        // With no fill and no border, the icon panel shows only its background image.
        F->FIcon->SetAlpha(0);
        F->FIcon->SetBorderSides({});
        F->FIcon->SetBackgroundImage(IconID);
        F->Place(F->FIcon, Bounds(IconLeft, IconTop, Iw, Ih));
        F->FIcon->OnClick = Click;
    }
    F->FPelluxForm->SetTitlerColor(FTitileColor);
    F->FPelluxForm->SetColor(FClientColor);
    F->FCaption->SetFont(FTitleFont.get());
    F->FCaption->SetCaption(ACaption);
    F->FCaption->Light()->SetActive(false);
    FitMessageCaption(F->FCaption, F);
    F->SetCaption(ACaption);

    // The label is inside the window already: its font is scaled here, as it was measured.
    TPelluxLabel* Msg = F->FMsg;
    Msg->SetAutoSize(false);
    Msg->SetWordWap(true);
    Msg->Light()->SetActive(false);
    Msg->Font()->Assign(Measure.Canvas()->Font());
    Msg->SetBounds(IconLeft + Iw + S(FTextOffsetX), S(FTextOffsetY), Tw, Th);
    Msg->SetCaption(AText);
    Msg->OnClick = Click;

    if (FButton->Visible()) {
        auto* B = new TPelluxButton(F);
        B->Font()->Assign(FButton->Font());
        B->SetHotFont(FButton->HotFont());
        B->SetPictures(FButton->Pictures());
        B->SetCaption(FButton->Caption());
        const int Bw = S(B->Width()), Bh = S(B->Height());
        F->Place(B, Bounds((W - Bw) / 2, H - Bh - S(31), Bw, Bh));
        B->SetAnchors({akLeft, akBottom});
        B->OnClick = [F](TObject* Sender) {
            // OnButtonClick may free the form, so Close runs only if the form survives it.
            const TQvAliveCheck Alive = F->AliveCheck();
            if (F->FSource != nullptr && F->FSource->OnButtonClick) F->FSource->OnButtonClick(Sender);
            if (Alive.Alive()) F->Close();
        };
        F->FButton = B;
    }

    F->SetVisible(true);
    F->FPelluxForm->InvalidateNC();
    // The form joins FList after it is shown, so its position is the base for the next popup's
    // stacking.
    FList.push_back(F);
    return F;
}

void TPelluxPopupMessage::Closing(TPelluxPopupForm* Form) {
    // OnClose may free the component; FAlive, cleared in the destructor, tells whether FList still
    // exists to erase from.
    const TQvAliveCheck Alive(FAlive);
    if (OnClose) OnClose(Form);
    if (Alive.Alive()) std::erase(FList, Form);
}

void TPelluxPopupMessage::Clicked(TObject* Sender) {
    if (OnClick) OnClick(Sender);
}

void RegisterPelluxPopupMessage() {
    RegisterClass<TMsgButton, TPersistent>(u"TMsgButton")
        .Prop(u"Visible", &TMsgButton::Visible, &TMsgButton::SetVisible, false)
        .Prop(u"Caption", &TMsgButton::Caption, &TMsgButton::SetCaption, u"OK")
        .Object(u"Font", &TMsgButton::Font)
        .Object(u"HotFont", &TMsgButton::HotFont)
        .Object(u"Pictures", &TMsgButton::Pictures);
    using T = TPelluxPopupMessage;
    RegisterClass<T, TComponent>(u"TPelluxPopupMessage")
        .Prop(u"ActiveAnimate", &T::ActiveAnimate, &T::SetActiveAnimate, true)
        .Prop(u"ClosePause", &T::ClosePause, &T::SetClosePause, 5000)
        .Prop(u"HeapUp", &T::HeapUp, &T::SetHeapUp, true)
        .Prop(u"AutoAlign", &T::AutoAlign, &T::SetAutoAlign, true)
        .Prop(u"MinHeight", &T::MinHeight, &T::SetMinHeight, 100)
        .Prop(u"Width", &T::Width, &T::SetWidth, 228)
        .Color(u"TitileColor", &T::TitileColor, &T::SetTitileColor, TColor{16761926})
        .Object(u"TitleFont", &T::TitleFont)
        .Object(u"TextFont", &T::TextFont)
        .Prop(u"TextOffsetX", &T::TextOffsetX, &T::SetTextOffsetX, 10)
        .Prop(u"TextOffsetY", &T::TextOffsetY, &T::SetTextOffsetY, 20)
        .Color(u"ClientColor", &T::ClientColor, &T::SetClientColor, TColor{15920353})
        .Prop(u"Icon_Success", &T::Icon_Success, &T::SetIcon_Success, u"PelluxMsgIcon_OK")
        .Prop(u"Icon_Failue", &T::Icon_Failue, &T::SetIcon_Failue, u"PelluxMsgIcon_Error")
        .Prop(u"Icon_Information", &T::Icon_Information, &T::SetIcon_Information, u"PelluxMsgIcon_Info")
        .Object(u"Button", &T::Button);
}
