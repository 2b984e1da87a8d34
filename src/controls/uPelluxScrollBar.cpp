/*
 * Provides a skinned scroll bar. LayoutScrollBar turns size, arrow image size and range into
 * arrow, track and thumb rectangles, and Layout refreshes them into FGeometry before every hit
 * test and paint. MouseDown reads the part the press machine holds and starts either arrow
 * stepping or track paging on a single repeat timer. Its first tick only switches WaitMode off and
 * sets the steady interval. TimerTick then steps the held arrow, or pages while the pointer stays
 * on the track beyond the thumb. Dragging maps the pointer back to a position through the
 * geometry's centre offsets. Every position change made by the user goes through SetPosition,
 * which clamps and raises OnChange.
 */
#include "controls/uPelluxScrollBar.h"

#include <algorithm>
#include <cstdint>

#include "draw/uPelluxDPI.h"
#include "draw/uPelluxStrips.h"
#include "framework/uQvRegistry.h"

namespace {

// Property names in TQvScrollBarImage order. Each normal image is followed by its highlight and
// down images, because DrawPart picks Base + 0, 1 or 2. Each default value is "Pellux" plus the
// name.
constexpr const char16_t* ImageProps[ScrollBarImageCount] = {
    u"Scrollbar_bkg",
    u"Scrollbar_bar_normal",
    u"Scrollbar_bar_highlight",
    u"Scrollbar_bar_down",
    u"Scrollbar_horz_bkg",
    u"Scrollbar_horzbar_normal",
    u"Scrollbar_horzbar_highlight",
    u"Scrollbar_horzbar_down",
    u"Scrollbar_arrowup_normal",
    u"Scrollbar_arrowup_highlight",
    u"Scrollbar_arrowup_down",
    u"Scrollbar_arrowdown_normal",
    u"Scrollbar_arrowdown_highlight",
    u"Scrollbar_arrowdown_down",
    u"Scrollbar_arrowleft_normal",
    u"Scrollbar_arrowleft_highlight",
    u"Scrollbar_arrowleft_down",
    u"Scrollbar_arrowright_normal",
    u"Scrollbar_arrowright_highlight",
    u"Scrollbar_arrowright_down",
};

// Arrow and track repeats: a short first tick that only leaves WaitMode, then a step every Repeat
// ms.
constexpr UINT FirstRepeat = 11;
constexpr UINT Repeat = 50;

}  // namespace

// The index must be below ScrollBarImageCount; it is not checked.
const char16_t* ScrollBarImageProp(TQvScrollBarImage Image) {
    return ImageProps[Image];
}

void LayoutScrollBar(TScrollBarKind Kind, int W, int H, const TSize* Arrow, int Min, int Max, int Position,
                     int PageSize, int MinThumb, TQvScrollBarGeometry& G) {
    // Without arrow images (Arrow nullptr), the arrow parts and Track keep whatever G already
    // holds.
    const bool Vertical = Kind == sbVertical;
    TRect& Thumb = G.Part(TQvScrollBarPart::Thumb);
    // A vertical bar gets square-ended strips of the arrow's height at both ends and the track
    // between them.
    if (Arrow != nullptr) {
        if (Vertical) {
            const int AH = Arrow->cy;
            G.Part(TQvScrollBarPart::Near) = Rect(0, 0, W, AH);
            G.Part(TQvScrollBarPart::Far) = Rect(0, H - AH, W, H);
            G.Track = Rect(0, AH, W, H - AH);
        } else {
            // The near arrow of a horizontal bar takes the image's height and the far arrow takes
            // the bar's height.
            const int AW = Arrow->cx;
            G.Part(TQvScrollBarPart::Near) = Rect(0, 0, AW, Arrow->cy);
            G.Part(TQvScrollBarPart::Far) = Rect(W - AW, 0, W, H);
            G.Track = Rect(AW, 0, W - AW, H);
        }
    }
    const int Start = Vertical ? G.Track.Top : G.Track.Left;
    // A bar too short for its arrows has an empty track.
    const int Room = std::max(0, (Vertical ? G.Track.Bottom : G.Track.Right) - Start);
    // In 64 bits: the bounds may span all of int.
    const int64_t Span = static_cast<int64_t>(Max) - Min;
    // Scrollable is the number of positions a page can start at. For example Min 0, Max 99 and
    // PageSize 10 give 90.
    const int64_t Scrollable = Span - PageSize + 1;
    int U = MinThumb;
    double Ratio;
    // The thumb's length is the page's share of the track, and never less than MinThumb. Example:
    // room 158, Span+1 100 and PageSize 10 give round(15.8) = 16, raised to MinThumb 21.
    if (PageSize != 0) {
        const int64_t Whole = Span + 1;
        const int Share = Whole == 0 ? 0 : RoundHalfEven(static_cast<double>(Room) * PageSize / Whole);
        U = std::max(Share, MinThumb);
        // Vertical bars put a thumb that cannot move at the start, horizontal ones at the end.
        Ratio = Scrollable > 0 ? static_cast<double>(Position - static_cast<int64_t>(Min)) / Scrollable
                               : (Vertical ? 0.0 : 1.0);
    } else {
        // With no page, the thumb keeps MinThumb and moves in proportion over the whole span.
        Ratio = Span == 0 ? 0.0 : static_cast<double>(Position - static_cast<int64_t>(Min)) / Span;
    }
    // A thumb never outgrows the track, and positions outside the range stay at its ends.
    U = std::clamp(U, 0, Room);
    Ratio = std::clamp(Ratio, 0.0, 1.0);
    // Offset1 and Offset2 bound where the thumb's centre can go, and BOffset is the centre's
    // distance from Offset1. Example: start 17, room 158, U 21 and Ratio 0.5 give 27, 165 and
    // round(69) = 69.
    G.Offset1 = Start + U / 2;
    G.Offset2 = Start + Room - U / 2;
    G.BOffset = RoundHalfEven(Ratio * (G.Offset2 - G.Offset1));
    // Half of an odd U is lost at each end, so the 21-pixel example draws a thumb from 86 to 106,
    // 20 pixels long.
    const int From = G.Offset1 + G.BOffset - U / 2, To = G.Offset1 + G.BOffset + U / 2;
    Thumb =
        Vertical ? Rect(G.Track.Left, From, G.Track.Right, To) : Rect(From, G.Track.Top, To, G.Track.Bottom);
}

// ---- TPelluxScrollBar -----------------------------------------------------------------

TPelluxScrollBar::TPelluxScrollBar(TComponent* AOwner)
    : TPelluxCustomControl(AOwner),
      FRepeatTimer(std::make_unique<TSimpleTimer>(FirstRepeat, nullptr)),
      FRealignTimer(std::make_unique<TSimpleTimer>(50, nullptr)) {
    // Each image starts as "Pellux" plus its property name, the same defaults the registration
    // stores.
    for (int I = 0; I < ScrollBarImageCount; ++I) FImages[I] = String(u"Pellux") + ImageProps[I];
    SetColor(clWhite);
    // The default size is 200 by 19; KeepThickness may still change the height to the track
    // image's.
    SetBounds(Left(), Top(), 200, 19);
    // Both arrow repeat and track paging run through TimerTick.
    FRepeatTimer->SetOnTimer([this](TObject*) { TimerTick(); });
    PressMachine().SetEntryPart(TQvPressMachine::NoPart);
    FRealignTimer->SetAutoDisable(true);
    // A shown or hidden aligned bar nudges its height so that the parent aligns again.
    FRealignTimer->SetOnTimer([this](TObject*) {
        const int H = Height();
        SetHeight(H - 1);
        SetHeight(H);
    });
}

// The timers are owned through unique_ptr and go with the bar.
TPelluxScrollBar::~TPelluxScrollBar() = default;

// Only a real change repaints; the layout follows at the next paint.
void TPelluxScrollBar::SetSkinImage(TQvScrollBarImage Which, const TQvResID& Value) {
    if (FImages[Which] == Value) return;
    FImages[Which] = Value;
    Invalidate();
}

// The name is resolved on every call, so a skin change shows without caching. The result is
// nullptr when the name does not resolve.
TPelluxImage* TPelluxScrollBar::Image(TQvScrollBarImage Which) const {
    return SkinResManager().GetImageByName(FImages[Which], true);
}

void TPelluxScrollBar::SetKind(TScrollBarKind Value) {
    if (FKind == Value) return;
    FKind = Value;
    // A bar laid out across its kind has its sides swapped. Example: a 200x19 bar turned vertical
    // becomes 19x200.
    const bool Mismatch = Value == sbHorizontal ? Width() < Height() : Width() > Height();
    if (Mismatch) SetBounds(Left(), Top(), Height(), Width());
    // The thickness is then taken from the new kind's track image.
    KeepThickness();
    Invalidate();
}

int TPelluxScrollBar::UpperPosition() const {
    // This is the highest start at which a whole page still fits. Example: Max 99 and PageSize 10
    // give 90; with no page it is Max.
    const int64_t Upper = FPageSize != 0 ? static_cast<int64_t>(FMax) - FPageSize + 1 : FMax;
    // A page larger than the range makes the upper bound Min; the 64-bit result is also kept
    // within int.
    return static_cast<int>(std::clamp<int64_t>(Upper, FMin, INT32_MAX));
}

// Every user step and drag ends here. OnChange is raised only when the clamped position differs.
void TPelluxScrollBar::SetPosition(int Value) {
    Value = std::clamp(Value, FMin, UpperPosition());
    if (FPosition == Value) return;
    FPosition = Value;
    Invalidate();
    Fire(OnChange);
}

void TPelluxScrollBar::SetMin(int Value) {
    if (FMin == Value) return;
    FMin = Value;
    // The position is raised directly, with no OnChange and no check against the upper bound.
    if (FPosition < Value) FPosition = Value;
    Invalidate();
}

void TPelluxScrollBar::SetMax(int Value) {
    if (FMax == Value) return;
    FMax = Value;
    // The position drops to the new upper bound without OnChange.
    FPosition = std::min(FPosition, UpperPosition());
    Invalidate();
}

void TPelluxScrollBar::SetPageSize(int Value) {
    // The page from the current position must still end within Max.
    if (static_cast<int64_t>(FMax) + 1 < static_cast<int64_t>(Value) + FPosition) return;
    // Example of the check above: Max 100, position 95 and page 10 give 101 < 105, so the call is
    // ignored. The registration therefore lists the bounds and the position first.
    if (FPageSize == Value) return;
    FPageSize = Value;
    Invalidate();
}

// Change stores the new step size.
void TPelluxScrollBar::SetSmallChange(int Value) {
    Change(FSmallChange, Value);
}

void TPelluxScrollBar::SetLargeChange(int Value) {
    Change(FLargeChange, Value);
}

void TPelluxScrollBar::SetAutoHide(bool Value) {
    if (FAutoHide == Value) return;
    FAutoHide = Value;
    // Turning AutoHide on hides the bar at once; turning it off shows nothing, and visibility
    // follows the page size only in SetRange.
    if (Value) Hide();
}

void TPelluxScrollBar::SetCanFocused(bool Value) {
    FCanFocused = Value;
    SetTabStop(Value);
    // A focusable bar takes the arrow keys, and a press it cannot focus on is dropped.
    const TPaintBoxOptions Own{pboWantArrowKeys, pboAutoFocus, pboPressNeedsFocus};
    SetOptions(Value ? Options() + Own : Options() - Own);
}

void TPelluxScrollBar::SetRange(int AMin, int AMax, int APosition, int APageSize) {
    // Ignored in the designer.
    if (Designing()) return;
    // Taken before anything changes, so that an OnChange handler that frees the bar can be
    // detected.
    const TQvAliveCheck Alive = AliveCheck();
    FMin = AMin;
    FMax = AMax;
    FPageSize = APageSize;
    // The fields are stored raw, without SetPageSize's check. Only an out-of-range position goes
    // through SetPosition and raises OnChange; an in-range one is stored silently.
    if (APosition < FMin)
        SetPosition(FMin);
    else if (APosition > UpperPosition())
        SetPosition(UpperPosition());
    else
        FPosition = APosition;
    if (!Alive.Alive()) return;
    // With AutoHide the bar shows exactly when there is a page; an aligned bar also arms the
    // realign nudge.
    if (FAutoHide && Visible() != (APageSize != 0)) {
        SetVisible(APageSize != 0);
        if (Align() != alNone) FRealignTimer->SetEnabled(true);
    }
    Invalidate();
}

// The thickness comes from the track image: its height for a horizontal bar, its width for a
// vertical one, and 0 when it is missing.
int TPelluxScrollBar::GetRealSize() {
    if (FKind == sbHorizontal) {
        const TPelluxImage* I = Image(sbiHorzBkg);
        return I != nullptr ? I->Height() : 0;
    }
    const TPelluxImage* I = Image(sbiBkg);
    return I != nullptr ? I->Width() : 0;
}

void TPelluxScrollBar::SetBindingWinControl(TWinControl* Value) {
    if (FBindingWinControl == Value) return;
    // Free notification is moved from the old control to the new one, so Notification can clear
    // the pointer when the bound control is destroyed.
    if (FBindingWinControl != nullptr) FBindingWinControl->RemoveFreeNotification(this);
    FBindingWinControl = Value;
    if (Value != nullptr) Value->FreeNotification(this);
}

void TPelluxScrollBar::Notification(TComponent* AComponent, TOperation Operation) {
    TPelluxCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FBindingWinControl) FBindingWinControl = nullptr;
}

// Any resize, including one set by the owner, goes through KeepThickness.
void TPelluxScrollBar::Resize() {
    TPelluxCustomControl::Resize();
    KeepThickness();
}

void TPelluxScrollBar::KeepThickness() {
    // KeepThickness's own SetBounds resizes again, and this flag ends that second call at once.
    if (FForcingSize) return;
    const int Real = GetRealSize();
    // Without its track image the bar keeps the size it was given.
    if (Real <= 0) return;
    FForcingSize = true;
    if (FKind == sbHorizontal && Height() != Real) SetBounds(Left(), Top(), Width(), Real);
    if (FKind == sbVertical && Width() != Real) SetBounds(Left(), Top(), Real, Height());
    FForcingSize = false;
}

// ---- layout and hit testing -----------------------------------------------------------

void TPelluxScrollBar::Layout() const {
    // The normal up or left arrow image gives the arrow size. MinThumb is 21 pixels at 96 dpi,
    // scaled for the control's dpi.
    const TPelluxImage* A = Image(FKind == sbVertical ? sbiArrowUpNormal : sbiArrowLeftNormal);
    const TSize Arrow{A != nullptr ? A->Width() : 0, A != nullptr ? A->Height() : 0};
    LayoutScrollBar(FKind, Width(), Height(), A != nullptr ? &Arrow : nullptr, FMin, FMax, FPosition,
                    FPageSize, ScaleByDPI(this, 21), FGeometry);
}

// Lays out again before returning, so the rectangles match the current size and range.
const TQvScrollBarGeometry& TPelluxScrollBar::Geometry() {
    Layout();
    return FGeometry;
}

int TPelluxScrollBar::PressPartAt(int X, int Y) const {
    Layout();
    // The thumb is tested first, then the arrows, and the track last, since the thumb lies inside
    // the track.
    for (const TQvScrollBarPart P : {TQvScrollBarPart::Thumb, TQvScrollBarPart::Far, TQvScrollBarPart::Near})
        if (PtInRect(FGeometry.Part(P), TPoint{X, Y})) return static_cast<int>(P);
    if (PtInRect(FGeometry.Track, TPoint{X, Y})) return static_cast<int>(TQvScrollBarPart::Track);
    return TQvPressMachine::NoPart;
}

// Each press change may pause or resume the arrow repeat, then repaints the parts' states.
void TPelluxScrollBar::PressChanged() {
    FollowHeldArrow();
    Invalidate();
}

void TPelluxScrollBar::FollowHeldArrow() {
    const int Held = Press().HeldPart();
    const bool Arrow =
        Held == static_cast<int>(TQvScrollBarPart::Far) || Held == static_cast<int>(TQvScrollBarPart::Near);
    // The arrow repeats only while its own arrow is still under the pointer.
    const bool Run = Arrow && Press().HeldInside();
    // Only changes between running and stopped act, so repeated press changes leave the timer
    // alone.
    if (Run == FArrowRunning) return;
    FArrowRunning = Run;
    // A press on the track or thumb leaves the timer alone, so paging goes on.
    if (!Arrow) return;
    // Coming back onto a held arrow resumes at once at the steady rate, skipping the short first
    // tick.
    if (Run) {
        WaitMode = false;
        StartTimer(Repeat);
    } else {
        StopTimer();
    }
}

// ---- stepping and the repeat timer ----------------------------------------------------

void TPelluxScrollBar::ArrowStep(TQvScrollBarPart Part) {
    // The far arrow raises OnUpButtonClick and the near one OnDownButtonClick. A handler replaces
    // the SmallChange step entirely.
    const bool Far = Part == TQvScrollBarPart::Far;
    const TNotifyEvent& Event = Far ? OnUpButtonClick : OnDownButtonClick;
    if (Event)
        Fire(Event);
    else
        SetPosition(Far ? FPosition + FSmallChange : FPosition - FSmallChange);
}

void TPelluxScrollBar::PageStep(bool TowardEnd) {
    // The position moves first, clamped by SetPosition. OnPageDown or OnPageUp follows only if the
    // bar is still alive.
    if (!Survives([&] { SetPosition(TowardEnd ? FPosition + FLargeChange : FPosition - FLargeChange); })) return;
    Fire(TowardEnd ? OnPageDown : OnPageUp);
}

// The interval is set before the timer is enabled, so the new rate applies to its first tick.
void TPelluxScrollBar::StartTimer(UINT Interval) {
    FRepeatTimer->SetInterval(Interval);
    FRepeatTimer->SetEnabled(true);
}

void TPelluxScrollBar::StopTimer() {
    FRepeatTimer->SetEnabled(false);
}

void TPelluxScrollBar::TimerTick() {
    // The tick after a press only leaves the wait and switches to the steady rate.
    if (WaitMode) {
        WaitMode = false;
        StartTimer(Repeat);
        return;
    }
    // A repeat that was stopped elsewhere, for instance by MouseLeft or a capture change, stops
    // the timer here.
    if (!FRepeating) {
        StopTimer();
        return;
    }
    // Arrow repeats step the part the press machine holds.
    if (!FPaging) {
        ArrowStep(static_cast<TQvScrollBarPart>(Press().HeldPart()));
        return;
    }
    // Paging goes on while the pointer is on the track beyond the thumb.
    PressMachine().Move(Press().Inside() ? PressPartAt(MX, MY) : TQvPressMachine::NoPart);
    const TRect& Thumb = FGeometry.Part(TQvScrollBarPart::Thumb);
    // Along gives the pointer's coordinate along the bar, from the last MX/MY.
    const int P = Along(MX, MY);
    const bool InTrack = PtInRect(FGeometry.Track, TPoint{MX, MY});
    const bool Beyond = FPageTowardEnd ? P >= (FKind == sbVertical ? Thumb.Bottom : Thumb.Right)
                                       : P < (FKind == sbVertical ? Thumb.Top : Thumb.Left);
    // Example: paging toward the end of a vertical bar whose thumb is at 86..106 with the pointer
    // at 150 goes on until the thumb's bottom passes 150.
    if (InTrack && Beyond) {
        PageStep(FPageTowardEnd);
    } else {
        StopTimer();
        FRepeating = false;
    }
}

// ---- mouse, keys, wheel ---------------------------------------------------------------

void TPelluxScrollBar::MouseLeft() {
    // Paging toward the start keeps its timer here; TimerTick ends it once the pointer leaves the
    // track.
    TPelluxCustomControl::MouseLeft();
    // Paging toward the end needs the pointer on the track.
    if (FRepeating && FPaging && FPageTowardEnd) {
        StopTimer();
        FRepeating = false;
    }
}

void TPelluxScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        MX = X;
        MY = Y;
        FRepeating = FPaging = false;
        // Each left press restarts the state, so the first timer tick after it only leaves
        // WaitMode.
        WaitMode = true;
        const auto Part = static_cast<TQvScrollBarPart>(Press().HeldPart());
        if (Part == TQvScrollBarPart::Thumb) {
            // The grab point and the thumb centre's offset at the press let MouseMove move the
            // thumb by the pointer's travel.
            OMPos = Along(X, Y);
            OldBOffset = FGeometry.BOffset;
        } else if (Part == TQvScrollBarPart::Far || Part == TQvScrollBarPart::Near) {
            // The arrow steps once at once, then repeats on the timer.
            FRepeating = true;
            StartTimer(FirstRepeat);
            if (!Survives([&] { ArrowStep(Part); })) return;
        } else if (Part == TQvScrollBarPart::Track) {
            const TRect& Thumb = FGeometry.Part(TQvScrollBarPart::Thumb);
            // A pointer at or past the thumb's start pages toward the end, and a pointer before it
            // pages toward the start.
            FPageTowardEnd = Along(X, Y) >= (FKind == sbVertical ? Thumb.Top : Thumb.Left);
            // Paging holds no part, so the thumb lights up once it reaches the pointer.
            PressMachine().Cancel();
            FRepeating = FPaging = true;
            StartTimer(FirstRepeat);
            if (!Survives([&] { PageStep(FPageTowardEnd); })) return;
        }
    }
    TPelluxCustomControl::MouseDown(Button, Shift, X, Y);
}

void TPelluxScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
    MX = X;
    MY = Y;
    if (Press().Holds(static_cast<int>(TQvScrollBarPart::Thumb))) {
        // The thumb centre's new offset is the old one plus the pointer's travel, as a fraction of
        // the centre's range.
        const int Span = FGeometry.Offset2 - FGeometry.Offset1;
        double Ratio = Span > 0 ? static_cast<double>(Along(X, Y) - OMPos + OldBOffset) / Span : 0.0;
        Ratio = std::clamp(Ratio, 0.0, 1.0);
        // Steps is the last page start less Min. Example: Min 0, Max 99, PageSize 10, span 138 and
        // a 69-pixel drag from offset 0 give 0.5 * 89 = 44.5, which rounds to 44.
        const int64_t Steps = static_cast<int64_t>(FMax) - FMin - (FPageSize != 0 ? FPageSize - 1 : 0);
        // The result is clamped to int before SetPosition clamps it to the range.
        const int NewPosition = static_cast<int>(std::clamp<int64_t>(
            RoundHalfEven64(Ratio * static_cast<double>(Steps)) + FMin, INT32_MIN, INT32_MAX));
        if (!Survives([&] { SetPosition(NewPosition); })) return;
    }
    TPelluxCustomControl::MouseMove(Shift, X, Y);
}

void TPelluxScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    bool ThumbReleased = false;
    if (Button == mbLeft) {
        StopTimer();
        FRepeating = FPaging = false;
        // LastRelease is read here, ahead of the base MouseUp.
        ThumbReleased = LastRelease().Part == static_cast<int>(TQvScrollBarPart::Thumb);
    }
    // OnLastChange marks the end of a thumb drag and is raised after the base class handles the
    // release, only if the bar still exists.
    if (!Survives([&] { TPelluxCustomControl::MouseUp(Button, Shift, X, Y); })) return;
    if (ThumbReleased) Fire(OnLastChange);
}

// Only a focusable bar steps on keys, and the base class sees the key first. Left and Up lower the
// position; Right and Down raise it.
void TPelluxScrollBar::KeyDown(WORD& Key, TShiftState Shift) {
    if (!Survives([&] { TPelluxCustomControl::KeyDown(Key, Shift); }) || !FCanFocused) return;
    if (Key == VK_LEFT || Key == VK_UP) SetPosition(FPosition - FSmallChange);
    if (Key == VK_RIGHT || Key == VK_DOWN) SetPosition(FPosition + FSmallChange);
}

bool TPelluxScrollBar::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (!FCanFocused || !Focused()) return TPelluxCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos);
    // A delta of zero or less, such as a wheel turned toward the user, moves toward Max; a
    // positive one moves toward Min.
    SetPosition(WheelDelta <= 0 ? FPosition + FSmallChange : FPosition - FSmallChange);
    return true;
}

void TPelluxScrollBar::WndProc(TMessage& M) {
    switch (M.Msg) {
        // Focus repaints because a focusable bar draws its parts pressed while focused.
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Invalidate();
            break;
        case WM_CAPTURECHANGED:
            // Without the pointer nothing may go on repeating (a handler may have opened
            // a window that took it).
            StopTimer();
            FRepeating = false;
            break;
        default:
            break;
    }
    TPelluxCustomControl::WndProc(M);
}

// ---- painting -------------------------------------------------------------------------

void TPelluxScrollBar::DrawPart(TSurface32* Buffer, TQvScrollBarPart Part, TQvScrollBarImage Base,
                                bool ShowNormal) {
    // Pressed (held, or the focus of a focusable bar), else hot, else normal: the images
    // follow Base in that order.
    const TQvVisualState S = Press().State(TQvStateOrder::PressedFirst, Enabled(), Focused() && FCanFocused,
                                           static_cast<int>(Part));
    // The state index is added to Base. For example a hot near arrow of a vertical bar draws
    // sbiArrowUpNormal + 1, its highlight image.
    const int State = S == TQvVisualState::Pressed ? 2 : S == TQvVisualState::Hot ? 1 : 0;
    // With ShowNormal false only the hot and pressed looks are drawn.
    if (State == 0 && !ShowNormal) return;
    TPelluxImage* Source = Image(static_cast<TQvScrollBarImage>(Base + State));
    const TRect& R = FGeometry.Part(Part);
    if (Source == nullptr || R.Width() <= 0 || R.Height() <= 0) return;
    // The image is stretched along the bar to the part's rectangle, keeping both ends.
    const std::unique_ptr<TPelluxImage> Sized = FKind == sbHorizontal
                                                    ? StretchThreePartsH(Source, R.Width(), 0)
                                                    : StretchThreePartsV(Source, R.Height());
    if (Sized != nullptr) Sized->DrawTo(Buffer, R.Left, R.Top);
}

void TPelluxScrollBar::DrawSkin(TSurface32* Buffer) {
    TPelluxImage* LeftHot = Image(sbiArrowLeftHighlight);
    TPelluxImage* UpHot = Image(sbiArrowUpHighlight);
    TPelluxImage* HorzBkg = Image(sbiHorzBkg);
    TPelluxImage* Bkg = Image(sbiBkg);
    // All four of these images are needed, or the bar draws nothing.
    if (LeftHot == nullptr || UpHot == nullptr || HorzBkg == nullptr || Bkg == nullptr) return;
    Layout();
    if (FKind == sbVertical) {
        // The track fills the space between the arrows, never shorter than its image. The
        // highlight arrow sizes set the gap here, while Layout measures the normal arrows.
        const int B = Height() - 2 * UpHot->Height();
        if (B > 0)
            if (const auto Track = StretchThreePartsV(Bkg, std::max(B, Bkg->Height())))
                Track->DrawTo(Buffer, 0, UpHot->Height());
    } else {
        const int A = Width() - 2 * LeftHot->Width();
        if (A > 0)
            if (const auto Track = StretchThreePartsH(HorzBkg, std::max(A, HorzBkg->Width()), 0))
                Track->DrawTo(Buffer, LeftHot->Width(), 0);
    }
    const bool V = FKind == sbVertical;
    // A disabled bar shows no thumb.
    if (Enabled()) DrawPart(Buffer, TQvScrollBarPart::Thumb, V ? sbiBarNormal : sbiHorzBarNormal, true);
    // The arrows show only while the pointer is over the bar (disabled or not).
    DrawPart(Buffer, TQvScrollBarPart::Far, V ? sbiArrowDownNormal : sbiArrowRightNormal, Press().Inside());
    DrawPart(Buffer, TQvScrollBarPart::Near, V ? sbiArrowUpNormal : sbiArrowLeftNormal, Press().Inside());
}

// ---- registration ---------------------------------------------------------------------

void RegisterPelluxScrollBar() {
    using T = TPelluxScrollBar;
    // The kind's names are registered so stored layouts can name it.
    RegisterEnum<TScrollBarKind>(u"TScrollBarKind", {u"sbHorizontal", u"sbVertical"});
    auto B = RegisterClass<T, TPelluxCustomControl>(u"TPelluxScrollBar");
    // One property per skin image. The lambdas capture the index, and each default matches the
    // constructor's.
    for (int I = 0; I < ScrollBarImageCount; ++I) {
        const auto Which = static_cast<TQvScrollBarImage>(I);
        B.Prop(
            ImageProps[I], [Which](T* S) { return S->SkinImage(Which); },
            [Which](T* S, const String& V) { S->SetSkinImage(Which, V); }, String(u"Pellux") + ImageProps[I]);
    }
    // The bounds come before the position and the page size, which they limit.
    B.Prop(u"Kind", &T::Kind, &T::SetKind, sbHorizontal)
        .Prop(u"Min", &T::Min, &T::SetMin, 0)
        .Prop(u"Max", &T::Max, &T::SetMax, 100)
        .Prop(u"Position", &T::Position, &T::SetPosition, 0)
        .Prop(u"PageSize", &T::PageSize, &T::SetPageSize, 0)
        .Prop(u"SmallChange", &T::SmallChange, &T::SetSmallChange, 1)
        .Prop(u"LargeChange", &T::LargeChange, &T::SetLargeChange, 1)
        .Prop(u"AutoHide", &T::AutoHide, &T::SetAutoHide, false)
        .Prop(u"CanFocused", &T::CanFocused, &T::SetCanFocused, false);
}
