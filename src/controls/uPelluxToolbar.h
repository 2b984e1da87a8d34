#pragma once
// TPelluxToolbar: a panel showing a strip of items in one row (or, MultiLine, one column).
// Each item is a skinned button with an optional image-list icon, a caption placed by its
// own layout and an optional drop-down menu zone, or a spacer line. Items of one
// GroupIndex release each other when one goes down; scroll buttons appear when the items
// do not fit and step while held. The three button backgrounds are resized once and
// shared by every item; the finished picture is kept so that a resize in progress shows
// it without laying out again.
//
// Pointer parts: an item's body is its index; its menu zone, its close button (tab sets)
// and the two scroll buttons are parts below NoPart (ZonePart).

#include <memory>
#include <vector>

#include "controls/base/uSimpleTimer.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxToolbarItems.h"
#include "framework/uQvImgList.h"
#include "skin/uPngPictures.h"

class TPelluxCustomToolbar : public TPelluxCustomPanel {
public:
    static constexpr int BackPart = -2;
    static constexpr int FrontPart = -3;
    // Where on an item the pointer is.
    enum TItemZone { izBody, izMenu, izClose };
    static int ZonePart(int Index, TItemZone Zone) {
        return Zone == izBody ? Index : -4 - 2 * Index - (Zone - 1);
    }
    // The item of a part (-1 for the scroll buttons and none) and its zone.
    static int PartItem(int Part) { return Part >= 0 ? Part : Part <= -4 ? (-4 - Part) / 2 : -1; }
    static TItemZone PartZone(int Part) {
        return Part > -4 ? izBody : static_cast<TItemZone>((-4 - Part) % 2 + 1);
    }

    explicit TPelluxCustomToolbar(TComponent* AOwner);
    ~TPelluxCustomToolbar() override;

    TPelluxToolbarItems* Items() const { return FItems.get(); }
    void SetItems(const TPelluxToolbarItems* Value) { FItems->Assign(Value); }
    // Followed for its changes and forgotten when it is freed.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // The items' background strip (Normal, Hot, Pressed).
    TPngPictures* ButtonImage() const { return FButtonImage.get(); }
    void SetButtonImage(const TPngPictures* Value) { FButtonImage->Assign(Value); }
    // 0 shares the toolbar's width equally among the visible items.
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value) { Relayout(FButtonWidth, Value); }
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int Value) { Relayout(FButtonHeight, Value); }
    int SpaceSize() const { return FSpaceSize; }
    void SetSpaceSize(int Value) { Relayout(FSpaceSize, Value); }
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value) { Relayout(FMultiLine, Value); }
    // In a row, each item as wide as its caption.
    bool AutoButtonWidth() const { return FAutoButtonWidth; }
    void SetAutoButtonWidth(bool Value) { Relayout(FAutoButtonWidth, Value); }
    TQvOffset* TextOffset() const { return FTextOffset.get(); }
    void SetTextOffset(const TQvOffset* Value) { FTextOffset->Assign(Value); }
    int MarginSize() const { return FMarginSize; }
    void SetMarginSize(int Value) { Change(FMarginSize, Value); }
    int MarginTextSize() const { return FMarginTextSize; }
    void SetMarginTextSize(int Value) { Change(FMarginTextSize, Value); }
    int PressedOffset() const { return FPressedOffset; }
    void SetPressedOffset(int Value) { Change(FPressedOffset, Value); }
    TQvOffset* DropdownMenuOffset() const { return FDropdownMenuOffset.get(); }
    void SetDropdownMenuOffset(const TQvOffset* Value) { FDropdownMenuOffset->Assign(Value); }
    int ScrollSize() const { return FScrollSize; }
    void SetScrollSize(int Value) { FScrollSize = Value; }
    bool ScrollButtonVisible() const { return FScrollButtonVisible; }
    void SetScrollButtonVisible(bool Value) { Change(FScrollButtonVisible, Value); }
    // Arrow keys move the focus item; also sets TabStop.
    bool AllowArrowKeys() const { return FAllowArrowKeys; }
    void SetAllowArrowKeys(bool Value);
    TFont* FontHot() const { return FFontHot.get(); }
    void SetFontHot(const TFont* Value) { FFontHot->Assign(Value); }
    TFont* FontDown() const { return FFontDown.get(); }
    void SetFontDown(const TFont* Value) { FFontDown->Assign(Value); }

    int FocusItemIndex() const { return FFocusItemIndex; }
    // Stores, then runs DoFocusItemChanged (even for the same index).
    void SetFocusItemIndex(int Value);
    int HotItemIndex() const { return FHotItemIndex; }
    TOtherButtonKind HotOtherBtn() const { return FHotOther; }
    // The scroll offset: its component along the layout axis moves the items.
    TPoint DispOffset() const { return FOffset; }
    // The items' places as last laid out, the scroll state with them.
    const TToolbarLayout& Layout() const { return FLayout; }
    TRect BackButtonRect() const { return FBackRect; }
    TRect FrontButtonRect() const { return FFrontRect; }
    // One scroll step as if that button were hot; repaints when the step was refused.
    void ScrollBack();
    void ScrollFront();
    void ResetDispOffset();
    // Rebuilds the cached button images at the next paint.
    void RezieButtonImage() { FRebuildButtonImages = true; }
    // The first visible item whose rectangle holds P; -1 for none.
    int ItemAtPos(TPoint P) const;
    // Follows every item's action (its update handler).
    void InitiateAction();
    // How often the three button backgrounds were built.
    int ButtonImageBuilds() const { return FButtonImageBuilds; }

    void WndProc(TMessage& Message) override;

    // Sender is the toolbar.
    TToolbarClickEvent OnItemClick;
    // Sender is the item.
    TToolbarClickEvent OnItemDown;
    TNotifyEvent OnItemFocusChanged;
    TQvToolbarItemDrawEnvent OnDrawItem;
    TToolbarButtonWidthEvent OnButtonWidthChanged;

protected:
    virtual bool ScrollBackStep();
    virtual bool ScrollFrontStep();
    virtual void DoFocusItemChanged();
    virtual void DoDrawItem(TSurface32* Bitmap, TPelluxToolbarItem* Item);
    virtual void DoItemClick(int Index);
    // Caption room kept free at each item's right.
    virtual int ReservedItemWidth() { return 0; }
    virtual void CheckButtonImageSize();
    virtual void DoButtonWidthChanged(TPelluxToolbarItem* Item, int& Width);
    // The zone of item Index under P (its rectangle holds P).
    virtual TItemZone ItemZoneAt(int Index, TPoint P) const;
    // The press and release of the left button over the items (after OnMouseDown/Up).
    virtual void LeftPress(int X, int Y);
    virtual void LeftRelease(int X, int Y);
    // Sets the hot item (a drag over the tab set has no press machine behind it).
    void SetHotItemIndex(int Value) { Change(FHotItemIndex, Value); }
    // An item is about to leave the collection.
    virtual void ItemDeleting(TPelluxToolbarItem* Item);
    // Lays the items out again: with Measure (at paint) auto widths are measured and
    // announced, else the last measured ones stay. False when a width handler freed the
    // toolbar.
    bool ArrangeItems(bool Measure);
    // Raises OnItemDown with the item as sender; false when the toolbar is gone.
    bool ItemDown(TPelluxToolbarItem* Item, int Index);
    // One button: its background, menu arrow, icon and caption.
    void DrawItem(TSurface32* Buffer, TPelluxToolbarItem* Item, int Index, TSize Icon);
    void DrawScrollButtons(TSurface32* Buffer);

    void DrawSkin(TSurface32* Buffer) override;
    TSurface32* GetBodyPicture() override { return FBody.get(); }
    int PressPartAt(int X, int Y) const override;
    void PressChanged() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void Resize() override;
    void ScaledForPPI(int NewPPI) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TPelluxToolbarItems;
    // Stores a value the layout depends on, lays out again and repaints.
    template <typename V>
    void Relayout(V& Field, const V& Value) {
        if (Field == Value) return;
        Field = Value;
        ArrangeItems(false);
        Invalidate();
    }
    friend class TPelluxToolbarItem;
    void ItemsChanged(TCollectionItem* Item);
    void ItemAdded();
    void TimerTick();
    void PopupItemMenu(TPelluxToolbarItem* Item, TPoint Offset);
    TSize IconSize() const;

    std::unique_ptr<TPelluxToolbarItems> FItems;
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
    std::unique_ptr<TPngPictures> FButtonImage;
    int FButtonWidth = 48;
    int FButtonHeight = 48;
    int FSpaceSize = 3;
    bool FMultiLine = false;
    bool FAutoButtonWidth = false;
    std::unique_ptr<TQvOffset> FTextOffset;
    int FMarginSize = 20;
    int FMarginTextSize = 2;
    int FPressedOffset = 0;
    std::unique_ptr<TQvOffset> FDropdownMenuOffset;
    int FScrollSize = 15;
    bool FScrollButtonVisible = true;
    bool FAllowArrowKeys = false;
    std::unique_ptr<TFont> FFontHot;
    std::unique_ptr<TFont> FFontDown;

    int FFocusItemIndex = -1;
    // The focus item itself, so the index follows it when items move.
    TPelluxToolbarItem* FFocusItem = nullptr;
    int FHotItemIndex = -1;
    TOtherButtonKind FHotOther = gbNone;
    TPoint FOffset;
    TToolbarLayout FLayout;
    TRect FBackRect, FFrontRect;
    std::unique_ptr<TPngPictures> FArrow;
    std::unique_ptr<TPngPictures> FBackStrip, FFrontStrip, FUpStrip, FDownStrip;
    std::unique_ptr<TSimpleTimer> FScrollTimer;
    // The last finished picture, shown while a resize is pending.
    std::unique_ptr<TSurface32> FBody;
    // Normal, hot and pressed backgrounds at the size they were last built for.
    std::unique_ptr<TPelluxImage> FButtonImages[3];
    bool FRebuildButtonImages = true;
    int FButtonImageBuilds = 0;
    bool FDestroying = false;
};

class TPelluxToolbar : public TPelluxCustomToolbar {
public:
    explicit TPelluxToolbar(TComponent* AOwner) : TPelluxCustomToolbar(AOwner) {}
};

// The properties a toolbar and a tab set both publish, with their defaults of the sizes.
template <typename T>
TClassBuilder<T>& PublishToolbarLook(TClassBuilder<T>& B, int ButtonWidth, int ButtonHeight, int SpaceSize) {
    B.Object(u"Items", &T::Items)
        .template Component<TCustomImageList>(u"Images", &T::Images, &T::SetImages)
        .Object(u"ButtonImage", &T::ButtonImage)
        .Prop(u"ButtonWidth", &T::ButtonWidth, &T::SetButtonWidth, ButtonWidth)
        .Prop(u"ButtonHeight", &T::ButtonHeight, &T::SetButtonHeight, ButtonHeight)
        .Prop(u"SpaceSize", &T::SpaceSize, &T::SetSpaceSize, SpaceSize)
        .Prop(u"MultiLine", &T::MultiLine, &T::SetMultiLine, false)
        .Prop(u"AutoButtonWidth", &T::AutoButtonWidth, &T::SetAutoButtonWidth, false)
        .Object(u"TextOffset", &T::TextOffset)
        .Prop(u"ScrollSize", &T::ScrollSize, &T::SetScrollSize, 15)
        .Prop(u"MarginSize", &T::MarginSize, &T::SetMarginSize, 20)
        .Prop(u"MarginTextSize", &T::MarginTextSize, &T::SetMarginTextSize, 2)
        .Object(u"FontHot", &T::FontHot)
        .Object(u"FontDown", &T::FontDown);
    return PublishPelluxPanel(B);
}

// Registers the toolbar classes for stored layouts. Calling it again does nothing.
void RegisterPelluxToolbars();
