#pragma once
// TQvComboEdit: the editable combo box's field, a borderless skinned edit that sees each of
// its messages on its combo's behalf before it handles it as an edit: the keys that close,
// page and step the open list, Alt+arrows that open and close it, the wheel, a press or
// the focus leaving that cancels the list, the frame's hover look, and completion: on a
// key-up the text typed so far is completed with the first item starting with it, the
// rest selected.

#include "controls/uPelluxEdit.h"

class TPelluxCustomComboBox;

class TQvComboEdit : public TPelluxEdit {
public:
    explicit TQvComboEdit(TPelluxCustomComboBox* Combo);

    void WndProc(TMessage& Message) override;

    // Auto-completion runs at most once in this many milliseconds.
    static constexpr DWORD CompletePause = 200;

private:
    // The text and selection after the last completion.
    struct TCompletion {
        String Text;
        int Start = 0;
        int Length = 0;
    };

    // The combo's part of a key-down; false when the key goes no further.
    bool ComboKeyDown(TMessage& Message);
    // A key-up: the completion made before goes, the edit handles the key, then it
    // completes anew.
    void KeyUpMessage(TMessage& Message);
    void Complete();
    // Closes the combo's open list without taking its selection; false when this edit
    // went with it.
    bool CancelList();
    // Handled as an edit; false when the edit went meanwhile.
    bool Pass(TMessage& Message);

    TPelluxCustomComboBox* FCombo;
    TCompletion FCompleted;
    // The list's item when the last key went down.
    int FKeyIndex = -1;
    DWORD FLastTime;
};
