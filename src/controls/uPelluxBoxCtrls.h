#pragma once
// The skinned list box: a bordered panel holding the framework's list (TQvListBox, rows
// drawn in flat colours) and, only while the rows do not all fit, a skinned scroll bar
// that mirrors the list's range and position and scrolls it. TQvPopupListBox is the same
// list as a topmost popup window that never takes the activation: the drop-down of a
// combo box.

#include <memory>

#include "controls/uPelluxPanel.h"
#include "framework/uQvListBox.h"
#include "framework/uQvStdCtrls.h"

class TPelluxCustomListBox;
class TPelluxScrollBar;

// Draws one row: the canvas of the row's off-screen bitmap, already filled in the row's
// background; TxtRect is where the text goes and may be changed.
using TQvDrawSkinItemEvent = std::function<void(TObject* Sender, TCanvas* Cnvs, int Index, int ItemWidth,
                                                int ItemHeight, TRect& TxtRect, TOwnerDrawState State)>;

// The inner list: rows in the item colours, in the owning panel's font, and every event
// of its own passed on to the panel first.
class TQvListBox : public TListBox {
public:
    explicit TQvListBox(TComponent* AOwner);
    ~TQvListBox() override;

    TColor ItemSelectedFontColor() const { return FItemSelectedFontColor; }
    void SetItemSelectedFontColor(TColor Value) { FItemSelectedFontColor = Value; }
    TColor ItemBackgroundColor() const { return FItemBackgroundColor; }
    void SetItemBackgroundColor(TColor Value) { FItemBackgroundColor = Value; }
    TColor ItemSelectedColor() const { return FItemSelectedColor; }
    void SetItemSelectedColor(TColor Value) { FItemSelectedColor = Value; }
    TColor ItemNormalFontColor() const { return FItemNormalFontColor; }
    void SetItemNormalFontColor(TColor Value) { FItemNormalFontColor = Value; }
    // Pixels the text is shifted left by; a wider list gives the growth back.
    int HorizontalExtentValue() const { return FHorizontalExtentValue; }
    void SetHorizontalExtentValue(int Value);
    // Rows of a popup list end one pixel short of the right edge.
    bool PopupListBox() const { return FPopupListBox; }
    void SetPopupListBox(bool Value) { FPopupListBox = Value; }

    // The owning panel; nullptr when the list stands alone.
    TPelluxCustomListBox* SkinListBox = nullptr;

    void WndProc(TMessage& Message) override;
    void Click() override;

protected:
    void CreateWnd() override;
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void Scrolled() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void DoEnter() override;
    void DoExit() override;
    void MouseEntered() override;
    void MouseLeft() override;
    void Resize() override;

private:
    bool FPopupListBox = false;
    TColor FItemSelectedFontColor = clHighlightText;
    TColor FItemBackgroundColor = clWindow;
    TColor FItemSelectedColor = clHighlight;
    TColor FItemNormalFontColor = clBlack;
    int FHorizontalExtentValue = 0;
    int FLastWidth = -1;
    // One row's off-screen bitmap, reused.
    std::unique_ptr<TSurface32> FItemBitmap;
};

class TPelluxCustomListBox : public TPelluxBorderPanel {
public:
    explicit TPelluxCustomListBox(TComponent* AOwner);
    ~TPelluxCustomListBox() override;

    // ---- Properties of the inner list ----
    int Columns() const { return ListBox->Columns(); }
    void SetColumns(int Value);
    // Rows the panel is sized for (0: any); with as many items as rows no bar shows.
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    // Stored only; rows are drawn left-aligned.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }
    int DefaultItemHeight() const { return FDefaultItemHeight; }
    void SetDefaultItemHeight(int Value);
    TStrings* Items() const { return ListBox->Items(); }
    void SetItems(const TStrings* Value);
    int ItemIndex() const { return ListBox->ItemIndex(); }
    void SetItemIndex(int Value) { ListBox->SetItemIndex(Value); }
    bool MultiSelect() const { return ListBox->MultiSelect(); }
    void SetMultiSelect(bool Value) { ListBox->SetMultiSelect(Value); }
    TFont* ListBoxFont() const { return ListBox->Font(); }
    void SetListBoxFont(const TFont* Value) { ListBox->SetFont(Value); }
    int ListBoxTabOrder() const { return ListBox->TabOrder(); }
    void SetListBoxTabOrder(int Value) { ListBox->SetTabOrder(Value); }
    bool ListBoxTabStop() const { return ListBox->TabStop(); }
    void SetListBoxTabStop(bool Value) { ListBox->SetTabStop(Value); }
    TDragMode ListBoxDragMode() const { return ListBox->DragMode(); }
    void SetListBoxDragMode(TDragMode Value) { ListBox->SetDragMode(Value); }
    TCursor ListBoxDragCursor() const { return ListBox->DragCursor(); }
    void SetListBoxDragCursor(TCursor Value) { ListBox->SetDragCursor(Value); }
    TDragKind ListBoxDragKind() const { return ListBox->DragKind(); }
    void SetListBoxDragKind(TDragKind Value) { ListBox->SetDragKind(Value); }
    TPopupMenu* ListBoxPopupMenu() const { return ListBox->PopupMenu(); }
    void SetListBoxPopupMenu(TPopupMenu* Value) { ListBox->SetPopupMenu(Value); }
    // The inner list's own drag events, read and written in place.
    TDragDropEvent& OnListBoxDragDrop() { return ListBox->OnDragDrop; }
    TDragOverEvent& OnListBoxDragOver() { return ListBox->OnDragOver; }
    TStartDragEvent& OnListBoxStartDrag() { return ListBox->OnStartDrag; }
    TEndDragEvent& OnListBoxEndDrag() { return ListBox->OnEndDrag; }
    bool Selected(int Index) const { return ListBox->Selected(Index); }
    void SetSelected(int Index, bool Value) { ListBox->SetSelected(Index, Value); }
    int SelCount() const { return ListBox->SelCount(); }
    int TopIndex() const { return ListBox->TopIndex(); }
    void SetTopIndex(int Value) { ListBox->SetTopIndex(Value); }

    // ---- Operations ----
    // Makes the skinned bar match the inner list: present, with its range, only while the
    // rows do not all fit.
    void UpDateScrollBar();
    void HideHScrollBar();
    // The panel height that shows AItemsCount rows.
    int CalcHeight(int AItemsCount) const;
    void Clear();
    int ItemAtPos(TPoint Pos, bool Existing) const { return ListBox->ItemAtPos(Pos, Existing); }
    TRect ItemRect(int Item) const { return ListBox->ItemRect(Item); }

    // ---- Forwarders the inner list calls; each raises the panel's event ----
    virtual void AlignListBox();
    virtual void ListBoxMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void ListBoxMouseMove(TShiftState Shift, int X, int Y);
    virtual void ListBoxMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void ListBoxClick();
    virtual void ListBoxDblClick();
    virtual void ListBoxKeyDown(WORD& Key, TShiftState Shift);
    virtual void ListBoxKeyUp(WORD& Key, TShiftState Shift);
    virtual void ListBoxKeyPress(Char& Key);
    virtual void ListBoxEnter() { UpdateFrame(false, true); }
    virtual void ListBoxExit() { UpdateFrame(false, false); }
    virtual void ListBoxMouseEnter() { UpdateFrame(true, true); }
    virtual void ListBoxMouseLeave() { UpdateFrame(true, false); }
    virtual void ListBoxCreated() {}
    // Before the inner list handles any message; Allow false skips it.
    virtual void ListBoxMessage(TMessage& Message, bool& Allow) {
        (void)Message;
        (void)Allow;
    }

    TPelluxScrollBar* ScrollBar = nullptr;
    // Never created here; kept for layouts that ask for it.
    TPelluxScrollBar* HScrollBar = nullptr;
    TQvListBox* ListBox = nullptr;

    TNotifyEvent OnUpButtonClick;
    TNotifyEvent OnDownButtonClick;
    TNotifyEvent OnCheckButtonClick;
    TNotifyEvent OnListBoxClick;
    TNotifyEvent OnListBoxDblClick;
    TMouseEvent OnListBoxMouseDown;
    TMouseMoveEvent OnListBoxMouseMove;
    TMouseEvent OnListBoxMouseUp;
    TKeyEvent OnListBoxKeyDown;
    TKeyPressEvent OnListBoxKeyPress;
    TKeyEvent OnListBoxKeyUp;
    TQvDrawSkinItemEvent OnDrawItem;

protected:
    void Resize() override;
    void ChangeScale(int M, int D) override;
    void ScaledForPPI(int NewPPI) override;

private:
    void FreeBar();
    // The bar's new position scrolls the list: by rows, or by columns of rows.
    void BarChanged();

    int FRowCount = 0;
    TAlignment FAlignment = taLeftJustify;
    int FDefaultItemHeight = 20;
    bool FResizeing = false;
    bool FSyncing = false;
};

class TPelluxListBox : public TPelluxCustomListBox {
public:
    explicit TPelluxListBox(TComponent* AOwner) : TPelluxCustomListBox(AOwner) {}
};

// The list as a topmost popup window: shown where asked without taking the activation, a
// click in it leaves the keyboard focus where it was. Hidden when created.
class TQvPopupListBox : public TPelluxListBox {
public:
    explicit TQvPopupListBox(TComponent* AOwner);

    // The frame line's colour (the owning combo box sets its own).
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor Value) { Change(FFrameColor, Value); }
    // Places the popup's top-left at Origin (screen) and shows it, keeping its size.
    void Show(TPoint Origin);
    void Hide() { SetVisible(false); }

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    bool CanBeRoot() const override { return Parent() == nullptr; }
    void DrawSkin(TSurface32* Buffer) override;

private:
    TColor FFrameColor = static_cast<TColor>(16365879);
};

// Registers the list box classes for stored layouts. Calling it again does nothing.
void RegisterPelluxBoxCtrls();
