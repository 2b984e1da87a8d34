#pragma once
// TSubBaseFrame: the base of every page of the main window (and of the navigation bar).
// A page is made on first use; each time it is shown the main window calls Active, which
// brings it to the front and runs InitData once per page object, so a page fills itself
// the first time it is seen. ApplySkin follows the skin scheme; the base has nothing to
// recolour.

#include "framework/uQvForms.h"

class TSubBaseFrame : public TFrame {
public:
    explicit TSubBaseFrame(TComponent* AOwner);

    // A free value for the page's user.
    void* Data() const { return FData; }
    virtual void SetData(void* Value) { FData = Value; }
    void ApplySkin() { DoApplySkin(); }
    // To the front, and InitData when it has not run yet.
    virtual void Active();
    // Pages fill themselves here, calling the base first.
    virtual void InitData();
    bool Inited() const { return FDoInited; }
    // True when the platform's visual styles are off (never on this platform).
    bool IsClassicTheme() const { return FIsClassicTheme; }
    // The page's tab was closed: the page is on its way out (freed once no handler runs).
    bool Closed() const { return FClosed; }
    void MarkClosed() { FClosed = true; }

    void Created() override;

protected:
    virtual void DoApplySkin() {}
    void PaintWindow(HDC Dc) override;

private:
    bool FIsClassicTheme = false;
    void* FData = nullptr;
    bool FDoInited = false;
    bool FClosed = false;
};

// A demonstration run of a page: a loop of its own that processes messages, started by
// Button, which is disabled for the run and enabled again however it ends (an escaping
// error too). What the loop dispatches may close the page's tab, free the page or end the
// program: the loop then stops at its next step and nothing of a freed page is touched,
// not even the button.
class TPageRun {
public:
    TPageRun(const TSubBaseFrame* Page, TControl* Button);
    ~TPageRun();
    TPageRun(const TPageRun&) = delete;
    TPageRun& operator=(const TPageRun&) = delete;
    // The page lives: its controls may be touched.
    bool Alive() const { return FAlive.Alive(); }
    // The page lives and is still open, and the program is not ending: the run goes on.
    bool Going() const;

private:
    const TSubBaseFrame* FPage;
    TControl* FButton;
    TQvAliveCheck FAlive;
};
