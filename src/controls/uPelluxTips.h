#pragma once
// Balloon tips: small popup windows with an optional bold title, a text and an
// optional close button, over the top or bottom edge of a control or at a given rectangle.
// They fade by themselves after a pause without the pointer moving over them, follow their
// control when it moves and may hide while its form is inactive.
//
// TPelluxCustomTips opens them; TPelluxTipsWindow is the window. Every balloon a component
// opened is freed once it closed (the next time the component opens or hides one, or when
// the component goes), not kept until the component dies.

#include <memory>
#include <vector>

#include "controls/base/uSimpleTimer.h"
#include "controls/uPelluxLabel.h"  // TVerticalAlignment
#include "draw/uQvSurface.h"
#include "framework/uQvClasses.h"
#include "framework/uQvStdCtrls.h"
#include "framework/uQvWinControl.h"
#include "skin/uPngPictures.h"

enum TTipsDirection { hdTop, hdBottom, hdCustom };
enum TMouseInTips { itNone, itCloseButton };

class TPelluxCustomTips;

class TPelluxTipsWindow : public TCustomControl {
public:
    // AOwner becomes the component whose settings are drawn; the window has no owner.
    explicit TPelluxTipsWindow(TPelluxCustomTips* AOwner);
    ~TPelluxTipsWindow() override;

    // Lays out and shows the balloon (rule 6); R in screen coordinates, may be nil.
    virtual void ActivateTips(const String& ATitle, const String& ATips, TWinControl* ParentControl,
                              const TRect* R);
    // Stops the timer, fades out when Animated (500 ms), then Close.
    virtual void CloseTips(bool Animated);
    // Destroys the platform window; the object waits in its component's list to be freed.
    virtual void Close();
    // Every 50 ms: the pause, following the control, its form's activation.
    virtual void TimerTick();

    bool Closed() const { return FClosed; }
    const String& Title() const { return FTitle; }
    const String& Tips() const { return FTips; }
    TWinControl* ParentControl() const { return FParentControl; }
    const TSize& TipsSize() const { return FTipsSize; }
    const TRect& CloseButtonRect() const { return FCloseButtonRect; }
    TMouseInTips MouseInTips() const { return FMouseInTips; }
    // The balloon's pixels as last painted.
    TSurface32* MemBmp() const { return FMemBmp.get(); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void PaintBalloon();
    void LayoutCloseButton();
    TPoint ParentScreenPos() const;
    int TitleHeight() const;

    TPelluxCustomTips* FQvTips = nullptr;
    String FTips;
    String FTitle;
    std::unique_ptr<TPngPictures> FCloseButton;
    TRect FCloseButtonRect;
    TWinControl* FParentControl = nullptr;
    TMouseInTips FMouseInTips = itNone;
    bool FMousePressed = false;
    std::unique_ptr<TSurface32> FMemBmp;
    std::unique_ptr<TSimpleTimer> FTimer;
    uint64_t FT1 = 0;
    uint64_t FT2 = 0;
    TPoint FOldParentControlPos;
    TPelluxCustomTips* FTipsObj;
    TSize FTipsSize;
    bool FClosed = false;
    bool FHiddenByForm = false;
};

class TPelluxCustomTips : public TComponent {
public:
    explicit TPelluxCustomTips(TComponent* AOwner);
    ~TPelluxCustomTips() override;

    // Opens a new balloon and returns its window handle; 0 and nothing opens with neither
    // a control nor a rectangle, or with hdCustom and no rectangle. R is in the client
    // coordinates of the control's parent (or of the control without one), in screen
    // coordinates without a control.
    int Show(const String& Title, const String& Tips, TWinControl* ParentControl, const TRect* R,
             TTipsDirection ATipsDirection);
    int Show(const String& Title, const String& Tips, TWinControl* ParentControl, const TRect* R) {
        return Show(Title, Tips, ParentControl, R, hdTop);
    }
    // The extent of Str in TipsFont (scaled for the main form), lines broken only at its
    // line breaks.
    TSize GetTipsSize(const String& Str) const;
    int GetTipsWidth(const String& Str) const { return GetTipsSize(Str).cx; }
    int GetTipsHeight(const String& Str) const { return GetTipsSize(Str).cy; }

    TTipsDirection TipsDirection() const { return FTipsDirection; }
    void SetTipsDirection(TTipsDirection Value) { FTipsDirection = Value; }
    TColor TipsColor() const { return FTipsColor; }
    void SetTipsColor(TColor Value) { FTipsColor = Value; }
    TFont* TipsFont() const { return FTipsFont.get(); }
    void SetTipsFont(const TFont* Value) { FTipsFont->Assign(Value); }
    TFont* TitleFont() const { return FTitleFont.get(); }
    void SetTitleFont(const TFont* Value) { FTitleFont->Assign(Value); }
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor Value) { FFrameColor = Value; }
    int PauseTime() const { return FPauseTime; }
    void SetPauseTime(int Value) { FPauseTime = Value; }
    bool CloseButtonVisible() const { return FCloseButtonVisible; }
    void SetCloseButtonVisible(bool Value) { FCloseButtonVisible = Value; }
    bool HideOfParentDeactivate() const { return FHideOfParentDeactivate; }
    void SetHideOfParentDeactivate(bool Value) { FHideOfParentDeactivate = Value; }
    TVerticalAlignment AlignmentVertical() const { return FAlignmentVertical; }
    void SetAlignmentVertical(TVerticalAlignment Value) { FAlignmentVertical = Value; }
    TAlignment AlignmentHorizontal() const { return FAlignmentHorizontal; }
    void SetAlignmentHorizontal(TAlignment Value) { FAlignmentHorizontal = Value; }

    // The balloons open now (closed ones are freed first).
    std::vector<TPelluxTipsWindow*> OpenWindows();
    // Every balloon this component keeps (open or waiting to be freed).
    int WindowCount() const { return static_cast<int>(FList.size()); }
    // Frees every balloon of this component.
    void FreeAll();
    // Frees the balloons that have closed.
    void FreeClosed();
    // Frees the closed balloons as soon as the current message is done.
    void ScheduleFree() { FReaper->SetEnabled(true); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TPelluxTipsWindow;

    TTipsDirection FTipsDirection = hdTop;
    TColor FTipsColor = static_cast<TColor>(0xB0F1FF);
    std::unique_ptr<TFont> FTipsFont;
    std::unique_ptr<TFont> FTitleFont;
    TColor FFrameColor = static_cast<TColor>(0x0AB0E6);
    int FPauseTime = 3500;
    std::vector<TPelluxTipsWindow*> FList;
    bool FCloseButtonVisible = true;
    bool FHideOfParentDeactivate = false;
    TVerticalAlignment FAlignmentVertical = taAlignTop;
    TAlignment FAlignmentHorizontal = taLeftJustify;
    std::unique_ptr<TSimpleTimer> FReaper;
};

// The tips every edit owns: a red message balloon 5 pixels right of the edit, centred on
// it, fading after 3 s, hidden while the edit's form is inactive; at most one open.
class TPelluxCustomEditTips : public TPelluxCustomTips {
public:
    explicit TPelluxCustomEditTips(TComponent* AOwner);

    int Show(const String& Tips);
    // LeftTop in the coordinates of the owner's parent.
    int Show(const TPoint& LeftTop, const String& Tips);
    // Frees every open balloon of this component.
    void Hide() { FreeAll(); }

private:
    TControl* OwnerControl() const;
};

class TPelluxEditTips : public TPelluxCustomEditTips {
public:
    explicit TPelluxEditTips(TComponent* AOwner) : TPelluxCustomEditTips(AOwner) {}
};

void RegisterPelluxTips();
