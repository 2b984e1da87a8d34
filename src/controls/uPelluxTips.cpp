/*
 * Shows balloon tip windows owned by a tips component. Show creates a TPelluxTipsWindow, keeps it
 * in FList, and has ActivateTips size and place it against a parent control or a screen rectangle.
 * Each window paints into FMemBmp. Its 50 ms timer closes it after PauseTime without mouse
 * movement, follows the parent's moves on screen and hides it while the parent form is inactive.
 * Every close ends in WM_CLOSE or in Close's handle-less branch, both of which set FClosed and
 * call ScheduleFree. FreeClosed deletes closed windows, and it runs when FReaper fires and at the
 * next Show or OpenWindows. TPelluxCustomEditTips shows an untitled tip beside its owner control.
 */
#include "controls/uPelluxTips.h"

#include <algorithm>

#include "draw/uPelluxDPI.h"
#include "draw/uQvColor32.h"
#include "framework/uQvApplication.h"
#include "framework/uQvForms.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvAnimate.h"
#include "platform/uQvDrawText.h"
#include "platform/uQvInput.h"
#include "platform/uQvMonitors.h"
#include "platform/uQvTimers.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"

namespace {

// The font scaled for the main form's dpi.
std::unique_ptr<TFont> ScaledFont(const TFont* Source) {
    // The font is copied so scaling never alters the component's own font.
    auto F = std::make_unique<TFont>();
    F->Assign(Source);
    ScaleFontByDPI(Application != nullptr ? Application->MainForm() : nullptr, F.get());
    return F;
}

TSize MeasureText(const TFont* Font, const String& Text, int Width, UINT Flags) {
    TSurface32 S;
    S.Canvas()->Font()->Assign(ScaledFont(Font).get());
    // The width is fixed and the height starts at 0; with DT_CALCRECT, DrawTextW grows the height
    // to fit the wrapped text and draws nothing.
    RECT R = Rect(0, 0, Width, 0);
    const HDC Dc = S.Canvas()->Handle();
    DrawTextW(Dc, Text.c_str(), static_cast<int>(Text.size()), &R, Flags | DT_CALCRECT);
    return TSize{R.Width(), R.Height()};
}

}  // namespace

// ---- TPelluxTipsWindow -------------------------------------------------------------------

TPelluxTipsWindow::TPelluxTipsWindow(TPelluxCustomTips* AOwner)
    : TCustomControl(nullptr),
      FCloseButton(std::make_unique<TPngPictures>()),
      FMemBmp(std::make_unique<TSurface32>()),
      FTimer(std::make_unique<TSimpleTimer>(50, nullptr)),
      FTipsObj(AOwner) {
    FCloseButton->SetImage(u"PelluxMini_close_btn");
    FCloseButton->SetCount(2);
    FCloseButton->SetNormal(0);
    FCloseButton->SetHot(1);
    FCloseButton->SetPressed(1);
    FCloseButton->SetActive(true);
    // FT1 marks the last activity, which PauseTime counts from; FT2 holds the last tick.
    FT1 = FT2 = GetTickCount64();
    FTimer->SetOnTimer([this](TObject*) { TimerTick(); });
    FTimer->SetEnabled(true);
}

TPelluxTipsWindow::~TPelluxTipsWindow() {
    FTimer->SetEnabled(false);
    if (FParentControl != nullptr) FParentControl->RemoveFreeNotification(this);
}

void TPelluxTipsWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW;
    // The window saves the pixels under it and has no drop shadow.
    Params.ClassStyle = (Params.ClassStyle | CS_SAVEBITS) & ~static_cast<UINT>(CS_DROPSHADOW);
    Params.WndParent = nullptr;
}

void TPelluxTipsWindow::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    // When the parent control goes away the tip closes at once, without fading.
    if (Operation == opRemove && AComponent == FParentControl) {
        FParentControl = nullptr;
        CloseTips(false);
    }
}

int TPelluxTipsWindow::TitleHeight() const {
    TSurface32 S;
    S.SetFont(ScaledFont(FQvTips->TitleFont()).get());
    // The height of "Ww" serves as the title's line height.
    return S.TextHeight(u"Ww");
}

TPoint TPelluxTipsWindow::ParentScreenPos() const {
    if (FParentControl == nullptr) return TPoint{0, 0};
    const TPoint P{FParentControl->Left(), FParentControl->Top()};
    // Left and Top are in the parent's client coordinates, so they are mapped to the screen
    // through that parent.
    if (FParentControl->Parent() != nullptr) return FParentControl->Parent()->ClientToScreen(P);
    return P;
}

void TPelluxTipsWindow::ActivateTips(const String& ATitle, const String& ATips, TWinControl* ParentControl,
                                     const TRect* R) {
    FTitle = ATitle;
    FTips = ATips;
    SetCaption(ATips);
    FQvTips = FTipsObj;
    const int T = TitleHeight();
    const bool Close = FQvTips->CloseButtonVisible();
    int L = 0, Top = 0, Right = 0, H = 0;
    if (ParentControl != nullptr) {
        FParentControl = ParentControl;
        ParentControl->FreeNotification(this);
        // The starting screen position lets TimerTick tell when the parent has moved.
        FOldParentControlPos = ParentScreenPos();
        const TRect Q = R != nullptr ? *R : ParentControl->GetClientRect();
        // The wrap width keeps the text clear of the close button, or gives a 4 pixel margin
        // without it, and never drops below 1.
        const int Wrap = Q.Width() - (Close ? FCloseButton->GetSingleWidth() + 4 : 4);
        TSize S = MeasureText(FQvTips->TipsFont(), ATips, std::max(Wrap, 1),
                              DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS);
        // A given rectangle sets the least height, even for shorter text.
        if (R != nullptr && S.cy < R->Height()) S.cy = R->Height();
        FTipsSize = S;
        // 10 pixels of padding around the text, matching the 4 pixel insets of PaintBalloon.
        H = S.cy + 10;
        TPoint P;
        switch (FQvTips->TipsDirection()) {
            case hdTop:
                P = ParentControl->ClientToScreen(TPoint{0, 0});
                break;
            case hdBottom: {
                const int Ch = ParentControl->ClientHeight();
                // Anchors the balloon's bottom to the client bottom. With a client height of 200,
                // H 30 and a 16 pixel title, it starts at 200-(30+16+6) = 148.
                P = ParentControl->ClientToScreen(TPoint{0, ATitle.empty() ? Ch - H : Ch - (H + T + 6)});
                break;
            }
            case hdCustom:
                P = TPoint{R->Left, R->Top};
                break;
        }
        L = P.X;
        Right = P.X + ParentControl->ClientWidth();
        // A given rectangle overrides the horizontal span for every direction.
        if (R != nullptr) {
            L = R->Left;
            Right = R->Right;
        }
        Top = P.Y;
    } else {
        FParentControl = nullptr;
        L = R->Left;
        Top = R->Top;
        Right = R->Right;
        H = R->Height();
        FTipsSize = TSize{R->Width(), R->Height()};
    }
    int Bottom = Top + H;
    // A title adds its line height plus 6 pixels below the text area.
    if (!ATitle.empty()) Bottom += T + 6;
    SetBounds(L, Top, Right - L, Bottom - Top);
    FMemBmp->SetSize(Right - L, Bottom - Top);
    LayoutCloseButton();
    PaintBalloon();
    // The window is shown topmost without taking focus from the active window.
    SetWindowPos(Handle(), HWND_TOPMOST, L, Top, Right - L, Bottom - Top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    FT1 = GetTickCount64();
}

void TPelluxTipsWindow::LayoutCloseButton() {
    if (FQvTips != nullptr && FQvTips->CloseButtonVisible()) {
        const int W = FCloseButton->GetSingleWidth(), H = FCloseButton->GetSingleHeight();
        // The button sits 4 pixels in from the right edge and 5 pixels down.
        FCloseButtonRect = Rect(Width() - W - 4, 5, Width() - 4, 5 + H);
    } else {
        FCloseButtonRect = TRect{};
    }
}

void TPelluxTipsWindow::PaintBalloon() {
    if (FQvTips == nullptr) return;
    TSurface32& B = *FMemBmp;
    // The buffer follows the window size, which may have changed since ActivateTips.
    if (B.Width() != Width() || B.Height() != Height()) B.SetSize(Width(), Height());
    if (B.Width() <= 0 || B.Height() <= 0) return;
    B.FillRectS(0, 0, B.Width(), B.Height(), ToColor32(FQvTips->TipsColor()));
    B.FrameRectS(0, 0, B.Width(), B.Height(), ToColor32(FQvTips->FrameColor()));
    TRect R = Rect(4, 4, B.Width() - 4, B.Height() - 4);
    const bool Close = FQvTips->CloseButtonVisible();
    R.Right -= Close ? FCloseButton->GetSingleWidth() + 2 : 2;
    if (!FTitle.empty()) {
        B.SetFont(ScaledFont(FQvTips->TitleFont()).get());
        B.Textout(R, DT_NOPREFIX, FTitle);
        R.Top += B.TextHeight(u"Ww") + 4;
    }
    UINT Flags = DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS;
    if (FQvTips->AlignmentHorizontal() == taRightJustify) Flags |= DT_RIGHT;
    if (FQvTips->AlignmentHorizontal() == taCenter) Flags |= DT_CENTER;
    // Bottom and centre alignment only take effect with DT_SINGLELINE, so those settings drop word
    // wrapping.
    if (FQvTips->AlignmentVertical() == taAlignBottom) Flags |= DT_SINGLELINE | DT_BOTTOM;
    if (FQvTips->AlignmentVertical() == taVerticalCenter) Flags |= DT_SINGLELINE | DT_VCENTER;
    B.SetFont(ScaledFont(FQvTips->TipsFont()).get());
    B.Textout(R, Flags, FTips);
    if (Close) {
        TPelluxImage Frame;
        const bool In = FMouseInTips == itCloseButton;
        const bool Got =
            In ? (FMousePressed ? FCloseButton->GetPressedImage(&Frame) : FCloseButton->GetHotImage(&Frame))
               : FCloseButton->GetNormalImage(&Frame);
        if (Got) {
            Frame.SetDrawMode(dmBlend);
            Frame.DrawTo(&B, FCloseButtonRect.Left, FCloseButtonRect.Top);
        }
    }
}

void TPelluxTipsWindow::Paint() {
    PaintBalloon();
    FMemBmp->DrawTo(Canvas()->Handle(), 0, 0);
}

void TPelluxTipsWindow::WndProc(TMessage& M) {
    switch (M.Msg) {
        case WM_ERASEBKGND:
            // The background is not erased, because Paint covers the whole window from the buffer.
            M.Result = 1;
            return;
        case WM_SIZE:
            TCustomControl::WndProc(M);
            LayoutCloseButton();
            return;
        case WM_MOUSEMOVE: {
            FT1 = GetTickCount64();
            // The coordinates are sign-extended so positions left of or above the window stay
            // negative.
            const TPoint P{static_cast<int16_t>(M.LParam & 0xFFFF),
                           static_cast<int16_t>((M.LParam >> 16) & 0xFFFF)};
            // Any move resets the idle time and repaints only when hovering over the close button
            // changes.
            const TMouseInTips In = PtInRect(FCloseButtonRect, P) ? itCloseButton : itNone;
            if (In != FMouseInTips) {
                FMouseInTips = In;
                Invalidate();
            }
            break;
        }
        case WM_LBUTTONDOWN:
            FMousePressed = true;
            Invalidate();
            break;
        case WM_LBUTTONUP: {
            // A click needs a button press in the window and a release over the close button.
            const bool Click = FMousePressed && FMouseInTips == itCloseButton;
            FMousePressed = false;
            Invalidate();
            if (Click) {
                CloseTips(false);
                return;
            }
            break;
        }
        case CM_MOUSELEAVE:
            FMouseInTips = itNone;
            FMousePressed = false;
            Invalidate();
            break;
        case WM_CLOSE:
            FClosed = true;
            FTimer->SetEnabled(false);
            // The window is hidden here, not destroyed; the base handler is skipped, and the
            // component deletes the window later.
            if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
            // Freed by its component once this message is done with it.
            if (FTipsObj != nullptr) FTipsObj->ScheduleFree();
            return;
        default:
            break;
    }
    TCustomControl::WndProc(M);
}

void TPelluxTipsWindow::TimerTick() {
    // A tick that arrives after closing does nothing.
    if (FClosed) return;
    try {
        const uint64_t Now = GetTickCount64();
        FT2 = Now;
        // A PauseTime of 0 or less never closes the tip. With 3000, the tip fades out 3 seconds
        // after its last mouse move or activation.
        if (FQvTips->PauseTime() > 0 && Now - FT1 >= static_cast<uint64_t>(FQvTips->PauseTime())) {
            FTimer->SetEnabled(false);
            CloseTips(true);
            return;
        }
        if (FParentControl != nullptr && FParentControl->Visible()) {
            const TPoint P = ParentScreenPos();
            if (P.X != FOldParentControlPos.X || P.Y != FOldParentControlPos.Y) {
                // The window moves by the same amount as the parent; its size and z-order stay
                // unchanged.
                SetWindowPos(Handle(), nullptr, Left() + P.X - FOldParentControlPos.X,
                             Top() + P.Y - FOldParentControlPos.Y, 0, 0,
                             SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOZORDER);
                FOldParentControlPos = P;
            }
            if (FQvTips->HideOfParentDeactivate()) {
                const TCustomForm* Form = GetParentForm(FParentControl);
                if (Form != nullptr) {
                    const bool Active = Form->Active();
                    // The tip is hidden once when the form deactivates and restored as topmost
                    // once when it activates again.
                    if (Active && FHiddenByForm) {
                        SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                                     SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
                        FHiddenByForm = false;
                    } else if (!Active && !FHiddenByForm) {
                        ShowWindow(Handle(), SW_HIDE);
                        FHiddenByForm = true;
                    }
                }
            }
        }
    } catch (...) {
        // Any failure during a tick closes the window rather than letting the exception escape.
        CloseTips(false);
    }
}

void TPelluxTipsWindow::CloseTips(bool Animated) {
    FTimer->SetEnabled(false);
    // It fades over 500 ms only when animation is asked for and the window is visible.
    if (Animated && HandleAllocated() && IsWindowVisible(Handle()))
        AnimateWindow(Handle(), 500, AW_HIDE | AW_BLEND);
    Close();
}

void TPelluxTipsWindow::Close() {
    // Without a handle there is no message to send, so the window is marked closed and queued for
    // freeing directly.
    if (HandleAllocated()) {
        SendMessage(Handle(), WM_CLOSE, 0, 0);
    } else {
        FClosed = true;
        if (FTipsObj != nullptr) FTipsObj->ScheduleFree();
    }
}

// ---- TPelluxCustomTips -------------------------------------------------------------------

TPelluxCustomTips::TPelluxCustomTips(TComponent* AOwner)
    : TComponent(AOwner),
      FTipsFont(std::make_unique<TFont>()),
      FTitleFont(std::make_unique<TFont>()),
      FReaper(std::make_unique<TSimpleTimer>(1, nullptr)) {
    // FReaper's tick deletes the windows that have closed.
    FReaper->SetAutoDisable(true);
    FReaper->SetOnTimer([this](TObject*) { FreeClosed(); });
    FTipsFont->SetSize(9);
    FTipsFont->SetColor(static_cast<TColor>(0x006DF2));
    FTitleFont->SetSize(10);
    FTitleFont->SetStyle({fsBold});
    FTitleFont->SetColor(static_cast<TColor>(0x5145E3));
}

TPelluxCustomTips::~TPelluxCustomTips() {
    FReaper->SetEnabled(false);
    FreeAll();
}

void TPelluxCustomTips::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
}

void TPelluxCustomTips::FreeAll() {
    std::vector<TPelluxTipsWindow*> List;
    // The list is emptied before deleting, so nothing reached from a destructor sees windows that
    // are being deleted.
    List.swap(FList);
    for (TPelluxTipsWindow* W : List) delete W;
}

void TPelluxCustomTips::FreeClosed() {
    std::vector<TPelluxTipsWindow*> Closed;
    // stable_partition keeps the open windows in their order and moves the closed ones to the tail
    // for deletion.
    auto It =
        std::stable_partition(FList.begin(), FList.end(), [](TPelluxTipsWindow* W) { return !W->Closed(); });
    Closed.assign(It, FList.end());
    FList.erase(It, FList.end());
    for (TPelluxTipsWindow* W : Closed) delete W;
}

std::vector<TPelluxTipsWindow*> TPelluxCustomTips::OpenWindows() {
    FreeClosed();
    // Returns a copy of the pointers, with closed windows already removed.
    return FList;
}

TSize TPelluxCustomTips::GetTipsSize(const String& Str) const {
    // Measures a single line (no DT_WORDBREAK) in the tips font, scaled for the main form.
    return MeasureText(FTipsFont.get(), Str, 900, DT_NOPREFIX);
}

int TPelluxCustomTips::Show(const String& Title, const String& Tips, TWinControl* ParentControl,
                            const TRect* R, TTipsDirection ATipsDirection) {
    // With neither a parent nor a rectangle there is nothing to place the tip against, so 0 means
    // no tip was shown.
    if (ParentControl == nullptr && R == nullptr) return 0;
    // A custom place needs its rectangle.
    if (ATipsDirection == hdCustom && R == nullptr) return 0;
    FreeClosed();
    FTipsDirection = ATipsDirection;
    auto* W = new TPelluxTipsWindow(this);
    FList.push_back(W);
    TRect Place;
    if (R != nullptr) {
        Place = *R;
        if (ParentControl != nullptr) {
            const TWinControl* Base =
                ParentControl->Parent() != nullptr ? ParentControl->Parent() : ParentControl;
            const TPoint P = Base->ClientToScreen(TPoint{R->Left, R->Top});
            int H = R->Height();
            // Heights under 11, or as tall as the screen, become 10: a height of 8 becomes 10,
            // while 20 is kept.
            if (H < 11 || H >= GetSystemMetrics(SM_CYSCREEN)) H = 10;
            Place = Rect(P.X, P.Y, P.X + R->Width(), P.Y + H);
        }
    }
    W->ActivateTips(Title, Tips, ParentControl, R != nullptr ? &Place : nullptr);
    // The window handle is returned as the tip's id.
    return static_cast<int>(reinterpret_cast<intptr_t>(W->Handle()));
}

// ---- TPelluxCustomEditTips ---------------------------------------------------------------

TPelluxCustomEditTips::TPelluxCustomEditTips(TComponent* AOwner) : TPelluxCustomTips(AOwner) {
    SetPauseTime(3000);
    SetTipsColor(static_cast<TColor>(0x4A3BD9));
    TipsFont()->SetColor(static_cast<TColor>(0xEFEFEF));
    SetFrameColor(static_cast<TColor>(0x4A3BD9));
    SetCloseButtonVisible(false);
    SetHideOfParentDeactivate(true);
}

TControl* TPelluxCustomEditTips::OwnerControl() const {
    return dynamic_cast<TControl*>(Owner());
}

int TPelluxCustomEditTips::Show(const String& Tips) {
    const TControl* O = OwnerControl();
    if (O == nullptr) return 0;
    const int H = GetTipsHeight(Tips);
    // The tip sits 5 pixels right of the owner, roughly centred on it. An owner at Left 10, Width
    // 100, Top 50, Height 24 with text 16 high gives (115, 49).
    return Show(TPoint{O->Left() + O->Width() + 5, O->Top() + (O->Height() - H) / 2 - 5}, Tips);
}

int TPelluxCustomEditTips::Show(const TPoint& LeftTop, const String& Tips) {
    Hide();
    auto* O = dynamic_cast<TWinControl*>(OwnerControl());
    // 10 extra pixels of width match the padding the balloon takes around the text.
    const TRect R =
        Rect(LeftTop.X, LeftTop.Y, LeftTop.X + GetTipsWidth(Tips) + 10, LeftTop.Y + GetTipsHeight(Tips));
    // Edit tips have no title and are placed at the given point.
    return TPelluxCustomTips::Show(String(), Tips, O, &R, hdCustom);
}

// ---- registration ------------------------------------------------------------------------

void RegisterPelluxTips() {
    RegisterEnum<TTipsDirection>(u"TTipsDirection", {u"hdTop", u"hdBottom", u"hdCustom"});
    using T = TPelluxEditTips;
    // Only TPelluxEditTips is registered, with the defaults its constructor sets.
    RegisterClass<TPelluxEditTips, TComponent>(u"TPelluxEditTips")
        .Color(u"FrameColor", &T::FrameColor, &T::SetFrameColor, static_cast<TColor>(0x4A3BD9))
        .Color(u"TipsColor", &T::TipsColor, &T::SetTipsColor, static_cast<TColor>(0x4A3BD9))
        .Object(u"TipsFont", &T::TipsFont)
        .Prop(u"PauseTime", &T::PauseTime, &T::SetPauseTime, 3000);
}
