/*
 * Gives windowed controls a native window and lets them hold child controls. FControls gives the
 * order for painting and hit testing, and windowed children also sit in FTabList for tab order.
 * CreateHandle makes a window on demand, making the parent's first, and links it back to the
 * control through the ControlProp window property, which FindControl, FindDragTarget and hover
 * tracking read. Messages arrive through the lambda given to QvCreateWindowWithMethod, pass to
 * MainWndProc and WindowProc, and WndProc sends mouse, paint, focus, key and CM_ messages on,
 * including down to windowless children. Showing state flows down through UpdateControlState and
 * UpdateShowing, and focus is kept on the root control. Many paths take a TQvAliveCheck before
 * calling out, since a handler may free the control.
 */
#include "framework/uQvWinControl.h"

#include <algorithm>
#include <utility>

#include "framework/uQvAlign.h"
#include "framework/uQvApplication.h"
#include "framework/uQvControlFind.h"
#include "framework/uQvDragDrop.h"
#include "framework/uQvHintCycle.h"
#include "platform/uQvColor.h"
#include "platform/uQvDefWindowProc.h"
#include "platform/uQvGdiDC.h"
#include "platform/uQvGdiPens.h"
#include "platform/uQvGdiPrimitives.h"
#include "platform/uQvInput.h"
#include "platform/uQvScopeExit.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvWinPaint.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"

namespace {

// The window property that leads from a window to its control (hit testing under the
// mouse needs it; messages reach the control through its method).
constexpr Char ControlProp[] = u"QvControl";

TWinControl* ControlOfWindow(HWND H) {
    // Windows that never had the property set give null, so foreign windows map to no control.
    return static_cast<TWinControl*>(GetProp(H, ControlProp));
}

// The control the pointer is over, for hover tracking. Disabled controls count: they
// still show that they are hovered, although the window system passes over their windows
// and gives the pointer to the parent.
TControl* ControlAtScreen(TPoint Screen) {
    TControl* C = FindDragTarget(Screen, true);
    // Descends one level per pass. It stops at an enabled control whose child under the point is
    // enabled or windowless, since only a disabled window is one the system passed over.
    while (TWinControl* W = C != nullptr ? C->AsWinControl() : nullptr) {
        TControl* Child = W->ControlAtPos(W->ScreenToClient(Screen), true, true);
        if (Child == nullptr) break;
        // Inside a disabled control everything under the pointer counts; elsewhere only a
        // disabled window the system passed over.
        const TWinControl* CW = Child->AsWinControl();
        if (W->Enabled() && (CW == nullptr || CW->Enabled())) break;
        C = Child;
    }
    return C;
}

bool IsMouseMessage(UINT Msg) {
    // WM_MOUSEWHEEL lies inside this range but is left out, because WndProc routes it separately
    // as CM_MOUSEWHEEL.
    return Msg >= WM_MOUSEFIRST && Msg <= WM_MBUTTONDBLCLK && Msg != WM_MOUSEWHEEL;
}

}  // namespace

TWinControl* FindControl(HWND Handle) {
    // IsWindow turns a handle that is already destroyed into null before any property is read.
    return Handle != nullptr && IsWindow(Handle) ? ControlOfWindow(Handle) : nullptr;
}

TControl* FindDragTarget(TPoint Screen, bool AllowDisabled) {
    const HWND H = WindowFromPoint(Screen);
    TWinControl* W = H != nullptr ? ControlOfWindow(H) : nullptr;
    if (W == nullptr) return nullptr;
    // A child under the point is preferred; otherwise the windowed control itself is the target.
    if (TControl* G = W->ControlAtPos(W->ScreenToClient(Screen), AllowDisabled)) return G;
    return W;
}

// ---- Construction ---------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    *FAlive = false;
    // Children owned elsewhere leave; the others are this control's to free.
    while (!FControls.empty()) {
        // Each pass takes the last child. An owned child is only detached, because its owner frees
        // it; an unowned child is deleted, and its destructor has to take it out of FControls for
        // this loop to end.
        TControl* C = FControls.back();
        if (C->Owner() == nullptr)
            delete C;
        else
            RemoveControl(C);
    }
    // The window goes before the control leaves its parent, so the parent's RemoveControl finds no
    // window left to destroy.
    DestroyHandle();
    if (Parent() != nullptr) Parent()->RemoveControl(this);
}

// ---- Window ---------------------------------------------------------------------------

HWND TWinControl::Handle() {
    // Reading the handle forces the window, and through CreateHandle every parent's window, to
    // exist.
    if (FHandle == nullptr) CreateHandle();
    return FHandle;
}

void TWinControl::SetParentWindow(HWND Value) {
    if (FParentWindow == Value) return;
    // A root control's old window belongs to the old host, so it is destroyed; UpdateControlState
    // can then create a new one under the new host.
    if (Parent() == nullptr) DestroyHandle();
    FParentWindow = Value;
    UpdateControlState();
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params.Caption = Text();
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    // Only containers clip their children's windows. The class name is the control's class name,
    // so each class is registered once.
    if (ControlStyle().Contains(csAcceptsControls)) Params.Style |= WS_CLIPCHILDREN;
    if (!Enabled()) Params.Style |= WS_DISABLED;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    // A parented control uses the parent's window, which forces it to exist; a root control uses
    // the host window set by SetParentWindow.
    Params.WndParent = Parent() != nullptr ? Parent()->Handle() : FParentWindow;
    Params.ClassStyle = CS_VREDRAW | CS_HREDRAW;
    if (ControlStyle().Contains(csDoubleClicks)) Params.ClassStyle |= CS_DBLCLKS;
    Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    TCreateParams P;
    CreateParams(P);
    // A child-style window needs a parent, so a root control with no host window cannot be
    // created.
    if ((P.Style & WS_CHILD) && P.WndParent == nullptr)
        throw EInvalidOperation(Format(u"Control '%s' has no parent window", {Name()}));
    if (!GetClassInfo(nullptr, P.WinClassName.c_str(), nullptr)) {
        WNDCLASS C;
        C.style = P.ClassStyle;
        // The class procedure is the default one; the control's own handling arrives through the
        // lambda passed below.
        C.lpfnWndProc = DefWindowProc;
        C.hbrBackground = P.Background;
        // The arrow, unless a control shows its own: with no class cursor the last shape
        // (a sizing arrow from the form's edge) would stay over the control.
        C.hCursor = LoadCursor(nullptr, IDC_ARROW);
        C.lpszClassName = P.WinClassName.c_str();
        RegisterClass(&C);
    }
    // The check is captured by value, so a message arriving after the control is freed is dropped
    // instead of reaching freed memory.
    const TQvAliveCheck Alive = AliveCheck();
    QvCreateWindowWithMethod(
        P.ExStyle, P.WinClassName.c_str(), P.Caption.c_str(), P.Style, P.X, P.Y, P.Width, P.Height,
        P.WndParent, nullptr,
        [this, Alive](TMessage& M) {
            if (Alive.Alive()) MainWndProc(M);
        },
        &FHandle);
    if (FHandle == nullptr) throw EInvalidOperation(Format(u"Error creating window for '%s'", {Name()}));
}

void TWinControl::CreateHandle() {
    if (FHandle != nullptr) return;
    // The parent's window must exist first because CreateParams uses it as WndParent.
    if (Parent() != nullptr) Parent()->HandleNeeded();
    CreateWnd();
    SetProp(FHandle, ControlProp, this);
    if (Parent() == nullptr) QvRootControlShown(this);
    // A child window made late goes behind the windowed siblings in front of it.
    if (TWinControl* P = Parent()) {
        auto& L = P->FControls;
        auto It = std::find(L.begin(), L.end(), this);
        // Later entries in FControls are in front. With [A, B, C], where C has a window and B is
        // created now, B's window is placed just below C's; with no later windowed sibling, it
        // stays at the top.
        HWND Above = HWND_TOP;
        for (++It; It != L.end(); ++It)
            if (auto* W = (*It)->AsWinControl(); W != nullptr && W->FHandle != nullptr) {
                Above = W->FHandle;
                break;
            }
        if (Above != HWND_TOP)
            SetWindowPos(FHandle, Above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Reads the real rectangle back, because the system may change the requested size.
    UpdateBounds();
}

void TWinControl::DestroyWnd() {
    const HWND H = FHandle;
    QvRootControlGone(this);
    // The property is removed before DestroyWindow, so no lookup during destruction finds this
    // control.
    RemoveProp(H, ControlProp);
    DestroyWindow(H);
    FHandle = nullptr;
}

void TWinControl::DestroyHandle() {
    if (FHandle == nullptr) return;
    // Children's windows are destroyed before this one, with csDestroyingHandle set the whole
    // time.
    SetControlState(ControlState() + csDestroyingHandle);
    for (TControl* C : FControls)
        if (auto* W = C->AsWinControl()) W->DestroyHandle();
    DestroyWnd();
    FShowing = false;
    SetControlState(ControlState() - csDestroyingHandle);
}

void TWinControl::RecreateWnd() {
    if (FHandle == nullptr) return;
    // The focus may be here or in a child; it comes back to the same control.
    TWinControl* Root = GetRootControl(this);
    TWinControl* Focus = Root != nullptr ? Root->FFocusedControl : nullptr;
    // Focus is remembered only if it sits on this control or inside it and really has the keyboard
    // focus.
    if (Focus != nullptr && !(ContainsControl(Focus) && Focus->Focused())) Focus = nullptr;
    const TQvAliveCheck FocusAlive = (Focus != nullptr ? Focus : this)->AliveCheck();
    SetControlState(ControlState() + csRecreating);
    // UpdateControlState creates the window again if the control still shows; the recreating flag
    // is set while that happens.
    DestroyHandle();
    UpdateControlState();
    SetControlState(ControlState() - csRecreating);
    // If the remembered control was freed meanwhile, no focus is restored.
    if (Focus != nullptr && FocusAlive.Alive()) Focus->SetFocus();
}

bool TWinControl::CanBeRoot() const {
    // Without a host window a parentless control has nowhere to show.
    return FParentWindow != nullptr;
}

void TWinControl::UpdateControlState() {
    bool ChainShows = CanBeRoot() || Parent() != nullptr;
    for (const TWinControl* P = Parent(); P != nullptr && ChainShows; P = P->Parent())
        ChainShows = P->Visible() && (P->Parent() != nullptr || P->CanBeRoot()) && P->FHandle != nullptr;
    UpdateShowing(ChainShows);
}

void TWinControl::UpdateShowing(bool ParentShows) {
    const bool Show = Visible() && ParentShows;
    const TQvAliveCheck Alive = AliveCheck();
    // The window is created before the children are shown, so they have a parent window to go
    // into.
    if (Show && FHandle == nullptr) CreateHandle();
    // Children first when showing, so the window appears whole; after when hiding.
    if (Show)
        for (TControl* C : std::vector<TControl*>(FControls))
            if (auto* W = C->AsWinControl(); W != nullptr && W->Parent() == this)
                W->UpdateShowing(true);
    if (!Alive.Alive()) return;
    // CM_SHOWINGCHANGED is sent only when the state really changes.
    if (FHandle != nullptr && FShowing != Show) {
        FShowing = Show;
        Perform(CM_SHOWINGCHANGED);
        if (!Alive.Alive()) return;
    }
    if (!Show)
        for (TControl* C : std::vector<TControl*>(FControls))
            if (auto* W = C->AsWinControl(); W != nullptr && W->Parent() == this)
                W->UpdateShowing(false);
}

void TWinControl::UpdateBounds() {
    if (FHandle == nullptr) return;
    RECT R;
    GetWindowRect(FHandle, &R);
    // GetWindowRect gives screen coordinates; for a child window both corners are mapped into the
    // parent's client coordinates.
    if (GetWindowLongPtr(FHandle, GWL_STYLE) & WS_CHILD) {
        const HWND P = ::GetParent(FHandle);
        MapWindowPoints(nullptr, P, reinterpret_cast<POINT*>(&R), 2);
    }
    const bool Sized = R.Width() != FWidth || R.Height() != FHeight;
    FLeft = R.Left;
    FTop = R.Top;
    FWidth = R.Width();
    FHeight = R.Height();
    // Anchor rules are refreshed only when the size changed, not on a move alone.
    if (Sized) UpdateAnchorRules();
}

// ---- Children -------------------------------------------------------------------------

TControl* TWinControl::Controls(int Index) const {
    // Valid indexes are 0 to ControlCount-1.
    if (Index < 0 || Index >= ControlCount()) RaiseListIndexError(Index);
    return FControls[static_cast<size_t>(Index)];
}

void TWinControl::InsertControl(TControl* C) {
    if (C == nullptr || C->FParent == this) return;
    // Walks up from this control to refuse putting a control inside itself or inside one of its
    // own descendants.
    for (const TControl* P = this; P != nullptr; P = P->Parent())
        if (P == C) throw EInvalidOperation("A control cannot be placed inside itself");
    // A control has one parent, so it leaves its old one first.
    if (C->FParent != nullptr) C->FParent->RemoveControl(C);
    C->FParent = this;
    FControls.push_back(C);
    auto* W = C->AsWinControl();
    if (W != nullptr) {
        FTabList.push_back(W);
        // A tab order set while the control had no parent is applied now.
        if (W->FPendingTabOrder >= 0) W->SetTabOrder(std::exchange(W->FPendingTabOrder, -1));
    }
    // During loading, scaling is left to the loading code; otherwise a child moved between
    // controls of different PPI is rescaled.
    if (!ComponentState().Contains(csLoading) && C->FCurrentPPI != FCurrentPPI) C->ScaleForPPI(FCurrentPPI);
    C->ParentFontChanged();
    C->ParentColorChanged();
    if (C->FParentShowHint) C->FShowHint = ShowHint();
    C->UpdateAnchorRules();
    // The parent is told first (WParam is the child, 1 means added), then the child's window
    // state, alignment and painting follow.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(C), 1);
    if (W != nullptr) W->UpdateControlState();
    AlignControl(C);
    C->Invalidate();
}

void TWinControl::RemoveControl(TControl* C) {
    auto It = std::find(FControls.begin(), FControls.end(), C);
    if (It == FControls.end()) return;
    // Sent with 0 while the child is still in the list, so handlers still see it there.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(C), 0);
    if (auto* W = C->AsWinControl()) {
        if (TWinControl* Root = GetRootControl(this)) {
            // If the focused or active control is the removed control or lies inside it, the
            // root's reference to it is dropped.
            if (Root->FFocusedControl != nullptr &&
                (Root->FFocusedControl == W || W->ContainsControl(Root->FFocusedControl)))
                Root->FFocusedControl = nullptr;
            if (Root->FActiveControl != nullptr &&
                (Root->FActiveControl == W || W->ContainsControl(Root->FActiveControl)))
                Root->FActiveControl = nullptr;
        }
        W->DestroyHandle();
        RemoveFromTabList(W);
    } else {
        C->Invalidate();
    }
    if (QvCaptureControl() == C) C->SetMouseCapture(false);
    // Searched again because handlers and DestroyHandle above may have changed FControls.
    It = std::find(FControls.begin(), FControls.end(), C);
    if (It != FControls.end()) FControls.erase(It);
    C->FParent = nullptr;
    // An aligned, visible child leaves a gap, so the rest are aligned again.
    if (C->Align() != alNone && C->Visible()) Realign();
}

void TWinControl::RemoveFromTabList(TWinControl* W) {
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), W), FTabList.end());
}

bool TWinControl::ContainsControl(const TControl* Control) const {
    for (const TControl* C = Control; C != nullptr; C = C->Parent())
        if (C == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
    // Reverse order tests the frontmost child first.
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
        TControl* C = *It;
        if (!AllowWinControls && C->AsWinControl() != nullptr) continue;
        if (!C->Visible() || (!AllowDisabled && !C->Enabled())) continue;
        if (!PtInRect(C->BoundsRect(), Pos)) continue;
        const TPoint Local{Pos.X - C->Left(), Pos.Y - C->Top()};
        // The child gets the point in its own coordinates, and a zero CM_HITTEST answer lets the
        // point fall through to children behind it.
        if (C->Perform(CM_HITTEST, 0, MAKELPARAM(Local.X, Local.Y)) != 0) return C;
    }
    return nullptr;
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Only children owned by Root are reported.
    for (TControl* C : FControls)
        if (C->Owner() == Root) Proc(C);
}

// ---- Layout ---------------------------------------------------------------------------

TRect TWinControl::GetClientRect() const {
    // Without a window the base computes the rectangle from stored bounds.
    if (FHandle == nullptr) return TControl::GetClientRect();
    RECT R;
    ::GetClientRect(FHandle, &R);
    return R;
}

TPoint TWinControl::ClientOrigin() const {
    if (FHandle == nullptr) return TControl::ClientOrigin();
    POINT P{0, 0};
    ::ClientToScreen(FHandle, &P);
    return P;
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::DisableAlign() {
    ++FAlignLevel;
}

void TWinControl::EnableAlign() {
    // Only the outermost EnableAlign realigns, and only if a request was deferred in between.
    if (FAlignLevel > 0 && --FAlignLevel == 0 && ControlState().Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::AlignControl(TControl* AControl) {
    // While alignment is disabled, loading or already running, the request is only recorded in
    // csAlignmentNeeded, which also stops nested realignment.
    if (FAlignLevel > 0 || ComponentState().Contains(csLoading) || FRealigning) {
        SetControlState(ControlState() + csAlignmentNeeded);
        return;
    }
    SetControlState(ControlState() - csAlignmentNeeded);
    TRect R = GetClientRect();
    AdjustClientRect(R);
    AlignControls(AControl, R);
}

void TWinControl::Realign() {
    AlignControl(nullptr);
}

void TWinControl::AlignControls(TControl*, TRect& Rect) {
    FRealigning = true;
    const TQvAliveCheck Alive = AliveCheck();
    try {
        const TRect C = GetClientRect();
        const TSize Now{C.Width(), C.Height()};
        // Anchors are applied to every child against the current client size before docked
        // children are placed.
        for (TControl* K : std::vector<TControl*>(FControls)) K->ApplyAnchors(Now);
        std::vector<TQvAlignEntry> Entries;
        std::vector<TControl*> Aligned;
        for (size_t I = 0; I < FControls.size(); ++I) {
            TControl* K = FControls[I];
            if (K->Align() == alNone || K->Align() == alCustom || !K->Visible()) continue;
            TQvAlignEntry E;
            E.Align = K->Align();
            E.Bounds = K->BoundsRect();
            E.Margins = K->AlignWithMargins() ? K->Margins()->AsRect() : TRect{};
            // Order records each child's place in FControls; results are applied back in that same
            // order.
            E.Order = static_cast<int>(I);
            E.Constraints = K->Constraints();
            Entries.push_back(E);
            Aligned.push_back(K);
        }
        QvAlignEntries(Rect, Entries);
        for (size_t I = 0; I < Aligned.size() && Alive.Alive(); ++I)
            Aligned[I]->SetBoundsRect(Entries[I].Bounds);
    } catch (...) {
        // The flag is reset on the error path too, but only if this control still exists.
        if (Alive.Alive()) FRealigning = false;
        throw;
    }
    if (Alive.Alive()) FRealigning = false;
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (FHandle == nullptr) {
        const TSize Old{FWidth, FHeight};
        TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
        // Without a window nothing will send WM_SIZE, so a size change realigns directly.
        if (Old != TSize{FWidth, FHeight}) Realign();
        return;
    }
    int W = AWidth, H = AHeight;
    // Constraints may change the size, so the no-change test comes after them.
    CheckNewSize(W, H);
    if (ALeft == FLeft && ATop == FTop && W == FWidth && H == FHeight) return;
    // The window's WM_WINDOWPOSCHANGED brings the bounds back (UpdateBounds) and WM_SIZE
    // realigns and raises OnResize.
    const TQvAliveCheck Alive = AliveCheck();
    SetWindowPos(FHandle, nullptr, ALeft, ATop, W, H, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!Alive.Alive()) return;
    UpdateAnchorRules();
    RequestAlign();
}

void TWinControl::ChangeScale(int M, int D) {
    // Equal factors change nothing, and a zero divisor is refused.
    if (M == D || D == 0) return;
    DisableAlign();
    // Alignment is held off while children and this control scale, then runs once at the scope
    // exit.
    const TQvScopeExit OnExit([&] { EnableAlign(); });
    for (TControl* C : std::vector<TControl*>(FControls)) C->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
    // The children were scaled against the old size: anchored ones must not move again
    // when the realignment below sees the new one.
    for (TControl* C : FControls) C->UpdateAnchorRules();
}

// ---- Focus ----------------------------------------------------------------------------

void TWinControl::SetTabStop(bool Value) {
    if (FTabStop == Value) return;
    FTabStop = Value;
    Perform(CM_TABSTOPCHANGED);
}

int TWinControl::TabOrder() const {
    if (Parent() == nullptr) return -1;
    const auto& L = Parent()->FTabList;
    // The position in the parent's tab list; a parentless control reports -1.
    return static_cast<int>(std::find(L.begin(), L.end(), this) - L.begin());
}

void TWinControl::SetTabOrder(int Value) {
    if (Parent() == nullptr) {
        // Stored and applied by InsertControl once the control gets a parent.
        FPendingTabOrder = Value;
        return;
    }
    auto& L = Parent()->FTabList;
    L.erase(std::find(L.begin(), L.end(), this));
    const int N = static_cast<int>(L.size());
    // The value is clamped into the list: with 3 other entries, 10 appends at 3 and -2 inserts at
    // 0.
    L.insert(L.begin() + std::clamp(Value, 0, N), this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
    for (TWinControl* C : FTabList) {
        List.push_back(C);
        // Depth first: each windowed child is followed by its own descendants, before its next
        // sibling.
        C->GetTabOrderList(List);
    }
}

bool TWinControl::CanFocus() const {
    // The control and every ancestor must be visible and enabled.
    for (const TControl* C = this; C != nullptr; C = C->Parent())
        if (!C->Visible() || !C->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    return FHandle != nullptr && GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
    if (!CanFocus()) return;
    TWinControl* Root = GetRootControl(this);
    // While the root's window is hidden or inactive, focus is only recorded as the root's active
    // control; WMSetFocus passes it on when the root gets the focus.
    if (Root != this && Root != nullptr && !(Root->FShowing && GetActiveWindow() == Root->FHandle)) {
        Root->FActiveControl = this;
        return;
    }
    ::SetFocus(Handle());
}

void TWinControl::SetActiveControl(TWinControl* Control) {
    // A control outside this one is ignored.
    if (Control != nullptr && !ContainsControl(Control)) return;
    FActiveControl = Control;
    if (Control != nullptr && FShowing && GetActiveWindow() == FHandle && Control->CanFocus())
        ::SetFocus(Control->Handle());
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
    std::vector<TWinControl*> L;
    GetTabOrderList(L);
    if (L.empty()) return nullptr;
    const int N = static_cast<int>(L.size());
    int Start = static_cast<int>(std::find(L.begin(), L.end(), CurControl) - L.begin());
    // If CurControl is not in the list, forward starts at N-1 so the first tried is 0, and
    // backward starts at 0 so the first tried is N-1.
    if (Start == N) Start = GoForward ? N - 1 : 0;
    int I = Start;
    do {
        // Wraps around. With N=3 and Start=1, forward tries 2, 0, then 1 itself last before giving
        // up.
        I = GoForward ? (I + 1) % N : (I + N - 1) % N;
        TWinControl* C = L[static_cast<size_t>(I)];
        if (C->CanFocus() && (!CheckTabStop || C->TabStop()) && (!CheckParent || C->Parent() == this))
            return C;
    } while (I != Start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // Tab moves honour tab stops across the whole tree; arrow moves skip the tab stop test but
    // stay among direct children.
    if (TWinControl* C = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) C->SetFocus();
}

void TWinControl::FocusChanged(TWinControl* NewFocus) {
    TWinControl* Old = FFocusedControl;
    if (Old == NewFocus) return;
    FFocusedControl = NewFocus;
    if (NewFocus != nullptr) FActiveControl = NewFocus;
    const TQvAliveCheck Alive = AliveCheck();
    // Leave the containers the focus goes out of, innermost first, then enter the new
    // ones, outermost first. Both chains are taken before any handler runs, each control
    // with its own alive check: a handler may free a control of either chain (an in-place
    // editor ended as it loses the focus), free us, or move the focus again.
    struct TStep {
        TWinControl* Control;
        TQvAliveCheck Alive;
    };
    std::vector<TStep> Leave, Enter;
    for (TWinControl* C = Old; C != nullptr && !C->ContainsControl(NewFocus); C = C->Parent())
        Leave.push_back({C, C->AliveCheck()});
    // With focus moving from an edit in panel A to an edit in panel B on one form, Leave is editA
    // then panelA, and Enter is editB then panelB. CM_EXIT goes to editA and then panelA, and
    // CM_ENTER goes to panelB and then editB.
    for (TWinControl* C = NewFocus; C != nullptr && (Old == nullptr || !C->ContainsControl(Old)); C = C->Parent())
        Enter.push_back({C, C->AliveCheck()});
    const auto Tell = [&](const TStep& Step, UINT Msg) {
        if (Step.Alive.Alive()) Step.Control->Perform(Msg);
        // Returns false to stop once this root is freed or the focus has been moved elsewhere.
        return Alive.Alive() && FFocusedControl == NewFocus;
    };
    for (const TStep& Step : Leave)
        if (!Tell(Step, CM_EXIT)) return;
    for (auto It = Enter.rbegin(); It != Enter.rend(); ++It)
        if (!Tell(*It, CM_ENTER)) return;
    // LParam carries the new focus for every child that listens.
    TMessage M{CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(NewFocus), 0};
    Broadcast(M);
}

// Through copies: a handler may free the control (an in-place editor ended as it leaves).
void TWinControl::DoEnter() { Fire(OnEnter); }

void TWinControl::DoExit() { Fire(OnExit); }

// ---- Keys -----------------------------------------------------------------------------

// Through copies: a handler may free the control (an in-place editor ended by its Enter).
void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
    Fire(OnKeyDown, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
    Fire(OnKeyUp, Key, Shift);
}

void TWinControl::KeyPress(Char& Key) {
    Fire(OnKeyPress, Key);
}

bool TWinControl::DoKeyDown(TMessage& M) {
    return KeyStep<WORD>(
        M, [&](TWinControl* Root) { return Root->DoKeyDown(M); },
        [&](WORD& Key) { KeyDown(Key, KeyDataToShiftState(M.LParam)); });
}

bool TWinControl::DoKeyUp(TMessage& M) {
    return KeyStep<WORD>(
        M, [&](TWinControl* Root) { return Root->DoKeyUp(M); },
        [&](WORD& Key) { KeyUp(Key, KeyDataToShiftState(M.LParam)); });
}

bool TWinControl::DoKeyPress(TMessage& M) {
    return KeyStep<Char>(
        M, [&](TWinControl* Root) { return Root->DoKeyPress(M); }, [&](Char& Key) { KeyPress(Key); });
}

// True when the root took the key as a dialog key (the focused control did not want it).
bool TWinControl::WantsDialogKey(TMessage& M) {
    UINT Mask = 0;
    // Only Tab, arrows, Return, Escape and Alt can become dialog keys; every other key stays with
    // the control.
    switch (M.WParam) {
        case VK_TAB:
            Mask = DLGC_WANTTAB;
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            Mask = DLGC_WANTARROWS;
            break;
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_MENU:
            Mask = DLGC_WANTALLKEYS;
            break;
        default:
            return false;
    }
    // A control that claims the key, or whose dialog code wants it, keeps it; otherwise the root
    // is offered CM_DIALOGKEY.
    if (Perform(CM_WANTSPECIALKEY, M.WParam, M.LParam) != 0) return false;
    if (static_cast<UINT>(Perform(WM_GETDLGCODE)) & Mask) return false;
    TWinControl* Root = GetRootControl(this);
    return Root != nullptr && Root->Perform(CM_DIALOGKEY, M.WParam, M.LParam) != 0;
}

void TWinControl::DialogKey(TMessage& M) {
    // Only the root handles Tab and arrows itself, and only without Alt or Ctrl.
    if (Parent() == nullptr && !KeyDataToShiftState(M.LParam).Contains(ssAlt) &&
        !KeyDataToShiftState(M.LParam).Contains(ssCtrl)) {
        switch (M.WParam) {
            case VK_TAB:
                // Shift+Tab moves backward; Tab moves forward.
                SelectNext(FFocusedControl, !KeyDataToShiftState(M.LParam).Contains(ssShift), true);
                M.Result = 1;
                return;
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN:
                // Arrows move among the siblings of the focused control: right and down go
                // forward, left and up go back.
                if (FFocusedControl != nullptr && FFocusedControl->Parent() != nullptr)
                    FFocusedControl->Parent()->SelectNext(FFocusedControl,
                                                          M.WParam == VK_RIGHT || M.WParam == VK_DOWN, false);
                M.Result = 1;
                return;
            default:
                break;
        }
    }
    // Other keys go to the children until one sets a nonzero Result.
    Broadcast(M, true);
}

// ---- Messages -------------------------------------------------------------------------

void TWinControl::Broadcast(TMessage& Message, bool StopOnResult) {
    const TQvAliveCheck Alive = AliveCheck();
    // A snapshot with per-child alive checks lets handlers free or move children; those are
    // skipped, and the loop ends if this control is freed.
    const std::vector<TControl*> Snapshot = FControls;
    std::vector<TQvAliveCheck> Checks;
    Checks.reserve(Snapshot.size());
    for (TControl* C : Snapshot) Checks.push_back(C->AliveCheck());
    for (size_t I = 0; I < Snapshot.size(); ++I) {
        if (!Alive.Alive()) return;
        if (!Checks[I].Alive() || Snapshot[I]->Parent() != this) continue;
        Snapshot[I]->WindowProc(Message);
        if (StopOnResult && Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT Msg) {
    // LParam carries this control for the children.
    TMessage M{Msg, 0, reinterpret_cast<LPARAM>(this), 0};
    Broadcast(M);
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::Invalidate() {
    // The background is erased unless the control is opaque.
    if (FHandle != nullptr) InvalidateRect(FHandle, nullptr, !ControlStyle().Contains(csOpaque));
}

void TWinControl::Update() {
    if (FHandle != nullptr) UpdateWindow(FHandle);
}

void TWinControl::MainWndProc(TMessage& Message) {
    // A copy keeps the functor alive even if a handler replaces WindowProc during the call.
    const TWndMethod Proc = WindowProc;
    if (Proc) Proc(Message);
}

void TWinControl::DefaultHandler(TMessage& M) {
    if (FHandle == nullptr) {
        // With no window there is no default processing, so the result is 0.
        M.Result = 0;
        return;
    }
    M.Result = DefWindowProc(FHandle, M.Msg, M.WParam, M.LParam);
}

void TWinControl::TrackMouse() {
    if (FHandle == nullptr) return;
    TRACKMOUSEEVENT T;
    // Asks for WM_MOUSELEAVE, which WndProc uses to recompute the hovered control.
    T.dwFlags = TME_LEAVE;
    T.hwndTrack = FHandle;
    TrackMouseEvent(&T);
}

void TWinControl::ForwardMouse(TMessage& M, bool& Handled) {
    Handled = false;
    TControl* Target = nullptr;
    TControl* Captured = QvCaptureControl();
    const TPoint P{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
    // While this window holds the capture, only a captured windowless child of it receives the
    // message.
    if (FHandle != nullptr && GetCapture() == FHandle) {
        if (Captured != nullptr && Captured->Parent() == this) Target = Captured;
    } else {
        Target = ControlAtPos(P, false);
    }
    if (Target == nullptr) return;
    UINT Msg = M.Msg;
    // Children that take no double clicks get a second button-down instead.
    if (!Target->ControlStyle().Contains(csDoubleClicks)) {
        if (Msg == WM_LBUTTONDBLCLK) Msg = WM_LBUTTONDOWN;
        if (Msg == WM_RBUTTONDBLCLK) Msg = WM_RBUTTONDOWN;
        if (Msg == WM_MBUTTONDBLCLK) Msg = WM_MBUTTONDOWN;
    }
    const TQvAliveCheck Alive = AliveCheck();
    // The child gets coordinates relative to its own top-left corner.
    M.Result = Target->Perform(Msg, M.WParam, MAKELPARAM(P.X - Target->Left(), P.Y - Target->Top()));
    Handled = true;
    // The window still answers as it would (a right button release asks for a context menu).
    if (Alive.Alive() && M.Result == 0 && FHandle != nullptr)
        M.Result = DefWindowProc(FHandle, M.Msg, M.WParam, M.LParam);
}

void TWinControl::SetCursorFor(TMessage& M) {
    // The hit-test code is the signed low word of LParam.
    const int Hit = static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(M.LParam)));
    // The screen's override first, then a running drag's cursor, then the control's own
    // (the windowless child's under the pointer), else the class cursor.
    if (Hit == HTCLIENT && reinterpret_cast<HWND>(M.WParam) == FHandle) {
        TCursor Cursor = Screen != nullptr ? Screen->Cursor() : crDefault;
        if (Cursor == crDefault) Cursor = TQvDragDrop::Cursor();
        POINT P;
        if (Cursor == crDefault) {
            Cursor = this->Cursor();
            if (GetCursorPos(&P))
                if (TControl* G = ControlAtPos(ScreenToClient(P), false); G != nullptr && G->Cursor() != crDefault)
                    Cursor = G->Cursor();
        }
        if (Cursor != crDefault) {
            ::SetCursor(CursorHandle(Cursor));
            M.Result = 1;
            return;
        }
    }
    DefaultHandler(M);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC Dc, TControl* First) {
    // Painting starts at First or at the front of the list, over a copy so a paint handler can
    // change FControls.
    auto It = First != nullptr ? std::find(FControls.begin(), FControls.end(), First) : FControls.begin();
    const std::vector<TControl*> Rest(It, FControls.end());
    for (TControl* C : Rest) {
        if (C->AsWinControl() != nullptr || !C->Visible()) continue;
        const TRect R = C->BoundsRect();
        if (!RectVisible(Dc, &R)) continue;
        const int Saved = SaveDC(Dc);
        // Each windowless child paints at its own origin, clipped to its own size; SaveDC and
        // RestoreDC undo both for the next child.
        OffsetViewportOrgEx(Dc, R.Left, R.Top, nullptr);
        IntersectClipRect(Dc, 0, 0, R.Width(), R.Height());
        C->Perform(WM_PAINT, reinterpret_cast<WPARAM>(Dc), 0);
        RestoreDC(Dc, Saved);
    }
}

void TWinControl::PaintHandler(TMessage& M) {
    const TQvAliveCheck Alive = AliveCheck();
    // A DC in WParam means painting into that DC without BeginPaint.
    if (M.WParam != 0) {
        const HDC Dc = reinterpret_cast<HDC>(M.WParam);
        PaintWindow(Dc);
        if (Alive.Alive()) PaintControls(Dc, nullptr);
        return;
    }
    PAINTSTRUCT Ps;
    // The handle is kept so EndPaint pairs with the same window as BeginPaint.
    const HWND H = FHandle;
    const HDC Dc = BeginPaint(H, &Ps);
    PaintWindow(Dc);
    if (Alive.Alive()) PaintControls(Dc, nullptr);
    EndPaint(H, &Ps);
}

void TWinControl::WndProc(TMessage& M) {
    const TQvAliveCheck Alive = AliveCheck();
    // A running drag sees input first and may take it.
    if (TQvDragDrop::Dragging() && FHandle != nullptr && TQvDragDrop::InputMessage(FHandle, M)) return;
    if (!Alive.Alive()) return;
    // The hint cycle sees mouse and key input before any handling.
    if (TQvHintCycle* Hints = Application != nullptr ? Application->HintCycle() : nullptr;
        Hints != nullptr && (IsMouseMessage(M.Msg) || M.Msg == WM_MOUSELEAVE || M.Msg == WM_KEYDOWN ||
                             M.Msg == WM_SYSKEYDOWN || M.Msg == WM_NCLBUTTONDOWN)) {
        Hints->InputMessage(this, M);
        if (!Alive.Alive()) return;
    }
    // Cases that return are fully handled; those that break continue to the generic handling
    // below.
    switch (M.Msg) {
        case WM_MOUSEMOVE:
            if (!WMMouseMove(M)) return;
            break;
        case WM_MOUSELEAVE: {
            POINT S;
            // The pointer has left this window, so hover is recomputed from the cursor, which may
            // now be over another control's window.
            QvSetMouseControl(GetCursorPos(&S) ? ControlAtScreen(S) : nullptr);
            return;
        }
        case WM_PAINT:
            return PaintHandler(M);
        case WM_ERASEBKGND:
            return WMEraseBkgnd(M);
        case WM_SETCURSOR:
            return SetCursorFor(M);
        case WM_CONTEXTMENU:
            if (!WMContextMenu(M)) return;
            break;
        case WM_MOUSEWHEEL:
            // Offered to the control first as CM_MOUSEWHEEL; when unhandled, default processing
            // gets it.
            M.Result = Perform(CM_MOUSEWHEEL, M.WParam, M.LParam);
            if (M.Result == 0 && Alive.Alive()) DefaultHandler(M);
            return;
        case WM_WINDOWPOSCHANGED:
            UpdateBounds();
            return DefaultHandler(M);
        case WM_SIZE:
            return WMSize(M);
        case WM_SETFOCUS:
            return WMSetFocus(M);
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // A dialog key ends here; otherwise the control's key events run.
            if (WantsDialogKey(M) || !Alive.Alive() || DoKeyDown(M)) return;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (DoKeyUp(M)) return;
            break;
        case WM_CHAR:
        case WM_SYSCHAR:
            if (!WMChar(M)) return;
            break;
        case WM_NCDESTROY:
            return WMNCDestroy(M);
        default:
            if (ControlMessage(M)) return;
            break;
    }
    // Mouse messages go to children or to the control's events; everything else goes to the base.
    if (IsMouseMessage(M.Msg)) return MouseMessage(M);
    TControl::WndProc(M);
}

bool TWinControl::WMMouseMove(TMessage& M) {
    const TQvAliveCheck Alive = AliveCheck();
    POINT S{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
    // Hover is tracked in screen coordinates, so the client point is converted first.
    if (FHandle != nullptr) ::ClientToScreen(FHandle, &S);
    QvSetMouseControl(ControlAtScreen(S));
    if (!Alive.Alive()) return false;
    // Re-armed on every move so WM_MOUSELEAVE keeps coming.
    TrackMouse();
    return true;
}

void TWinControl::WMEraseBkgnd(TMessage& M) {
    const HDC Dc = reinterpret_cast<HDC>(M.WParam);
    if (Dc == nullptr) return;
    // Fills the client area with the control's color and reports the background as erased.
    const HBRUSH B = CreateSolidBrush(ColorToRGB(Color()));
    const TRect R = GetClientRect();
    FillRect(Dc, &R, B);
    DeleteObject(B);
    M.Result = 1;
}

bool TWinControl::WMContextMenu(TMessage& M) {
    // A windowless child under the point answers first.
    const TPoint Pt{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
    // (-1,-1) means the menu was asked for from the keyboard, which has no point to test, so
    // default handling continues.
    if (Pt.X == -1 && Pt.Y == -1) return true;
    TControl* G = ControlAtPos(ScreenToClient(Pt), false);
    if (G == nullptr) return true;
    const TQvAliveCheck Alive = AliveCheck();
    M.Result = G->Perform(WM_CONTEXTMENU, M.WParam, M.LParam);
    // Default handling continues only if the child left Result at 0 and this control still exists.
    return M.Result == 0 && Alive.Alive();
}

void TWinControl::WMSize(TMessage& M) {
    const TQvAliveCheck Alive = AliveCheck();
    DefaultHandler(M);
    if (!Alive.Alive()) return;
    const TRect C = GetClientRect();
    const TSize Now{C.Width(), C.Height()};
    // Realigns only when the client size changed since the last WM_SIZE.
    if (Now != FLastClientSize) {
        FLastClientSize = Now;
        Realign();
        if (!Alive.Alive()) return;
    }
    // OnResize is not raised while loading.
    if (!ComponentState().Contains(csLoading)) Resize();
}

void TWinControl::WMSetFocus(TMessage& M) {
    const TQvAliveCheck Alive = AliveCheck();
    DefaultHandler(M);
    if (!Alive.Alive()) return;
    TWinControl* Root = GetRootControl(this);
    if (Root == nullptr) return;
    // A root that gets the focus passes it straight to its remembered active control.
    if (Root == this && FActiveControl != nullptr && FActiveControl != this && FActiveControl->CanFocus()) {
        ::SetFocus(FActiveControl->Handle());
        return;
    }
    Root->FocusChanged(this);
}

bool TWinControl::WMChar(TMessage& M) {
    TWinControl* Root = GetRootControl(this);
    if (M.Msg == WM_SYSCHAR) {
        // Alt+Space and Alt keys that no control claims keep their default handling; a claimed one
        // sets Result 1 and stops.
        if (M.WParam == VK_SPACE || Root == nullptr || Root->Perform(CM_DIALOGCHAR, M.WParam, M.LParam) == 0)
            return true;
        M.Result = 1;
        return false;
    }
    const TQvAliveCheck Alive = AliveCheck();
    // A control that does not want characters offers each one to the root as a dialog character
    // first.
    if (!(static_cast<UINT>(Perform(WM_GETDLGCODE)) & DLGC_WANTCHARS) && Root != nullptr &&
        Root->Perform(CM_DIALOGCHAR, M.WParam, M.LParam) != 0)
        return false;
    return Alive.Alive() && !DoKeyPress(M);
}

void TWinControl::WMNCDestroy(TMessage& M) {
    DefaultHandler(M);
    // Also runs when the window is destroyed from outside, so the control never keeps a dead
    // handle.
    if (FHandle != nullptr) RemoveProp(FHandle, ControlProp);
    QvRootControlGone(this);
    FHandle = nullptr;
    FShowing = false;
}

bool TWinControl::ControlMessage(TMessage& M) {
    switch (M.Msg) {
        case CM_DIALOGKEY:
            // The root handles dialog keys itself; other controls pass them to their children.
            if (Parent() == nullptr)
                DialogKey(M);
            else
                Broadcast(M, true);
            return true;
        case CM_DIALOGCHAR:
        case CM_FOCUSCHANGED:
            Broadcast(M, M.Msg == CM_DIALOGCHAR);
            return true;
        case CM_ENTER:
            DoEnter();
            return true;
        case CM_EXIT:
            DoExit();
            return true;
        case CM_SHOWINGCHANGED:
            if (FHandle == nullptr) return true;
            if (FShowing)
                ShowWindow(FHandle, Parent() != nullptr ? SW_SHOWNA : SW_SHOW);
            else if (!Visible() || Parent() == nullptr)
                ShowWindow(FHandle, SW_HIDE);
            return true;
        case CM_VISIBLECHANGED:
            UpdateControlState();
            return true;
        case CM_ENABLEDCHANGED:
            // Focus moves on before the window is disabled.
            if (!Enabled() && Focused())
                if (TWinControl* Root = GetRootControl(this); Root != nullptr && Root != this)
                    Root->SelectNext(this, true, true);
            if (FHandle != nullptr) EnableWindow(FHandle, Enabled());
            Invalidate();
            return true;
        case CM_COLORCHANGED:
            Invalidate();
            NotifyControls(CM_PARENTCOLORCHANGED);
            return true;
        case CM_SHOWHINTCHANGED:
            NotifyControls(CM_PARENTSHOWHINTCHANGED);
            return true;
        default:
            return false;
    }
}

void TWinControl::MouseMessage(TMessage& M) {
    const TQvAliveCheck Alive = AliveCheck();
    bool Handled;
    ForwardMouse(M, Handled);
    if (Handled || !Alive.Alive()) return;
    // The window's default answer first (a right button release asks for the context
    // menu), then the control's mouse events.
    DefaultHandler(M);
    if (Alive.Alive()) HandleMouseMessage(M);
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // Alignment is deferred while loading, so it runs once here.
    Realign();
}

// ---- TGraphicControl and TCustomControl -----------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WndProc(TMessage& M) {
    // A windowless control paints only into the DC its parent passes in WParam.
    if (M.Msg == WM_PAINT && M.WParam != 0) {
        FCanvas->Lock();
        FCanvas->SetHandle(reinterpret_cast<HDC>(M.WParam));
        const TQvAliveCheck Alive = AliveCheck();
        // The canvas is released only if the control survived Paint.
        const TQvScopeExit OnExit([&] {
            if (!Alive.Alive()) return;
            FCanvas->SetHandle(nullptr);
            FCanvas->Unlock();
        });
        Paint();
        return;
    }
    TControl::WndProc(M);
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWindow(HDC Dc) {
    FCanvas->Lock();
    FCanvas->SetHandle(Dc);
    const TQvAliveCheck Alive = AliveCheck();
    const TQvScopeExit OnExit([&] {
        if (!Alive.Alive()) return;
        FCanvas->SetHandle(nullptr);
        FCanvas->Unlock();
    });
    Paint();
}
