#pragma once
// TSubBaseFrame4: edits, combo boxes and two lists. The edits group shows the plain edit,
// the password edit with its keyboard button, edits with an icon inside or an icon panel
// beside them, the edit whose picture follows what is typed ("123" turns it), the border
// styles and the search edit with its suggestions; the combo boxes one editable and one a
// list; the two lists show numbered sample rows with check boxes, the second in
// alternating colours, and a double click on the first tells the row.

#include "app/frmSubBase.h"
#include "treeview/uQvTreeTypes.h"

class TPelluxColorButton;
class TPelluxComboBox;
class TPelluxEdit;
class TPelluxPanel;
class TPelluxPasswordEdit;
class TPelluxScrollBar;
class TPelluxSearchEdit;
class TPelluxStringTree;

class TSubBaseFrame4 : public TSubBaseFrame {
public:
    explicit TSubBaseFrame4(TComponent* AOwner);

    // The base, then ten rows in the first list and twenty in the second.
    void InitData() override;
    // The text of a row of either list.
    static const String& RowText(TPelluxStringTree* Tree, PQvNode Node);

    TPelluxPanel* pnlCenter = nullptr;
    TPelluxEdit* edt1 = nullptr;
    TPelluxPasswordEdit* edtPassword = nullptr;
    TPelluxEdit* edtUser = nullptr;
    TPelluxColorButton* pnlMailIcon = nullptr;
    TPelluxEdit* edtMail = nullptr;
    TPelluxSearchEdit* edtSearch = nullptr;
    TPelluxEdit* edt3 = nullptr;
    TPelluxEdit* edtFind = nullptr;
    TPelluxEdit* edtStyle3 = nullptr;
    TPelluxEdit* edtStyle4 = nullptr;
    TPelluxEdit* edtStyle5 = nullptr;
    TPelluxComboBox* cbb1 = nullptr;
    TPelluxComboBox* cbb2 = nullptr;
    TPelluxStringTree* tree1 = nullptr;
    TPelluxStringTree* tree2 = nullptr;
    TPelluxScrollBar* sb1 = nullptr;
    TPelluxScrollBar* sb2 = nullptr;

protected:
    void Resize() override;

private:
    void CreateEdits();
    void CreateCombos();
    void CreateLists();
    TPelluxStringTree* List(TWinControl* Parent, const TRect& R, TPelluxScrollBar*& Bar);
    // Count rows of Phrase and their number from 1, unchecked.
    static void FillList(TPelluxStringTree* Tree, const String& Phrase, int Count);
    void edt3Change();
    void tree2PaintText(TCanvas* Canvas, PQvNode Node);
    void tree1DblClick();
};
