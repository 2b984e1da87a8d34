/*
 * Handles the editable combo's text field. Each window message first meets the combo's logic and
 * reaches the plain skinned edit only if that logic lets it through. Calls that can run user
 * handlers, such as closing or stepping the list or selecting an item, are wrapped so the code
 * checks afterwards that the edit still exists and is still its combo's edit, and stops otherwise.
 * Key-ups of typing keys run completion, which records its own text and selection in FCompleted so
 * the next key-up can undo just that suggestion.
 */
#include "controls/uPelluxComboEdit.h"

#include <algorithm>

#include "controls/uPelluxComboBox.h"
#include "platform/uQvFont.h"
#include "platform/uQvTimers.h"

namespace {

// Character sets whose input method sends key-ups of its own for every key but the
// deleting ones.
bool IsFarEastCharset(int Charset) {
    return Charset == SHIFTJIS_CHARSET || Charset == GB2312_CHARSET || Charset == CHINESEBIG5_CHARSET;
}

}  // namespace

// FLastTime starts CompletePause ms back, so the first completion passes the pause check: created
// at tick 1000, FLastTime is 800, and 1000 - 800 = 200 is not below 200.
TQvComboEdit::TQvComboEdit(TPelluxCustomComboBox* Combo)
    : TPelluxEdit(Combo), FCombo(Combo), FLastTime(GetTickCount() - CompletePause) {}

bool TQvComboEdit::Pass(TMessage& M) {
    return Survives([&] { TPelluxEdit::WndProc(M); });
}

bool TQvComboEdit::CancelList() {
    // True at once with no list open; otherwise the list closes unaccepted, and the result tells
    // whether the edit outlived the handlers that ran.
    return !FCombo->FDropDown || Survives([this] { FCombo->CloseUp(false); });
}

void TQvComboEdit::WndProc(TMessage& M) {
    // A replaced edit, or a combo being torn down, gets plain edit handling with none of the
    // combo's logic.
    if (FCombo->Edit() != this || FCombo->Going()) {
        TPelluxEdit::WndProc(M);
        return;
    }
    TPelluxCustomComboBox* C = FCombo;
    switch (M.Msg) {
        case CM_MOUSEENTER:
        case CM_MOUSELEAVE:
            if (M.LParam == reinterpret_cast<LPARAM>(this)) C->FMouseInEdit = M.Msg == CM_MOUSEENTER;
            if (Pass(M)) C->ResetHover();
            return;
        case WM_SETFOCUS:
            if (Pass(M)) C->ResetHover();
            return;
        case WM_KILLFOCUS:
            if (CancelList() && Pass(M)) C->ResetHover();
            return;
        case CM_WANTSPECIALKEY:
            // Enter and Esc close an open list rather than press the form's buttons.
            if ((M.WParam == VK_RETURN || M.WParam == VK_ESCAPE) && C->FDropDown) {
                M.Result = 1;
                return;
            }
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (ComboKeyDown(M)) Pass(M);
            return;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            KeyUpMessage(M);
            return;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (CancelList()) Pass(M);
            return;
        case WM_MOUSEWHEEL:
            if (Survives([&] { C->Step(GET_WHEEL_DELTA_WPARAM(M.WParam) < 0 ? 1 : -1, !C->FDropDown); }))
                Pass(M);
            return;
        case CM_CANCELMODE:
            // A cancel-mode caused by the combo or its list leaves the list open; any other sender
            // closes the list first.
            if ((C->IsOwnPart(M.LParam) || CancelList())) Pass(M);
            return;
        default:
            break;
    }
    TPelluxEdit::WndProc(M);
}

bool TQvComboEdit::ComboKeyDown(TMessage& M) {
    TPelluxCustomComboBox* C = FCombo;
    TQvPopupListBox* List = C->ListBox();
    FKeyIndex = List->ItemIndex();
    const int Last = C->Items()->Count() - 1;
    switch (M.WParam) {
        case VK_RETURN:
            return !C->FDropDown || Survives([C] { C->CloseUp(true); });
        case VK_ESCAPE:
            return CancelList();
        case VK_PRIOR:
            // Page Up moves DropDownCount + 1 rows and Page Down DropDownCount - 1. With 8 rows
            // from item 20 that gives 11 and 27, clamped to 0 and to the last item. With the list
            // closed, both keys reach the edit unchanged.
            if (C->FDropDown) List->SetItemIndex(std::max(0, List->ItemIndex() - C->DropDownCount() - 1));
            return true;
        case VK_NEXT:
            if (C->FDropDown && Last >= 0)
                List->SetItemIndex(std::min(Last, List->ItemIndex() + C->DropDownCount() - 1));
            return true;
        case VK_UP:
        case VK_DOWN: {
            const bool Up = M.WParam == VK_UP;
            // Alt opens and closes the list; a plain arrow takes the item beside, whole.
            if (M.Msg == WM_SYSKEYDOWN) {
                if (!Up && !C->FDropDown)
                    C->DropDown();
                else if (Up)
                    CancelList();
                return false;
            }
            // Out of range at either end, nothing changes; otherwise the whole new text is
            // selected, so typing replaces it.
            const int Next = C->ItemIndex() + (Up ? -1 : 1);
            if (Next >= 0 && Next <= Last && Survives([&] { C->SelectIndex(Next); })) SelectAll();
            return false;
        }
        default:
            return true;
    }
}

void TQvComboEdit::KeyUpMessage(TMessage& M) {
    const WORD Key = static_cast<WORD>(M.WParam);
    const bool FarEast = IsFarEastCharset(FCombo->Font()->Charset());
    const bool Deleting = Key == VK_DELETE || Key == VK_BACK;
    // Comparing against '0' (48) keeps letters, digits and higher virtual-key codes. It drops
    // Backspace (8), space, the arrows and Delete (46), which all lie below it.
    const bool Completes = M.Msg == WM_SYSKEYUP ? FarEast && !Deleting : (FarEast ? !Deleting : Key >= '0');
    if (!Completes) {
        TPelluxEdit::WndProc(M);
        return;
    }
    // Only the completion the combo made goes: a selection the user made stays.
    if (SelLength() > 0 && Text() == FCompleted.Text && SelStart() == FCompleted.Start &&
        SelLength() == FCompleted.Length && !Survives([this] { ClearSelection(); }))
        return;
    if (!Pass(M) || FCombo->Edit() != this) return;
    if (FCombo->AutoComplete() && Text() != FCompleted.Text) Complete();
}

void TQvComboEdit::Complete() {
    const DWORD Now = GetTickCount();
    // The unsigned difference stays right across a tick wrap. A key-up 150 ms after the last
    // completion is skipped and leaves FLastTime as it was.
    if (Now - FLastTime < CompletePause) return;
    FLastTime = Now;
    const String Typed = Text();
    // Recorded before the search, so an unmatched text also counts as completed and is not
    // searched again until it changes.
    FCompleted = {Typed, SelStart(), SelLength()};
    if (Typed.empty()) return;
    // One character goes on from the item selected before it was typed (the edit's own
    // search has moved the list to its first match since).
    const int Start = Typed.size() == 1 ? FKeyIndex : -1;
    const int Found = FCombo->ListBox()->ListBox->FindPrefix(Start, Typed);
    if (Found < 0 || !Survives([&] { FCombo->SetItemIndex(Found); }) || FCombo->Edit() != this) return;
    const int Length = static_cast<int>(Typed.size());
    // Typing "ab" that completes to "abcde" selects "cde", from index 2 for 3 characters, so the
    // next key overwrites the suggested tail.
    Select(Length, static_cast<int>(Text().size()) - Length);
    FCompleted = {Text(), SelStart(), SelLength()};
}
