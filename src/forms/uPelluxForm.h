#pragma once
// TPelluxForm: the skin of one form. It takes over the form's non-client area: it reserves
// its own title bar and frame, answers hit tests (dragging, resizing, the title double
// click), paints the title bar and the frame from one reused surface and the client area
// from a cached background, keeps the title-bar controls, drives the layered shadow border,
// and hides the form (alpha 0) while it is first shown, minimized and restored so that no
// unskinned frame ever flashes. It is the form's skin in the registry of skinned forms.
//
// Plain values only store; the new look shows with the next Repaint or RefreshSkin.

#include <memory>
#include <vector>

#include "forms/uPelluxFormBackground.h"
#include "forms/uPelluxFormGeometry.h"
#include "forms/uQvStdCtrl.h"
#include "forms/uQvTitleControls.h"
#include "framework/uQvForms.h"
#include "skin/uQvSkinRegistry.h"

class TPelluxRes;
class TQvFormLayerBorder;
class TPelluxMainMenu;
class TPelluxNCCtrlBase;

enum TDragFullWindowsKind { wkSystem, wkActive, wkDisable };

// What a new form skin holds; stored layouts leave these values out.
struct TPelluxFormDefaults {
    static constexpr bool MinimizeToTaskbar = false;
    static constexpr bool HideInTaskbar = false;
    static constexpr TDragFullWindowsKind DragFullWindows = wkSystem;
    static constexpr int TitleHeight = 27;
    static constexpr int FrameWidth = 2;
    static constexpr int HitTestWidth = 5;
    static constexpr TColor TitlerColor = 16761926;
    static constexpr TColor Color = 15920353;
    static constexpr bool FlatFrame = false;
    static constexpr bool RoundWindow = true;
    static constexpr bool DoubleFrame = true;
    static constexpr TColor FrameColor = 0;
    static constexpr bool KeepFrameColor = false;
    static constexpr bool KeepTitlerColor = false;
    static constexpr bool ActiveGradient = true;
    static constexpr int GradientHeight = 168;
    static constexpr TPelluxStyle Style = ssColor;
    static constexpr TQvFillStyle FillStyle = mfsBlur;
    static constexpr bool EraseBackGround = false;
};

class TPelluxFormOptions : public TPersistent {
public:
    // An owned form gets a taskbar button of its own.
    bool MinimizeToTaskbar() const { return FMinimizeToTaskbar; }
    void SetMinimizeToTaskbar(bool Value) { FMinimizeToTaskbar = Value; }
    bool HideInTaskbar() const { return FHideInTaskbar; }
    void SetHideInTaskbar(bool Value) { FHideInTaskbar = Value; }
    // Whether the window's content follows it while dragged or sized: as the system says,
    // always, or never (an outline only).
    TDragFullWindowsKind DragFullWindows() const { return FDragFullWindows; }
    void SetDragFullWindows(TDragFullWindowsKind Value) { FDragFullWindows = Value; }

    void Assign(const TPersistent* Source) override;

private:
    bool FMinimizeToTaskbar = TPelluxFormDefaults::MinimizeToTaskbar;
    bool FHideInTaskbar = TPelluxFormDefaults::HideInTaskbar;
    TDragFullWindowsKind FDragFullWindows = TPelluxFormDefaults::DragFullWindows;
};

// A popup of the title-bar menu closed.
inline constexpr UINT MM_MENUCLOSED = 52057;

// FormState bits.
inline constexpr int QvFormMinimizing = 0x100;
inline constexpr int QvFormRestored = 0x200;

// The timers of the form window.
inline constexpr UINT_PTR SkinTimerNCPaint = 3332;    // repaint the frame once resizing paused
inline constexpr UINT_PTR SkinTimerShown = 3333;      // finish showing the form
inline constexpr UINT_PTR SkinTimerNextMenu = 3334;   // open the next title-bar menu

class TPelluxForm : public TQvHookWindowProc, public TQvFormSkinIntf {
public:
    explicit TPelluxForm(TComponent* AOwner);
    ~TPelluxForm() override;

    // ---- Published ----
    // At 96 dpi; scaled for the form's dpi.
    int TitleHeight() const override { return FTitleHeight; }
    void SetTitleHeight(int Value) { FTitleHeight = Value; }
    // Left, right and bottom frame in pixels, 0 while maximized. A negative value is
    // ignored; 0 also sets FlatFrame; every value set is also RealFrameWidth.
    int FramWidth() const override { return FFrameHidden ? 0 : FRealFrameWidth; }
    void SetFramWidth(int Value);
    int HitTestWidth() const { return FHitTestWidth; }
    void SetHitTestWidth(int Value) { FHitTestWidth = Value; }
    // Also sets NCBkColor.
    TColor TitlerColor() const { return FTitlerColor; }
    void SetTitlerColor(TColor Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    bool FlatFrame() const { return FFlatFrame; }
    void SetFlatFrame(bool Value) { FFlatFrame = Value; }
    bool RoundWindow() const { return FRoundWindow; }
    void SetRoundWindow(bool Value) { FRoundWindow = Value; }
    bool DoubleFrame() const { return FDoubleFrame; }
    void SetDoubleFrame(bool Value) { FDoubleFrame = Value; }
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor Value) { FFrameColor = Value; }
    bool KeepFrameColor() const { return FKeepFrameColor; }
    void SetKeepFrameColor(bool Value) { FKeepFrameColor = Value; }
    bool KeepTitlerColor() const { return FKeepTitlerColor; }
    void SetKeepTitlerColor(bool Value) { FKeepTitlerColor = Value; }
    bool ActiveGradient() const { return FActiveGradient; }
    void SetActiveGradient(bool Value) { FActiveGradient = Value; }
    int GradientHeight() const { return FGradientHeight; }
    void SetGradientHeight(int Value) { FGradientHeight = Value; }
    TPelluxStyle Style() const override { return FStyle; }
    void SetStyle(TPelluxStyle Value) { FStyle = Value; }
    // A new picture is also copied into the shared form-skin settings.
    const TQvResID& CustomPicture() const { return FCustomPicture; }
    void SetCustomPicture(const TQvResID& Value);
    TQvFillStyle FillStyle() const { return FFillStyle; }
    void SetFillStyle(TQvFillStyle Value) { FFillStyle = Value; }
    bool EraseBackGround() const { return FEraseBackGround; }
    void SetEraseBackGround(bool Value) { FEraseBackGround = Value; }
    TPelluxFormOptions* Options() const { return FOptions.get(); }
    void SetOptions(const TPelluxFormOptions* Value) { FOptions->Assign(Value); }
    // Applied at once.
    TPelluxRes* SkinRes() const { return FSkinRes; }
    void SetSkinRes(TPelluxRes* Value);
    TQvFormLayerBorder* ImageBorder() const { return FImageBorder; }
    void SetImageBorder(TQvFormLayerBorder* Value);
    TPelluxMainMenu* MainMenu() const { return FMainMenu.get(); }
    void SetMainMenu(const TPelluxMainMenu* Value);
    // After every full repaint.
    TNotifyEvent Changed;

    // ---- Public ----
    // While false the skin leaves the frame to the window.
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    bool BlockUIFlash() const { return true; }
    TColor ClientBkColor() const { return FBackground.ClientBkColor(); }
    TColor NCBkColor() const { return FBackground.NCBkColor(); }
    TColor PictureBgColor() const { return FBackground.PictureBgColor(); }
    TSurface32* BackgroundPicture() { return GetBackgroundPicture(); }
    TSurface32* GetBackgroundPicture() override;
    const std::vector<TPelluxNCCtrlBase*>& NCCtrlList() const { return FTitleControls.List(); }
    // Whether Control is in the list now.
    bool Listed(const TPelluxNCCtrlBase* Control) const;
    int RealFrameWidth() const { return FRealFrameWidth; }
    int FormState() const { return FFormState; }

    // The EndChange that closes the outermost BeginChange repaints.
    void BeginChange() { ++FChangeCount; }
    void EndChange();
    // The full repaint: frame, client area, every skinned control; then Changed.
    void Repaint();
    void Invalidate() { Repaint(); }
    // Repaints the frame now.
    void InvalidateNC();
    // Rebuilds the background and repaints (only once the form has a window).
    void RefreshSkin() override;
    // The restore step: the form visible again with its own alpha, the border back.
    void Restoring();

protected:
    void NewWndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void PassOn(TMessage& M) { TQvHookWindowProc::NewWndProc(M); }
    HWND Wnd() const;
    bool HasBorder() const;
    bool Zoomed() const;
    bool Iconic() const;
    // The title bar height in pixels.
    int ScaledTitle() const;
    TQvNCMetrics Metrics() const;
    TQvBackgroundLook Look() const;
    void RebuildCaches() { FBackground.Build(Look()); }

    // ---- Messages ----
    void WMSize(TMessage& M);
    void WMPaint(TMessage& M);
    void WMGetMinMaxInfo(TMessage& M);
    void WMWindowPosChanging(TMessage& M);
    void WMWindowPosChanged(TMessage& M);
    void WMNCCalcSize(TMessage& M);
    void WMNCHitTest(TMessage& M);
    void WMNCMouseMove(TMessage& M);
    void WMNCLButtonDown(TMessage& M);
    void WMNCLButtonUp(TMessage& M);
    void WMNCLButtonDblClk(TMessage& M);
    void WMSysCommand(TMessage& M);
    void WMTimer(TMessage& M);
    void WMDpiChanged(TMessage& M);
    void CMShowingChanged(TMessage& M);
    bool AppHook(TMessage& M);

    // ---- Title-bar controls ----
    // A press or release for the first visible control under the mouse; false when none
    // took it (or the press fell on a resize zone).
    bool DispatchClick(bool Press);
    void AddNCCtrl(WPARAM Control);
    void RemoveNCCtrl(WPARAM Control);

    // ---- Steps ----
    void Minimizing();
    void SaveAlpha();
    void RebuildRegion();
    // Marked, or made for another size or state of the window than it has now.
    bool RegionStale() const;
    void PaintNC();
    void PaintTitleControls(TSurface32* Strip);
    void CopyToShared();
    void FollowSkinRes();
    // The frame width for the window's state: none while maximized.
    void SyncFrame();
    // Hides the frame for a maximized window, or shows the set width again.
    void ShowFrame(bool Shown) { FFrameHidden = !Shown; }

    using D = TPelluxFormDefaults;
    int FTitleHeight = D::TitleHeight;
    // The width set; FramWidth is 0 while the frame is hidden.
    int FRealFrameWidth = D::FrameWidth;
    bool FFrameHidden = false;
    int FHitTestWidth = D::HitTestWidth;
    TColor FTitlerColor = D::TitlerColor;
    TColor FColor = D::Color;
    bool FFlatFrame = D::FlatFrame;
    bool FRoundWindow = D::RoundWindow;
    bool FDoubleFrame = D::DoubleFrame;
    TColor FFrameColor = D::FrameColor;
    bool FKeepFrameColor = D::KeepFrameColor;
    bool FKeepTitlerColor = D::KeepTitlerColor;
    bool FActiveGradient = D::ActiveGradient;
    int FGradientHeight = D::GradientHeight;
    TPelluxStyle FStyle = D::Style;
    TQvResID FCustomPicture;
    TQvFillStyle FFillStyle = D::FillStyle;
    bool FEraseBackGround = D::EraseBackGround;
    std::unique_ptr<TPelluxFormOptions> FOptions;
    TPelluxRes* FSkinRes = nullptr;
    TQvFormLayerBorder* FImageBorder = nullptr;
    std::unique_ptr<TPelluxMainMenu> FMainMenu;
    bool FActive = false;

    TBorderIcons FOldBorderIcons;
    TWindowState FOldWS = wsNormal;
    int FChangeCount = 0;
    bool FDoChanging = false;
    bool FRgnChanged = true;
    bool FRgnChanging = false;
    // The window size and state the region was made for.
    TSize FRgnSize;
    bool FRgnZoomed = false;
    bool FIgnoreNCHit = false;
    bool FFixedStartFlash = false;
    struct {
        bool Enabled = false;
        BYTE Value = 255;
    } FOldAlphaBlend;
    HBRUSH FBgDefBrush = nullptr;
    bool FMM_SKINRESCHANGED = false;
    int FFormState = 0;
    TQvFormBackground FBackground;
    int FAppHookId = -1;
    // Last: its controls' clean-up may still reach the skin's other members.
    TQvTitleControls FTitleControls;
};

// Registers TPelluxFormOptions and TPelluxForm for stored layouts.
void RegisterPelluxForm();
