// The message dispatch of TPelluxForm (the form skin's window procedure), kept apart
// from its properties and painting in uPelluxForm.cpp.

#include <algorithm>

#include "forms/uPelluxForm.h"
#include "forms/uPelluxMainMenu.h"
#include "forms/uPelluxNCCtrlBase.h"
#include "forms/uPelluxNCImage.h"
#include "forms/uPelluxNCLabel.h"
#include "forms/uQvFormBorder.h"
#include "framework/uQvApplication.h"
#include "platform/uQvMessages.h"
#include "platform/uQvMonitors.h"
#include "platform/uQvTimers.h"
#include "platform/uQvWinPaint.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"

namespace {

// The system's drag-full-windows setting while a drag of ours has changed it.
BOOL SavedDragFullWindows = TRUE;

bool IsMainForm(const TCustomForm* F) {
    return Application != nullptr && Application->MainForm() == F;
}

}  // namespace

// Each message of the hooked form goes to its handler; with no destination form everything passes
// on untouched. The alive check is taken once here so that the inline cases below can tell whether
// a call they made destroyed the skin before they touch a member again.
void TPelluxForm::NewWndProc(TMessage& M) {
    TCustomForm* F = DestForm();
    if (F == nullptr) return PassOn(M);
    const TQvAliveCheck Alive = AliveCheck();
    switch (M.Msg) {
        case WM_SIZE:
            return WMSize(M);
        case WM_PAINT:
            return WMPaint(M);
        case WM_ERASEBKGND:
            // The background always counts as erased, so the window never fills itself with its
            // class brush. The cached background is painted here only when EraseBackGround is set;
            // otherwise WMPaint paints it.
            M.Result = 1;
            if (FEraseBackGround) FBackground.PaintErase(reinterpret_cast<HDC>(M.WParam), Look());
            return;
        case WM_SETCURSOR:
            // A title-bar button shows its own cursor.
            if (reinterpret_cast<HWND>(M.WParam) == Wnd() && PelluxNCCursorShown) {
                M.Result = 1;
                return;
            }
            return PassOn(M);
        case WM_GETMINMAXINFO:
            return WMGetMinMaxInfo(M);
        case WM_WINDOWPOSCHANGING:
            return WMWindowPosChanging(M);
        case WM_WINDOWPOSCHANGED:
            return WMWindowPosChanged(M);
        case WM_NCCALCSIZE:
            return WMNCCalcSize(M);
        case WM_NCHITTEST:
            return WMNCHitTest(M);
        case WM_NCPAINT:
        case WM_NCACTIVATE:
            // Without the skin the window paints (and reserves) its own frame.
            if (!FActive) return PassOn(M);
            // Both messages return 1 without passing on, so the window draws no caption of its own
            // when it is activated or deactivated. Only WM_NCPAINT paints, and it first rebuilds
            // the region if the size or state changed since the region was made.
            if (M.Msg == WM_NCPAINT) {
                if (RegionStale()) RebuildRegion();
                PaintNC();
            }
            M.Result = 1;
            return;
        case WM_NCMOUSEMOVE:
            return WMNCMouseMove(M);
        case WM_NCLBUTTONDOWN:
            return WMNCLButtonDown(M);
        case WM_NCLBUTTONUP:
            return WMNCLButtonUp(M);
        case WM_NCLBUTTONDBLCLK:
            return WMNCLButtonDblClk(M);
        case WM_SYSCOMMAND:
            return WMSysCommand(M);
        case WM_TIMER:
            return WMTimer(M);
        case WM_DPICHANGED:
            return WMDpiChanged(M);
        case WM_DWMCOMPOSITIONCHANGED:
            if (FImageBorder != nullptr) FImageBorder->CompositionChanged();
            return PassOn(M);
        case MM_REFRESHSKIN:
            RebuildCaches();
            Repaint();
            return;
        case MM_NCPAINT:
            // This skin-posted repaint is dropped while the skin is off or the form is minimized.
            // After the frame is painted, an opaque image border's top window is asked to repaint
            // with the same parameters, but only if the skin is still alive.
            if (!FActive || Iconic()) return;
            if (RegionStale()) RebuildRegion();
            PaintNC();
            if (Alive.Alive() && FImageBorder != nullptr && !FImageBorder->Transparent())
                if (HWND Top = FImageBorder->TopBorderWindow())
                    SendMessage(Top, MM_NCPAINT, M.WParam, M.LParam);
            return;
        case MM_SKINRESCHANGED:
            // The flag is set while FollowSkinRes runs for this message. It is cleared only when
            // the skin survived the call.
            FMM_SKINRESCHANGED = true;
            FollowSkinRes();
            if (Alive.Alive()) FMM_SKINRESCHANGED = false;
            return;
        case MM_ADDNCCTRL:
            return AddNCCtrl(M.WParam);
        case MM_REMOVENCCTRL:
            return RemoveNCCtrl(M.WParam);
        case CM_DIALOGKEY:
        case CM_DIALOGCHAR:
            // Alt alone never opens the platform's system menu.
            if (M.Msg == CM_DIALOGKEY && M.WParam == VK_MENU) {
                M.Result = 1;
                return;
            }
            // The title-bar menu gets the key code cut to a WORD. If it takes the key, the result
            // is marked as handled, but only while the skin is still alive.
            if (FMainMenu->Accelerate(static_cast<WORD>(M.WParam))) {
                if (Alive.Alive()) M.Result = 1;
                return;
            }
            return PassOn(M);
        case MM_MENUCLOSED:
            // When MenuClosed reports that another menu should follow, that menu is opened 20 ms
            // later from SkinTimerNextMenu rather than inside this message.
            if (FMainMenu->MenuClosed())
                if (HWND H = Wnd()) SetTimer(H, SkinTimerNextMenu, 20, nullptr);
            return;
        case CM_VISIBLECHANGED:
            // The form handles the change first. The border then follows it: Restoring when the
            // form became visible, Minimizing when it was hidden.
            PassOn(M);
            if (!Alive.Alive() || FImageBorder == nullptr) return;
            if (F->Visible())
                FImageBorder->Restoring();
            else
                FImageBorder->Minimizing();
            return;
        case CM_SHOWINGCHANGED:
            return CMShowingChanged(M);
        default:
            return PassOn(M);
    }
}

// The form lays itself out before anything here runs. The region is marked stale, and the 50 ms
// NCPaint timer is set again under the same id, which replaces the earlier one. During a resize
// drag the frame is therefore repainted only after the WM_SIZE messages pause for 50 ms.
void TPelluxForm::WMSize(TMessage& M) {
    const TQvAliveCheck Alive = AliveCheck();
    PassOn(M);
    if (!Alive.Alive()) return;
    FRgnChanged = true;
    if (HWND H = Wnd()) SetTimer(H, SkinTimerNCPaint, 50, nullptr);
    if (FImageBorder != nullptr) FImageBorder->SetBoundsWithForm();
    // However the window got minimized (its button, the window manager, a dock), the border
    // goes with it at once; no poll of the minimized state keeps an idle form awake.
    if (M.WParam == SIZE_MINIMIZED && FImageBorder != nullptr && Iconic()) FImageBorder->Minimizing();
    // However the window left its minimized state (window manager, SW_RESTORE, WindowState),
    // the form must not stay hidden at alpha 0.
    if (M.WParam != SIZE_MINIMIZED && (FFormState & QvFormMinimizing) && !Iconic()) Restoring();
    // A stretched or 9-block picture depends on the client size, so it needs a full repaint; other
    // styles and fills keep their look across sizes.
    if (Alive.Alive() && FStyle == ssPicture && (FFillStyle == mfsStretch || FFillStyle == mfs9Block))
        Repaint();
}

// This uses the DC passed in WParam when there is one; otherwise it opens its own BeginPaint.
// EndPaint is called only for its own paint, and only if the window still exists after the
// controls painted.
void TPelluxForm::WMPaint(TMessage& M) {
    const HWND H = Wnd();
    HDC Dc = reinterpret_cast<HDC>(M.WParam);
    PAINTSTRUCT Ps;
    const bool Own = Dc == nullptr;
    if (Own) {
        if (H == nullptr) return;
        Dc = BeginPaint(H, &Ps);
    }
    const TQvAliveCheck Alive = AliveCheck();
    FBackground.PaintClient(Dc, Look());
    // The form's windowless controls paint over the background.
    TMessage Controls{WM_PAINT, reinterpret_cast<WPARAM>(Dc), 0, 0};
    PassOn(Controls);
    if (Own && IsWindow(H)) EndPaint(H, &Ps);
    if (Alive.Alive()) M.Result = 1;
}

// The skin limits apply only while the skin is on, the form has a border, and both MINMAXINFO and
// the window exist. They are computed from the nearest monitor, its work area, the scaled title
// height and the form's Constraints. The message is then still passed on, so the form's own
// handling sees the adjusted values.
void TPelluxForm::WMGetMinMaxInfo(TMessage& M) {
    auto* Info = reinterpret_cast<MINMAXINFO*>(M.LParam);
    const HWND H = Wnd();
    if (FActive && HasBorder() && Info != nullptr && H != nullptr) {
        MONITORINFO Mi;
        GetMonitorInfo(MonitorFromWindow(H, MONITOR_DEFAULTTONEAREST), &Mi);
        const TSizeConstraints* C = DestForm()->Constraints();
        TQvMinMaxInput In;
        In.Monitor = Mi.rcMonitor;
        In.Work = Mi.rcWork;
        In.DesignedMaximized = FOldWS == wsMaximized;
        In.Title = ScaledTitle();
        In.FlatFrame = FFlatFrame;
        In.MinWidth = C->MinWidth();
        In.MinHeight = C->MinHeight();
        In.MaxWidth = C->MaxWidth();
        In.MaxHeight = C->MaxHeight();
        SkinMinMaxInfo(*Info, In);
        M.Result = 0;
    }
    PassOn(M);
}

void TPelluxForm::WMWindowPosChanging(TMessage& M) {
    TCustomForm* F = DestForm();
    if (const auto* Wp = reinterpret_cast<const WINDOWPOS*>(M.LParam)) {
        const UINT Fl = Wp->flags;
        constexpr UINT Minimize = SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_NOCOPYBITS;
        constexpr UINT HideMain = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW;
        const TQvAliveCheck Alive = AliveCheck();
        // All four of the Minimize flags set together count as a minimize. The main form's hide
        // with no size, move, z-order or activation also counts as one. Minimizing runs only while
        // the form is visible. For other forms, the border just follows a hide, or a show that
        // does not leave the form minimized.
        if ((Fl & Minimize) == Minimize || ((Fl & HideMain) == HideMain && IsMainForm(F))) {
            if (F->Visible()) Minimizing();
        } else if (!IsMainForm(F) && FImageBorder != nullptr) {
            if (Fl & SWP_HIDEWINDOW) FImageBorder->Minimizing();
            if ((Fl & SWP_SHOWWINDOW) && !Iconic()) FImageBorder->Restoring();
        }
        // If the skin was destroyed by the calls above, the message is not passed on.
        if (!Alive.Alive()) return;
    }
    PassOn(M);
}

void TPelluxForm::WMWindowPosChanged(TMessage& M) {
    const auto* Wp = reinterpret_cast<const WINDOWPOS*>(M.LParam);
    // The border is hidden while the form is maximized or minimized, and the frame width drops to
    // 0 only for maximized. In the normal state the frame comes back and the border moves to the
    // position given in WINDOWPOS.
    if (Zoomed() || Iconic()) {
        if (Zoomed()) ShowFrame(false);
        if (FImageBorder != nullptr) FImageBorder->Hide();
    } else {
        ShowFrame(true);
        if (FImageBorder != nullptr && Wp != nullptr) FImageBorder->MoveWithForm(Wp->x, Wp->y);
    }
    PassOn(M);
}

void TPelluxForm::WMNCCalcSize(TMessage& M) {
    if (!FActive || !HasBorder()) return PassOn(M);
    // The frame follows the window's state however it changed (a maximize by ShowWindow
    // too), so the client rectangle always matches what is painted.
    SyncFrame();
    // With WParam nonzero, LParam holds NCCALCSIZE_PARAMS, and rgrc[0] is the proposed window
    // rectangle. It is replaced by the skin's client rectangle. Because the message is never
    // passed on here, the system reserves none of its own frame.
    RECT* R = M.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(M.LParam)->rgrc[0]
                       : reinterpret_cast<RECT*>(M.LParam);
    if (R != nullptr) *R = SkinCalcClientRect(*R, Metrics());
    M.Result = 0;
}

// The screen point is moved into window coordinates. For example, on a window whose left edge is
// at 100, a press at screen x 103 becomes x 3, which is inside a 5-pixel HitTestWidth.
// FIgnoreNCHit records whether the answer was a sizing zone.
void TPelluxForm::WMNCHitTest(TMessage& M) {
    const HWND H = Wnd();
    if (!FActive || !HasBorder() || H == nullptr) return PassOn(M);
    RECT W;
    GetWindowRect(H, &W);
    TQvHitZones Z;
    Z.Width = W.Width();
    Z.Height = W.Height();
    Z.HitTestWidth = FHitTestWidth;
    const TFormBorderStyle B = DestForm()->BorderStyle();
    Z.Resizable = B == bsSizeable || B == bsSizeToolWin;
    Z.Maximized = IsZoomed(H);
    const TPoint P{GET_X_LPARAM(M.LParam) - W.Left, GET_Y_LPARAM(M.LParam) - W.Top};
    M.Result = SkinHitTest(P, Z, Metrics());
    FIgnoreNCHit = IsSizingHit(static_cast<int>(M.Result));
}

void TPelluxForm::WMNCMouseMove(TMessage& M) {
    const TQvAliveCheck Alive = AliveCheck();
    PassOn(M);
    if (!Alive.Alive()) return;
    // The screen point goes to the title-bar controls through ForEach, so they can track the
    // mouse. The form's own handling runs first.
    const TPoint P{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
    FTitleControls.ForEach([P](TPelluxNCCtrlBase* C) {
        C->NCMouseMove(P);
        return false;
    });
}

void TPelluxForm::WMNCLButtonDown(TMessage& M) {
    const int Hit = static_cast<int>(M.WParam);
    const TDragFullWindowsKind Drag = FOptions->DragFullWindows();
    bool Changed = false;
    // The system-wide drag setting is changed only for a caption or sizing press, and only when
    // the option is not wkSystem. The old value is saved first. Changed is true only if setting
    // the new value succeeded, so only then is the saved value put back.
    if (Drag != wkSystem && (Hit == HTCAPTION || IsSizingHit(Hit))) {
        SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &SavedDragFullWindows, 0);
        Changed = SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, Drag == wkActive ? 1 : 0, nullptr, 0) != FALSE;
    }
    const TQvAliveCheck Alive = AliveCheck();
    try {
        // The move or size loop runs inside when no title-bar control takes the press.
        if (!(FActive && DispatchClick(true)) && Alive.Alive()) PassOn(M);
    } catch (...) {
        if (Changed) SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, SavedDragFullWindows ? 1 : 0, nullptr, 0);
        throw;
    }
    // After the loop the border is placed at the form's final position.
    if (Alive.Alive() && FImageBorder != nullptr)
        FImageBorder->MoveWithForm(DestForm()->Left(), DestForm()->Top());
    if (Changed) SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, SavedDragFullWindows ? 1 : 0, nullptr, 0);
}

void TPelluxForm::WMNCLButtonUp(TMessage& M) {
    const TQvAliveCheck Alive = AliveCheck();
    if (!(FActive && DispatchClick(false)) && Alive.Alive()) PassOn(M);
}

void TPelluxForm::WMNCLButtonDblClk(TMessage& M) {
    M.Result = 0;
    // A double click is swallowed when the cursor is on any visible title-bar control other than a
    // label or an image.
    for (TPelluxNCCtrlBase* C : FTitleControls.List())
        if (dynamic_cast<TPelluxNCLabel*>(C) == nullptr && dynamic_cast<TPelluxNCImage*>(C) == nullptr &&
            C->Visible() && C->CursorEnter())
            return;
    const HWND H = Wnd();
    const TFormBorderStyle B = DestForm()->BorderStyle();
    // Only a form with the maximize icon and a single or sizeable border toggles. The press must
    // lie inside the title bar; at 96 dpi, with a title of 27, a double click at window y 30 does
    // nothing.
    if (H == nullptr || !FOldBorderIcons.Contains(biMaximize) || (B != bsSingle && B != bsSizeable)) return;
    RECT W;
    GetWindowRect(H, &W);
    const TPoint P{GET_X_LPARAM(M.LParam) - W.Left, GET_Y_LPARAM(M.LParam) - W.Top};
    if (!PtInRect(Rect(0, 0, W.Width(), ScaledTitle()), P)) return;
    const bool Max = (GetWindowLongPtr(H, GWL_STYLE) & WS_MAXIMIZE) != 0;
    // The toggle goes out as a WM_SYSCOMMAND, so it passes through WMSysCommand and its frame and
    // border steps.
    SendMessage(H, WM_SYSCOMMAND, Max ? SC_RESTORE : SC_MAXIMIZE, 0);
}

void TPelluxForm::WMSysCommand(TMessage& M) {
    const TQvAliveCheck Alive = AliveCheck();
    TCustomForm* F = DestForm();
    // The low four bits of the command are masked off before comparing. On minimize, Minimizing
    // runs after the default handling. On maximize, the frame is hidden before the default
    // handling, so the maximized window is laid out without it.
    switch (M.WParam & 0xFFF0) {
        case SC_MINIMIZE:
            PassOn(M);
            if (Alive.Alive()) Minimizing();
            return;
        case SC_MAXIMIZE:
            ShowFrame(false);
            PassOn(M);
            if (Alive.Alive() && FImageBorder != nullptr) FImageBorder->ReAlign();
            return;
        case SC_RESTORE:
            PassOn(M);
            if (!Alive.Alive()) return;
            // A restore that leaves the form minimized does not show the frame. Restoring still
            // runs in that case, and the border is realigned and moved to the form.
            if (!Iconic()) ShowFrame(true);
            Restoring();
            if (Alive.Alive() && FImageBorder != nullptr) {
                FImageBorder->ReAlign();
                FImageBorder->MoveWithForm(F->Left(), F->Top());
            }
            return;
        default:
            return PassOn(M);
    }
}

void TPelluxForm::WMTimer(TMessage& M) {
    const HWND H = Wnd();
    TCustomForm* F = DestForm();
    // Each timer fires once: it is killed before its work.
    switch (M.WParam) {
        case SkinTimerNCPaint:
            KillTimer(H, SkinTimerNCPaint);
            // WParam 1 asks for the whole frame to be repainted.
            SendMessage(H, WM_NCPAINT, 1, 0);
            return;
        case SkinTimerShown: {
            KillTimer(H, SkinTimerShown);
            const TQvAliveCheck Alive = AliveCheck();
            if (FImageBorder != nullptr) {
                FImageBorder->CheckFormAlpha(true);
                FImageBorder->ShowWithForm(FTitleControls.List());
            }
            // The alpha saved in CMShowingChanged is put back only after the border has shown
            // itself with the title-bar controls. The form stays at alpha 0 until then.
            if (FFixedStartFlash) {
                F->SetAlphaBlend(FOldAlphaBlend.Enabled);
                F->SetAlphaBlendValue(FOldAlphaBlend.Value);
            }
            if (!Alive.Alive() || F->WindowState() != wsMaximized || H == nullptr) return;
            // The nudge that makes a form designed maximized take its full height; a form
            // already as high as its work area is left alone, however often it is shown.
            MONITORINFO Mi;
            GetMonitorInfo(MonitorFromWindow(H, MONITOR_DEFAULTTONEAREST), &Mi);
            // For example, with a work area 1040 high, a maximized form 1039 high becomes 1040. At
            // 1040 or more it is left as it is.
            if (F->Height() < Mi.rcWork.Height()) F->SetHeight(F->Height() + 1);
            return;
        }
        case SkinTimerNextMenu:
            KillTimer(H, SkinTimerNextMenu);
            FMainMenu->OpenNext();
            return;
        default:
            return PassOn(M);
    }
}

// The title-bar controls learn the new dpi first. Then the frame is measured again, then the
// caches are rebuilt and the form repainted. An alive check guards each step, because each can
// reach back into the skin.
void TPelluxForm::WMDpiChanged(TMessage& M) {
    const TQvAliveCheck Alive = AliveCheck();
    PassOn(M);
    if (!Alive.Alive()) return;
    FTitleControls.ForEach([](TPelluxNCCtrlBase* C) {
        C->DPIChanged();
        return false;
    });
    if (!Alive.Alive()) return;
    // The form takes its new size before its new dpi, so the title bar it was given then
    // was measured at the old one: the frame is measured again.
    if (FActive && HasBorder())
        SetWindowPos(Wnd(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!Alive.Alive()) return;
    RebuildCaches();
    Repaint();
}

void TPelluxForm::CMShowingChanged(TMessage& M) {
    TCustomForm* F = DestForm();
    const TQvAliveCheck Alive = AliveCheck();
    // When the form is hidden, the border hides only after the form's own handling.
    if (!F->Showing()) {
        PassOn(M);
        if (Alive.Alive() && FImageBorder != nullptr) FImageBorder->Hide();
        return;
    }
    const HWND H = F->Handle();
    TCustomForm* Main = Application != nullptr ? Application->MainForm() : nullptr;
    LONG_PTR Ex = GetWindowLongPtr(H, GWL_EXSTYLE);
    // MinimizeToTaskbar gives a form other than the main form a taskbar button: WS_EX_APPWINDOW is
    // set and the owner is cleared. The extended style is read again before the HideInTaskbar
    // step, because this step may have changed it.
    if (FOptions->MinimizeToTaskbar() && Main != nullptr && Main != F) {
        SetWindowLongPtr(H, GWL_EXSTYLE, Ex | WS_EX_APPWINDOW);
        SetWindowLongPtr(H, GWLP_HWNDPARENT, 0);
    }
    Ex = GetWindowLongPtr(H, GWL_EXSTYLE);
    if (FOptions->HideInTaskbar() && Main != nullptr)
        SetWindowLongPtr(H, GWL_EXSTYLE, (Ex & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW)) | WS_EX_TOOLWINDOW);
    const LONG_PTR Style = GetWindowLongPtr(H, GWL_STYLE);
    // Without WS_SYSMENU the window has no system menu and no system caption buttons.
    if (Style & WS_SYSMENU) SetWindowLongPtr(H, GWL_STYLE, Style & ~static_cast<LONG_PTR>(WS_SYSMENU));
    if (FImageBorder != nullptr) {
        FImageBorder->InitFrame(F);
        FImageBorder->Show();
    }
    // Title-bar controls made before the window existed have posted nothing yet: they are
    // listed now, so the first frame already shows them.
    for (int I = 0; I < F->ComponentCount(); ++I)
        if (auto* C = dynamic_cast<TPelluxNCCtrlBase*>(F->Components(I)); C != nullptr && !Listed(C))
            AddNCCtrl(reinterpret_cast<WPARAM>(C));
    // The caches are built here only when no SkinRes is set.
    if (FSkinRes == nullptr) RebuildCaches();
    // The alpha is saved and zeroed only on the first show. FFixedStartFlash stays set afterwards,
    // so later shows do not hide the form again.
    if (!FFixedStartFlash) {
        // Shown fully transparent: the skin paints before anything appears.
        SaveAlpha();
        F->SetAlphaBlend(true);
        F->SetAlphaBlendValue(0);
        FFixedStartFlash = true;
    }
    PassOn(M);
    // The Shown timer is set only if the window exists and is really visible after the form's own
    // handling.
    if (!Alive.Alive() || !F->HandleAllocated() || !IsWindowVisible(F->Handle())) return;
    SetTimer(F->Handle(), SkinTimerShown, 30, nullptr);
    // A form designed maximized drops its frame on its first zoomed show. Resetting FOldWS makes
    // this happen only once, and WMGetMinMaxInfo no longer treats the form as designed maximized.
    if (FOldWS == wsMaximized && IsZoomed(F->Handle())) {
        FOldWS = wsNormal;
        ShowFrame(false);
    }
}
