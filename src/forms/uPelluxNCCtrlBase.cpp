/*
 * Implements the place record and the shared base of title-bar controls. TNCCtrlPos turns an
 * alignment and a 96-dpi offset into window coordinates through the form's DPI scale, and raises
 * OnChanged unless locked. The base control copies each unlocked change into FOldPos, and Paint
 * rebuilds the place from it. The control posts itself to its form's skin and polls on a timer
 * that runs only while NeedsTimer holds. Non-client moves and timer checks become enter, hover and
 * leave calls, which repaint the title bar, show or hide the hint and raise the events, with TBusy
 * and AliveCheck guarding against a handler that frees the control.
 */
#include "forms/uPelluxNCCtrlBase.h"

#include "draw/uPelluxDPI.h"
#include "forms/uPelluxForm.h"
#include "framework/uQvForms.h"
#include "framework/uQvHints.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvGdiDC.h"
#include "platform/uQvInput.h"
#include "platform/uQvMessages.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"

bool PelluxNCCursorShown = false;

// ---- TNCCtrlPos ---------------------------------------------------------------------------

TNCCtrlPos::TNCCtrlPos(TCustomForm* AForm) : FForm(AForm) {}

// Nothing is queued while locked: changes made between Lock and UnLock raise no event, not even
// one at UnLock.
void TNCCtrlPos::Changed() {
    if (!FLocked && OnChanged) OnChanged(this);
}

void TNCCtrlPos::SetAlign(TNCCtrlAlign Value) {
    if (FAlign == Value) return;
    FAlign = Value;
    Changed();
}

void TNCCtrlPos::SetXValue(int Value) {
    if (FXValue == Value) return;
    FXValue = Value;
    Changed();
}

void TNCCtrlPos::SetYValue(int Value) {
    if (FYValue == Value) return;
    FYValue = Value;
    Changed();
}

int TNCCtrlPos::DisplayWidth() const {
    return ScaleByDPI(FForm, FWidth);
}

int TNCCtrlPos::DisplayHeight() const {
    return ScaleByDPI(FForm, FHeight);
}

int TNCCtrlPos::DisplayX() const {
    switch (FAlign) {
        case caLeft:
            return ScaleByDPI(FForm, FXValue);
        case caRight:
            // Counts back from the form's right edge: if ScaleByDPI doubles at the form's DPI,
            // XValue 75 on an 800-pixel-wide form gives 650. Without a form the edge is 0 and the
            // result is negative.
            return (FForm != nullptr ? FForm->Width() : 0) - ScaleByDPI(FForm, FXValue);
    }
    return 0;
}

int TNCCtrlPos::DisplayY() const {
    return ScaleByDPI(FForm, FYValue);
}

void TNCCtrlPos::Assign(const TPersistent* Source) {
    const auto* From = dynamic_cast<const TNCCtrlPos*>(Source);
    if (From == nullptr) return TPersistent::Assign(Source);
    // Compared before copying, so the single OnChanged fires only when a place value moved; a
    // change of UseDefault alone raises none.
    const bool Differs = FAlign != From->FAlign || FXValue != From->FXValue || FYValue != From->FYValue;
    FAlign = From->FAlign;
    FXValue = From->FXValue;
    FYValue = From->FYValue;
    FUseDefault = From->FUseDefault;
    if (Differs) Changed();
}

// ---- TPelluxNCCtrlBase --------------------------------------------------------------------

TPelluxNCCtrlBase::TPelluxNCCtrlBase(TComponent* AOwner)
    : TComponent(AOwner),
      FForm(dynamic_cast<TCustomForm*>(AOwner)),
      FPos(std::make_unique<TNCCtrlPos>(FForm)) {
    FPos->OnChanged = [this](TObject*) { PosChanged(); };
    // In the designer there is no timer and no registration with the skin.
    if (ComponentState().Contains(csDesigning)) return;
    FTimer = std::make_unique<TSimpleTimer>(100, [this](TObject*) {
        // Taken before DoTimer, whose handlers may free the control; the timer is then not touched
        // again.
        const TQvAliveCheck Alive = AliveCheck();
        DoTimer();
        if (Alive.Alive()) UpdateTimer();
    });
    FPress.OnChange = [this] { UpdateTimer(); };
    // Register posts only once the form has a window; until the skin lists the control, NeedsTimer
    // keeps the timer on and each tick tries again.
    UpdateTimer();
    Register();
}

// TBusy guards and AliveCheck copies still on the stack hold the shared flag rather than the
// control, so clearing it tells them the control is gone.
TPelluxNCCtrlBase::~TPelluxNCCtrlBase() {
    *FAlive = false;
    if (FPress.Inside() && PelluxNCCursorShown) PelluxNCCursorShown = false;
}

void TPelluxNCCtrlBase::PosChanged() {
    // Records the unshifted place; Paint changes the place only under Lock, so its shifted values
    // never reach here.
    FOldPos = TPoint{FPos->XValue(), FPos->YValue()};
}

void TPelluxNCCtrlBase::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    Invalidate();
}

void TPelluxNCCtrlBase::SetSourceForm(TCustomForm* Value) {
    if (FSourceForm == Value) return;
    if (FSourceForm != nullptr) RemoveFreeNotification(FSourceForm);
    FSourceForm = Value;
    if (Value != nullptr) FreeNotification(Value);
}

void TPelluxNCCtrlBase::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSourceForm) FSourceForm = nullptr;
    if (AComponent == FHintWindow) FHintWindow = nullptr;
}

bool TPelluxNCCtrlBase::FormMaximized() const {
    return FForm != nullptr && FForm->HandleAllocated() && IsZoomed(FForm->Handle());
}

void TPelluxNCCtrlBase::Invalidate() {
    if (ComponentState().Contains(csDesigning) || FForm == nullptr || !FForm->HandleAllocated()) return;
    FForm->Perform(MM_NCPAINT, 0, 0);
}

void TPelluxNCCtrlBase::Register() {
    if (FHooked || FForm == nullptr || !FForm->HandleAllocated()) return;
    // Posted, so the skin handles it after the current message, with the control's pointer in
    // WPARAM; it repeats until SetHooked(true) sets FHooked.
    PostMessage(FForm->Handle(), MM_ADDNCCTRL, reinterpret_cast<WPARAM>(this), 0);
}

void TPelluxNCCtrlBase::RemoveSelf() {
    // Listed with a skin whose form has a window: the skin is asked synchronously to take the
    // control off its list.
    if (FParentObject != nullptr && FForm != nullptr && FForm->HandleAllocated()) {
        SendMessage(FForm->Handle(), MM_REMOVENCCTRL, reinterpret_cast<WPARAM>(this), 0);
        return;
    }
    // Not listed anywhere: nothing can be dispatching to it.
    delete this;
}

void TPelluxNCCtrlBase::SetTimerInterval(UINT Ms) {
    if (FTimer) FTimer->SetInterval(Ms);
}

void TPelluxNCCtrlBase::UpdateTimer() {
    if (FTimer && FTimer->Enabled() != NeedsTimer()) FTimer->SetEnabled(NeedsTimer());
}

void TPelluxNCCtrlBase::SetHooked(bool Value) {
    FHooked = Value;
    UpdateTimer();
}

void TPelluxNCCtrlBase::Raise(const TNotifyEvent& Event) {
    if (Event) Event(this);
}

bool TPelluxNCCtrlBase::PointInside(TPoint Screen) {
    if (FForm == nullptr || !FForm->HandleAllocated()) return false;
    RECT W;
    GetWindowRect(FForm->Handle(), &W);
    // GetClientRect is in window coordinates, so the screen point is moved by the window's
    // top-left corner: a window at (200,100) and a cursor at (215,110) test the point (15,10).
    return PtInRect(GetClientRect(), TPoint{Screen.X - W.Left, Screen.Y - W.Top});
}

void TPelluxNCCtrlBase::NCMouseMove(TPoint P) {
    const TBusy Busy(this);
    const TQvAliveCheck Alive = AliveCheck();
    const bool Inside = PointInside(P);
    if (Inside) MouseHover();
    // MouseHover may free the control, so nothing more runs if it did; otherwise only a change
    // between outside and inside moves the press state and raises enter or leave.
    if (!Alive.Alive() || Inside == FPress.Inside()) return;
    if (Inside) {
        FPress.Enter();
        MouseEnter();
    } else {
        FPress.Leave(false);
        MouseLeave();
    }
}

void TPelluxNCCtrlBase::DoTimer() {
    const TBusy Busy(this);
    Register();
    if (!FPress.Inside()) return;
    // Leaving the window, or leaving the control into the form's own client area (no
    // non-client move tells of that), ends the hover.
    POINT Cursor;
    const bool Known = GetCursorPos(&Cursor);
    // The hover survives only if the cursor position is known, the form's own window is the one
    // under it, and the point lies on the control; anything else ends it.
    const bool OnForm =
        Known && FForm != nullptr && FForm->HandleAllocated() && WindowFromPoint(Cursor) == FForm->Handle();
    if (OnForm && PointInside(Cursor)) return;
    FPress.Leave(false);
    MouseLeave();
}

void TPelluxNCCtrlBase::MouseEnter() {
    if (!FVisible) return;
    const TBusy Busy(this);
    const TQvAliveCheck Alive = AliveCheck();
    Invalidate();
    if (!FHint.empty()) {
        POINT Cursor;
        if (GetCursorPos(&Cursor)) ShowHintAt(Cursor);
    }
    if (Alive.Alive()) Raise(OnMouseEnter);
}

void TPelluxNCCtrlBase::MouseLeave() {
    if (!FVisible) return;
    const TBusy Busy(this);
    const TQvAliveCheck Alive = AliveCheck();
    Invalidate();
    HideHint();
    if (Alive.Alive()) Raise(OnMouseLeave);
}

void TPelluxNCCtrlBase::ShowHintAt(TPoint Cursor) {
    if (FHintWindow == nullptr) {
        FHintWindow = new THintWindow(this);
        FreeNotification(FHintWindow);
    }
    // The text is measured on a temporary memory DC lent to the hint's canvas; the handle is taken
    // back before the DC is deleted.
    const HDC Dc = CreateCompatibleDC(nullptr);
    TCanvas* Canvas = FHintWindow->Canvas();
    Canvas->SetHandle(Dc);
    const TSize Text = Canvas->TextExtent(FHint);
    Canvas->SetHandle(nullptr);
    DeleteDC(Dc);
    const int X = Cursor.X + 16, Y = Cursor.Y + 16;
    // Placed 16 pixels right of and below the cursor, 8 wider and 2 taller than the text: with the
    // cursor at (100,50) and text 60 by 14 the rectangle is (116,66,184,82).
    FHintWindow->ActivateHint(Rect(X, Y, X + Text.cx + 8, Cursor.Y + Text.cy + 18), FHint);
}

void TPelluxNCCtrlBase::HideHint() {
    if (FHintWindow != nullptr) FHintWindow->ReleaseHandle();
}

int TPelluxNCCtrlBase::GetWidth() {
    return FPos->Width();
}

int TPelluxNCCtrlBase::GetHeight() {
    return FPos->Height();
}

TRect TPelluxNCCtrlBase::GetClientRect() {
    const int X = FPos->DisplayX() + FClientRectOffset.X, Y = FPos->DisplayY() + FClientRectOffset.Y;
    return Rect(X, Y, X + GetWidth(), Y + GetHeight());
}

void TPelluxNCCtrlBase::LMouseDown() {
    const TBusy Busy(this);
    Invalidate();
    Raise(OnLMouseDown);
}

void TPelluxNCCtrlBase::LMouseUp() {
    const TBusy Busy(this);
    Invalidate();
    Raise(OnLMouseUp);
}

void TPelluxNCCtrlBase::Paint(TSurface32*) {
    // One designed unit up and to the side while maximized, where the frame is gone.
    const int Shift = FormMaximized() ? 1 : 0;
    // Locked so the shift raises no OnChanged and cannot overwrite FOldPos.
    FPos->Lock();
    FPos->SetXValue(FOldPos.X - Shift);
    FPos->SetYValue(FOldPos.Y - Shift);
    FPos->UnLock();
}

void TPelluxNCCtrlBase::DPIChanged() {
    if (OnDPIChanged) OnDPIChanged(this, FForm != nullptr ? FForm->CurrentPPI() : USER_DEFAULT_SCREEN_DPI);
}

// ---- Registration -------------------------------------------------------------------------

void RegisterPelluxNCCtrlBase() {
    RegisterEnum<TNCCtrlAlign>(u"TNCCtrlAlign", {u"caLeft", u"caRight"});
    RegisterEnum<TSideKind>(u"TSideKind", {u"skdTop", u"skdBottom", u"skdLeft", u"skdRight"});
    RegisterClass<TNCCtrlPos, TPersistent>(u"TNCCtrlPos")
        .Prop(u"Align", &TNCCtrlPos::Align, &TNCCtrlPos::SetAlign, caLeft)
        .Prop(u"XValue", &TNCCtrlPos::XValue, &TNCCtrlPos::SetXValue, 0)
        .Prop(u"YValue", &TNCCtrlPos::YValue, &TNCCtrlPos::SetYValue, 0)
        .Prop(u"UseDefault", &TNCCtrlPos::UseDefault, &TNCCtrlPos::SetUseDefault, false);
    RegisterClass<TPelluxNCCtrlBase, TComponent>(u"TPelluxNCCtrlBase")
        .Prop(u"PutSide", &TPelluxNCCtrlBase::PutSide, &TPelluxNCCtrlBase::SetPutSide, skdTop)
        .Object(u"Pos", &TPelluxNCCtrlBase::Pos)
        .Prop(u"Hint", &TPelluxNCCtrlBase::Hint, &TPelluxNCCtrlBase::SetHint, u"")
        .Prop(u"Visible", &TPelluxNCCtrlBase::Visible, &TPelluxNCCtrlBase::SetVisible, true);
}
