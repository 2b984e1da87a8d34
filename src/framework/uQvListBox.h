#pragma once
// TCustomListBox: the framework's list of fixed-height rows, owner-drawn. Each item is its
// string and its data, nothing more, so a list of a million items costs what their texts
// cost; the selection of a multi-select list is kept apart, as a sorted list of indexes.
// The list answers the LB_* messages (the methods below send them, so a subclass sees
// every change in its WindowProc), selects with the mouse and the keyboard, scrolls by
// rows or, with Columns, by columns of rows, and keeps its scroll information: range 0 ..
// count - 1 with a page of the visible rows (columns: 0 .. column count - 1, page Columns).

#include <vector>

#include "framework/uQvStringList.h"
#include "framework/uQvWinControl.h"

inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETSEL = 0x0185;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_GETSELCOUNT = 0x0190;
inline constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
inline constexpr UINT LB_SETCOLUMNWIDTH = 0x0195;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMRECT = 0x0198;
inline constexpr UINT LB_ITEMFROMPOINT = 0x01A9;
inline constexpr LRESULT LB_ERR = -1;

class TCustomListBox;

// The items of a list box: every change goes through the list's messages.
class TListBoxStrings : public TStrings {
public:
    explicit TListBoxStrings(TCustomListBox* ListBox) : FListBox(ListBox) {}

    String Get(int Index) const override;
    int GetCount() const override;
    void Put(int Index, const String& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* Object) override;
    int Add(const String& S) override;
    void Insert(int Index, const String& S) override;
    void Delete(int Index) override;
    void Clear() override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    TCustomListBox* FListBox;
};

class TCustomListBox : public TCustomControl {
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items() const { return FStrings.get(); }
    void SetItems(const TStrings* Value) { FStrings->Assign(Value); }
    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { Perform(LB_RESETCONTENT); }

    // The current item (the focused one in a multi-select list); -1 for none. Setting an
    // index out of range selects nothing.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int SelCount() const;
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int Value) { Perform(LB_SETTOPINDEX, static_cast<WPARAM>(Value)); }
    // Rows are at least one pixel high; 0 or less is ignored.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    // Number of columns across the width; 0 is a single column scrolled by rows.
    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    // A move without a held button selects the row under the pointer.
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool Value) { FHotTrack = Value; }

    // The width in pixels the rows are said to need (LB_SETHORIZONTALEXTENT); kept for
    // the owner, the list scrolls no further sideways.
    int HorizontalExtent() const { return FHorizontalExtent; }

    // Whole rows that fit in the client height (0 when not even one does).
    int VisibleRows() const;
    // Rows of a column in multi-column mode: the visible rows, at least one.
    int RowsPerColumn() const;
    // The row's rectangle in client coordinates, visible or not; empty for no item.
    TRect ItemRect(int Index) const;
    // The item at a client point; with Existing, -1 where no item is, else the nearest.
    int ItemAtPos(TPoint Pos, bool Existing) const;
    // The first item after Start (-1: from the top), wrapping, whose text starts with
    // Prefix regardless of case; -1 when none does.
    int FindPrefix(int Start, std::u16string_view Prefix) const;
    // The vertical (SB_VERT) or, in multi-column mode, horizontal (SB_HORZ) range.
    void GetScrollRange(int Bar, int& Min, int& Max, int& Page, int& Pos) const;

    void WndProc(TMessage& Message) override;

protected:
    // Draws one row; the default fills it and writes the text in the system colours.
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    // Rows from the top index on, then the window colour under the last.
    void Paint() override;
    // The state a row is drawn in.
    TOwnerDrawState ItemState(int Index) const;
    // The top index and the scroll information changed.
    virtual void Scrolled() {}
    void KeyDown(WORD& Key, TShiftState Shift) override;
    // A character jumps to the next item starting with it.
    void KeyPress(Char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Resize() override;
    // Repaints one row.
    void InvalidateItem(int Index);

private:
    friend class TListBoxStrings;
    struct TItem {
        String Text;
        TObject* Data = nullptr;
    };

    LRESULT Message(TMessage& Message);
    int InsertItem(int Index, const String& S);
    bool DeleteItem(int Index);
    void ResetContent();
    int ClampTop(int Value) const;
    void ApplyTop(int Value);
    // Brings Index into view with the least scrolling.
    void MakeVisible(int Index);
    // The user moved to Index: selection by the modifiers, then OnClick when it changed.
    void UserSelect(int Index, TShiftState Shift, bool Toggle);
    void SelectRange(int From, int To);
    void SetCurrent(int Index);
    void Changed();
    void UpdateScrollInfo();

    std::vector<TItem> FItems;
    std::vector<int> FSelection;  // multi-select: sorted indexes
    std::unique_ptr<TListBoxStrings> FStrings;
    int FItemIndex = -1;
    int FAnchor = -1;  // where a Shift range starts
    int FTopIndex = 0;
    int FItemHeight = 16;
    int FColumns = 0;
    int FHorizontalExtent = 0;
    int FUpdating = 0;
    bool FMultiSelect = false;
    bool FHotTrack = false;
    bool FTracking = false;  // a left press is selecting
};

class TListBox : public TCustomListBox {
public:
    explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};

// Registers TListBox for stored layouts (after the form classes). Calling it again does
// nothing.
void RegisterQvListBox();
