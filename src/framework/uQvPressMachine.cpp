#include "framework/uQvPressMachine.h"

void TQvPressMachine::Enter() {
    // A move over a part may have told of the pointer first.
    if (FInside) return;
    Set(true, FHeld == NoPart || FHeld == FEntryPart ? FEntryPart : NoPart, FHeld);
}

void TQvPressMachine::Move(int Part) {
    // Over no part: the pointer may be outside (a captured move); that is the leave's to say.
    if (Part == NoPart && !FInside) return;
    if (FHeld != NoPart && Part != FHeld) Part = NoPart;
    Set(true, Part, FHeld);
}

void TQvPressMachine::Leave(bool Captured) {
    Set(false, NoPart, Captured ? FHeld : NoPart);
}

void TQvPressMachine::Press(int Part) {
    if (Part == NoPart) return;
    Set(true, Part, Part);
}

TQvRelease TQvPressMachine::Release(bool Inside, int Part) {
    TQvRelease R;
    R.Part = FHeld;
    R.Inside = Inside;
    R.Click = FHeld != NoPart && Inside && Part == FHeld;
    Set(Inside ? true : FInside, Inside ? Part : NoPart, NoPart);
    return R;
}

void TQvPressMachine::Cancel() {
    Set(FInside, FHot, NoPart);
}

TQvVisualState TQvPressMachine::State(TQvStateOrder Order, bool Enabled, bool Latched, int Part) const {
    const bool IsHot = FInside && Hot(Part);
    const bool Pressed = Holds(Part) || Latched;
    switch (Order) {
        case TQvStateOrder::HotFirst:
            if (IsHot && !Latched) return TQvVisualState::Hot;
            if (!Enabled) return TQvVisualState::Disabled;
            return Pressed ? TQvVisualState::Pressed : TQvVisualState::Normal;
        case TQvStateOrder::PressedFirst:
            if (Pressed) return TQvVisualState::Pressed;
            return IsHot ? TQvVisualState::Hot : TQvVisualState::Normal;
    }
    return TQvVisualState::Normal;
}

void TQvPressMachine::Set(bool Inside, int Hot, int Held) {
    if (Inside == FInside && Hot == FHot && Held == FHeld) return;
    FInside = Inside;
    FHot = Hot;
    FHeld = Held;
    if (OnChange) {
        // The handler may repaint, or free the owner and this machine with it.
        const std::function<void()> Handler = OnChange;
        Handler();
    }
}
