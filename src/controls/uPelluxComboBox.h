#pragma once
// The skinned combo box: a bordered panel with a drop-down arrow at its right end and,
// in the editable style (csDropDown), a borderless skinned edit over the rest; in the
// list style (csDropDownList) it paints the selected item itself and typing searches the
// items. Its drop-down is a popup list box it owns, fills, places (above the combo where
// the work area ends below it), shows and hides; it handles every mouse and key event of
// the open list itself, so the list never takes the focus: a press on the arrow can be
// dragged into the list and released on an item, a drag past the list's ends scrolls it
// every 25 ms. It also keeps values beside the items, to select by value and read the
// selected one.
//
// Any handler it raises may free the combo (a form closed from OnCloseUp) or rebuild its
// items (inside OnChange): nothing of the combo or its list is touched after that.

#include <memory>

#include "controls/uPelluxBoxCtrls.h"
#include "controls/uQvComboModel.h"

class TPelluxEdit;
class TQvComboEdit;

// The item area and its owner-draw state.
struct TQvCBItem {
    TRect R;
    TOwnerDrawState State;
};

// The arrow button: its rectangle, hovered, held.
struct TQvCBButtonX {
    TRect R;
    bool MouseIn = false;
    bool Down = false;
};

class TPelluxCustomComboBox : public TPelluxBorderPanel {
public:
    explicit TPelluxCustomComboBox(TComponent* AOwner);
    ~TPelluxCustomComboBox() override;

    // ---- properties ----
    TPelluxCustomComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TPelluxCustomComboBoxStyle Value);
    TStrings* Items() const { return FListBox->Items(); }
    void SetItems(const TStrings* Value);
    // The popup list's current item (-1: none).
    int ItemIndex() const;
    // Selects Index: the text becomes the item ("" for none), then OnClick (only while
    // OnChange is unassigned) and Changed.
    void SetItemIndex(int Value);
    // Values kept beside the items; an item without one has its own text as value.
    TStrings* Values() const { return FValues.get(); }
    void SetValues(const TStrings* Value) { FValues->Assign(Value); }
    // The selected item's value, or the text when it has none.
    String Value();
    // Selects the first item whose value is Value (none when no item has it).
    void SetValue(const String& Value);
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    // Rows the drop-down shows at most; values of 0 or less are ignored.
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    // Row height of the drop-down at 96 dpi.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    // Width of the drop-down; 0 takes the combo's.
    int ListBoxWidth() const { return FListBoxWidth; }
    void SetListBoxWidth(int Value) { FListBoxWidth = Value; }
    const TQvResID& DropArrowHot() const { return Flogin_inputbtn_highlight; }
    void SetDropArrowHot(const TQvResID& Value);
    const TQvResID& DropArrowNormal() const { return Flogin_inputbtn_normal; }
    void SetDropArrowNormal(const TQvResID& Value);
    // The open list's colours: frame, selected row and its text, other rows and their text.
    TColor MenuFrameColor() const { return FMenuFrameColor; }
    void SetMenuFrameColor(TColor Value) { SetMenuColor(FMenuFrameColor, Value); }
    TColor MenuItemSeletedColor() const { return FMenuItemSeletedColor; }
    void SetMenuItemSeletedColor(TColor Value) { SetMenuColor(FMenuItemSeletedColor, Value); }
    TColor MenuItemSeletedFontColor() const { return FMenuItemSeletedFontColor; }
    void SetMenuItemSeletedFontColor(TColor Value) { SetMenuColor(FMenuItemSeletedFontColor, Value); }
    TColor MenuItemBackgroudColor() const { return FMenuItemBackgroudColor; }
    void SetMenuItemBackgroudColor(TColor Value) { SetMenuColor(FMenuItemBackgroudColor, Value); }
    TColor MenuItemNormalFontColor() const { return FMenuItemNormalFontColor; }
    void SetMenuItemNormalFontColor(TColor Value) { SetMenuColor(FMenuItemNormalFontColor, Value); }
    // The embedded edit (csDropDown) or nullptr.
    TPelluxEdit* Edit() const { return FEdit; }
    // The edit's selection; 0 without an edit.
    int SelStart() const;
    void SetSelStart(int Value);
    int SelLength() const;
    void SetSelLength(int Value);

    // ---- the drop-down ----
    virtual void DropDown();
    // Hides an open list; Accept takes its selection, otherwise the item selected when it
    // opened comes back and OnCloseUp gets no sender.
    void CloseUp(bool Accept);
    bool IsPopupVisible() const;
    // The list is open and the pointer is not over the combo.
    bool CanCancelDropDown() const;
    bool DroppedDown() const { return FDropDown; }
    TQvPopupListBox* ListBox() const { return FListBox; }
    // Where the drop-down opens now (screen), for the combo's current items and place.
    TQvDropPlace DropDownPlace() const;

    // ---- items with values ----
    void AddItemValue(const String& Item, const String& Value);
    void InsertItemValue(int Index, const String& Item, const String& Value);
    void DeleteItemValue(int Index);
    void ClearItemsValues();

    // The layout: the arrow button and the item area (client coordinates).
    const TQvCBButtonX& Button() const { return FButton; }
    const TQvCBItem& CBItem() const { return FCBItem; }

    void WndProc(TMessage& Message) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnCloseUp;
    TNotifyEvent OnDropDown;
    // Draws the rows of the open list (the list's OnDrawItem).
    TQvDrawSkinItemEvent OnListBoxDrawItem;
    // Draws the selected item of a list-style combo.
    TQvDrawSkinItemEvent OnComboBoxDrawItem;

    // The auto-scroll timer's id on the combo's window.
    static constexpr UINT_PTR ScrollTimer = 1;

protected:
    // Builds the embedded edit (csDropDown, and again on a font change).
    virtual void CreateEdit();
    // After every selection or text change the combo makes itself.
    virtual void Changed() {}

    void DrawSkin(TSurface32* Buffer) override;
    void Resize() override;
    void FontChanged() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseEntered() override;
    void MouseLeft() override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    int PressPartAt(int X, int Y) const override;
    void PressChanged() override;

private:
    // The edit handles its keys, wheel and focus on the combo's behalf.
    friend class TQvComboEdit;
    enum { partButton = 1, partItem = 2 };

    void Layout();
    void SetMenuColor(TColor& Field, TColor Value);
    void ApplyPopupColors();
    void PaintItem(TSurface32* Buffer);
    void CopyFontTo(TPelluxEdit* E);
    void FreeEdit();
    // The edit takes S as the combo's own doing: it names its item already.
    void PushToEdit(const String& S);
    void TextChanged();
    void EditChanged();
    void HookList();
    void ListMessage(TMessage& Message, const TWndMethod& Old);
    // Moves the selection by Delta items: through ItemIndex while closed (ViaIndex), else
    // only the open list's selection.
    void Step(int Delta, bool ViaIndex);
    // Selects Index (clamped to the items) through ItemIndex unless it is selected
    // already; false when the combo went.
    bool SelectIndex(int Index);
    void TrackDrag(int X, int Y);
    void SetScrollMode(int Mode);
    void ScrollTick();
    void ReleaseListCapture();
    // Lights the frame while the pointer or the focus is in the combo or its edit.
    void ResetHover();
    void ApplyDisabledColor();
    bool HasFocusInside() const;
    // Sender (a control pressed) is the combo, its list or a part of them.
    bool IsOwnPart(LPARAM Sender) const;
    // Being destroyed: the hooks pass everything on.
    bool Going() const;

    bool FDropDown = false;
    bool WasInLB = false;
    int TimerMode = 0;
    int FListBoxWidth = 0;
    TQvTypeAhead FFilter;
    bool FAutoComplete = true;
    TPelluxCustomComboBoxStyle FStyle = csDropDown;
    int FOldItemIndex = -1;
    int FDropDownCount = 8;
    bool FLBDown = false;
    TWndMethod FListBoxWindowProc;
    TQvPopupListBox* FListBox = nullptr;
    TQvCBItem FCBItem;
    TQvCBButtonX FButton;
    TPelluxEdit* FEdit = nullptr;
    bool FMouseIn = false;
    bool FromEdit = false;
    bool FMouseInEdit = false;
    bool FPushing = false;
    TQvResID Flogin_inputbtn_highlight = u"PelluxDrop_arrow_hot";
    TQvResID Flogin_inputbtn_normal = u"PelluxDrop_arrow_normal";
    int FItemIndex = -1;
    int FItemHeight = 20;
    std::unique_ptr<TStringList> FValues;
    String FValue;
    bool FInSetValue = false;
    bool FForceSetValue = false;
    bool FSetCapture = false;
    TColor FOldFontColor = clWindowText;
    bool FDisabledLook = false;
    TColor FMenuFrameColor = static_cast<TColor>(16365879);
    TColor FMenuItemSeletedColor = clHighlight;
    TColor FMenuItemSeletedFontColor = clHighlightText;
    TColor FMenuItemBackgroudColor = clWindow;
    TColor FMenuItemNormalFontColor = clBlack;
};

class TPelluxComboBox : public TPelluxCustomComboBox {
public:
    explicit TPelluxComboBox(TComponent* AOwner) : TPelluxCustomComboBox(AOwner) {}
};

// Registers the combo box classes for stored layouts. Calling it again does nothing.
void RegisterPelluxComboBox();
