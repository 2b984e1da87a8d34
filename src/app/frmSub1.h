#pragma once
// TSubBaseFrame1: the employee table ("常规表格"). A toolbar of record commands, the
// buttons "直接开票" and "直接出库", the page-size combo, a search edit, the check boxes
// "全选" (checks every row, or none) and "激活单击记录可以修改内容" (a click on a cell edits
// it), and a table of 58 sample employees: a check column, name, role, address, age, join
// date and salary. A click on a header sorts by that column (numbers as numbers); the
// cells are edited in place (TTreeEditorsEditLink). Below the table, the record count and
// a page-number bar.

#include <memory>

#include "app/frmSubBase.h"
#include "app/uTreeEditors.h"

class TImageList;
class TPelluxCheckBox;
class TPelluxColorButton;
class TPelluxComboBox;
class TPelluxCountBar;
class TPelluxLabel;
class TPelluxPanel;
class TPelluxScrollBar;
class TPelluxSearchEdit;
class TPelluxStringTree;
class TPelluxToolbar;
class TQvTreeColumn;
class TScaledIconLists;

class TSubBaseFrame1 : public TSubBaseFrame {
public:
    explicit TSubBaseFrame1(TComponent* AOwner);
    ~TSubBaseFrame1() override;

    // The 58 sample employees, unchecked, in place of any there are.
    void BuildRows();
    TEmployeeRow* Row(PQvNode Node) const;
    // The text a cell shows: a space for the check column, the age in decimal, the join
    // date as "yyyy/mm/dd", the salary after a "$".
    String CellText(PQvNode Node, int Column) const;

    TImageList* il1 = nullptr;  // tool-bar icons
    TImageList* il2 = nullptr;  // check images
    TImageList* il3 = nullptr;  // sort arrows
    TPelluxToolbar* tbarTop = nullptr;
    TPelluxColorButton* btn1 = nullptr;
    TPelluxColorButton* btn2 = nullptr;
    TPelluxLabel* lbl1 = nullptr;
    TPelluxComboBox* cbbPageSize = nullptr;
    TPelluxLabel* lbl2 = nullptr;
    TPelluxSearchEdit* edtSearch = nullptr;
    TPelluxCheckBox* chk1 = nullptr;
    TPelluxCheckBox* chk2 = nullptr;
    TPelluxStringTree* tree1 = nullptr;
    TPelluxScrollBar* sb1 = nullptr;
    TPelluxPanel* pnlRule = nullptr;
    TPelluxLabel* lblCount = nullptr;
    TPelluxCountBar* cntPages = nullptr;

protected:
    void DoApplySkin() override;
    void Resize() override;

private:
    void CreateToolbar();
    void CreateFilterBar();
    void CreateTable();
    void BindTable();
    void CreateFooter();
    void chk1Click();
    void tree1NodeClick(const THitInfo& Hit);
    void tree1ColumnClick(int Column);
    void tree1CompareNodes(PQvNode Node1, PQvNode Node2, int Column, int& Result) const;
    // Painting: the row's ground and the check image, the cell's text, the header.
    void tree1BeforeCellPaint(TCanvas* C, PQvNode Node, int Column, const TRect& Cell);
    void tree1DrawText(TCanvas* C, const String& Text, const TRect& R);
    void tree1HeaderDraw(TCanvas* C, TQvTreeColumn* Column, const TRect& R, bool Hover);
    void DrawIcon(TCanvas* C, TImageList* List, int Index, int X, int Y);

    std::unique_ptr<TScaledIconLists> FScaledIcons;
};
