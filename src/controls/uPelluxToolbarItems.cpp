/*
 * Implements toolbar items and the collection that holds them, and keeps the owning toolbar
 * informed of changes. An item finds its toolbar through its collection, so an item in any other
 * collection has none, and its setters then only store and mark the item changed. Visual property
 * changes go through Changed(false), which the collection's Update passes to the toolbar's
 * ItemsChanged. Additions go to ItemAdded and extractions to ItemDeleting. Click and SetDown run
 * user handlers, so they first take alive checks of the toolbar and the item, and stop once either
 * has been freed.
 */
#include "controls/uPelluxToolbarItems.h"

#include "controls/uPelluxToolbar.h"
#include "framework/uQvMenus.h"
#include "framework/uQvRegistry.h"

// ---- TPelluxToolbarItem ---------------------------------------------------------------

TPelluxToolbarItem::TPelluxToolbarItem(TCollection* ACollection)
    : TCollectionItem(ACollection), FText(std::make_unique<TQvTextObj>()) {
    // Each new item starts with this caption. The handler below sends later caption edits through
    // Changed, so the collection's Update reaches the toolbar.
    FText->SetText(u"Text");
    FText->OnChanged = [this](TObject*) { Changed(false); };
}

// The shared flag is cleared first, so every AliveCheck taken by Click or SetDown reports the item
// gone, even while the handler that freed it is still on the stack.
TPelluxToolbarItem::~TPelluxToolbarItem() {
    *FAlive = false;
    // Freed without being taken out of the collection first (a plain delete).
    if (TPelluxCustomToolbar* T = Toolbar()) T->ItemDeleting(this);
}

// Null when the item is in no collection, or in one that is not a TPelluxToolbarItems.
TPelluxCustomToolbar* TPelluxToolbarItem::Toolbar() const {
    const auto* Items = dynamic_cast<const TPelluxToolbarItems*>(Collection());
    return Items != nullptr ? Items->Toolbar() : nullptr;
}

TBasicAction* TPelluxToolbarItem::Action() const {
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TPelluxToolbarItem::SetAction(TBasicAction* Value) {
    // Null drops the whole link, so the item stops following any action.
    if (Value == nullptr) {
        FActionLink.reset();
        return;
    }
    if (!FActionLink) FActionLink = std::make_unique<TToolbarItemActionLink>(this);
    FActionLink->SetAction(Value);
    // Registering the toolbar for free notification lets its Notification learn when the action is
    // destroyed. An item outside a toolbar skips this step.
    if (TPelluxCustomToolbar* T = Toolbar()) Value->FreeNotification(T);
    // The item takes the action's caption, enabled and visible values at once. Because they now
    // match, the link's IsCaptionLinked, IsEnabledLinked and IsVisibleLinked checks hold, and
    // later changes to the action reach the item.
    if (const auto* A = dynamic_cast<const TCustomAction*>(Value)) {
        FText->SetText(A->Caption());
        SetEnabled(A->Enabled());
        SetVisible(A->Visible());
    }
}

void TPelluxToolbarItem::SetDropdownMenu(TPopupMenu* Value) {
    if (FDropdownMenu == Value) return;
    FDropdownMenu = Value;
    if (Value != nullptr)
        if (TPelluxCustomToolbar* T = Toolbar()) Value->FreeNotification(T);
    Changed(false);
}

void TPelluxToolbarItem::SetDown(bool Value) {
    if (FDown == Value) return;
    FDown = Value;
    Changed(false);
    TPelluxCustomToolbar* T = Toolbar();
    // Going up only repaints. Focus and OnItemDown follow only a change to down inside a toolbar.
    if (!Value || T == nullptr) return;
    // The index is read before any handler runs, because the handlers reached from
    // SetFocusItemIndex may move or delete items.
    const int I = Index();
    const TQvAliveCheck Alive = T->AliveCheck();
    T->SetFocusItemIndex(I);
    // SetFocusItemIndex runs DoFocusItemChanged, whose handlers may free the toolbar, and T would
    // then dangle.
    if (Alive.Alive()) T->ItemDown(this, I);
}

void TPelluxToolbarItem::Click() {
    TPelluxCustomToolbar* T = Toolbar();
    if (T == nullptr) return;
    const int I = Index();
    // Written directly rather than through SetFocusItemIndex, so a click fires no focus-changed
    // notification.
    T->FFocusItemIndex = I;
    T->FFocusItem = this;
    const TQvAliveCheck Alive = T->AliveCheck();
    const TQvAliveCheck Mine = AliveCheck();
    if (OnClick) {
        // The local copy keeps the callable alive if the handler deletes this item, and OnClick
        // with it.
        const TNotifyEvent Handler = OnClick;
        Handler(this);
    } else if (FActionLink && FActionLink->Action() != nullptr) {
        FActionLink->Execute(T);
    } else if (FDropdownMenu != nullptr) {
        T->PopupItemMenu(this, TPoint{T->FDropdownMenuOffset->X(), T->FDropdownMenuOffset->Y()});
    }
    // An item its own click freed is not reported as clicked.
    if (Alive.Alive() && Mine.Alive()) T->DoItemClick(I);
}

void TPelluxToolbarItem::Assign(const TPersistent* Source) {
    const auto* S = dynamic_cast<const TPelluxToolbarItem*>(Source);
    if (S == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Action is assigned first because SetAction copies the action's caption, enabled and visible
    // values, and the later setters then overwrite them with the source's own. Hint, Data and
    // OnClick are not copied.
    SetAction(S->Action());
    SetAllowAllUp(S->FAllowAllUp);
    SetTag(S->FTag);
    // Setting Down to true here can raise the toolbar's focus and OnItemDown events in the middle
    // of an assign.
    SetDown(S->FDown);
    SetDropdownMenu(S->FDropdownMenu);
    SetImageIndex(S->FImageIndex);
    SetImageHotIndex(S->FImageHotIndex);
    SetImageDownIndex(S->FImageDownIndex);
    SetImageDisableIndex(S->FImageDisableIndex);
    SetKind(S->FKind);
    SetVisible(S->FVisible);
    SetEnabled(S->FEnabled);
    SetText(S->FText.get());
    SetTextLayout(S->FTextLayout);
    SetLineColor(S->FLineColor);
    SetGroupIndex(S->FGroupIndex);
}

// ---- TPelluxToolbarItems --------------------------------------------------------------

TPelluxToolbarItems::TPelluxToolbarItems(TPelluxCustomToolbar* AToolbar)
    : TOwnedCollection(AToolbar, CollectionItemClass<TPelluxToolbarItemData>()), FToolbar(AToolbar) {}

// Every Changed(false) of an item arrives here and is passed on to the toolbar.
void TPelluxToolbarItems::Update(TCollectionItem* Item) {
    FToolbar->ItemsChanged(Item);
}

void TPelluxToolbarItems::Notify(TCollectionItem* Item, TCollectionNotification Action) {
    if (Action == cnAdded) FToolbar->ItemAdded();
    // Every way out of the collection (Delete, Clear, Free, a move elsewhere) extracts.
    if (Action == cnExtracting) FToolbar->ItemDeleting(static_cast<TPelluxToolbarItem*>(Item));
}

// ---- registration ---------------------------------------------------------------------

void RegisterPelluxToolbarItems() {
    // The names follow each enum's declaration order.
    RegisterEnum<TToolbarItemKind>(u"TToolbarItemKind", {u"tkButton", u"tkSpacer"});
    RegisterEnum<TToolbarItemLayout>(u"TToolbarItemLayout", {u"ilBottom", u"ilTop", u"ilLeft", u"ilRight"});
    using I = TPelluxToolbarItem;
    // The defaults given here equal the fields' initial values in the item class.
    RegisterClass<I, TCollectionItem>(u"TPelluxToolbarItem")
        .Component<TBasicAction>(u"Action", &I::Action, &I::SetAction)
        .Prop(u"AllowAllUp", &I::AllowAllUp, &I::SetAllowAllUp, false)
        .Prop(u"Tag", &I::Tag, &I::SetTag, 0)
        .Prop(u"Down", &I::Down, &I::SetDown, false)
        .Prop(u"ImageIndex", &I::ImageIndex, &I::SetImageIndex, -1)
        .Prop(u"ImageHotIndex", &I::ImageHotIndex, &I::SetImageHotIndex, -1)
        .Prop(u"ImageDownIndex", &I::ImageDownIndex, &I::SetImageDownIndex, -1)
        .Prop(u"ImageDisableIndex", &I::ImageDisableIndex, &I::SetImageDisableIndex, -1)
        .Prop(u"Kind", &I::Kind, &I::SetKind, tkButton)
        .Object(u"Text", &I::Text)
        .Prop(u"TextLayout", &I::TextLayout, &I::SetTextLayout, ilBottom)
        .Color(u"LineColor", &I::LineColor, &I::SetLineColor, RGB(132, 132, 132))
        .Prop(u"GroupIndex", &I::GroupIndex, &I::SetGroupIndex, 0)
        .Component<TPopupMenu>(u"DropdownMenu", &I::DropdownMenu, &I::SetDropdownMenu)
        .Prop(u"Visible", &I::Visible, &I::SetVisible, true)
        .Prop(u"Enabled", &I::Enabled, &I::SetEnabled, true)
        .Prop(u"Hint", &I::Hint, &I::SetHint, String());
    // Registered as a subclass so stored layouts can name the concrete class the collection
    // creates.
    RegisterClass<TPelluxToolbarItemData, TPelluxToolbarItem>(u"TPelluxToolbarItemData");
    RegisterClass<TPelluxToolbarItems, TCollection>(u"TPelluxToolbarItems");
}
