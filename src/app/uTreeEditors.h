#pragma once
// TTreeEditorsEditLink: the in-place editors of the employee table (TSubBaseFrame1). A cell
// is edited in the editor that suits its value: a skinned edit for the name, role and
// address, one that takes real numbers for the salary, a spin edit for the age and a date
// picker ("yyyy/mm/dd") for the join date. Enter stores the value, Esc leaves it; Up and
// Down end the edit and move to the row above or below.
//
// A text that does not convert (an emptied age or salary) stores nothing: the cell keeps
// its value and the edit ends as usual. The link watches its tree and its editor, so a
// tree or page freed while an editor is open leaves nothing behind to touch.

#include <optional>

#include "platform/uQvDateTime.h"
#include "treeview/uQvBaseTree.h"

class TPelluxPngEdit;

// One employee of the table (the node data of each row); the column of each field is
// given.
struct TEmployeeRow {
    String Name;             // 1 "姓名"
    String Role;             // 2 "职位"
    String Address;          // 3 "地点"
    int Age = 0;             // 4 "年龄"
    TDateTime JoinDate = 0;  // 5 "入职时间"
    double Salary = 0;       // 6 "基本工资"
};

class TTreeEditorsEditLink : public IQvEditLink {
public:
    TTreeEditorsEditLink() = default;
    // Lets the editor go (when its tree has not freed it already).
    ~TTreeEditorsEditLink() override;

    // Makes the column's editor, hidden over the tree, holding the cell's value; column 0
    // (the check column) has none. False when the editor cannot be made.
    bool PrepareEdit(TQvBaseTree* Tree, PQvNode Node, int Column) override;
    // Shows the editor and gives it the focus; false without an editor, so that no edit
    // runs that nothing could end.
    bool BeginEdit() override;
    // Stores the editor's value into the row (when it converts), repaints the row and
    // hides the editor.
    bool EndEdit() override;
    bool CancelEdit() override;
    TRect GetBounds() override;
    // The editor covers R widened to the edited column's full width.
    void SetBounds(TRect R) override;
    void ProcessMessage(TMessage& Message) override;

    // Enter ends the edit, Esc cancels it, Up and Down without shift keys go to the tree
    // (not from the spin edit, whose own keys they are); a handled key is cleared.
    void EditKeyDown(WORD& Key, TShiftState Shift);

    // The editor while it exists; nullptr before PrepareEdit, for column 0 and once freed.
    TPelluxPngEdit* Editor() const { return FEditAlive && FEditAlive->Alive() ? FEdit : nullptr; }
    PQvNode Node() const { return FNode; }
    int Column() const { return FColumn; }

private:
    TQvBaseTree* Tree() const { return FTreeAlive && FTreeAlive->Alive() ? FTree : nullptr; }
    TPelluxPngEdit* NewEditor(const TEmployeeRow& Row);
    // The editor's keys and its leaving the focus reach the link before the editor.
    void HookEditor(TPelluxPngEdit* E);
    void Store(TEmployeeRow& Row, TPelluxPngEdit* E, const String& Text) const;
    // Gives the focus back to the tree when the editor has it, then hides the editor.
    void HideEditor();
    // Frees the editor once the message it may be handling is over.
    void FreeEditor();

    TQvBaseTree* FTree = nullptr;
    std::optional<TQvAliveCheck> FTreeAlive;
    TPelluxPngEdit* FEdit = nullptr;
    std::optional<TQvAliveCheck> FEditAlive;
    // The editor's own window procedure, which the link's hook passes messages on to.
    TWndMethod FPreviousProc;
    PQvNode FNode = nullptr;
    int FColumn = -1;
    // The editor's text when the focus left it, before the editor tidied it up (a spin
    // edit turns an emptied text into 0 as it loses the focus).
    std::optional<String> FTextAtExit;
};
