#pragma once
// TPelluxCountBar: a pager built on the icon button list. A row of owner-drawn cells shows
// a window of page numbers with previous and next, first and last, and a "..." cell that
// stands for the pages left out before the last one. It keeps the current page; asking
// for a page outside the window lays the window out again around it.

#include "controls/uPelluxIconList.h"
#include "platform/uQvBase.h"

enum TCountKind { ckNum, ckPrevious, ckNext, ckSkip, ckFirst, ckLast };
using TCountKinds = TSet<TCountKind>;

// What a count cell stands for; its Data.
struct TCountData {
    String Caption;
    // The page number; -1 for the other kinds.
    int Value = -1;
    // 0 number, 1 previous, 2 next, 3 skip, 4 first, 5 last.
    int Kind = 0;
};
using PCountData = TCountData*;

// The defaults of the count bar, read by the members and the registration alike.
struct TPelluxCountBarDefaults {
    static constexpr int NumCount = 5;
    static constexpr TColor ColorNormal = RGB(238, 238, 238);
    static constexpr TColor ColorFocus = RGB(254, 102, 73);
    static constexpr int ItemSize = 28;
    static constexpr int ItemSpaceSize = 3;
    static constexpr int MarginBorderSize = 3;
    static constexpr int FontSize = 10;
    static constexpr int Width = 390;
    static constexpr int Height = 34;
    static constexpr TCountKinds Kinds{ckNum, ckPrevious, ckNext, ckSkip};
};

class TPelluxCustomCountBar : public TPelluxCustomIconButtonList {
public:
    using D = TPelluxCountBarDefaults;

    explicit TPelluxCustomCountBar(TComponent* AOwner);
    ~TPelluxCustomCountBar() override;

    // The number of pages; a change lays the bar out again from page 1.
    int NumCount() const { return FNumCount; }
    void SetNumCount(int Value);
    TCountKinds Kinds() const { return FKinds; }
    void SetKinds(TCountKinds Value);
    // Only stored, as is ColorFocus; the next paint shows them.
    TColor ColorNormal() const { return FColorNormal; }
    void SetColorNormal(TColor Value) { FColorNormal = Value; }
    TColor ColorFocus() const { return FColorFocus; }
    void SetColorFocus(TColor Value) { FColorFocus = Value; }
    // The font of the current page's cell.
    TFont* FontFocus() const { return FFontFocus.get(); }
    void SetFontFocus(const TFont* Value) { FFontFocus->Assign(Value); }
    // The most number cells shown; 0 for as many as fit.
    int MaxItems() const { return FMaxItems; }
    void SetMaxItems(int Value);

    // The current page and the first and last page numbers shown.
    int FocusNum() const { return FFocusNum; }
    int NumBegin() const { return FNumBegin; }
    int NumEnd() const { return FNumEnd; }

    // Lays the cells out again with StartNum as the current page (clamped to the pages);
    // true when its number cell is shown. Reverse is kept for callers and not used.
    bool ResetBar(int StartNum, bool Reverse = false);
    // Makes Value the current page, moving the window when it is not shown; false, and
    // nothing changes, for a page that does not exist.
    bool SkipTo(int Value);
    void NextClick() { DoNextClick(); }
    void PreviousClick() { DoPreviousClick(); }
    void FirstClick() { DoFirstClick(); }
    void LastClick() { DoLastClick(); }
    // A cell of a kind with its caption and page number.
    TQvIconButtonItem* AddCountItem(const String& Caption, int Value, int Kind);
    TQvIconButtonItem* AddNumItem(int Value);
    TQvIconButtonItem* AddPreviousItem() { return AddCountItem(u"<", -1, 1); }
    TQvIconButtonItem* AddNextItem() { return AddCountItem(u">", -1, 2); }
    TQvIconButtonItem* AddSkipItem() { return AddCountItem(u"...", -1, 3); }
    TQvIconButtonItem* AddFirstItem() { return AddCountItem(u"|<", -1, 4); }
    TQvIconButtonItem* AddLastItem() { return AddCountItem(u">|", -1, 5); }

    // Sender is the bar.
    TNotifyEvent OnNumChanged;
    TNotifyEvent OnPreviousClick;
    TNotifyEvent OnNextClick;
    TNotifyEvent OnSkipClick;
    TNotifyEvent OnFirstClick;
    TNotifyEvent OnLastClick;

protected:
    virtual void DoNextClick();
    virtual void DoPreviousClick();
    virtual void DoFirstClick();
    virtual void DoLastClick();
    void DoDrawItem(TSurface32* Bitmap, TQvIconButtonItem* Item) override;
    void DoFreeItem(TQvIconButtonItem* Item) override;
    void DoFocusChanging(TObject* Sender, int OldIndex, bool& Allow, int NewIndex) override;
    void DoGetCursor(TCursor& Cursor) override;
    void Resize() override;
    void ScaledForPPI(int NewPPI) override;

private:
    // The number cells that fit beside the other kinds.
    int FittingNumbers() const;
    // A page action could go nowhere (previous on the first page, ...).
    bool Idle(int Kind) const;

    int FNumCount = D::NumCount;
    TCountKinds FKinds = D::Kinds;
    TColor FColorNormal = D::ColorNormal;
    TColor FColorFocus = D::ColorFocus;
    std::unique_ptr<TFont> FFontFocus;
    int FMaxItems = 0;
    int FFocusNum = 1;
    int FNumBegin = 0;
    int FNumEnd = 0;
};

class TPelluxCountBar : public TPelluxCustomCountBar {
public:
    explicit TPelluxCountBar(TComponent* AOwner) : TPelluxCustomCountBar(AOwner) {}
};

// Registers the count bar for stored layouts. Calling it again does nothing.
void RegisterPelluxCountBars();
