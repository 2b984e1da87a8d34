/*
 * Runs the search edit's suggestion list: typing opens it, DropDown filters an open one again, Up
 * and Down move its selection, and Enter, Esc, an outside click or the focus leaving close it.
 * OpenList creates the list under the application, gives it the options, items and text, and wires
 * its destroy and outside-click events back to the edit. CloseUp copies the selected item into the
 * text, and ReleaseList detaches, hides and releases the list. Wherever a call can run handlers,
 * work stops as soon as Survives or an alive check reports false.
 */
#include "controls/uPelluxSearchEdit.h"

#include "controls/uQvLikeMenuDlg.h"
#include "framework/uQvApplication.h"
#include "framework/uQvRegistry.h"
#include "framework/uQvStringList.h"

TPelluxSearchEdit::TPelluxSearchEdit(TComponent* AOwner)
    : TPelluxPngEdit(AOwner),
      FItems(std::make_unique<TStringList>()),
      FOptions(std::make_unique<TSEPopupListOptions>()) {
    using D = TPelluxSearchEditDefaults;
    SetBounds(Left(), Top(), D::Width, Height());
    SetTextHint(D::TextHint);
    TQvEditItem* Icon = EdItems()->Add();
    Icon->SetKind(ikImage);
    Icon->SetImage(u"PelluxSearch_icon");
    Icon->Pos()->SetX(4);
    Icon->Pos()->SetY(5);
    Space()->SetActive(false);
    // A change to the options reaches an open list at once; a closed list picks them up in
    // OpenList.
    FOptions->OnChanged = [this](TObject*) {
        if (TSEPopupListForm* L = PopupList()) L->SetOptions(FOptions.get());
    };
}

TPelluxSearchEdit::~TPelluxSearchEdit() {
    // An edit freed by a handler its own list raised: the list goes once that returned.
    ReleaseList();
}

TStrings* TPelluxSearchEdit::Items() const {
    return FItems.get();
}

void TPelluxSearchEdit::SetItems(const TStrings* Value) {
    FItems->Assign(Value);
    if (TSEPopupListForm* L = PopupList()) L->SetItems(FItems.get());
}

TSEPopupListForm* TPelluxSearchEdit::PopupList() const {
    return FDropDown ? FList : nullptr;
}

void TPelluxSearchEdit::KeyPress(Char& Key) {
    // The key is copied first because the base handler may change it; Enter and Esc never open the
    // list.
    const Char Typed = Key;
    if (!Survives([&] { TPelluxPngEdit::KeyPress(Key); })) return;
    if (FItems->Count() > 0 && Typed != VK_RETURN && Typed != VK_ESCAPE) DropDown();
}

void TPelluxSearchEdit::KeyDown(WORD& Key, TShiftState Shift) {
    // Copied for the same reason: the base may clear Key, but the switch must see the original
    // key.
    const WORD Pressed = Key;
    if (!Survives([&] { TPelluxPngEdit::KeyDown(Key, Shift); })) return;
    if (FItems->Count() == 0) return;
    TSEPopupListForm* L = PopupList();
    switch (Pressed) {
        case VK_RETURN:
            if (L != nullptr) L->Done();
            break;
        case VK_ESCAPE:
            if (L != nullptr) L->Cancel();
            break;
        case VK_DOWN:
        case VK_UP:
            if (L == nullptr && !Survives([this] { DropDown(); })) return;
            Walk(Pressed == VK_DOWN);
            // Clearing the key keeps the base edit from also handling Up and Down.
            Key = 0;
            break;
        default:
            break;
    }
}

void TPelluxSearchEdit::DoExit() {
    if (TSEPopupListForm* L = PopupList(); L != nullptr && !Survives([L] { L->Cancel(); })) return;
    TPelluxPngEdit::DoExit();
}

void TPelluxSearchEdit::Walk(bool Forward) {
    TSEPopupListForm* L = PopupList();
    if (L == nullptr) return;
    // Set while the selection moves, so a CloseUp raised by that move is ignored; it is reset only
    // if the edit still exists.
    FIgnoreClick = true;
    const TQvAliveCheck Alive = AliveCheck();
    if (Forward)
        L->SelectNext();
    else
        L->SelectPrev();
    if (Alive.Alive()) FIgnoreClick = false;
}

void TPelluxSearchEdit::DropDown() {
    if (TSEPopupListForm* L = PopupList()) {
        L->SetFilter(Text());
        return;
    }
    // Set before OnDropDown fires, so the handler already sees DroppedDown; if the handler clears
    // it, no list opens.
    FDropDown = true;
    if (!Fire(OnDropDown)) return;
    if (FDropDown) OpenList();
}

void TPelluxSearchEdit::OpenList() {
    // The application owns the list, so that an edit freed while its list is busy (in the
    // handler of the click that closes it) leaves the list to be freed afterwards.
    auto* L = Create<TSEPopupListForm>(Application);
    FList = L;
    // The list follows the edit's scale, whatever its monitor says.
    if (CurrentPPI() != L->CurrentPPI()) L->ScaleForPPI(CurrentPPI());
    L->SetOptions(FOptions.get());
    L->SetParentEdit(this);
    L->SetItems(FItems.get());
    L->SetFilter(Text());
    const TQvAliveCheck Alive = AliveCheck();
    // Freed another way (the application ending first): the edit forgets it.
    L->OnDestroy = [this, Alive](TObject* Sender) {
        // The Sender check keeps an older list's destruction from clearing a newer one.
        if (Alive.Alive() && Sender == FList) FList = nullptr;
    };
    L->Show();
    L->MenuDlg()->OnMouseClickOutside = [this, Alive, L](TObject*) {
        if (Alive.Alive() && L == FList) CloseUp();
    };
    L->MenuDlg()->Capture(L);
}

void TPelluxSearchEdit::CloseUp() {
    if (FIgnoreClick) return;
    if (TSEPopupListForm* L = PopupList()) {
        const int Index = L->ItemIndex();
        // The index is checked against FItems, so an index outside it closes the list without
        // changing the text.
        if (Index >= 0 && Index < FItems->Count()) {
            const String Item = FItems->Strings(Index);
            if (!Survives([&] { SetText(Item); })) return;
            // Puts the cursor after the taken text.
            SetCursorPos(int(Item.size()));
        }
    }
    ReleaseList();
    FDropDown = false;
    Fire(OnCloseUp);
}

void TPelluxSearchEdit::ReleaseList() {
    TSEPopupListForm* L = FList;
    // FList is cleared before the list is touched, so any call made during Hide or Release sees no
    // open list.
    FList = nullptr;
    if (L == nullptr) return;
    L->SetParentEdit(nullptr);
    L->Hide();
    L->Release();
}

void RegisterPelluxSearchEdit() {
    using T = TPelluxSearchEdit;
    using D = TPelluxSearchEditDefaults;
    RegisterClass<T, TPelluxPngEdit>(u"TPelluxSearchEdit")
        .Default(u"TextHint", String(D::TextHint))
        .Object(u"Items", &T::Items)
        .Object(u"Options", &T::Options);
}
