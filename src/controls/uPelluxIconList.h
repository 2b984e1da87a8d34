#pragma once
// TPelluxCustomIconButtonList: equal cells (an image-list icon over a caption, or drawn by
// the owner) laid out left to right, wrapping into rows, the block aligned inside the
// control, with a vertical skinned bar when the rows do not fit. Cells light up under the
// pointer, check on a click and may be disabled. In edit mode each cell shows a delete
// button, may tremble, and is dragged to a new place. A cell can be repainted on its own
// without laying the others out again.
//
// Pointer parts: a cell's body is its index, its delete button DeletePart(index).

#include <memory>

#include "controls/base/uSimpleTimer.h"
#include "controls/uPelluxIconLayout.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxTurnCache.h"
#include "framework/uQvCollections.h"
#include "framework/uQvDragDrop.h"
#include "framework/uQvImgList.h"

class TPelluxCustomIconButtonList;
class TPelluxScrollBar;
class TQvIconButtonItemData;

class TQvIconButtonItem : public TCollectionItem {
public:
    explicit TQvIconButtonItem(TCollection* ACollection);
    ~TQvIconButtonItem() override;

    TPelluxCustomIconButtonList* IconButtonList() const;

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value) { Change(FCaption, Value); }
    // Only stored, as is Tag.
    const String& CaptionHint() const { return FCaptionHint; }
    void SetCaptionHint(const String& Value) { FCaptionHint = Value; }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value) { Change(FChecked, Value); }
    // No delete button in edit mode.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { Change(FReadOnly, Value); }
    // The list draws only the cell's background; OnDrawItem draws the rest.
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value) { Change(FOwnerDraw, Value); }
    int ImageNormalIndex() const { return FImageNormalIndex; }
    void SetImageNormalIndex(int Value) { Change(FImageNormalIndex, Value); }
    int ImageHotIndex() const { return FImageHotIndex; }
    void SetImageHotIndex(int Value) { Change(FImageHotIndex, Value); }
    int ImagePressedIndex() const { return FImagePressedIndex; }
    void SetImagePressedIndex(int Value) { Change(FImagePressedIndex, Value); }
    int ImageDisibleIndex() const { return FImageDisibleIndex; }
    void SetImageDisibleIndex(int Value) { Change(FImageDisibleIndex, Value); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { Change(FVisible, Value); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { Change(FEnabled, Value); }

    // Where the cell and its delete button were placed last (list client coordinates).
    const TRect& Rect() const { return FRect; }
    const TRect& DeleteBtnRect() const { return FDeleteBtnRect; }
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    // The trembling angle in degrees.
    int Angle() const { return FAngle; }
    // False once the item is freed (a handler may delete it).
    TQvAliveCheck AliveCheck() const { return TQvAliveCheck(FAlive); }

    // Raises OnClick (Sender = the item), then the list's click of the item.
    virtual void Click();
    // Repaints this cell alone when the list draws fast, else the whole list.
    void Invalidate();
    void Assign(const TPersistent* Source) override;

    TNotifyEvent OnClick;

private:
    friend class TPelluxCustomIconButtonList;
    template <typename V>
    void Change(V& Field, const V& Value) {
        if (Field == Value) return;
        Field = Value;
        Changed(false);
    }
    // One step of the trembling, bouncing between -2 and +2 degrees.
    void Tremble();

    String FCaption = u"Caption";
    String FCaptionHint = u"CaptionHint";
    int FTag = 0;
    bool FChecked = false;
    bool FReadOnly = false;
    bool FOwnerDraw = false;
    int FImageNormalIndex = -1;
    int FImageHotIndex = -1;
    int FImagePressedIndex = -1;
    int FImageDisibleIndex = -1;
    bool FVisible = true;
    bool FEnabled = true;
    TRect FRect;
    TRect FDeleteBtnRect;
    void* FData = nullptr;
    int FAngle = 0;
    bool FAngleReverse = false;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The item class the list makes and names in OnDrawItem.
class TQvIconButtonItemData : public TQvIconButtonItem {
public:
    explicit TQvIconButtonItemData(TCollection* ACollection) : TQvIconButtonItem(ACollection) {}
};

class TQvIconButtonItems : public TOwnedCollection {
public:
    explicit TQvIconButtonItems(TPelluxCustomIconButtonList* AList);

    TPelluxCustomIconButtonList* IconButtonList() const { return FList; }
    TQvIconButtonItemData* Add() { return static_cast<TQvIconButtonItemData*>(TCollection::Add()); }
    // Item (a new one when null) moved to Index; a negative Index leaves it last.
    TQvIconButtonItem* AddItem(TQvIconButtonItem* Item, int Index) {
        return static_cast<TQvIconButtonItem*>(TCollection::AddItem(Item, Index));
    }
    TQvIconButtonItemData* Insert(int Index) {
        return static_cast<TQvIconButtonItemData*>(TCollection::Insert(Index));
    }
    TQvIconButtonItemData* Items(int Index) const {
        return static_cast<TQvIconButtonItemData*>(TCollection::Items(Index));
    }

protected:
    void Update(TCollectionItem* Item) override;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    TPelluxCustomIconButtonList* FList;
};

// Sender is the item.
using TItemIndexEvent = std::function<void(TObject* Sender, int ItemIndex)>;
using TQvIconButtonItemDrawEnvent =
    std::function<void(TObject* Sender, TSurface32* Bmp32, TQvIconButtonItemData* ItemData)>;
using TItemDeleteEvent = std::function<void(TObject* Sender, int ItemIndex, bool& CanDelete)>;
using TQvGetCursorEvent = std::function<void(TObject* Sender, TCursor& Cursor)>;
using TItemHotIndexEvent = std::function<void(TObject* Sender, int OldIndex, int NewIndex)>;
using TQvFreeItemEvent = std::function<void(TObject* Sender, TQvIconButtonItem* Item)>;
using TStateChangeIndexEvent = std::function<void(TObject* Sender, int OldIndex, int NewIndex, bool& Allow)>;

// What a cell drag carries: its list and the cell's picture under the pointer.
class TQvIconButtonDragObject : public TDragControlObject {
public:
    TQvIconButtonDragObject(TPelluxCustomIconButtonList* AList, const TSurface32& Picture, TPoint HotSpot);
    ~TQvIconButtonDragObject() override;

    TPelluxCustomIconButtonList* List() const;
    TDragImageList* GetDragImages() override { return FImages.get(); }
    void Finished(TObject* Target, int X, int Y, bool Accepted) override;

    // Raised once the drag is over; Accepted: it ended on an accepting target.
    std::function<void(bool Accepted)> OnFinished;

private:
    std::unique_ptr<TDragImageList> FImages;
};

// The defaults of the list, read by the members and the registrations alike.
struct TPelluxIconButtonListDefaults {
    static constexpr int ItemWidth = 60;
    static constexpr int ItemHeight = 80;
    static constexpr int ItemSpaceSize = 10;
    static constexpr int MarginBorderSize = 10;
    static constexpr int PressedOffset = 1;
    static constexpr int ScrollSize = 30;
    static constexpr int Width = 361;
    static constexpr int Height = 281;
};

class TPelluxCustomIconButtonList : public TPelluxCustomPanel {
public:
    using D = TPelluxIconButtonListDefaults;
    static int DeletePart(int Index) { return -2 - Index; }

    explicit TPelluxCustomIconButtonList(TComponent* AOwner);
    ~TPelluxCustomIconButtonList() override;

    TQvIconButtonItems* Items() const { return FItems.get(); }
    void SetItems(const TQvIconButtonItems* Value) { FItems->Assign(Value); }
    // Followed for its changes and forgotten when it is freed.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // Cell sizes at 96 dpi; a new value is taken only while the current one is above 0.
    int ItemWidth() const { return FItemWidth; }
    void SetItemWidth(int Value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    int ItemSpaceSize() const { return FItemSpaceSize; }
    void SetItemSpaceSize(int Value) { Relayout(FItemSpaceSize, Value); }
    // Also moves the cells back to the margin.
    int MarginBorderSize() const { return FMarginBorderSize; }
    void SetMarginBorderSize(int Value);
    TQvItemHAlign AlignWithItems() const { return FAlignWithItems; }
    void SetAlignWithItems(TQvItemHAlign Value) { Change(FAlignWithItems, Value); }
    TQvItemVAlign AlignVerticalWithItems() const { return FAlignVerticalWithItems; }
    void SetAlignVerticalWithItems(TQvItemVAlign Value) { Change(FAlignVerticalWithItems, Value); }
    bool CaptionWordWarp() const { return FCaptionWordWarp; }
    void SetCaptionWordWarp(bool Value) { Change(FCaptionWordWarp, Value); }
    // Nine-grid drawn over the hot cell; empty: a light tint.
    const TQvResID& ItemHotImage() const { return FItemHotImage; }
    void SetItemHotImage(const TQvResID& Value) { Change(FItemHotImage, Value); }
    int PressedOffset() const { return FPressedOffset; }
    void SetPressedOffset(int Value) { Change(FPressedOffset, Value); }
    // One wheel or arrow step of the bar.
    int ScrollSize() const { return FScrollSize; }
    void SetScrollSize(int Value);
    bool HideScrollbar() const { return FHideScrollbar; }
    void SetHideScrollbar(bool Value) { Relayout(FHideScrollbar, Value); }
    // Clicking a cell leaves the others checked.
    bool MultiChecked() const { return FMultiChecked; }
    void SetMultiChecked(bool Value) { FMultiChecked = Value; }
    // A press in edit mode drags the cell.
    bool AutoDrag() const { return FAutoDrag; }
    void SetAutoDrag(bool Value) { FAutoDrag = Value; }
    // Cells tremble while in edit mode.
    bool ShakeInEdit() const { return FShakeInEdit; }
    void SetShakeInEdit(bool Value);
    // Hover and press repaint only the cells they change.
    bool FastDrawMode() const { return FFastDrawMode; }
    void SetFastDrawMode(bool Value) { FFastDrawMode = Value; }

    bool Editing() const { return FEditing; }
    void EnterEdit() { SetEditing(true); }
    void ExitEdit() { SetEditing(false); }
    bool MousePressed() const { return FMousePressed; }
    int HotItemIndex() const { return FHotItemIndex; }
    int FocusItemIndex() const { return FFocusItemIndex; }
    // Asks DoFocusChanging first; a refusal keeps the focus where it is.
    void SetFocusItemIndex(int Value);
    // The scroll offset: where the first cell of a left- and top-aligned list sits.
    TPoint DispOffset() const { return FOffset; }
    // The vertical bar while the rows do not fit; nullptr otherwise.
    TPelluxScrollBar* ScrollBar() const { return FScrollBar; }
    // The first visible item whose cell holds P; -1 for none.
    int ItemAtPos(TPoint P) const;
    // Lays the cells out for the current size and offset (also done at each paint).
    void ArrangeItems() { Arrange(); }
    // While a cell is dragged: the item and the index it would land at.
    TQvIconButtonItem* DragItem() const { return FDragItem; }
    int DragTargetIndex() const { return FDragTarget; }
    // Checks the bar against the rows: shows, updates or removes it.
    void UpdateScrollBar();

    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

    // Sender is the item.
    TItemIndexEvent OnClickItem;
    TQvIconButtonItemDrawEnvent OnDrawItem;
    TItemDeleteEvent OnDeleteClick;
    TQvGetCursorEvent OnGetCursor;
    TItemHotIndexEvent OnHotChanged;
    TQvFreeItemEvent OnFreeItem;
    TStateChangeIndexEvent OnFocusChanging;

protected:
    virtual void DoDrawItem(TSurface32* Bitmap, TQvIconButtonItem* Item);
    virtual void DoHotChanged(int OldIndex, int NewIndex);
    virtual void DoClickItem(TQvIconButtonItem* Item, int Index);
    virtual void DoFreeItem(TQvIconButtonItem* Item);
    virtual void DoFocusChanging(TObject* Sender, int OldIndex, bool& Allow, int NewIndex);
    virtual void DoGetCursor(TCursor& Cursor);
    // The focus index set without asking anyone (the count bar's rebuild).
    void StoreFocusItemIndex(int Value) { FFocusItemIndex = Value; }
    // The cell's drawing: background tint, icon, caption, delete button.
    void DrawCell(TSurface32* Cell, TQvIconButtonItem* Item, int Index);

    void DrawSkin(TSurface32* Buffer) override;
    // The border goes on last, over the cells.
    void DrawBorder(TSurface32* Bitmap) override { (void)Bitmap; }
    int PressPartAt(int X, int Y) const override;
    void PressChanged() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseLeft() override;
    void Resize() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DoStartDrag(TDragObject*& DragObject) override;

private:
    friend class TQvIconButtonItem;
    friend class TQvIconButtonItems;
    template <typename V>
    void Relayout(V& Field, const V& Value) {
        if (Field == Value) return;
        Field = Value;
        UpdateScrollBar();
        Invalidate();
    }
    void SetEditing(bool Value);
    void ItemsChanged();
    void ItemLeaving(TQvIconButtonItem* Item);
    TIconCellMetrics Metrics() const;
    // The items laid out in order: visible ones, the dragged one left out, an empty slot
    // where it would land.
    std::vector<TQvIconButtonItem*> Slots() const;
    // Lays the cells out and gives the slots it laid them out by.
    std::vector<TQvIconButtonItem*> Arrange();
    void DrawItem(TSurface32* Buffer, TQvIconButtonItem* Item, int Index);
    void RepaintCell(TQvIconButtonItem* Item);
    void PressItem(TMouseButton Button, int X, int Y);
    void ReleaseItem();
    void StartCellDrag(TQvIconButtonItem* Item, int X, int Y);
    void DragFinished(bool Accepted);
    void BarChanged();
    void UpdateShakeTimer();
    void ShakeTick();

    std::unique_ptr<TQvIconButtonItems> FItems;
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    int FItemWidth = D::ItemWidth;
    int FItemHeight = D::ItemHeight;
    int FItemSpaceSize = D::ItemSpaceSize;
    int FMarginBorderSize = D::MarginBorderSize;
    TQvItemHAlign FAlignWithItems = ihaLeft;
    TQvItemVAlign FAlignVerticalWithItems = ihavTop;
    bool FCaptionWordWarp = true;
    TQvResID FItemHotImage;
    int FPressedOffset = D::PressedOffset;
    int FScrollSize = D::ScrollSize;
    bool FHideScrollbar = false;
    bool FMultiChecked = true;
    bool FAutoDrag = true;
    bool FShakeInEdit = false;
    bool FFastDrawMode = false;

    bool FEditing = false;
    bool FMousePressed = false;
    bool FDeleteHot = false;
    int FHotItemIndex = -1;
    int FFocusItemIndex = -1;
    TPoint FOffset{D::MarginBorderSize, D::MarginBorderSize};
    int FFirstDrawIndex = -1;
    int FLastDrawIndex = -1;
    TPelluxScrollBar* FScrollBar = nullptr;
    std::unique_ptr<TSimpleTimer> FShakeTimer;
    // The list's background as last painted, under single-cell repaints.
    std::unique_ptr<TSurface32> FSnapshot;
    // The trembling cells' turned pictures.
    TQvTurnCache FTurns;
    TQvIconButtonItem* FDragItem = nullptr;
    int FDragTarget = -1;
    TQvIconButtonDragObject* FDragObject = nullptr;
    TSurface32 FDragPicture;
    TPoint FDragHotSpot;
    bool FDestroying = false;
};

class TPelluxIconButtonList : public TPelluxCustomIconButtonList {
public:
    explicit TPelluxIconButtonList(TComponent* AOwner) : TPelluxCustomIconButtonList(AOwner) {}
};

// Registers the icon button list and its items for stored layouts. Calling it again does
// nothing.
void RegisterPelluxIconButtonLists();
