#pragma once
// TPelluxProgressBar: a value between two bounds shown as a skinned bar, a nine-grid
// background with a three-part fill whose width follows the value, and an optional
// centred caption. With its track button visible it is a slider as well: a thumb at the
// value that drags, a track that jumps toward the pointer while held (after 200 ms, then
// every 100 ms), and keys that step the value.

#include <memory>

#include "controls/base/uPelluxCtrls.h"
#include "controls/base/uSimpleTimer.h"
#include "skin/uPelluxResManager.h"

// The thumb of a slider.
class TQvPBTrackButton : public TPersistent {
public:
    // Thumb image when the pointer is not over the bar / is over it (or drags the thumb).
    const TQvResID& Normal() const { return FNormal; }
    void SetNormal(const TQvResID& Value);
    const TQvResID& Hot() const { return FHot; }
    void SetHot(const TQvResID& Value);
    // Shift of the thumb along the bar; its right edge sits at the value's place plus it.
    int Offset() const { return FOffset; }
    void SetOffset(int Value) { FOffset = Value; }
    // Keep the thumb inside the bar at both ends.
    bool AlwaysShow() const { return FAlwaysShow; }
    void SetAlwaysShow(bool Value) { FAlwaysShow = Value; }
    // Makes the bar a slider.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    void Assign(const TPersistent* Source) override;
    // Raises OnChanged.
    void Changed();

    TNotifyEvent OnChanged;

private:
    TQvResID FNormal;
    TQvResID FHot;
    int FOffset = 0;
    bool FAlwaysShow = true;
    bool FVisible = false;
};

// The parts of a slider a press can hold.
enum class TQvSliderPart { Thumb, Track };

class TPelluxProgressBar : public TPelluxCustomControl {
public:
    explicit TPelluxProgressBar(TComponent* AOwner);
    ~TPelluxProgressBar() override;

    int MinValue() const { return FMinValue; }
    // Raises a smaller value to it, without OnChanged.
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    // Lowers a larger value to it, without OnChanged.
    void SetMaxValue(int Value);
    int Value() const { return FValue; }
    // Clamped to the bounds; a change repaints and raises OnChanged outside an update.
    void SetValue(int Value);
    const TQvResID& Bar_Background() const { return FBarBackground; }
    void SetBar_Background(const TQvResID& Value) { Change(FBarBackground, Value); }
    const TQvResID& Bar_Progress() const { return FBarProgress; }
    void SetBar_Progress(const TQvResID& Value) { Change(FBarProgress, Value); }
    // Width (at 96 dpi) of each end of the fill image kept unstretched.
    int BarLeftRightSize() const { return FBarLeftRightSize; }
    void SetBarLeftRightSize(int Value) { Change(FBarLeftRightSize, Value); }
    TQvPBTrackButton* TrackButton() const { return FTrackButton.get(); }
    void SetTrackButton(const TQvPBTrackButton* Value) { FTrackButton->Assign(Value); }
    TQvCaption* Caption() const { return FCaption.get(); }
    void SetCaption(const TQvCaption* Value) { FCaption->Assign(Value); }

    // The value whose place is at X, the grab point within the thumb taken off; clamped
    // to the bounds.
    int ValueAt(int X, int Y) const;
    // While an update is open value changes raise no OnChanged; EndUpdate raises none.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    // The width of the filled part for the current value.
    int FillWidth() const;
    // Where the thumb is drawn now.
    TRect ThumbRect() const {
        PlaceThumb();
        return FThumbRct;
    }
    bool Sliding() const { return Press().Holds(static_cast<int>(TQvSliderPart::Thumb)); }
    bool Paging() const { return FPaging; }

    void WndProc(TMessage& Message) override;

    TNotifyEvent OnChanged;

protected:
    void DrawSkin(TSurface32* Buffer) override;
    int PressPartAt(int X, int Y) const override;
    void PressChanged() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    // Range for the fractions: 1 when the bounds are equal.
    int64_t Range() const;
    // Stores an in-range value, repaints and raises OnChanged outside an update.
    void StoreValue(int Value);
    // The thumb image for the pointer's state, nullptr when none resolves.
    TPelluxImage* ThumbImage() const;
    bool ThumbHot() const;
    void PlaceThumb() const;
    void DrawCaption(TSurface32* Buffer);
    // One jump of a held track toward (X, Y); ends the paging once the pointer is on the
    // other side of the thumb.
    void PageAt(int X, int Y);
    void StopPaging();

    int FMinValue = 0;
    int FMaxValue = 100;
    int FValue = 50;
    TQvResID FBarBackground;
    TQvResID FBarProgress;
    int FBarLeftRightSize = 6;
    std::unique_ptr<TQvPBTrackButton> FTrackButton;
    std::unique_ptr<TQvCaption> FCaption;
    int FUpdateCount = 0;

    bool FPaging = false;
    bool FPagingDirInc = false;
    // Where in the thumb it was grabbed, from its centre (only across the bar matters).
    int FThumbCenterOffsetX = 0;
    int FLastX = 0;
    int FLastY = 0;
    mutable TRect FThumbRct{};
    mutable TRect FTrackRct{};
    std::unique_ptr<TSimpleTimer> FRepeatTimer;
};

// Registers the progress bar and its track button for stored layouts. Calling it again
// does nothing.
void RegisterPelluxProgressBar();
