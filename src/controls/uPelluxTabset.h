#pragma once
// TPelluxTabset: the toolbar dressed as a row of tabs. The selected tab is the down item
// of its group. Each tab may show a small close button at its top right (a handler may
// refuse it per tab); a press on it reports the tab and does not select it. With
// AllowDragTab a tab pulled more than 10 pixels away from its press is dragged: it hides,
// an empty tab of its size marks where it will land, and a drop inside the tab set moves
// it there.

#include <unordered_set>

#include "controls/uPelluxToolbar.h"
#include "framework/uQvDragDrop.h"

class TPelluxCustomTabset;

// Sender is the tab set; clearing Allow hides that tab's close button and disables it.
using TPaintCloseButtonEvent =
    std::function<void(TObject* Sender, TPelluxToolbarItemData* ItemData, bool& Allow)>;

// What a tab drag carries: its tab set and the tab's picture under the pointer.
class TQvTabsetItemDragObject : public TDragControlObject {
public:
    // Picture: the tab as it was shown; HotSpot: the point of it under the pointer.
    TQvTabsetItemDragObject(TPelluxCustomTabset* ATabset, const TSurface32& Picture, TPoint HotSpot);
    ~TQvTabsetItemDragObject() override;

    TPelluxCustomTabset* Tabset() const;
    TDragImageList* GetDragImages() override { return FImages.get(); }
    // Raises OnFinished once the drag is over.
    void Finished(TObject* Target, int X, int Y, bool Accepted) override;
    // The drop landed on an accepting target.
    bool Accepted() const { return FAccepted; }

    TNotifyEvent OnFinished;

private:
    std::unique_ptr<TDragImageList> FImages;
    bool FAccepted = false;
};

class TPelluxCustomTabset : public TPelluxCustomToolbar {
public:
    explicit TPelluxCustomTabset(TComponent* AOwner);
    ~TPelluxCustomTabset() override;

    TPngPictures* CloseButton() const { return FCloseButton.get(); }
    void SetCloseButton(const TPngPictures* Value) { FCloseButton->Assign(Value); }
    bool CloseButtonVisible() const { return FCloseButtonVisible; }
    void SetCloseButtonVisible(bool Value);
    // From the tab's right and top edges (unscaled).
    TQvOffset* CloseButtonOffset() const { return FCloseButtonOffset.get(); }
    void SetCloseButtonOffset(const TQvOffset* Value) { FCloseButtonOffset->Assign(Value); }
    bool AllowDragTab() const { return FAllowDragTab; }
    void SetAllowDragTab(bool Value) { FAllowDragTab = Value; }

    // The tab whose close button is under the pointer, -1 for none.
    int CloseButtonHotIndex() const { return FCBHotIndex; }
    // Where a tab's close button sits (client coordinates).
    TRect CloseButtonRect(const TPelluxToolbarItem* Item);
    // While a tab is dragged: the hidden tab and the empty tab where it would land.
    TPelluxToolbarItem* DragSourceItem() const { return FSourceDragToolbarItem; }
    TPelluxToolbarItem* DragPlaceholder() const { return FDestDragToolbarItem; }

    // A tab dragged over the tab set moves the placeholder to the tab under the point.
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;

    // Sender is the tab set.
    TToolbarClickEvent OnCloseButtonClick;
    TPaintCloseButtonEvent OnPaintCloseButton;

protected:
    virtual void DoCloseButtonClick(int Index);
    void DoDrawItem(TSurface32* Bitmap, TPelluxToolbarItem* Item) override;
    int ReservedItemWidth() override;
    void DoButtonWidthChanged(TPelluxToolbarItem* Item, int& Width) override;
    TItemZone ItemZoneAt(int Index, TPoint P) const override;
    void LeftPress(int X, int Y) override;
    void LeftRelease(int X, int Y) override;
    void ItemDeleting(TPelluxToolbarItem* Item) override;
    void PressChanged() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseLeft() override;
    void DoStartDrag(TDragObject*& DragObject) override;

private:
    bool CloseAllowed(const TPelluxToolbarItem* Item) const;
    void StartTabDrag(int Index, int X, int Y);
    void FreePlaceholder();
    void DragFinished(bool Accepted);

    std::unique_ptr<TPngPictures> FCloseButton;
    bool FCloseButtonVisible = false;
    std::unique_ptr<TQvOffset> FCloseButtonOffset;
    bool FAllowDragTab = false;

    int FCBHotIndex = -1;
    bool FMousePressed = false;
    // The press went to a close button's handler.
    bool FMouseHooked = false;
    TPoint FOldMouseDownPt;
    int FDragItemIndex = -1;
    TPelluxToolbarItem* FSourceDragToolbarItem = nullptr;
    TPelluxToolbarItem* FDestDragToolbarItem = nullptr;
    TQvTabsetItemDragObject* FDragObject = nullptr;
    // The dragged tab's picture and the point of it under the pointer, for the drag object.
    TSurface32 FDragPicture;
    TPoint FDragHotSpot;
    // Tabs whose close button a handler refused at the last paint.
    std::unordered_set<const TPelluxToolbarItem*> FCloseRefused;
};

class TPelluxTabset : public TPelluxCustomTabset {
public:
    explicit TPelluxTabset(TComponent* AOwner) : TPelluxCustomTabset(AOwner) {}
};

// Registers the tab set for stored layouts. Calling it again does nothing.
void RegisterPelluxTabsets();
