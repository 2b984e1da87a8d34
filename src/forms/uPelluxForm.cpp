/*
 * Skins a form's non-client area. It paints the title strip and the side and bottom frame strips
 * into a scratch surface and copies them onto the window's DC, builds the window region and class
 * background, and keeps a list of title-bar controls that it paints and passes clicks to. Its look
 * comes from a TPelluxRes skin resource through FollowSkinRes and is copied into the shared form
 * skin resource. Repaint is the central path: it is guarded by a change count and a re-entry flag,
 * and it paints the frame, invalidates the window, updates the shared resource and invalidates
 * every registered control. When the main form is not on the taskbar, minimise and restore are
 * handled through the form's alpha blend.
 */
#include "forms/uPelluxForm.h"

#include <algorithm>

#include "controls/base/uPelluxCtrls.h"
#include "draw/uPelluxCanvas.h"
#include "draw/uPelluxDPI.h"
#include "draw/uQvColor32.h"
#include "forms/uPelluxFormPaint.h"
#include "forms/uPelluxMainMenu.h"
#include "forms/uPelluxNCCtrlBase.h"
#include "forms/uPelluxNCImage.h"
#include "forms/uPelluxNCLabel.h"
#include "forms/uQvFormBorder.h"
#include "framework/uQvApplication.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvGdiObjects.h"
#include "platform/uQvMessages.h"
#include "platform/uQvMonitors.h"
#include "platform/uQvScopeExit.h"
#include "platform/uQvTimers.h"
#include "platform/uQvWinPaint.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"
#include "skin/uPelluxRes.h"

namespace {

// The platform colour is converted and its alpha forced to full.
TColor32 Opaque(TColor C) {
    return ToColor32(C) | 0xFF000000u;
}

}  // namespace

// ---- TPelluxFormOptions -------------------------------------------------------------------

void TPelluxFormOptions::Assign(const TPersistent* Source) {
    // Only another options object is copied; any other source goes to the base class. The fields
    // are assigned directly, bypassing the setters.
    const auto* From = dynamic_cast<const TPelluxFormOptions*>(Source);
    if (From == nullptr) return TPersistent::Assign(Source);
    FMinimizeToTaskbar = From->FMinimizeToTaskbar;
    FHideInTaskbar = From->FHideInTaskbar;
    FDragFullWindows = From->FDragFullWindows;
}

// ---- Life -----------------------------------------------------------------------------------

TPelluxForm::TPelluxForm(TComponent* AOwner)
    : TQvHookWindowProc(AOwner),
      FOptions(std::make_unique<TPelluxFormOptions>()),
      FMainMenu(std::make_unique<TPelluxMainMenu>(this)),
      FTitleControls([this] {
          // The callback posts MM_REMOVENCCTRL with a zero wParam, which RemoveNCCtrl treats as a
          // sweep, so the sweep runs later from the message queue.
          if (HWND H = Wnd()) PostMessage(H, MM_REMOVENCCTRL, 0, 0);
      }) {
    // Without a destination form the constructor stops here: the form is not registered with the
    // skin helper, nothing is saved, FActive is not set and no application hook is installed.
    TCustomForm* F = DestForm();
    if (F == nullptr) return;
    FormSkinHelper()->Add(F, this);
    FOldBorderIcons = F->BorderIcons();
    FOldWS = F->WindowState();
    FOldAlphaBlend.Enabled = F->AlphaBlend();
    FOldAlphaBlend.Value = F->AlphaBlendValue();
    FActive = true;
    // Without high-DPI support the form's own scaling is turned off.
    if (!HighDPIEnabled) F->SetScaled(false);
    if (Application != nullptr)
        FAppHookId = Application->HookMainWindow([this](TMessage& M) { return AppHook(M); });
}

TPelluxForm::~TPelluxForm() {
    // FBgDefBrush is the class background brush made by RebuildRegion, and it is owned here.
    if (FBgDefBrush != nullptr) DeleteObject(FBgDefBrush);
    if (FAppHookId >= 0 && Application != nullptr) Application->UnhookMainWindow(FAppHookId);
    if (DestForm() != nullptr && FormSkinHelperAssigned()) FormSkinHelper()->Remove(DestForm());
    FTitleControls.Release();
}

void TPelluxForm::Notification(TComponent* AComponent, TOperation Operation) {
    TQvHookWindowProc::Notification(AComponent, Operation);
    // Only removals matter: the pointers to a freed resource, border, menu item or title control
    // are dropped so they are not used afterwards.
    if (Operation != opRemove) return;
    if (AComponent == FSkinRes) FSkinRes = nullptr;
    if (AComponent == FImageBorder) FImageBorder = nullptr;
    FMainMenu->Forget(AComponent);
    FTitleControls.Forget(AComponent);
}

// ---- Properties -----------------------------------------------------------------------------

void TPelluxForm::SetFramWidth(int Value) {
    // A negative width is ignored. A new width unhides the frame, and a width of 0 also makes the
    // frame flat, but a non-zero width does not clear FFlatFrame. Nothing is repainted here.
    if (Value < 0) return;
    FRealFrameWidth = Value;
    FFrameHidden = false;
    if (Value == 0) FFlatFrame = true;
}

void TPelluxForm::SetTitlerColor(TColor Value) {
    FTitlerColor = Value;
    // The titler colour is also the background's non-client colour.
    FBackground.SetNCBkColor(Value);
}

void TPelluxForm::SetCustomPicture(const TQvResID& Value) {
    if (FCustomPicture == Value) return;
    FCustomPicture = Value;
    // The picture is passed on to the shared resource at once, not at the next CopyToShared.
    SharedFormSkinRes()->SetCustomPicture(Value);
}

void TPelluxForm::SetSkinRes(TPelluxRes* Value) {
    if (FSkinRes == Value) return;
    // The free notification moves from the old resource to the new one. Setting null only
    // detaches, while a new resource is loaded at once through FollowSkinRes.
    if (FSkinRes != nullptr) RemoveFreeNotification(FSkinRes);
    FSkinRes = Value;
    if (Value == nullptr) return;
    FreeNotification(Value);
    FollowSkinRes();
}

void TPelluxForm::SetImageBorder(TQvFormLayerBorder* Value) {
    if (FImageBorder == Value) return;
    if (FImageBorder != nullptr) {
        // The border given up lets the form go and leaves the screen with its sides.
        FImageBorder->InitFrame(nullptr);
        FImageBorder->FreeLayerWindow();
        RemoveFreeNotification(FImageBorder);
    }
    FImageBorder = Value;
    // A border set while the form is hidden is only registered for free notification here. One set
    // while the form is visible is attached and shown with the current title controls.
    if (Value == nullptr) return;
    FreeNotification(Value);
    TCustomForm* F = DestForm();
    if (F != nullptr && F->Visible()) {
        Value->InitFrame(F);
        Value->CheckFormAlpha(true);
        Value->ShowWithForm(FTitleControls.List());
    }
}

void TPelluxForm::SetMainMenu(const TPelluxMainMenu* Value) {
    // The menu is copied into the owned FMainMenu; the given pointer is not kept.
    FMainMenu->Assign(Value);
}

void TPelluxForm::SetActive(bool Value) {
    if (FActive == Value) return;
    FActive = Value;
    // The window asks again what its frame is.
    if (HWND H = Wnd())
        SetWindowPos(H, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

TSurface32* TPelluxForm::GetBackgroundPicture() {
    return FBackground.Picture(FStyle);
}

bool TPelluxForm::Listed(const TPelluxNCCtrlBase* Control) const {
    return FTitleControls.Listed(Control);
}

// ---- Helpers --------------------------------------------------------------------------------

HWND TPelluxForm::Wnd() const {
    TCustomForm* F = DestForm();
    // Handle() is asked for only once HandleAllocated() is true; otherwise null is returned.
    return F != nullptr && F->HandleAllocated() ? F->Handle() : nullptr;
}

bool TPelluxForm::HasBorder() const {
    return DestForm() != nullptr && DestForm()->BorderStyle() != bsNone;
}

bool TPelluxForm::Zoomed() const {
    const HWND H = Wnd();
    return H != nullptr && IsZoomed(H);
}

bool TPelluxForm::Iconic() const {
    const HWND H = Wnd();
    return H != nullptr && IsIconic(H);
}

// The designed title height, scaled for the form's DPI.
int TPelluxForm::ScaledTitle() const {
    return ScaleByDPI(DestForm(), FTitleHeight);
}

TQvNCMetrics TPelluxForm::Metrics() const {
    return TQvNCMetrics{ScaledTitle(), FramWidth()};
}

void TPelluxForm::SyncFrame() {
    ShowFrame(!Zoomed());
}

TQvBackgroundLook TPelluxForm::Look() const {
    TCustomForm* F = DestForm();
    TQvBackgroundLook L;
    L.Style = FStyle;
    L.Color = FColor;
    L.TitlerColor = FTitlerColor;
    L.ActiveGradient = FActiveGradient;
    L.GradientHeight = ScaleByDPI(F, FGradientHeight);
    L.Title = ScaledTitle();
    L.Frame = FramWidth();
    L.FormWidth = F != nullptr ? F->Width() : 0;
    L.FormHeight = F != nullptr ? F->Height() : 0;
    MONITORINFO Mi;
    const HWND H = Wnd();
    // The monitor nearest the window is used, or the first monitor when there is no window. When
    // GetMonitorInfo fails, MonitorWidth keeps its default.
    if (GetMonitorInfo(H != nullptr ? MonitorFromWindow(H, MONITOR_DEFAULTTONEAREST) : QvMonitorAt(0), &Mi))
        L.MonitorWidth = Mi.rcMonitor.Width();
    L.CustomPicture = FCustomPicture;
    L.FillStyle = FFillStyle;
    // The hue, saturation and brightness shifts come from the HSB_H, HSB_S and HSB_B values.
    L.HueShift = HSB_H;
    L.SaturationShift = HSB_S;
    L.BrightnessShift = HSB_B;
    return L;
}

// ---- Repainting -----------------------------------------------------------------------------

void TPelluxForm::EndChange() {
    // An EndChange at a count of zero is ignored. Only the call that brings the count down to zero
    // repaints.
    if (FChangeCount > 0 && --FChangeCount == 0) Repaint();
}

void TPelluxForm::Repaint() {
    // Repaint is skipped inside a change batch and while it is already running. FDoChanging also
    // blocks a Repaint reached again from PaintNC or the invalidations.
    if (DestForm() == nullptr || FChangeCount > 0 || FDoChanging) return;
    FDoChanging = true;
    const TQvAliveCheck Alive = AliveCheck();
    // The painting and the Changed handler may destroy this object, so Finish touches members only
    // while the alive check holds. The scope guard runs Finish even when painting throws, so
    // FDoChanging does not stay set.
    auto Finish = [&] {
        if (!Alive.Alive()) return;
        FDoChanging = false;
        if (Changed) Changed(this);
    };
    const TQvScopeExit OnExit([&] { Finish(); });
    PaintNC();
    if (HWND H = Wnd()) RedrawWindow(H, nullptr, nullptr, RDW_INVALIDATE);
    // A form whose Tag is 99999 keeps its settings out of the shared resource.
    if (Tag() != 99999) CopyToShared();
    // Every registered window control is invalidated, and Pellux controls also have their
    // non-client area invalidated.
    if (WinControlHelperAssigned())
        WinControlHelper()->ForEach([](TWinControl* C) {
            if (auto* P = dynamic_cast<TPelluxCustomControl*>(C)) P->InvalidateNC();
            C->Invalidate();
        });
}

void TPelluxForm::InvalidateNC() {
    // SendMessage makes the non-client paint happen before this returns.
    if (HWND H = Wnd()) SendMessage(H, MM_NCPAINT, 0, 0);
}

void TPelluxForm::RefreshSkin() {
    if (HWND H = Wnd()) SendMessage(H, MM_REFRESHSKIN, 0, 0);
}

void TPelluxForm::CopyToShared() {
    TQvFormSkinRes* S = SharedFormSkinRes();
    // BeginUpdate and EndUpdate group the six settings into one update of the shared resource.
    S->BeginUpdate();
    S->SetColor(FColor);
    S->SetCustomPicture(FCustomPicture);
    // The designed width: a maximized form must not leave later dialogs without a frame.
    S->SetFramWidth(FRealFrameWidth);
    S->SetHitTestWidth(FHitTestWidth);
    S->SetStyle(FStyle);
    S->SetTitlerColor(FTitlerColor);
    S->EndUpdate();
}

void TPelluxForm::FollowSkinRes() {
    if (FSkinRes == nullptr || DestForm() == nullptr) return;
    // The values are copied from the resource's form settings. The titler colour goes through its
    // setter so the background gets it too. The caches are rebuilt before the shared copy and the
    // repaint, which use them.
    const TQvFormSkinRes* R = FSkinRes->Form();
    FColor = R->Color();
    FCustomPicture = R->CustomPicture();
    FGradientHeight = R->GradientHeight();
    FStyle = R->Style();
    SetTitlerColor(R->TitlerColor());
    RebuildCaches();
    CopyToShared();
    Repaint();
}

// ---- Region and non-client painting ---------------------------------------------------------

bool TPelluxForm::RegionStale() const {
    const HWND H = Wnd();
    // An explicit change flag, or a missing window, decides on its own. Otherwise the region is
    // stale when the window's size or maximised state differs from the last rebuild.
    if (FRgnChanged || H == nullptr) return FRgnChanged;
    RECT W;
    GetWindowRect(H, &W);
    // The window system paints the frame of a new size before it reports the size.
    return TSize{W.Width(), W.Height()} != FRgnSize || IsZoomed(H) != FRgnZoomed;
}

void TPelluxForm::RebuildRegion() {
    const HWND H = Wnd();
    // FRgnChanging keeps a rebuild from starting again while one is running.
    if (H == nullptr || FRgnChanging) return;
    FRgnChanging = true;
    FRgnChanged = false;
    TCustomForm* F = DestForm();
    // Child alignment is held off while the region, styles and class values change, and it is
    // enabled again at the end.
    F->DisableAlign();
    RECT W;
    GetWindowRect(H, &W);
    FRgnSize = TSize{W.Width(), W.Height()};
    FRgnZoomed = IsZoomed(H) != FALSE;
    // After a successful SetWindowRgn the system owns the region, so no handle is kept here. TRUE
    // redraws the window with the new shape.
    SetWindowRgn(H,
                 CreateSkinRegion(SkinRegionShape(FRoundWindow, IsZoomed(H), FramWidth(), FFlatFrame),
                                  W.Width(), W.Height()),
                 TRUE);
    const LONG_PTR Style = GetWindowLongPtr(H, GWL_STYLE);
    // The border and dialog-frame bits are removed so the system draws no frame of its own. The
    // style is written only when one of them is set.
    if (Style & (WS_BORDER | WS_DLGFRAME))
        SetWindowLongPtr(H, GWL_STYLE, Style & ~static_cast<LONG_PTR>(WS_BORDER | WS_DLGFRAME));
    // A new brush is made on each rebuild. The old brush is deleted only after the class has taken
    // the new one, so the class is not left with a deleted brush. Picture style uses the picture's
    // background colour.
    const HBRUSH Brush =
        CreateSolidBrush(ColorToRGB(FStyle == ssPicture ? PictureBgColor() : ClientBkColor()));
    SetClassLongPtr(H, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(Brush));
    if (FBgDefBrush != nullptr) DeleteObject(FBgDefBrush);
    FBgDefBrush = Brush;
    const ULONG_PTR ClassStyle = GetClassLongPtr(H, GCL_STYLE);
    // CS_HREDRAW and CS_VREDRAW would redraw the whole window on every horizontal or vertical
    // resize, so they are cleared. The class style is written only when one of them is set.
    if (ClassStyle & (CS_HREDRAW | CS_VREDRAW))
        SetClassLongPtr(H, GCL_STYLE,
                        static_cast<LONG_PTR>(ClassStyle & ~static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW)));
    F->EnableAlign();
    FRgnChanging = false;
}

void TPelluxForm::PaintTitleControls(TSurface32* Strip) {
    // A control a side of the shadow border carries is painted there.
    FTitleControls.ForEach([this, Strip](TPelluxNCCtrlBase* C) {
        if (C->Visible() && C->Form() == DestForm()) C->Paint(Strip);
        return false;
    });
}

void TPelluxForm::PaintNC() {
    const HWND H = Wnd();
    // Nothing is painted when the skin is inactive, there is no window, the form has no border or
    // the window is hidden.
    if (!FActive || H == nullptr || !HasBorder() || !IsWindowVisible(H)) return;
    RECT WR;
    GetWindowRect(H, &WR);
    const int W = WR.Width(), Ht = WR.Height();
    const TQvBackgroundLook L = Look();
    const bool Max = IsZoomed(H);
    const TQvAliveCheck Alive = AliveCheck();
    // The menu is built lazily before painting. Building may destroy this object, so painting
    // stops if it did.
    if (FMainMenu->NeedsBuild()) {
        FMainMenu->Build();
        if (!Alive.Alive()) return;
    }
    TQvFrameLook Frame;
    Frame.Outer = SkinOuterFrameColor(FKeepFrameColor, FFrameColor);
    Frame.DoubleFrame = FDoubleFrame;
    Frame.RoundWindow = FRoundWindow;
    Frame.Frame = FramWidth();
    TSurface32 S;
    const HDC Dc = GetWindowDC(H);
    // Frame lines are drawn only for a frame that is not flat, of positive width, on a window that
    // is not maximised.
    auto Lines = [&](TQvFrameStrip Kind) {
        if (!FFlatFrame && !Max && FramWidth() > 0) DrawSkinFrameLines(&S, Kind, Frame);
    };
    const int T = ScaledTitle();
    // The title strip is W by T pixels. When T is 0 or SetSize fails, the title is skipped but the
    // frame strips are still painted.
    if (T > 0 && S.SetSize(W, T)) {
        if (FStyle == ssColor) {
            // For a gradient, the strip is first filled with the client colour. The gradient then
            // runs from the non-client colour to the client colour over the top GradientHeight
            // rows, and afterwards every alpha byte is set back to 255.
            if (FActiveGradient) {
                S.Clear(Opaque(ClientBkColor()));
                GradientFillCanvas(S.Canvas(), NCBkColor(), ClientBkColor(), false,
                                   Rect(0, 0, W, L.GradientHeight));
                S.ResetAlpha(255);
            } else {
                S.Clear(Opaque(NCBkColor()));
            }
            PaintTitleControls(&S);
            if (!Alive.Alive()) return;
            // In colour style, KeepTitlerColor leaves out the frame lines on the title. In picture
            // style they are always drawn.
            if (!FKeepTitlerColor) Lines(nsTitle);
        } else if (TSurface32* Cache = FBackground.Picture(ssPicture)) {
            // With an opaque image border the title controls are not painted here; the border's
            // sides carry them.
            const bool OpaqueBorder = FImageBorder != nullptr && !FImageBorder->Transparent();
            if (FKeepTitlerColor)
                S.Clear(Opaque(FTitlerColor));
            else
                S.Draw(0, 0, Rect(0, 0, W, T), Cache);
            if (!OpaqueBorder) PaintTitleControls(&S);
            if (!Alive.Alive()) return;
            Lines(nsTitle);
        }
        S.DrawTo(Dc, 0, 0);
    }
    // One scratch surface is reused for all three strips. Each strip is filled with its window
    // position so the background lines up, and then copied. For example, with W = 400 and Fw = 4
    // the right strip goes to x = 396. The bottom strip is drawn last.
    const int Fw = FramWidth();
    if (Fw > 0) {
        S.SetSize(Fw, Ht - Fw);
        FBackground.FillStrip(&S, 0, T, L);
        Lines(nsLeft);
        S.DrawTo(Dc, 0, T);
        FBackground.FillStrip(&S, W - Fw, T, L);
        Lines(nsRight);
        S.DrawTo(Dc, W - Fw, T);
        S.SetSize(W, Fw);
        FBackground.FillStrip(&S, 0, Ht - Fw, L);
        Lines(nsBottom);
        S.DrawTo(Dc, 0, Ht - Fw);
    }
    ReleaseDC(H, Dc);
}

// ---- Title-bar controls ---------------------------------------------------------------------

void TPelluxForm::AddNCCtrl(WPARAM Control) {
    // The control arrives as a pointer in a WPARAM, so it is matched against the form's live
    // components and never dereferenced until found.
    TCustomForm* F = DestForm();
    // Only a live title-bar control of the form is trusted: a repeated post may name one
    // that is gone.
    TPelluxNCCtrlBase* Found = nullptr;
    for (int I = 0; I < F->ComponentCount() && Found == nullptr; ++I)
        if (auto* C = dynamic_cast<TPelluxNCCtrlBase*>(F->Components(I));
            C != nullptr && reinterpret_cast<WPARAM>(C) == Control)
            Found = C;
    // A control already removed from the list is not added again.
    if (Found == nullptr || FTitleControls.Removed(Found)) return;
    Found->SetParentObject(this);
    Found->SetHooked(true);
    // When Add refuses the control, no notifications are set up and nothing is repainted.
    if (!FTitleControls.Add(Found)) return;
    // Both ways: a control freed by its owner's clean-up must be heard of even when the
    // two share that owner (which tells only of components that asked).
    FreeNotification(Found);
    Found->FreeNotification(this);
    // Perform delivers the non-client paint request to the form directly.
    F->Perform(MM_NCPAINT, 0, 0);
}

void TPelluxForm::RemoveNCCtrl(WPARAM Control) {
    // A zero wParam, as posted by the constructor's callback, sweeps the list. Otherwise the
    // window is repainted only when the control was listed.
    if (Control == 0) return FTitleControls.Sweep();
    if (!FTitleControls.Remove(Control)) return;
    if (HWND H = Wnd()) SendMessage(H, MM_NCPAINT, 0, 0);
}

bool TPelluxForm::DispatchClick(bool Press) {
    // While FIgnoreNCHit is set, no control gets the click.
    if (FIgnoreNCHit) return false;
    return FTitleControls.ForEach([this, Press](TPelluxNCCtrlBase* C) {
        // The first visible control under the cursor takes the click, except an image control that
        // refuses to capture the mouse.
        if (!C->Visible() || !C->CursorEnter()) return false;
        if (auto* Image = dynamic_cast<TPelluxNCImage*>(C); Image != nullptr && !Image->CaptureMouse())
            return false;
        TCustomForm* F = DestForm();
        // The click handler may free the form, so focus is taken from the client controls only
        // while the form is still alive. Returning true reports the click as taken.
        const TQvAliveCheck FormAlive = F->AliveCheck();
        if (Press)
            C->LMouseDown();
        else
            C->LMouseUp();
        if (FormAlive.Alive()) F->SetActiveControl(nullptr);
        return true;
    });
}

// ---- Minimize and restore -------------------------------------------------------------------

void TPelluxForm::SaveAlpha() {
    TCustomForm* F = DestForm();
    FOldAlphaBlend.Enabled = F->AlphaBlend();
    FOldAlphaBlend.Value = F->AlphaBlendValue();
}

void TPelluxForm::Minimizing() {
    const TQvAliveCheck Alive = AliveCheck();
    // Pending messages run first. They may destroy this object, hence the alive check.
    if (Application != nullptr) Application->ProcessMessages();
    if (!Alive.Alive()) return;
    TCustomForm* F = DestForm();
    // A second minimize step must not take the hidden alpha for the form's own.
    if (!(FFormState & QvFormMinimizing)) SaveAlpha();
    // The minimising state is set and the restored state cleared. Alpha 0 hides the form while the
    // application is minimised.
    FFormState = (FFormState | QvFormMinimizing) & ~QvFormRestored;
    F->SetAlphaBlend(true);
    F->SetAlphaBlendValue(0);
    if (FImageBorder != nullptr) FImageBorder->Minimizing();
}

void TPelluxForm::Restoring() {
    // Restoring works once for each minimise: the restored flag blocks repeats until Minimizing
    // clears it.
    if (DestForm() == nullptr || (FFormState & QvFormRestored)) return;
    const TQvAliveCheck Alive = AliveCheck();
    if (Application != nullptr) Application->ProcessMessages();
    if (!Alive.Alive()) return;
    TCustomForm* F = DestForm();
    FFormState = (FFormState | QvFormRestored) & ~QvFormMinimizing;
    F->SetAlphaBlend(FOldAlphaBlend.Enabled);
    // A saved alpha of 0 becomes 255, so a form whose hidden alpha was saved still comes back
    // visible. For example, a saved value of 0 gives 255, and 128 stays 128.
    F->SetAlphaBlendValue(FOldAlphaBlend.Value == 0 ? 255 : FOldAlphaBlend.Value);
    if (F->CanFocus()) F->SetFocus();
    if (Alive.Alive() && FImageBorder != nullptr) FImageBorder->Restoring();
}

bool TPelluxForm::AppHook(TMessage& M) {
    TCustomForm* F = DestForm();
    if (F == nullptr || Application == nullptr) return false;
    if (M.Msg == WM_WINDOWPOSCHANGING) {
        const auto* Wp = reinterpret_cast<const WINDOWPOS*>(M.LParam);
        // A position change with exactly these three flags restores the form. False lets the
        // message go on.
        if (Wp != nullptr && Wp->flags == (SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE)) Restoring();
        return false;
    }
    // System commands are handled only while the skin is active and the main form is not on the
    // taskbar.
    if (M.Msg != WM_SYSCOMMAND || !FActive || Application->MainFormOnTaskBar()) return false;
    TCustomForm* Main = Application->MainForm();
    // The low four bits of a system command's wParam are used by the system, so they are masked
    // off before the comparison.
    switch (M.WParam & 0xFFF0) {
        case SC_MINIMIZE:
            // The application is minimised only when it is not minimised already and its main form
            // is visible. False still lets the command go on.
            if (!Application->Minimized() && Main != nullptr && Main->Visible()) {
                Application->Minimize();
                Minimizing();
            }
            return false;
        case SC_RESTORE:
            if (Main == nullptr) return false;
            Application->Restore();
            Restoring();
            if (FImageBorder != nullptr) {
                FImageBorder->ReAlign();
                FImageBorder->MoveWithForm(F->Left(), F->Top());
            }
            // Restore is the only branch that returns true.
            return true;
        default:
            return false;
    }
}

// ---- Registration ---------------------------------------------------------------------------

void RegisterPelluxForm() {
    RegisterEnum<TDragFullWindowsKind>(u"TDragFullWindowsKind", {u"wkSystem", u"wkActive", u"wkDisable"});
    using O = TPelluxFormOptions;
    using D = TPelluxFormDefaults;
    RegisterClass<TPelluxFormOptions, TPersistent>(u"TPelluxFormOptions")
        .Prop(u"MinimizeToTaskbar", &O::MinimizeToTaskbar, &O::SetMinimizeToTaskbar, D::MinimizeToTaskbar)
        .Prop(u"HideInTaskbar", &O::HideInTaskbar, &O::SetHideInTaskbar, D::HideInTaskbar)
        .Prop(u"DragFullWindows", &O::DragFullWindows, &O::SetDragFullWindows, D::DragFullWindows);
    using F = TPelluxForm;
    // FramWidth is streamed through RealFrameWidth, the designed width, and not through the
    // FramWidth() used in painting.
    RegisterClass<TPelluxForm, TComponent>(u"TPelluxForm")
        .Prop(u"TitleHeight", &F::TitleHeight, &F::SetTitleHeight, D::TitleHeight)
        .Prop(u"FramWidth", &F::RealFrameWidth, &F::SetFramWidth, D::FrameWidth)
        .Prop(u"HitTestWidth", &F::HitTestWidth, &F::SetHitTestWidth, D::HitTestWidth)
        .Color(u"TitlerColor", &F::TitlerColor, &F::SetTitlerColor, D::TitlerColor)
        .Color(u"Color", &F::Color, &F::SetColor, D::Color)
        .Prop(u"FlatFrame", &F::FlatFrame, &F::SetFlatFrame, D::FlatFrame)
        .Prop(u"RoundWindow", &F::RoundWindow, &F::SetRoundWindow, D::RoundWindow)
        .Prop(u"DoubleFrame", &F::DoubleFrame, &F::SetDoubleFrame, D::DoubleFrame)
        .Color(u"FrameColor", &F::FrameColor, &F::SetFrameColor, D::FrameColor)
        .Prop(u"KeepFrameColor", &F::KeepFrameColor, &F::SetKeepFrameColor, D::KeepFrameColor)
        .Prop(u"KeepTitlerColor", &F::KeepTitlerColor, &F::SetKeepTitlerColor, D::KeepTitlerColor)
        .Prop(u"ActiveGradient", &F::ActiveGradient, &F::SetActiveGradient, D::ActiveGradient)
        .Prop(u"GradientHeight", &F::GradientHeight, &F::SetGradientHeight, D::GradientHeight)
        .Prop(u"Style", &F::Style, &F::SetStyle, D::Style)
        .Prop(u"CustomPicture", &F::CustomPicture, &F::SetCustomPicture, u"")
        .Prop(u"FillStyle", &F::FillStyle, &F::SetFillStyle, D::FillStyle)
        .Prop(u"EraseBackGround", &F::EraseBackGround, &F::SetEraseBackGround, D::EraseBackGround)
        .Object(u"Options", &F::Options)
        .Component<TPelluxRes>(u"SkinRes", &F::SkinRes, &F::SetSkinRes)
        .Component<TQvFormLayerBorder>(u"ImageBorder", &F::ImageBorder, &F::SetImageBorder)
        .Object(u"MainMenu", &F::MainMenu);
}
