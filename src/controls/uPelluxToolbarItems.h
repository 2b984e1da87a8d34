#pragma once
// The items of a toolbar: buttons and spacers with their icons, caption, layout, group,
// drop-down menu and action, and the collection that holds them and tells the toolbar of
// every change. An item's rectangles are where the toolbar last laid it out.

#include <memory>

#include "controls/uPelluxToolbarLayout.h"
#include "framework/uQvActnList.h"
#include "framework/uQvCollections.h"
#include "framework/uQvControl.h"
#include "skin/uPelluxIntf.h"

class TPopupMenu;
class TPelluxCustomToolbar;
class TPelluxToolbarItem;
class TPelluxToolbarItemData;
class TToolbarItemActionLink;

enum TToolbarItemKind { tkButton, tkSpacer };
enum TOtherButtonKind { gbNone, gbBack, gbFront, gbMenu };

// Sender is the toolbar (OnItemClick) or the item (OnItemDown).
using TToolbarClickEvent = std::function<void(TObject* Sender, int ItemIndex)>;
// Sender is the item; Width may be changed.
using TToolbarButtonWidthEvent = std::function<void(TObject* Sender, int& Width)>;
using TQvToolbarItemDrawEnvent =
    std::function<void(TObject* Sender, TSurface32* Bmp32, TPelluxToolbarItemData* ItemData)>;

class TPelluxToolbarItem : public TCollectionItem {
public:
    explicit TPelluxToolbarItem(TCollection* ACollection);
    ~TPelluxToolbarItem() override;

    TPelluxCustomToolbar* Toolbar() const;

    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    // Only stored, as are Tag, GroupIndex and Hint.
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    bool Down() const { return FDown; }
    // A change repaints; going down also makes the item the toolbar's focus item (one
    // OnItemDown from there) and then raises OnItemDown once more.
    void SetDown(bool Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { Change(FImageIndex, Value); }
    int ImageHotIndex() const { return FImageHotIndex; }
    void SetImageHotIndex(int Value) { Change(FImageHotIndex, Value); }
    int ImageDownIndex() const { return FImageDownIndex; }
    void SetImageDownIndex(int Value) { Change(FImageDownIndex, Value); }
    int ImageDisableIndex() const { return FImageDisableIndex; }
    void SetImageDisableIndex(int Value) { Change(FImageDisableIndex, Value); }
    TToolbarItemKind Kind() const { return FKind; }
    void SetKind(TToolbarItemKind Value) { Change(FKind, Value); }
    // The caption, its visibility and glow; assigning copies the given object's values.
    TQvTextObj* Text() const { return FText.get(); }
    void SetText(const TQvTextObj* Value) { FText->Assign(Value); }
    TToolbarItemLayout TextLayout() const { return FTextLayout; }
    void SetTextLayout(TToolbarItemLayout Value) { Change(FTextLayout, Value); }
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value) { Change(FLineColor, Value); }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { FGroupIndex = Value; }
    TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { Change(FVisible, Value); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { Change(FEnabled, Value); }
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }

    // Where the item was laid out last (toolbar client coordinates) and its menu zone.
    const TRect& Rect() const { return FRect; }
    const TRect& MenuButtonRect() const { return FMenuButtonRect; }
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    // False once the item is freed (a handler may delete it).
    TQvAliveCheck AliveCheck() const { return TQvAliveCheck(FAlive); }

    // Makes the item the focus item (without the group logic), raises its OnClick, else
    // runs its action, else opens its menu; then the toolbar's OnItemClick.
    virtual void Click();
    // Action, AllowAllUp, Tag, Down, DropdownMenu, the image indexes, Kind, Visible,
    // Enabled, Text, TextLayout, LineColor and GroupIndex.
    void Assign(const TPersistent* Source) override;

    // Sender is the item.
    TNotifyEvent OnClick;

private:
    friend class TPelluxCustomToolbar;
    friend class TPelluxCustomTabset;
    friend class TToolbarItemActionLink;
    template <typename V>
    void Change(V& Field, const V& Value) {
        if (Field == Value) return;
        Field = Value;
        Changed(false);
    }

    std::unique_ptr<TToolbarItemActionLink> FActionLink;
    bool FAllowAllUp = false;
    int FTag = 0;
    bool FDown = false;
    int FImageIndex = -1;
    int FImageHotIndex = -1;
    int FImageDownIndex = -1;
    int FImageDisableIndex = -1;
    TToolbarItemKind FKind = tkButton;
    std::unique_ptr<TQvTextObj> FText;
    TToolbarItemLayout FTextLayout = ilBottom;
    TColor FLineColor = RGB(132, 132, 132);
    int FGroupIndex = 0;
    TPopupMenu* FDropdownMenu = nullptr;
    bool FVisible = true;
    bool FEnabled = true;
    String FHint;
    TRect FRect;
    TRect FMenuButtonRect;
    void* FData = nullptr;
    // The width of the last measure in an auto-width row.
    int FAutoWidth = 0;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The item follows its action's caption, enabled and visible flags while it still shows
// the action's current value.
class TToolbarItemActionLink : public TActionLink {
public:
    explicit TToolbarItemActionLink(TPelluxToolbarItem* Client) : FClient(Client) {}

protected:
    bool IsCaptionLinked() const override {
        return TActionLink::IsCaptionLinked() && FClient->Text()->Text() == Act().Caption();
    }
    bool IsEnabledLinked() const override {
        return TActionLink::IsEnabledLinked() && FClient->Enabled() == Act().Enabled();
    }
    bool IsVisibleLinked() const override {
        return TActionLink::IsVisibleLinked() && FClient->Visible() == Act().Visible();
    }
    void SetCaption(const String& Value) override {
        if (IsCaptionLinked()) FClient->Text()->SetText(Value);
    }
    void SetEnabled(bool Value) override {
        if (IsEnabledLinked()) FClient->SetEnabled(Value);
    }
    void SetVisible(bool Value) override {
        if (IsVisibleLinked()) FClient->SetVisible(Value);
    }

private:
    const TCustomAction& Act() const { return *static_cast<const TCustomAction*>(Action()); }
    TPelluxToolbarItem* FClient;
};

// The item class the toolbar makes and names in OnDrawItem.
class TPelluxToolbarItemData : public TPelluxToolbarItem {
public:
    explicit TPelluxToolbarItemData(TCollection* ACollection) : TPelluxToolbarItem(ACollection) {}
};

class TPelluxToolbarItems : public TOwnedCollection {
public:
    explicit TPelluxToolbarItems(TPelluxCustomToolbar* AToolbar);

    TPelluxCustomToolbar* Toolbar() const { return FToolbar; }
    TPelluxToolbarItemData* Add() { return static_cast<TPelluxToolbarItemData*>(TCollection::Add()); }
    // Item (a new one when null) moved to Index; a negative Index leaves it last.
    TPelluxToolbarItem* AddItem(TPelluxToolbarItem* Item, int Index) {
        return static_cast<TPelluxToolbarItem*>(TCollection::AddItem(Item, Index));
    }
    TPelluxToolbarItemData* Insert(int Index) {
        return static_cast<TPelluxToolbarItemData*>(TCollection::Insert(Index));
    }
    TPelluxToolbarItemData* Items(int Index) const {
        return static_cast<TPelluxToolbarItemData*>(TCollection::Items(Index));
    }

protected:
    void Update(TCollectionItem* Item) override;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    TPelluxCustomToolbar* FToolbar;
};

// Registers the item classes for stored layouts (the toolbar's registration calls it).
void RegisterPelluxToolbarItems();
