#pragma once
// The title-bar controls of one form skin: the list in drawing order, and the controls
// taken off it while something was handing them an event. Those are freed only once
// nothing does: at the end of the outermost walk over the list, or, for a control still
// inside its own handler, at a sweep asked for later.

#include <functional>
#include <memory>
#include <vector>

#include "platform/uQvHandles.h"

class TComponent;
class TPelluxNCCtrlBase;

class TQvTitleControls {
public:
    // SweepLater asks for Sweep to run again later (a control was still busy).
    explicit TQvTitleControls(std::function<void()> SweepLater);
    ~TQvTitleControls();
    TQvTitleControls(const TQvTitleControls&) = delete;
    TQvTitleControls& operator=(const TQvTitleControls&) = delete;

    const std::vector<TPelluxNCCtrlBase*>& List() const { return FList; }
    bool Listed(const TPelluxNCCtrlBase* Control) const;
    // Taken off the list and waiting to be freed.
    bool Removed(const TPelluxNCCtrlBase* Control) const;

    // Lists Control at the end; false when it was listed already.
    bool Add(TPelluxNCCtrlBase* Control);
    // Takes the listed control whose address is Control off the list, to be freed now or
    // after the walks under way; false when none is listed.
    bool Remove(WPARAM Control);
    // Frees the removed controls that are not inside a handler of theirs.
    void Sweep();
    // A component that is being freed leaves both lists.
    void Forget(const TComponent* Component);
    // Frees the removed controls at once; the listed ones forget their form skin and leave
    // the list (the form skin is going away).
    void Release();

    // Calls Proc for each control listed when the walk began and still listed when its turn
    // comes, in order, until Proc returns true (it took the event; the result) or the list
    // itself was freed by a call.
    bool ForEach(const std::function<bool(TPelluxNCCtrlBase*)>& Proc);

private:
    std::vector<TPelluxNCCtrlBase*> FList;
    std::vector<TPelluxNCCtrlBase*> FRemoved;
    int FWalks = 0;
    std::function<void()> FSweepLater;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
