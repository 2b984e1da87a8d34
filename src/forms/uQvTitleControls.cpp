/*
 * Keeps a form skin's title-bar controls in drawing order, and frees the controls taken off that
 * list only when nothing uses them. Remove moves a control to the removed list. Sweep frees it
 * once no ForEach walk is running and the control is not busy, and asks SweepLater for another try
 * when one is. The shared FAlive flag lets a walk see that its own call destroyed this object.
 */
#include "forms/uQvTitleControls.h"

#include <algorithm>

#include "forms/uPelluxNCCtrlBase.h"
#include "platform/uQvScopeExit.h"

TQvTitleControls::TQvTitleControls(std::function<void()> SweepLater) : FSweepLater(std::move(SweepLater)) {}

// Clearing the flag first makes a ForEach still on the stack stop at its next turn and skip its
// closing sweep.
TQvTitleControls::~TQvTitleControls() {
    *FAlive = false;
    Release();
}

void TQvTitleControls::Release() {
    const std::vector<TPelluxNCCtrlBase*> Removed = std::move(FRemoved);
    FRemoved.clear();
    for (TPelluxNCCtrlBase* C : Removed) delete C;
    const std::vector<TPelluxNCCtrlBase*> Listed = std::move(FList);
    FList.clear();
    // Listed controls are not freed here, only cut loose from this form skin.
    for (TPelluxNCCtrlBase* C : Listed) C->SetParentObject(nullptr);
}

bool TQvTitleControls::Listed(const TPelluxNCCtrlBase* Control) const {
    return std::find(FList.begin(), FList.end(), Control) != FList.end();
}

bool TQvTitleControls::Removed(const TPelluxNCCtrlBase* Control) const {
    return std::find(FRemoved.begin(), FRemoved.end(), Control) != FRemoved.end();
}

bool TQvTitleControls::Add(TPelluxNCCtrlBase* Control) {
    if (Listed(Control)) return false;
    FList.push_back(Control);
    return true;
}

bool TQvTitleControls::Remove(WPARAM Control) {
    // Searched from the back; std::next(It).base() turns the reverse iterator into the forward
    // iterator at the same element, which erase needs.
    const auto It = std::find_if(FList.rbegin(), FList.rend(), [Control](TPelluxNCCtrlBase* C) {
        return reinterpret_cast<WPARAM>(C) == Control;
    });
    if (It == FList.rend()) return false;
    TPelluxNCCtrlBase* C = *It;
    FList.erase(std::next(It).base());
    FRemoved.push_back(C);
    if (FWalks == 0) Sweep();
    return true;
}

void TQvTitleControls::Sweep() {
    // A copy: freeing one control may take another off (its own clean-up).
    const std::vector<TPelluxNCCtrlBase*> Removed = FRemoved;
    bool Waiting = false;
    for (TPelluxNCCtrlBase* C : Removed) {
        // Skips a control that Forget, or a nested sweep, has taken off the removed list since the
        // copy was made.
        if (!this->Removed(C)) continue;
        if (C->Busy()) {
            Waiting = true;
            continue;
        }
        std::erase(FRemoved, C);
        delete C;
    }
    // A control still inside its own handler is freed once that has returned.
    if (Waiting && FSweepLater) FSweepLater();
}

void TQvTitleControls::Forget(const TComponent* Component) {
    std::erase(FList, Component);
    std::erase(FRemoved, Component);
}

bool TQvTitleControls::ForEach(const std::function<bool(TPelluxNCCtrlBase*)>& Proc) {
    const std::shared_ptr<bool> Alive = FAlive;
    ++FWalks;
    // The count drops only if this object outlived the walk, and the outermost walk, bringing the
    // count back to 0, runs the sweep.
    const TQvScopeExit Done([this, &Alive] {
        if (*Alive && --FWalks == 0) Sweep();
    });
    // A copy: a call may add or remove controls.
    const std::vector<TPelluxNCCtrlBase*> Walk = FList;
    for (TPelluxNCCtrlBase* C : Walk) {
        if (!*Alive) return false;
        if (Listed(C) && Proc(C)) return true;
    }
    return false;
}
