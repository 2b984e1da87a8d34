/*
 * Describes the buttons, images and text labels placed on the skinned edit as a collection of
 * items, and registers both classes with the property system. Each setter that changes a value
 * calls Notify, which reports the item as changed to its collection and then runs OnChanged. An
 * item finds its edit through its collection, and Rect uses that edit for DPI scaling and for
 * right-aligned positions. ButtonAt hit-tests the items in index order, and the collection
 * repaints the edit after updates and removals.
 */
#include "controls/uQvItemsInEdit.h"

#include "controls/uPelluxEdit.h"
#include "draw/uPelluxDPI.h"
#include "framework/uQvRegistry.h"

// ---- TQvEditItem -------------------------------------------------------------------------

TQvEditItem::TQvEditItem(TCollection* ACollection)
    : TCollectionItem(ACollection), FFont(std::make_unique<TFont>()), FPos(std::make_unique<TQvLocateObj>()) {
    // Moving or realigning the position object notifies in the same way as any setter.
    FPos->OnChange = [this](TObject*) { Notify(); };
}

TQvEditItem::~TQvEditItem() = default;

TPelluxPngEdit* TQvEditItem::Edit() const {
    const auto* Items = dynamic_cast<const TQvEditItems*>(Collection());
    // Returns null when the item sits in another kind of collection or in none.
    return Items != nullptr ? Items->Edit() : nullptr;
}

void TQvEditItem::Notify() {
    Changed(false);
    if (OnChanged) {
        // A copy is called, so reassigning OnChanged inside the handler does not touch the running
        // one.
        const TNotifyEvent Handler = OnChanged;
        Handler(this);
    }
}

void TQvEditItem::SetKind(TItemKind Value) {
    if (FKind == Value) return;
    FKind = Value;
    Notify();
}

void TQvEditItem::SetImage(const TQvResID& Value) {
    if (FImage == Value) return;
    FImage = Value;
    Notify();
}

void TQvEditItem::SetImageHot(const TQvResID& Value) {
    if (FImageHot == Value) return;
    FImageHot = Value;
    Notify();
}

void TQvEditItem::SetImagePress(const TQvResID& Value) {
    if (FImagePress == Value) return;
    FImagePress = Value;
    Notify();
}

void TQvEditItem::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    // Only a text item's painting depends on the text, so other kinds store it without notifying.
    if (FKind == ikText) Notify();
}

void TQvEditItem::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    Notify();
}

TRect TQvEditItem::Rect() const {
    const TPelluxPngEdit* E = Edit();
    TPoint P{FPos->X(), FPos->Y()};
    // Offsets are scaled by the edit's DPI; with no edit they stay as set and the width counts as
    // 0.
    if (E != nullptr) ScalePointByDPI(E, TPoint{FPos->X(), FPos->Y()}, P);
    const int W = E != nullptr ? E->Width() : 0;
    TRect R;
    // agLeft measures X from the edit's left edge and any other alignment from its right, so X 20
    // on a 100-wide edit gives Left 80.
    R.Left = FPos->Align() == agLeft ? P.X : W - P.X;
    R.Top = P.Y;
    if (FKind == ikText) {
        TSurface32 Measure;
        Measure.SetFont(FFont.get());
        // A text item is as large as its text drawn in the item's own font.
        const TSize S = Measure.TextExtent(FText);
        R.Right = R.Left + S.cx;
        R.Bottom = R.Top + S.cy;
    } else if (const TPelluxImage* I = SkinResManager().GetImageByName(FImage, true)) {
        R.Right = R.Left + I->Width();
        R.Bottom = R.Top + I->Height();
    } else {
        // A missing image: an empty rectangle that contains no point.
        R.Right = R.Bottom = 0;
    }
    return R;
}

bool TQvEditItem::Hits(int X, int Y) const {
    // Only visible, enabled button items take clicks; image and text items never hit.
    return FVisible && FEnabled && FKind == ikButton && PtInRect(Rect(), TPoint{X, Y});
}

void TQvEditItem::Click() {
    if (!OnClick) return;
    const TNotifyEvent Handler = OnClick;
    Handler(this);
}

void TQvEditItem::Assign(const TPersistent* Source) {
    const auto* From = dynamic_cast<const TQvEditItem*>(Source);
    if (From == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Each setter runs, so every field that differs notifies separately.
    SetCurosor(From->Curosor());
    SetFont(From->Font());
    SetKind(From->Kind());
    SetImage(From->Image());
    SetImageHot(From->ImageHot());
    SetImagePress(From->ImagePress());
    SetText(From->Text());
    SetPos(From->Pos());
    SetVisible(From->Visible());
    SetMakeSpace(From->MakeSpace());
    SetTag(From->Tag());
}

// ---- TQvEditItems ------------------------------------------------------------------------

namespace {

TCollectionItemClass ItemClassOf(TPelluxPngEdit* Edit) {
    // With an edit, the collection makes items of the edit's item class.
    return Edit != nullptr ? Edit->GetItemClass() : CollectionItemClass<TQvEditItem>();
}

}  // namespace

TQvEditItems::TQvEditItems(TPelluxPngEdit* Edit) : TCollection(ItemClassOf(Edit)), FEdit(Edit) {}

TQvEditItem* TQvEditItems::AddItem(TQvEditItem* Item, int Index) {
    // A null Item is created by the edit; with neither an item nor an edit, nothing is added and
    // null is returned.
    if (Item == nullptr && FEdit != nullptr) Item = FEdit->CreateNewItem();
    if (Item == nullptr) return nullptr;
    if (Item->Collection() != this) Item->SetCollection(this);
    // A negative Index leaves the item last.
    Item->SetIndex(Index < 0 ? Count() - 1 : Index);
    return Item;
}

int TQvEditItems::ButtonAt(int X, int Y) const {
    for (int I = 0; I < Count(); ++I)
        if (Items(I)->Hits(X, Y)) return I;
    return -1;
}

void TQvEditItems::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    // Repaints only once the outermost update has ended and items exist.
    if (UpdateCount() == 0 && Count() > 0 && FEdit != nullptr) FEdit->Invalidate();
}

void TQvEditItems::Notify(TCollectionItem* Item, TCollectionNotification Action) {
    TCollection::Notify(Item, Action);
    // Any action other than an addition clears the hot item and repaints the edit.
    if (Action != cnAdded && FHotIndex >= 0) FHotIndex = -1;
    if (Action != cnAdded && FEdit != nullptr) FEdit->Invalidate();
}

// ---- registration ------------------------------------------------------------------------

void RegisterQvItemsInEdit() {
    RegisterQvLocate();
    RegisterEnum<TItemKind>(u"TItemKind", {u"ikButton", u"ikImage", u"ikText"});
    using I = TQvEditItem;
    // Curosor is stored as an int and cast back to TCursor.
    RegisterClass<I, TCollectionItem>(u"TQvEditItem")
        .Prop(
            u"Curosor", [](I* E) { return static_cast<int>(E->Curosor()); },
            [](I* E, int V) { E->SetCurosor(static_cast<TCursor>(V)); }, 0)
        .Object(u"Font", &I::Font)
        .Prop(u"Kind", &I::Kind, &I::SetKind, ikButton)
        .Prop(u"Image", &I::Image, &I::SetImage, String())
        .Prop(u"ImageHot", &I::ImageHot, &I::SetImageHot, String())
        .Prop(u"ImagePress", &I::ImagePress, &I::SetImagePress, String())
        .Prop(u"Text", &I::Text, &I::SetText, String())
        .Object(u"Pos", &I::Pos)
        .Prop(u"Visible", &I::Visible, &I::SetVisible, true)
        .Prop(u"MakeSpace", &I::MakeSpace, &I::SetMakeSpace, true)
        .Prop(u"Tag", &I::Tag, &I::SetTag, 0)
        .Prop(u"Enabled", &I::Enabled, &I::SetEnabled, true)
        .Prop(u"Hint", &I::Hint, &I::SetHint, String());
    RegisterClass<TQvEditItems, TCollection>(u"TQvEditItems");
}
