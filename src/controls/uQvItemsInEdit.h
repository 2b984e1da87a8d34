#pragma once
// Edit items: small images, image buttons and text labels inside a skinned edit
// at a fixed place from its left or right edge. An item may reserve its room so that the
// edit's text frame stays clear of it; button items light up under the pointer, show a
// press image while held, show a hint and raise OnClick.

#include <memory>

#include "controls/base/uQvLocate.h"
#include "framework/uQvCollections.h"
#include "framework/uQvControlTypes.h"
#include "framework/uQvGraphics.h"
#include "skin/uPelluxResManager.h"

class TPelluxPngEdit;
class TQvEditItems;

enum TItemKind { ikButton, ikImage, ikText };

class TQvEditItem : public TCollectionItem {
public:
    explicit TQvEditItem(TCollection* ACollection);
    ~TQvEditItem() override;

    // The spelling stored layouts use.
    TCursor Curosor() const { return FCursor; }
    void SetCurosor(TCursor Value) { FCursor = Value; }
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* Value) { FFont->Assign(Value); }
    TItemKind Kind() const { return FKind; }
    void SetKind(TItemKind Value);
    const TQvResID& Image() const { return FImage; }
    void SetImage(const TQvResID& Value);
    const TQvResID& ImageHot() const { return FImageHot; }
    void SetImageHot(const TQvResID& Value);
    const TQvResID& ImagePress() const { return FImagePress; }
    void SetImagePress(const TQvResID& Value);
    const String& Text() const { return FText; }
    // Notifies only for a text item.
    void SetText(const String& Value);
    TQvLocateObj* Pos() const { return FPos.get(); }
    void SetPos(const TQvLocateObj* Value) { FPos->Assign(Value); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool MakeSpace() const { return FMakeSpace; }
    void SetMakeSpace(bool Value) { FMakeSpace = Value; }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }

    // The edit the item lives in (nullptr outside one).
    TPelluxPngEdit* Edit() const;
    // The item's rectangle in edit pixels: the scaled Pos from the left (agLeft) or the
    // right edge (agRight); the image's size (empty when it is missing) or the text's.
    TRect Rect() const;
    // Visible, enabled button containing the point.
    bool Hits(int X, int Y) const;
    // Raises OnClick.
    void Click();
    void Assign(const TPersistent* Source) override;

    TNotifyEvent OnChanged;
    TNotifyEvent OnClick;

private:
    // The collection's item change, then OnChanged.
    void Notify();

    TCursor FCursor = crDefault;
    std::unique_ptr<TFont> FFont;
    TItemKind FKind = ikButton;
    TQvResID FImage;
    TQvResID FImageHot;
    TQvResID FImagePress;
    String FText;
    std::unique_ptr<TQvLocateObj> FPos;
    bool FVisible = true;
    bool FMakeSpace = true;
    int FTag = 0;
    bool FEnabled = true;
    String FHint;
};

class TQvEditItems : public TCollection {
public:
    explicit TQvEditItems(TPelluxPngEdit* Edit);

    TPelluxPngEdit* Edit() const { return FEdit; }
    TQvEditItem* Add() { return static_cast<TQvEditItem*>(TCollection::Add()); }
    // Item moved into this collection at Index (negative: last); a nil item is made by the
    // edit's CreateNewItem.
    TQvEditItem* AddItem(TQvEditItem* Item, int Index);
    TQvEditItem* Insert(int Index) { return AddItem(nullptr, Index); }
    TQvEditItem* Items(int Index) const { return static_cast<TQvEditItem*>(TCollection::Items(Index)); }
    void SetItems(int Index, const TQvEditItem* Value) { Items(Index)->Assign(Value); }
    int HotIndex() const { return FHotIndex; }
    void SetHotIndex(int Value) { FHotIndex = Value; }
    // The first visible, enabled button item containing the point, -1 for none.
    int ButtonAt(int X, int Y) const;

protected:
    void Update(TCollectionItem* Item) override;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    TPelluxPngEdit* FEdit;
    int FHotIndex = -1;
};

// Registers the item classes and TItemKind with their stored properties.
void RegisterQvItemsInEdit();
