#pragma once
// The hover, press and release behaviour every clickable part shares: buttons, toggles,
// the scroll bar's arrows, thumb and track, title-bar controls, menu entries. It knows
// nothing of controls or windows: its owner feeds it the pointer's events (the skinned
// control base does that for every skinned control), asks it what to show, and repaints
// when OnChange fires. A control with several parts numbers them from 0; a control of one
// part uses Whole.
//
// A press holds its part until the release or a cancel. While the owner holds the pointer
// capture the press survives the pointer leaving, so a press, leave, return and release
// on the same part is still a click; without the capture a leave ends it. While a part is
// held no other part lights up.

#include <functional>

// What a clickable part shows.
enum class TQvVisualState { Normal, Hot, Pressed, Disabled };

// The orders in which a part's look is chosen; the first that applies wins.
enum class TQvStateOrder {
    // Hot, Disabled, Pressed, Normal; a latched part never reads as hot. A hovered disabled
    // push button so shows its hot frame.
    HotFirst,
    // Pressed (held or latched), Hot, Normal: a held part keeps its pressed look under the
    // pointer (switches, scroll-bar parts, title-bar buttons). Disabled is the caller's.
    PressedFirst,
};

// How a release ended a press.
struct TQvRelease {
    // The part the press held (NoPart when nothing was held).
    int Part = -1;
    // The pointer was over the control.
    bool Inside = false;
    // The press began on this part and ends on it.
    bool Click = false;
};

class TQvPressMachine {
public:
    static constexpr int NoPart = -1;
    static constexpr int Whole = 0;

    // EntryPart: the part the pointer is on when it enters (entering carries no position):
    // Whole for one-part controls, NoPart for those whose next move places it.
    explicit TQvPressMachine(int EntryPart = Whole) : FEntryPart(EntryPart) {}
    void SetEntryPart(int Part) { FEntryPart = Part; }

    // The pointer is over the control.
    bool Inside() const { return FInside; }
    // The part under the pointer, NoPart for none.
    int HotPart() const { return FHot; }
    // The part a press holds, NoPart for none.
    int HeldPart() const { return FHeld; }
    bool Held() const { return FHeld != NoPart; }
    bool Hot(int Part) const { return Part != NoPart && FHot == Part; }
    bool Holds(int Part) const { return Part != NoPart && FHeld == Part; }
    // The held part is under the pointer (a held arrow repeats only then).
    bool HeldInside() const { return Held() && FHot == FHeld; }

    void Enter();
    // The pointer moved onto Part (NoPart: over none of them); a move onto a part is over
    // the control, whether or not the enter was told yet.
    void Move(int Part);
    // Captured: the owner holds the pointer capture, so a press survives.
    void Leave(bool Captured);
    void Press(int Part = Whole);
    TQvRelease Release(bool Inside, int Part = Whole);
    // Capture lost, disabled or hidden: the press ends without a click. Hover stays (a
    // disabled control under the pointer still shows it is hovered).
    void Cancel();

    TQvVisualState State(TQvStateOrder Order, bool Enabled, bool Latched = false, int Part = Whole) const;

    std::function<void()> OnChange;

private:
    void Set(bool Inside, int Hot, int Held);

    int FEntryPart;
    bool FInside = false;
    int FHot = NoPart;
    int FHeld = NoPart;
};
