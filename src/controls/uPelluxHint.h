#pragma once
// The skinned hint: TPelluxHint, a component that, placed on a form, makes
// TPelluxHintWindow the program's hint window, sets the program's hint timings and
// carries the colours, font and placement rules every hint reads; TPelluxHintWindow, a
// flat box with a one-pixel frame and a small pointer toward the control the hint is for,
// beside that control (below, above, left or right; flipped at the screen's edges when
// placed automatically) or at a point the program chooses, or a finished picture instead
// of text. The pointer's sides are antialiased over the screen's pixels the window was
// shown over.

#include <memory>

#include "controls/uQvHintLayout.h"
#include "draw/uQvSurface.h"
#include "framework/uQvHints.h"

class TCustomForm;

// Chooses the placement of one hint: HintControl is the control under the pointer (may be
// nullptr), HintPos the hint's point on the screen, HintDirection the component's.
using TOnSelectHintDirection =
    std::function<void(TControl* HintControl, TPoint& HintPos, THintDirection& HintDirection)>;
// Supplies a picture to show instead of the text; the hint window takes it over.
using TOnCustomHint = std::function<void(TControl* HintControl, std::unique_ptr<TSurface32>& SourceImage)>;

// The settings a hint reads when no TPelluxHint is placed.
inline constexpr TColor DefaultHintColor = static_cast<TColor>(0xE2F7FC);
inline constexpr TColor DefaultHintFrameColor = static_cast<TColor>(0x56D2F0);
inline constexpr TColor DefaultHintFontColor = static_cast<TColor>(0x2E415A);
inline constexpr int DefaultHintPause = 600;
inline constexpr int DefaultHintHidePause = 2000;

class TPelluxHint : public TComponent {
public:
    // Sets the program's hint pauses and, outside the designer, its hint window class.
    // AOwner is a form or nullptr.
    explicit TPelluxHint(TComponent* AOwner);
    ~TPelluxHint() override;

    THintDirection HintDirection() const { return FHintDirection; }
    void SetHintDirection(THintDirection Value) { FHintDirection = Value; }
    TColor HintColor() const { return FHintColor; }
    void SetHintColor(TColor Value) { FHintColor = Value; }
    TFont* HintFont() const { return FHintFont.get(); }
    void SetHintFont(const TFont* Value) { FHintFont->Assign(Value); }
    // Milliseconds before a hint shows and while it stays; copied to the program's.
    int HintPauseTime() const { return FHintPauseTime; }
    void SetHintPauseTime(int Value);
    int HintHidePauseTime() const { return FHintHidePauseTime; }
    void SetHintHidePauseTime(int Value);
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor Value) { FFrameColor = Value; }
    // Beside the control (true) or at the hint's point (false).
    bool AutoPosition() const { return FAutoPosition; }
    void SetAutoPosition(bool Value) { FAutoPosition = Value; }

    // Gives the program's hint window the hint font.
    void SetNewHintFont();
    void Loaded() override;

    TOnSelectHintDirection OnSelectHintDirection;
    TOnCustomHint OnCustomHint;

private:
    void Install();

    THintDirection FHintDirection = hdDown;
    TColor FHintColor = DefaultHintColor;
    std::unique_ptr<TFont> FHintFont;
    int FHintPauseTime = DefaultHintPause;
    TColor FFrameColor = DefaultHintFrameColor;
    int FHintHidePauseTime = DefaultHintHidePause;
    bool FAutoPosition = true;
};

class TPelluxHintWindow : public THintWindow {
public:
    explicit TPelluxHintWindow(TComponent* AOwner);
    ~TPelluxHintWindow() override;

    void ActivateHintData(const TRect& Rect, const String& Text, void* Data) override;
    // The hint for Control, as if the pointer rested on its centre (a program's own hint,
    // a validation message), read from Settings rather than the one found for hints.
    void ActivateHintFor(TControl* Control, const String& Text, TPelluxHint* Settings = nullptr);

    THintDirection Direction() const { return FHintDirection; }
    TControl* HintControl() const { return FHintControl; }
    // What the window shows: the screen under it with the hint drawn on, kept until the
    // next activation so a repaint shows the same.
    const TSurface32* Picture() const { return FSurface.get(); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void WndProc(TMessage& Message) override;

private:
    // Where the pointer (or the control's centre) is, and the control there.
    struct TTarget {
        TPoint Point;
        TControl* Control = nullptr;
    };
    void Activate(const TRect& Rect, const String& Text, const TTarget* Given, TPelluxHint* Settings);
    // The direction for a hint of Size; false when the pointer could not be read (the last
    // direction stays).
    bool ChooseDirection(TSize Size, const TTarget* Given);
    void DrawText(TSurface32& S, const String& Text);

    TPelluxHint* FQvHint = nullptr;
    THintDirection FHintDirection = hdDown;
    TControl* FHintControl = nullptr;
    TQvAliveCheck FHintControlCheck{std::make_shared<const bool>(false)};
    TPoint FHintPoint;
    std::unique_ptr<TSurface32> FSurface;
};

// The TPelluxHint a hint reads: the first on the main form, else the first on the form
// that owned the TPelluxHint made last; nullptr when there is none (the defaults apply).
TPelluxHint* FindPelluxHint();

// Registers the hint component for stored layouts. Calling it again does nothing.
void RegisterPelluxHint();
