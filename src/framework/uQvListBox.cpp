/*
 * Keeps the list box's items, sorted multi-selection, current item, anchor and top index itself,
 * and answers the LB_ list messages in its own WndProc through Message. TListBoxStrings turns
 * TStrings calls into Perform calls whose LParam points at a String, so Items edits and raw
 * messages run the same code. Items lie either in one column of rows or, with Columns above 0, in
 * columns of RowsPerColumn items filled top to bottom; ItemRect, ItemAtPos, ClampTop, scrolling
 * and Paint share that layout. Edits end in Changed, which waits while WM_SETREDRAW(0) calls are
 * open; keys and mouse go through UserSelect, which updates the selection, scrolls the item into
 * view and raises Click.
 */
#include "framework/uQvListBox.h"

#include <algorithm>

#include "framework/uQvRegistry.h"
#include "platform/uQvColor.h"
#include "platform/uQvUnicodeCase.h"
#include "platform/uQvWinPaint.h"

namespace {

const String& TextOf(LPARAM LParam) {
    // For the LB_ messages handled here, LParam holds the address of a String, as TListBoxStrings
    // passes it, not a character pointer.
    return *reinterpret_cast<const String*>(LParam);
}

// Case folding by the simple upper-case mapping, with a shortcut for ASCII: a prefix search
// compares every item of a large list.
char16_t Fold(char16_t C) {
    // ASCII takes the fast path: 'a'..'z' move down 32 ('a' 0x61 becomes 'A' 0x41), and any other
    // ASCII unit stays as it is.
    if (C < 0x80) return (C >= u'a' && C <= u'z') ? static_cast<char16_t>(C - 32) : C;
    if (C >= 0xD800 && C <= 0xDFFF) return C;  // surrogates compare as they are
    return static_cast<char16_t>(UnicodeUpper(C));
}

// Floor division: rows above the top index lie in negative columns.
int FloorDiv(int A, int B) {
    // B must be above 0. For A = -1 and B = 4 this gives -((1 + 3) / 4) = -1, where plain division
    // would truncate to 0 and put the row in column 0.
    return A >= 0 ? A / B : -((-A + B - 1) / B);
}

}  // namespace

// ---- TListBoxStrings ------------------------------------------------------------------

String TListBoxStrings::Get(int Index) const {
    // Error raises, so FItems is only read at an index that exists.
    if (Index < 0 || Index >= FListBox->Count()) Error(u"List index out of bounds (%d)", Index);
    return FListBox->FItems[static_cast<size_t>(Index)].Text;
}

int TListBoxStrings::GetCount() const {
    return FListBox->Count();
}

void TListBoxStrings::Put(int Index, const String& S) {
    if (Index < 0 || Index >= FListBox->Count()) Error(u"List index out of bounds (%d)", Index);
    // Only the text changes; the item's Data stays, and only that row is repainted.
    FListBox->FItems[static_cast<size_t>(Index)].Text = S;
    FListBox->InvalidateItem(Index);
}

TObject* TListBoxStrings::GetObject(int Index) const {
    if (Index < 0 || Index >= FListBox->Count()) Error(u"List index out of bounds (%d)", Index);
    return FListBox->FItems[static_cast<size_t>(Index)].Data;
}

void TListBoxStrings::PutObject(int Index, TObject* Object) {
    if (Index < 0 || Index >= FListBox->Count()) Error(u"List index out of bounds (%d)", Index);
    FListBox->FItems[static_cast<size_t>(Index)].Data = Object;
}

int TListBoxStrings::Add(const String& S) {
    // The result is the new index, which is Count() before the add.
    const LRESULT R = FListBox->Perform(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&S));
    return static_cast<int>(R);
}

void TListBoxStrings::Insert(int Index, const String& S) {
    // Message refuses an Index above Count() with LB_ERR, which becomes the exception; a negative
    // Index appends.
    if (FListBox->Perform(LB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&S)) ==
        LB_ERR)
        Error(u"List index out of bounds (%d)", Index);
}

void TListBoxStrings::Delete(int Index) {
    // An index outside the list changes nothing and raises nothing here.
    FListBox->Perform(LB_DELETESTRING, static_cast<WPARAM>(Index));
}

void TListBoxStrings::Clear() {
    FListBox->Perform(LB_RESETCONTENT);
}

void TListBoxStrings::SetUpdateState(bool Updating) {
    // BeginUpdate and EndUpdate nest through FUpdating in WndProc; only the last EndUpdate
    // repaints.
    FListBox->Perform(WM_SETREDRAW, Updating ? 0 : 1);
}

// ---- TCustomListBox -------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomControl(AOwner), FStrings(std::make_unique<TListBoxStrings>(this)) {
    // Clicks are selection changes, raised by the list itself.
    SetControlStyle({csCaptureMouse, csSetCaption, csDoubleClicks, csOpaque});
    // The default size is 121 x 97 pixels.
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::SetItemIndex(int Value) {
    // In multi-select mode the current item and anchor move, but FSelection does not; an
    // out-of-range value clears the current item. Click is not raised on this path.
    if (FMultiSelect) {
        if (Value < 0 || Value >= Count()) Value = -1;
        SetCurrent(Value);
        FAnchor = Value;
        MakeVisible(Value);
    } else {
        Perform(LB_SETCURSEL, static_cast<WPARAM>(Value));
    }
}

void TCustomListBox::SetMultiSelect(bool Value) {
    if (FMultiSelect == Value) return;
    // Changing mode drops the selection. On entering multi-select mode the current item becomes
    // the only selected one.
    FMultiSelect = Value;
    FSelection.clear();
    if (Value && FItemIndex >= 0) FSelection.push_back(FItemIndex);
    Invalidate();
}

bool TCustomListBox::Selected(int Index) const {
    if (Index < 0 || Index >= Count()) return false;
    // In single-select mode, "selected" means the current item.
    if (!FMultiSelect) return Index == FItemIndex;
    return std::binary_search(FSelection.begin(), FSelection.end(), Index);
}

void TCustomListBox::SetSelected(int Index, bool Value) {
    // In multi-select mode LB_SETSEL takes the index in LParam, and -1 selects or clears every
    // item. In single-select mode, false clears the current item only when Index is that item.
    if (FMultiSelect)
        Perform(LB_SETSEL, Value ? 1 : 0, Index);
    else if (Value)
        SetItemIndex(Index);
    else if (Index == FItemIndex)
        SetItemIndex(-1);
}

int TCustomListBox::SelCount() const {
    // -1 marks single-select mode, where no count is kept.
    return FMultiSelect ? static_cast<int>(FSelection.size()) : -1;
}

void TCustomListBox::SetItemHeight(int Value) {
    // Heights of 0 or below are ignored. The top is clamped again because the number of visible
    // rows changes.
    if (Value <= 0 || Value == FItemHeight) return;
    FItemHeight = Value;
    ApplyTop(FTopIndex);
    Changed();
}

void TCustomListBox::SetColumns(int Value) {
    // A negative value means one plain column (0). The top is clamped again to the start of a
    // column.
    Value = std::max(0, Value);
    if (Value == FColumns) return;
    FColumns = Value;
    ApplyTop(FTopIndex);
    Changed();
}

int TCustomListBox::VisibleRows() const {
    // Only whole rows count: a client height of 97 with 16-pixel items gives 6.
    return std::max(0, ClientHeight()) / FItemHeight;
}

int TCustomListBox::RowsPerColumn() const {
    // Kept at least 1 so the column arithmetic never divides by zero.
    return std::max(1, VisibleRows());
}

TRect TCustomListBox::ItemRect(int Index) const {
    if (Index < 0 || Index >= Count()) return TRect{};
    if (FColumns <= 0) {
        // Rows above the top get a negative Y.
        const int Y = (Index - FTopIndex) * FItemHeight;
        return Rect(0, Y, ClientWidth(), Y + FItemHeight);
    }
    const int Rows = RowsPerColumn();
    const int ColumnWidth = std::max(1, ClientWidth() / FColumns);
    // Example with Rows 6 and top 12: item 20 is offset 8, so column 1, row 2. Item 10 is offset
    // -2, so FloorDiv gives column -1, and the row is -2 + 6 = 4.
    const int Col = FloorDiv(Index - FTopIndex, Rows);
    const int Row = Index - FTopIndex - Col * Rows;
    return Rect(Col * ColumnWidth, Row * FItemHeight, (Col + 1) * ColumnWidth, (Row + 1) * FItemHeight);
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
    if (PtInRect(GetClientRect(), Pos)) {
        // In column mode the index is worked out again from the column under X and the row under
        // Y. A partly shown row below the last whole row (Row >= Rows) hits no item.
        int Index = FTopIndex + Pos.Y / FItemHeight;
        if (FColumns > 0) {
            const int Rows = RowsPerColumn();
            const int Row = Pos.Y / FItemHeight;
            Index =
                Row < Rows ? FTopIndex + Pos.X / std::max(1, ClientWidth() / FColumns) * Rows + Row : Count();
        }
        if (Index < Count()) return Index;
    }
    // A miss gives -1 when Existing is true, and otherwise Count(), the place just after the last
    // item.
    return Existing ? -1 : Count();
}

// The search starts after Start and wraps around, so with 5 items and Start 3 it checks 4, 0, 1,
// 2, 3. A Start outside the list begins at 0. The result is -1 for an empty list or no match; an
// empty prefix matches the first candidate.
int TCustomListBox::FindPrefix(int Start, std::u16string_view Prefix) const {
    const int N = Count();
    if (N == 0) return -1;
    String Folded(Prefix);
    for (char16_t& C : Folded) C = Fold(C);
    // The same code unit needs no folding: most items share most of a prefix.
    const auto Matches = [&](const String& Text) {
        if (Text.size() < Folded.size()) return false;
        for (size_t I = 0; I < Folded.size(); ++I)
            if (Text[I] != Prefix[I] && Fold(Text[I]) != Folded[I]) return false;
        return true;
    };
    // Start itself is checked last, so typing the same character again cycles through the matching
    // items.
    const int First = (Start < 0 || Start >= N) ? 0 : Start + 1;
    for (int K = 0; K < N; ++K) {
        const int I = (First + K) % N;
        if (Matches(FItems[static_cast<size_t>(I)].Text)) return I;
    }
    return -1;
}

void TCustomListBox::GetScrollRange(int Bar, int& Min, int& Max, int& Page, int& Pos) const {
    Min = 0;
    if (Bar == SB_HORZ) {
        const int Rows = RowsPerColumn();
        // The horizontal bar counts columns: 20 items at 6 rows give 4 columns, so Max is 3, and a
        // page is the FColumns columns on screen. Without columns it has no range.
        Max = FColumns > 0 ? std::max(0, (Count() + Rows - 1) / Rows - 1) : 0;
        Page = FColumns;
        Pos = FTopIndex / Rows;
    } else {
        // The vertical bar counts items, and only when there are no columns.
        Max = FColumns > 0 ? 0 : std::max(0, Count() - 1);
        Page = VisibleRows();
        Pos = FTopIndex;
    }
}

// ---- Messages -------------------------------------------------------------------------

void TCustomListBox::WndProc(TMessage& M) {
    switch (M.Msg) {
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_DELETESTRING:
        case LB_RESETCONTENT:
        case LB_SETSEL:
        case LB_SETCURSEL:
        case LB_GETSEL:
        case LB_GETCURSEL:
        case LB_GETCOUNT:
        case LB_GETTOPINDEX:
        case LB_FINDSTRING:
        case LB_GETSELCOUNT:
        case LB_SETHORIZONTALEXTENT:
        case LB_SETCOLUMNWIDTH:
        case LB_SETTOPINDEX:
        case LB_GETITEMRECT:
        case LB_ITEMFROMPOINT:
            // These messages are answered here and are not passed on to TCustomControl::WndProc.
            M.Result = Message(M);
            return;
        case WM_SETREDRAW:
            // Calls nest: 0 opens an update and any other value closes one, with surplus closes
            // ignored. The last close re-clamps the top and repaints once.
            if (M.WParam == 0) {
                ++FUpdating;
            } else if (FUpdating > 0 && --FUpdating == 0) {
                ApplyTop(FTopIndex);
                Changed();
            }
            return;
        case WM_GETDLGCODE:
            // Asks dialog navigation to leave arrow keys and characters to the list.
            M.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
            return;
        case WM_VSCROLL:
        case WM_HSCROLL: {
            // On the horizontal bar in column mode, a line is one column (RowsPerColumn items) and
            // a page is FColumns columns. Otherwise a line is one row and a page is the visible
            // rows.
            const int Step = (M.Msg == WM_HSCROLL && FColumns > 0) ? RowsPerColumn() : 1;
            const int Page = (M.Msg == WM_HSCROLL && FColumns > 0) ? std::max(1, FColumns) * Step
                                                                   : std::max(1, VisibleRows());
            const int Code = LOWORD(static_cast<uintptr_t>(M.WParam));
            const int Thumb = HIWORD(static_cast<uintptr_t>(M.WParam));
            switch (Code) {
                case SB_LINEUP:
                    SetTopIndex(FTopIndex - Step);
                    break;
                case SB_LINEDOWN:
                    SetTopIndex(FTopIndex + Step);
                    break;
                case SB_PAGEUP:
                    SetTopIndex(FTopIndex - Page);
                    break;
                case SB_PAGEDOWN:
                    SetTopIndex(FTopIndex + Page);
                    break;
                case SB_THUMBPOSITION:
                case SB_THUMBTRACK:
                    // The thumb position counts columns or rows; multiplying by Step turns it into
                    // an item index. HIWORD gives only 16 bits.
                    SetTopIndex(Thumb * Step);
                    break;
                case SB_TOP:
                    SetTopIndex(0);
                    break;
                case SB_BOTTOM:
                    SetTopIndex(Count() - 1);
                    break;
                default:
                    break;
            }
            return;
        }
        case WM_ERASEBKGND:
            // A nonzero result reports the background as erased, because Paint fills every part of
            // the client area itself.
            M.Result = 1;
            return;
        case WM_KILLFOCUS:
        case WM_SETFOCUS:
            // odFocused depends on focus, so only the current row is repainted. The message then
            // goes on to the base class.
            InvalidateItem(FItemIndex);
            break;
        default:
            break;
    }
    TCustomControl::WndProc(M);
}

LRESULT TCustomListBox::Message(TMessage& M) {
    // WParam is read as a signed int, so (WPARAM)-1 arrives as -1.
    const int W = static_cast<int>(static_cast<intptr_t>(M.WParam));
    switch (M.Msg) {
        case LB_ADDSTRING:
            return InsertItem(Count(), TextOf(M.LParam));
        case LB_INSERTSTRING:
            if (W > Count()) return LB_ERR;
            return InsertItem(W < 0 ? Count() : W, TextOf(M.LParam));
        case LB_DELETESTRING:
            // On success the result is the number of items left.
            return DeleteItem(W) ? Count() : LB_ERR;
        case LB_RESETCONTENT:
            ResetContent();
            return 0;
        case LB_SETSEL: {
            if (!FMultiSelect) return LB_ERR;
            const int Index = static_cast<int>(M.LParam);
            if (Index >= Count()) return LB_ERR;
            if (Index < 0) {
                FSelection.clear();
                if (M.WParam != 0)
                    for (int I = 0; I < Count(); ++I) FSelection.push_back(I);
                Invalidate();
                return 0;
            }
            // FSelection stays sorted with no duplicates. Inserting at lower_bound keeps that
            // order, and the binary_search in Selected relies on it.
            const auto It = std::lower_bound(FSelection.begin(), FSelection.end(), Index);
            const bool Has = It != FSelection.end() && *It == Index;
            if (M.WParam != 0 && !Has) FSelection.insert(It, Index);
            if (M.WParam == 0 && Has) FSelection.erase(It);
            InvalidateItem(Index);
            return 0;
        }
        case LB_SETCURSEL:
            if (FMultiSelect) return LB_ERR;
            // -1 or any other bad index clears the current item, and LB_ERR is still returned.
            if (W < 0 || W >= Count()) {
                SetCurrent(-1);
                return LB_ERR;
            }
            SetCurrent(W);
            MakeVisible(W);
            return W;
        case LB_GETSEL:
            if (W < 0 || W >= Count()) return LB_ERR;
            return Selected(W) ? 1 : 0;
        case LB_GETCURSEL:
            return FItemIndex;
        case LB_GETCOUNT:
            return Count();
        case LB_GETTOPINDEX:
            return FTopIndex;
        case LB_FINDSTRING:
            return FindPrefix(W, TextOf(M.LParam));
        case LB_GETSELCOUNT:
            return FMultiSelect ? SelCount() : LB_ERR;
        case LB_SETHORIZONTALEXTENT:
            FHorizontalExtent = std::max(0, W);
            return 0;
        case LB_SETCOLUMNWIDTH:
            // Column widths always come from ClientWidth / FColumns, so this value is accepted and
            // ignored.
            return 0;
        case LB_SETTOPINDEX:
            // An empty list accepts any top of 0 or more; ApplyTop clamps it back to 0.
            if (W < 0 || (W >= Count() && Count() > 0)) return LB_ERR;
            ApplyTop(W);
            return 0;
        case LB_GETITEMRECT:
            if (W < 0 || W >= Count()) return LB_ERR;
            *reinterpret_cast<RECT*>(M.LParam) = ItemRect(W);
            return 1;
        case LB_ITEMFROMPOINT: {
            const TPoint P{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
            const int Index = ItemAtPos(P, true);
            const bool Outside = Index < 0;
            // For a point outside the items, it is clamped into the client area and looked up with
            // Existing false, which gives Count() on a miss; that result is then clamped to the
            // last item. The high word set to 1 flags the outside case, and an empty list gives
            // item 0.
            const int Nearest =
                Outside ? std::clamp(ItemAtPos(TPoint{std::clamp(P.X, 0, std::max(0, ClientWidth() - 1)),
                                                      std::clamp(P.Y, 0, std::max(0, ClientHeight() - 1))},
                                               false),
                                     0, std::max(0, Count() - 1))
                        : Index;
            return MAKELRESULT(Nearest, Outside ? 1 : 0);
        }
        default:
            return 0;
    }
}

int TCustomListBox::InsertItem(int Index, const String& S) {
    // Index must lie in 0..Count(); the callers check this. The current item, anchor and selected
    // indices at or after Index move up one, so they keep naming the same items.
    FItems.insert(FItems.begin() + Index, TItem{S, nullptr});
    if (FItemIndex >= Index) ++FItemIndex;
    if (FAnchor >= Index) ++FAnchor;
    for (auto It = std::lower_bound(FSelection.begin(), FSelection.end(), Index); It != FSelection.end();
         ++It)
        ++*It;
    Changed();
    return Index;
}

bool TCustomListBox::DeleteItem(int Index) {
    if (Index < 0 || Index >= Count()) return false;
    FItems.erase(FItems.begin() + Index);
    // Deleting the current item leaves no current item. The anchor is clamped so it never passes
    // the last item, which makes it -1 in an emptied list.
    if (FItemIndex == Index)
        FItemIndex = -1;
    else if (FItemIndex > Index)
        --FItemIndex;
    if (FAnchor > Index) --FAnchor;
    FAnchor = std::min(FAnchor, Count() - 1);
    auto It = std::lower_bound(FSelection.begin(), FSelection.end(), Index);
    // The deleted item's selection entry is dropped, and later entries move down one, so the order
    // holds.
    if (It != FSelection.end() && *It == Index) It = FSelection.erase(It);
    for (; It != FSelection.end(); ++It) --*It;
    // Fewer items can leave the top past the last full page.
    ApplyTop(FTopIndex);
    Changed();
    return true;
}

void TCustomListBox::ResetContent() {
    FItems.clear();
    FSelection.clear();
    FItemIndex = -1;
    FAnchor = -1;
    FTopIndex = 0;
    Changed();
}

// Content, size or rows changed: repaint and tell the scroll bars, once an update ends.
void TCustomListBox::Changed() {
    // Inside an update this does nothing; the closing WM_SETREDRAW calls it once for everything.
    if (FUpdating > 0) return;
    Invalidate();
    Scrolled();
}

// In column mode the top is the first item of a column and never later than the column that leaves
// FColumns columns on screen. Example: with 20 items, 6 rows and 2 columns there are 4 columns,
// LastCol is 2, so a request for 15 becomes 2 * 6 = 12.
int TCustomListBox::ClampTop(int Value) const {
    if (FColumns > 0) {
        const int Rows = RowsPerColumn();
        const int LastCol = std::max(0, (Count() + Rows - 1) / Rows - FColumns);
        return std::clamp(Value / Rows, 0, LastCol) * Rows;
    }
    const int Rows = VisibleRows();
    // Without columns, the top stops where the last page is full; zero visible rows count as one.
    return std::clamp(Value, 0, std::max(0, Count() - std::max(1, Rows)));
}

void TCustomListBox::ApplyTop(int Value) {
    Value = ClampTop(Value);
    if (Value == FTopIndex) return;
    FTopIndex = Value;
    Changed();
}

void TCustomListBox::MakeVisible(int Index) {
    if (Index < 0 || Index >= Count()) return;
    if (FColumns > 0) {
        const int Rows = RowsPerColumn();
        const int Span = Rows * FColumns;
        // If the item lies past the visible columns, the top aims so the item sits in the last
        // visible column. With 6 rows, 2 columns and top 0, item 14 asks for 8, which ClampTop
        // rounds down to 6, showing items 6..17.
        if (Index < FTopIndex)
            ApplyTop(Index);
        else if (Index >= FTopIndex + Span)
            ApplyTop(Index - Span + Rows);
        return;
    }
    const int Rows = std::max(1, VisibleRows());
    if (Index < FTopIndex)
        ApplyTop(Index);
    else if (Index >= FTopIndex + Rows)
        ApplyTop(Index - Rows + 1);
}

// Only the old and new rows are repainted. The selection is not touched and Click is not raised.
void TCustomListBox::SetCurrent(int Index) {
    if (Index == FItemIndex) return;
    InvalidateItem(FItemIndex);
    FItemIndex = Index;
    InvalidateItem(FItemIndex);
}

// Replaces the whole selection with From..To inclusive, in either order, starting no lower than 0.
void TCustomListBox::SelectRange(int From, int To) {
    if (From > To) std::swap(From, To);
    FSelection.clear();
    for (int I = std::max(0, From); I <= To; ++I) FSelection.push_back(I);
    Invalidate();
}

// Shift with an anchor selects the range from the anchor and keeps the anchor. Toggle flips this
// item's selection and moves the anchor here. A plain choice selects only this item. Ctrl without
// Toggle, such as Ctrl+arrow, moves just the current item. Click is raised on every multi-select
// call, and in single-select mode only when the current item changed.
void TCustomListBox::UserSelect(int Index, TShiftState Shift, bool Toggle) {
    if (Index < 0 || Index >= Count()) return;
    const int Old = FItemIndex;
    if (FMultiSelect) {
        if (Shift.Contains(ssShift) && FAnchor >= 0) {
            SelectRange(FAnchor, Index);
        } else if (Toggle) {
            SetCurrent(Index);
            Perform(LB_SETSEL, Selected(Index) ? 0 : 1, Index);
            FAnchor = Index;
        } else if (!Shift.Contains(ssCtrl)) {
            SelectRange(Index, Index);
            FAnchor = Index;
        }
        SetCurrent(Index);
    } else {
        SetCurrent(Index);
    }
    MakeVisible(Index);
    if (FMultiSelect || Old != FItemIndex) Click();
}

void TCustomListBox::InvalidateItem(int Index) {
    // Skipped before the window exists and during updates, since Changed repaints everything
    // afterwards.
    if (FUpdating > 0 || !HandleAllocated() || Index < 0 || Index >= Count()) return;
    const TRect R = ItemRect(Index);
    InvalidateRect(Handle(), &R, FALSE);
}

// ---- Input ----------------------------------------------------------------------------

void TCustomListBox::KeyDown(WORD& Key, TShiftState Shift) {
    // The base KeyDown can run handlers that free this control; the check stops the method if that
    // happened.
    const TQvAliveCheck Alive = AliveCheck();
    TCustomControl::KeyDown(Key, Shift);
    if (!Alive.Alive() || Count() == 0) return;
    const int Cur = FItemIndex;
    const int Rows = std::max(1, VisibleRows());
    // In column mode, Left and Right move a whole column.
    const int Across = FColumns > 0 ? RowsPerColumn() : 1;
    const int Bottom = FTopIndex + Rows - 1;
    int Next;
    switch (Key) {
        case VK_UP:
            Next = Cur - 1;
            break;
        case VK_DOWN:
            Next = Cur + 1;
            break;
        case VK_LEFT:
            Next = Cur - Across;
            break;
        case VK_RIGHT:
            Next = Cur + Across;
            break;
        case VK_HOME:
            Next = 0;
            break;
        case VK_END:
            Next = Count() - 1;
            break;
        // A page key goes to the edge of the visible page first, then a page on.
        case VK_PRIOR:
            // With top 10 and 5 rows (bottom 14), item 12 goes to 10, and item 10 then goes to 10
            // - 4 = 6.
            Next = (Cur > FTopIndex && Cur <= Bottom) ? FTopIndex : Cur - std::max(1, Rows - 1);
            break;
        case VK_NEXT:
            // With top 10 and 5 rows, item 12 goes to 14, and item 14 then goes to 18.
            Next = (Cur >= FTopIndex && Cur < Bottom) ? Bottom : Cur + std::max(1, Rows - 1);
            break;
        case VK_SPACE:
            // Ctrl+Space toggles the current item, Shift+Space extends from the anchor, and a
            // plain Space selects only the current item.
            if (FMultiSelect && Cur >= 0) UserSelect(Cur, Shift, Shift.Contains(ssCtrl));
            return;
        default:
            return;
    }
    // With no current item, movement keys start at the top row; Home and End keep their own
    // targets.
    if (Cur < 0) Next = Key == VK_END ? Count() - 1 : (Key == VK_HOME ? 0 : FTopIndex);
    Next = std::clamp(Next, 0, Count() - 1);
    // Zero marks the key as handled for later handlers.
    Key = 0;
    UserSelect(Next, Shift, false);
}

void TCustomListBox::KeyPress(Char& Key) {
    const TQvAliveCheck Alive = AliveCheck();
    TCustomControl::KeyPress(Key);
    // Control characters are ignored. A miss yields -1, which UserSelect ignores, yet the
    // character is still consumed.
    if (!Alive.Alive() || Key < u' ') return;
    const int Index = FindPrefix(FItemIndex, std::u16string_view(&Key, 1));
    Key = 0;
    UserSelect(Index, {}, false);
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        // SetFocus can run handlers that free the control, so the check comes before any use of
        // it.
        if (CanFocus() && !Focused()) {
            const TQvAliveCheck Alive = AliveCheck();
            SetFocus();
            if (!Alive.Alive()) return;
        }
        const int Index = ItemAtPos(TPoint{X, Y}, true);
        // Set while the left button is down, so MouseMove drags the selection; MouseUp clears it.
        FTracking = true;
        if (!Survives([&] { UserSelect(Index, Shift, Shift.Contains(ssCtrl)); })) return;
        // A double-click counts only on an item, and after its selection has been made.
        if (Shift.Contains(ssDouble) && Index >= 0 && !Survives([this] { DblClick(); })) return;
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomListBox::MouseMove(TShiftState Shift, int X, int Y) {
    if ((FTracking || FHotTrack) && Count() > 0) {
        int Index = ItemAtPos(TPoint{X, Y}, true);
        // Dragged past the top or bottom: the list scrolls one row toward the pointer.
        if (FTracking && Index < 0 && FColumns <= 0) {
            if (Y < 0)
                Index = std::max(0, FTopIndex - 1);
            else if (Y >= ClientHeight())
                Index = std::min(Count() - 1, FTopIndex + std::max(1, VisibleRows()));
        }
        if (Index >= 0 && Index != FItemIndex) {
            if (FTracking) {
                // In multi-select mode, dragging acts as Shift, selecting from the anchor to the
                // item under the pointer. Hot tracking without a drag moves only the current item,
                // with no Click.
                if (!Survives([&] { UserSelect(Index, FMultiSelect ? Shift + ssShift : Shift, false); }))
                    return;
            } else {
                SetCurrent(Index);
            }
        }
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) FTracking = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomListBox::Resize() {
    // A new client size changes the rows per page, so the top is clamped again and everything is
    // repainted.
    ApplyTop(FTopIndex);
    Changed();
    TCustomControl::Resize();
}

// ---- Painting -------------------------------------------------------------------------

TOwnerDrawState TCustomListBox::ItemState(int Index) const {
    TOwnerDrawState State;
    if (Selected(Index)) State.Include(odSelected);
    // Focused is not const, hence the const_cast.
    if (Index == FItemIndex && const_cast<TCustomListBox*>(this)->Focused()) State.Include(odFocused);
    if (!Enabled()) State.Include(odDisabled);
    return State;
}

void TCustomListBox::Paint() {
    TCanvas* C = Canvas();
    TRect Clip;
    GetClipBox(C->Handle(), &Clip);
    const TRect Client = GetClientRect();
    // Only the rows the clip meets: a hover repaints two rows of a list of any length.
    const int PerColumn = FColumns > 0 ? RowsPerColumn() : 0;
    // Without columns, only the rows the clip touches are drawn: a clip from 32 to 48 with
    // 16-pixel rows and top 0 gives rows 2..2. In column mode the loop runs from the top through
    // one column past those on screen, to cover a partly shown column.
    const int First = FColumns > 0 ? FTopIndex : FTopIndex + std::max(0, Clip.Top) / FItemHeight;
    const int Last = FColumns > 0 ? FTopIndex + PerColumn * (FColumns + 1) - 1
                                  : FTopIndex + (std::max(0, Clip.Bottom) - 1) / FItemHeight;
    int Below = Client.Top;
    const TQvAliveCheck Alive = AliveCheck();
    for (int I = First; I <= Last && I < Count(); ++I) {
        const TRect R = ItemRect(I);
        if (R.Left >= Client.Right) break;
        if (R.Bottom <= Clip.Top || R.Top >= Clip.Bottom || R.Right <= Clip.Left || R.Left >= Clip.Right)
            continue;
        DrawItem(I, R, ItemState(I));
        // A DrawItem override can free the control, so painting stops if it did.
        if (!Alive.Alive()) return;
        Below = std::max(Below, R.Bottom);
    }
    // The fill starts after the last item in range, even an item skipped as outside the clip.
    if (FColumns <= 0) Below = std::max<int>(Below, (std::min(Count(), Last + 1) - FTopIndex) * FItemHeight);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    if (FColumns > 0) {
        // Past the last item of the last column.
        const TRect After = ItemRect(Count() - 1);
        if (Count() == 0) {
            C->FillRect(Client);
        } else {
            C->FillRect(Rect(After.Left, After.Bottom, After.Right, Client.Bottom));
            C->FillRect(Rect(After.Right, 0, Client.Right, Client.Bottom));
        }
    } else if (Below < Client.Bottom) {
        C->FillRect(Rect(0, std::max(0, Below), Client.Right, Client.Bottom));
    }
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* C = Canvas();
    const bool Sel = State.Contains(odSelected);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Sel ? clHighlight : Color());
    C->FillRect(Rect);
    C->Font()->Assign(Font());
    C->Font()->SetColor(Sel ? clHighlightText : Font()->Color());
    C->Brush()->SetStyle(bsClear);
    const String& Text = FItems[static_cast<size_t>(Index)].Text;
    // The text sits 2 pixels in, centred on the height of "Wg". The clear brush keeps the row fill
    // behind the text.
    C->TextRect(Rect, Rect.Left + 2, Rect.Top + (Rect.Height() - C->TextHeight(u"Wg")) / 2, Text);
}

void RegisterQvListBox() {
    // The stored defaults match the constructor: ParentColor false and TabStop true.
    RegisterClass<TCustomListBox, TCustomControl>(u"TCustomListBox")
        .Default(u"ParentColor", false)
        .Default(u"TabStop", true);
    RegisterClass<TListBox, TCustomListBox>(u"TListBox")
        .Object(u"Items", &TListBox::Items)
        .Prop(u"ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight, 16)
        .Prop(u"Columns", &TListBox::Columns, &TListBox::SetColumns, 0)
        .Prop(u"MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect, false);
}
