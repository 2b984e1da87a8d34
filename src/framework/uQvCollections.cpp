/*
 * Keeps each collection's items as an ordered vector of pointers, and links every item back to its
 * collection so that either side can unlink the other. Items join through InsertItem, which gives
 * them increasing IDs. Its Announce flag decides whether listeners get Notify and Changed. The
 * collection deletes its remaining items in its destructor. An item destroyed on its own removes
 * itself twice: BeforeDestruction removes it with announcement, and the destructor removes it
 * quietly if it is still linked. BeginUpdate/EndUpdate nesting holds back Update until the count
 * is back at zero.
 */
#include "framework/uQvCollections.h"

#include <algorithm>

#include "platform/uQvScopeExit.h"
#include "platform/uQvStrUtils.h"

// ---- TCollectionItem ------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* ACollection) {
    // Announcing here would show listeners an item whose derived part does not exist yet.
    if (ACollection != nullptr) ACollection->InsertItem(this, false);
}

// When BeforeDestruction has already unlinked the item, FCollection is null and this does nothing,
// so listeners are not told twice.
TCollectionItem::~TCollectionItem() {
    if (FCollection != nullptr) FCollection->RemoveItem(this, false);
}

void TCollectionItem::BeforeDestruction() {
    if (FCollection != nullptr) FCollection->RemoveItem(this, true);
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (Value == FCollection) return;
    // Accepts is checked before any removal, so a rejected item stays in its old collection and
    // keeps its place.
    if (Value != nullptr && !Value->FItemClass.Accepts(this)) throw EInvalidOperation("Invalid property value");
    if (FCollection != nullptr) FCollection->RemoveItem(this, true);
    // InsertItem draws a fresh ID from the target, so a moved item's ID changes and the item lands
    // at the end.
    if (Value != nullptr) Value->InsertItem(this, true);
}

int TCollectionItem::Index() const {
    if (FCollection == nullptr) return -1;
    const auto& L = FCollection->FItems;
    return static_cast<int>(std::find(L.begin(), L.end(), this) - L.begin());
}

void TCollectionItem::SetIndex(int Value) {
    const int Current = Index();
    if (Current < 0 || Current == Value) return;
    auto& L = FCollection->FItems;
    // Value must index an existing slot. Example with [a,b,c], moving a to 2: the erase leaves
    // [b,c], and the insert at 2 gives [b,c,a].
    if (Value < 0 || Value >= static_cast<int>(L.size())) RaiseListIndexError(Value);
    L.erase(L.begin() + Current);
    L.insert(L.begin() + Value, this);
    // Several indexes shift at once, so the whole collection is reported rather than this item.
    Changed(true);
}

void TCollectionItem::Changed(bool AllItems) {
    // Inside BeginUpdate nothing is sent; the final EndUpdate reports Update(nullptr) instead.
    if (FCollection != nullptr && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

String TCollectionItem::GetNamePath() const {
    if (FCollection == nullptr) return ClassName();
    // Appends the item's current position in brackets to the collection's path, so the path
    // changes when the item moves.
    return FCollection->GetNamePath() + u"[" + IntToStr(Index()) + u"]";
}

// ---- TCollection ----------------------------------------------------------------------

TCollection::TCollection(TCollectionItemClass ItemClass) : FItemClass(std::move(ItemClass)) {}

TCollection::~TCollection() {
    // Items die quietly: nobody is left to tell.
    FUpdateCount = 1;
    while (!FItems.empty()) {
        TCollectionItem* Item = FItems.back();
        FItems.pop_back();
        // Cleared before delete so that the item's destructor finds no collection and does not
        // search or notify.
        Item->FCollection = nullptr;
        delete Item;
    }
}

void TCollection::InsertItem(TCollectionItem* Item, bool Announce) {
    FItems.push_back(Item);
    Item->FCollection = this;
    // FNextID only grows, so IDs of deleted items are not handed out again in this collection.
    Item->FID = FNextID++;
    if (Announce) {
        Notify(Item, cnAdded);
        Changed();
    }
}

void TCollection::RemoveItem(TCollectionItem* Item, bool Announce) {
    // cnExtracting is sent while the item is still in the list.
    if (Announce) Notify(Item, cnExtracting);
    const auto It = std::find(FItems.begin(), FItems.end(), Item);
    if (It != FItems.end()) FItems.erase(It);
    Item->FCollection = nullptr;
    // Runs even for quiet removal, so Update still fires unless an update is in progress.
    Changed();
}

TCollectionItem* TCollection::Add() {
    TCollectionItem* Item = FItemClass.Create(this);
    // Create normally passes this to the constructor, which already joined. The check covers a
    // Create that did not. The announcement happens here, after full construction.
    if (Item->FCollection != this) InsertItem(Item, false);
    Notify(Item, cnAdded);
    Changed();
    return Item;
}

TCollectionItem* TCollection::AddItem(TCollectionItem* Item, int Index) {
    if (Item == nullptr)
        Item = Add();
    else
        Item->SetCollection(this);
    // An out-of-range Index raises after the item has already joined this collection.
    if (Index >= 0) Item->SetIndex(Index);
    return Item;
}

TCollectionItem* TCollection::Insert(int Index) {
    // Index may equal Count: after Add there are Count+1 items, so SetIndex(Count) is in range.
    if (Index < 0 || Index > Count()) RaiseListIndexError(Index);
    TCollectionItem* Item = Add();
    Item->SetIndex(Index);
    return Item;
}

void TCollection::Delete(int Index) {
    TCollectionItem* Item = Items(Index);
    Notify(Item, cnDeleting);
    Item->Free();
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    BeginUpdate();
    // EndUpdate runs even if a free throws, and it gives a single Update(nullptr). The loop ends
    // only because freeing an item takes it out of FItems.
    const TQvScopeExit OnExit([&] { EndUpdate(); });
    while (!FItems.empty()) FItems.back()->Free();
}

TCollectionItem* TCollection::Items(int Index) const {
    if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
    return FItems[static_cast<size_t>(Index)];
}

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (TCollectionItem* Item : FItems)
        if (Item->FID == ID) return Item;
    return nullptr;
}

void TCollection::EndUpdate() {
    // Unmatched EndUpdate calls are ignored, so the count never goes below zero.
    if (FUpdateCount == 0) return;
    --FUpdateCount;
    Changed();
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Assign(const TPersistent* Source) {
    const auto* Other = dynamic_cast<const TCollection*>(Source);
    if (Other == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // Assigning to itself would clear the source before copying it.
    if (Other == this) return;
    BeginUpdate();
    const TQvScopeExit OnExit([&] { EndUpdate(); });
    Clear();
    // Each new item copies its source item's state. The whole copy ends with one Update from the
    // outer EndUpdate.
    for (const TCollectionItem* Item : Other->FItems) Add()->Assign(Item);
}
