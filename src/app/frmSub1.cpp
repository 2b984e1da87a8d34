/*
 * Builds a sample employee list page entirely in code: a toolbar of icon buttons, a filter bar, an
 * owner-drawn sortable table of generated rows with a check column, and a footer with a count and
 * a page bar. Each row's TEmployeeRow is built by placement new in its node's data and destroyed
 * in OnFreeNode. BindTable attaches handlers that give the rows' text and order and paint the cell
 * grounds, the text and the header. Resize lays every control out at the page's dpi, and
 * DoApplySkin fills the toolbar icons again from the skin. Clicking the check column toggles a
 * row, and with chk2 on, a header click opens an editor on the focused row.
 */
#include "app/frmSub1.h"

#include <algorithm>

#include "app/uNAVbarIcons.h"
#include "app/uPageIcons.h"
#include "controls/uPelluxCheckBox.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxComboBox.h"
#include "controls/uPelluxCountBar.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxScrollBar.h"
#include "controls/uPelluxSearchEdit.h"
#include "controls/uPelluxToolbar.h"
#include "controls/uPelluxTree.h"
#include "draw/uPelluxCanvas.h"
#include "draw/uPelluxDPI.h"
#include "framework/uQvImgList.h"
#include "platform/uQvRandom.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvUnicodeCase.h"

namespace {

constexpr TColor Ink = RGB(51, 62, 77);
constexpr TColor Accent = RGB(36, 104, 196);
constexpr TColor CellInk = 9271653;
constexpr TColor EvenRow = 16382457;
constexpr TColor FocusedRow = RGB(226, 238, 253);
constexpr TColor HeaderGround = RGB(247, 248, 250);
constexpr TColor HeaderHot = RGB(238, 242, 247);
constexpr TColor HeaderLine = 14540253;
constexpr TColor BarLine = RGB(218, 225, 234);
constexpr int ToolbarHeight = 60;
constexpr int FilterTop = ToolbarHeight + 14;
constexpr int FilterHeight = 30;
// At 96 dpi the filter bar starts at 60 + 14 = 74 and the table at 74 + 30 + 14 = 118; Resize
// scales all of these.
constexpr int TableTop = FilterTop + FilterHeight + 14;
constexpr int FooterHeight = 52;
constexpr int HeaderHeight = 34;
constexpr int RowHeight = 35;
constexpr int Side = 16;

// The number of generated rows; the footer caption states its total as fixed text.
constexpr int RowCount = 58;
const char16_t* const SampleName = u"王思远";
const char16_t* const SampleRole = u"高级客户经理";
const char16_t* const SampleAddress = u"上海市浦东新区世纪大道";

// The tool bar's buttons in order; nullptr stands for a spacer. Button I shows icon I.
const char16_t* const ToolbarCaptions[] = {
    u"最前", u"前翻", u"后翻", u"最后", nullptr, u"新增", u"复制", u"修改", u"删除", u"保存", u"取消", nullptr,
    u"查询", u"栏目", u"导出", nullptr, u"打印", u"预览", u"设计",
};
// The skin's icons of il1, in their order.
const char16_t* const ToolbarIcons[] = {
    u"1", u"2",  u"3",  u"4",  u"5",  u"6",  u"7",  u"8",  u"9", u"10", u"11", u"12",
    u"13", u"14", u"15", u"16", u"icons8-picture-16", u"icons8-toolbox-16",
};

struct TColumnDef {
    const char16_t* Caption;
    int Width;
};
// Column 0 is the check column; the widths are 96-dpi pixels.
const TColumnDef Columns[] = {{u"状态", 56},  {u"姓名", 160},    {u"职位", 160},    {u"地点", 300},
                              {u"年龄", 90}, {u"入职时间", 140}, {u"基本工资", 140}};
// The address column takes up width changes through the header's auto-size index.
constexpr int AddressColumn = 3;

TImageList* NewList(TComponent* Owner, const char16_t* Name, int Size) {
    auto* List = new TImageList(Owner);
    List->SetName(Name);
    List->SetSize(Size, Size);
    return List;
}

TPelluxLabel* TextLabel(TWinControl* Parent, const char16_t* Name, const String& Text) {
    auto* L = Make<TPelluxLabel>(Parent, Bounds(0, 0, 10, 10));
    L->SetName(Name);
    L->Font()->SetName(u"微软雅黑");
    L->Font()->SetHeight(-13);
    L->Font()->SetColor(Ink);
    L->SetCaption(Text);
    return L;
}

TPelluxColorButton* ActionButton(TWinControl* Parent, const char16_t* Name, const String& Text) {
    auto* B = Make<TPelluxColorButton>(Parent, Bounds(0, 0, 88, FilterHeight));
    B->SetName(Name);
    B->SetCaption(Text);
    B->SetCanFocused(false);
    B->SetRoundFrame(true);
    B->SetRoundSize(6);
    B->SetNormalColor(Accent);
    B->SetHotColor(RGB(56, 126, 218));
    B->SetPressedColor(RGB(26, 84, 166));
    B->SetBorderColor(Accent);
    B->Font()->SetName(u"微软雅黑");
    B->Font()->SetHeight(-13);
    B->Font()->SetColor(clWhite);
    // The hot font copies the normal one, so the caption stays white while hovered.
    B->HotFont()->Assign(B->Font());
    return B;
}

TPelluxCheckBox* Check(TWinControl* Parent, const char16_t* Name, const String& Text, int Width) {
    auto* C = Make<TPelluxCheckBox>(Parent, Bounds(0, 0, Width, 20));
    C->SetName(Name);
    C->Font()->SetName(u"微软雅黑");
    C->Font()->SetHeight(-13);
    C->Font()->SetColor(Ink);
    C->SetCaption(Text);
    return C;
}

// Gives -1, 0 or 1 by comparison rather than by a difference, so 2.5 against 2.4 gives 1 where a
// truncated difference would give 0; dates compare as doubles.
int CompareNumbers(double A, double B) { return (A > B) - (A < B); }

}  // namespace

// The image lists exist before the toolbar and tree that use them, and the rows are built only
// after CreateTable has set the node data size. Resize runs once so the page is laid out before it
// is first shown.
TSubBaseFrame1::TSubBaseFrame1(TComponent* AOwner)
    : TSubBaseFrame(AOwner), FScaledIcons(std::make_unique<TScaledIconLists>()) {
    il1 = NewList(this, u"il1", 16);
    il2 = NewList(this, u"il2", 17);
    il3 = NewList(this, u"il3", 24);
    AddCheckImages(il2);
    AddSortArrows(il3);
    CreateToolbar();
    CreateFilterBar();
    CreateTable();
    CreateFooter();
    BuildRows();
    Resize();
}

TSubBaseFrame1::~TSubBaseFrame1() {
    // The rows go, and an open editor with them, while the handlers they call still find
    // the page whole.
    EndBeforeDelete();
}

void TSubBaseFrame1::CreateToolbar() {
    tbarTop = Make<TPelluxToolbar>(this, Bounds(0, 0, Width(), ToolbarHeight));
    tbarTop->SetName(u"tbarTop");
    tbarTop->SetAlign(alNone);
    tbarTop->SetAlpha(255);
    tbarTop->SetColor(clWhite);
    tbarTop->SetBorderSides({sdBottom});
    tbarTop->SetDoubleBorder(false);
    tbarTop->SetBorderColor(BarLine);
    tbarTop->SetButtonWidth(52);
    tbarTop->SetButtonHeight(52);
    tbarTop->SetSpaceSize(2);
    tbarTop->SetMarginSize(Side - 4);
    tbarTop->SetImages(il1);
    tbarTop->Font()->SetName(u"微软雅黑");
    tbarTop->Font()->SetHeight(-12);
    tbarTop->Font()->SetColor(Ink);
    tbarTop->FontHot()->SetColor(Accent);
    tbarTop->FontDown()->SetColor(RGB(26, 84, 166));
    // Only real buttons take an icon, so spacers use no image index and the 16 buttons use icons 0
    // to 15.
    int Icon = 0;
    for (const char16_t* Text : ToolbarCaptions) {
        TPelluxToolbarItem* I = tbarTop->Items()->Add();
        if (Text == nullptr) {
            I->SetKind(tkSpacer);
            I->SetLineColor(BarLine);
            continue;
        }
        I->Text()->SetText(Text);
        I->SetImageIndex(Icon++);
        I->SetTextLayout(ilBottom);
    }
}

void TSubBaseFrame1::CreateFilterBar() {
    btn1 = ActionButton(this, u"btn1", u"直接开票");
    btn2 = ActionButton(this, u"btn2", u"直接出库");
    lbl1 = TextLabel(this, u"lbl1", u"每页显示");
    cbbPageSize = Make<TPelluxComboBox>(this, Bounds(0, 0, 72, FilterHeight));
    cbbPageSize->SetName(u"cbbPageSize");
    cbbPageSize->SetStyle(csDropDownList);
    cbbPageSize->Font()->SetName(u"微软雅黑");
    cbbPageSize->Font()->SetHeight(-13);
    cbbPageSize->Font()->SetColor(Ink);
    cbbPageSize->SetItemHeight(24);
    cbbPageSize->SetMenuItemNormalFontColor(Ink);
    cbbPageSize->SetMenuItemSeletedColor(Accent);
    cbbPageSize->SetMenuItemSeletedFontColor(clWhite);
    cbbPageSize->Items()->AddStrings({u"20", u"50", u"100", u"200"});
    // Index 2 is "100", the page size named in the footer's caption.
    cbbPageSize->SetItemIndex(2);
    lbl2 = TextLabel(this, u"lbl2", u"条记录");
    chk1 = Check(this, u"chk1", u"全选", 64);
    chk2 = Check(this, u"chk2", u"激活单击记录可以修改内容", 200);
    for (TPelluxCheckBox* C : {chk1, chk2}) C->OnClick = [this](TObject*) { chk1Click(); };

    edtSearch = Make<TPelluxSearchEdit>(this, Bounds(0, 0, 260, FilterHeight));
    edtSearch->SetName(u"edtSearch");
    edtSearch->Font()->SetName(u"微软雅黑");
    edtSearch->Font()->SetHeight(-13);
    edtSearch->Font()->SetColor(Ink);
    edtSearch->FontHint()->SetName(u"微软雅黑");
    edtSearch->SetTextHint(u"请输入关键字进行搜索");
}

void TSubBaseFrame1::CreateTable() {
    sb1 = Make<TPelluxScrollBar>(this, Bounds(0, TableTop, 12, 300));
    sb1->SetName(u"sb1");
    sb1->SetKind(sbVertical);
    tree1 = Make<TPelluxStringTree>(this, Bounds(Side, TableTop, 600, 300));
    tree1->SetName(u"tree1");
    tree1->SetColor(clWhite);
    tree1->SetBorderStyle(bsNone);
    tree1->SetDefaultNodeHeight(RowHeight);
    tree1->SetMargin(0);
    // Each node's data holds one TEmployeeRow, built in BuildRows and destroyed in OnFreeNode.
    tree1->SetNodeDataSize(static_cast<int>(sizeof(TEmployeeRow)));
    tree1->Font()->SetName(u"微软雅黑");
    tree1->Font()->SetHeight(-13);
    TQvTreeOptions* O = tree1->TreeOptions();
    // The focused row is painted by the page (its ground), not by the selection.
    O->SetPaintOptions(TQvPaintOptions{toHideFocusRect, toAlwaysHideSelection, toThemeAware});
    O->SetSelectionOptions(TQvSelectionOptions{toFullRowSelect});
    // toEditable lets EditNode open editors, and OnEditing still keeps column 0 from editing.
    O->SetMiscOptions(TQvMiscOptions{toEditable, toWheelPanning});
    TQvTreeHeader* H = tree1->Header();
    for (const TColumnDef& D : Columns) {
        TQvTreeColumn* C = H->Columns()->Add();
        C->SetText(D.Caption);
        C->SetWidth(D.Width);
        C->SetStyle(vsOwnerDraw);
    }
    // The check column neither sorts nor resizes.
    H->Columns()->Items(0)->SetOptions(H->Columns()->Items(0)->Options().Exclude(coAllowClick).Exclude(coResizable));
    H->SetHeight(HeaderHeight);
    H->SetAutoSizeIndex(AddressColumn);
    H->Font()->SetName(u"微软雅黑");
    H->Font()->SetHeight(-13);
    H->Font()->SetColor(Ink);
    // hoHeaderClickAutoSort sorts through OnCompareNodes when a header is clicked; column 0 has
    // lost coAllowClick, so it is left out.
    H->SetOptions(H->Options()
                      .Include(hoVisible)
                      .Include(hoOwnerDraw)
                      .Include(hoAutoResize)
                      .Include(hoColumnResize)
                      .Include(hoHotTrack)
                      .Include(hoHeaderClickAutoSort));
    // The page's own scroll bar drives the tree; Resize keeps it at the table's right edge.
    tree1->SetVScrollBar(sb1);
    // The rule that closes the table below its last row in view.
    pnlRule = Make<TPelluxPanel>(this, Bounds(Side, TableTop, 600, 1));
    pnlRule->SetName(u"pnlRule");
    pnlRule->SetAlpha(255);
    pnlRule->SetColor(HeaderLine);
    pnlRule->SetBorderSides({});
    BindTable();
}

void TSubBaseFrame1::BindTable() {
    // An explicit destructor call to pair with the placement new in BuildRows; the storage belongs
    // to the node, so only the destructor runs here.
    tree1->OnFreeNode = [this](TObject*, PQvNode Node) { Row(Node)->~TEmployeeRow(); };
    tree1->OnGetText = [this](TObject*, PQvNode Node, int Column, TQvTextType, String& Text) {
        Text = CellText(Node, Column);
    };
    tree1->OnCompareNodes = [this](TObject*, PQvNode A, PQvNode B, int Column, int& Result) {
        tree1CompareNodes(A, B, Column, Result);
    };
    tree1->OnNodeClick = [this](TObject*, const THitInfo& Hit) { tree1NodeClick(Hit); };
    tree1->OnColumnClick = [this](TObject*, int Column, TShiftState) { tree1ColumnClick(Column); };
    // Column 0 never opens an editor; every other column may.
    tree1->OnEditing = [](TObject*, PQvNode, int Column, bool& Allowed) { Allowed = Column > 0; };
    tree1->OnCreateEditor = [](TObject*, PQvNode, int, TQvEditLinkPtr& Link) {
        // Each edit gets a new editor link.
        Link = std::make_shared<TTreeEditorsEditLink>();
    };
    // When focus leaves the tree, any open edit is ended through EndEditNode.
    tree1->OnExit = [this](TObject*) { tree1->EndEditNode(); };
    tree1->OnBeforeCellPaint = [this](TObject*, TCanvas* C, PQvNode Node, int Column, TQvCellPaintMode Mode,
                                      const TRect& Cell, TRect&) {
        // Only the paint pass fills the cell; other modes leave it alone.
        if (Mode == cpmPaint) tree1BeforeCellPaint(C, Node, Column, Cell);
    };
    tree1->OnDrawText = [this](TObject*, TCanvas* C, PQvNode, int Column, const String& Text, const TRect& R,
                               bool& DefaultDraw) {
        // Default text drawing is always off: column 0 shows no text, and the other columns are
        // drawn by tree1DrawText.
        DefaultDraw = false;
        if (Column > 0) tree1DrawText(C, Text, R);
    };
    tree1->OnHeaderDraw = [this](TQvTreeHeader*, TCanvas* C, TQvTreeColumn* Column, const TRect& R, bool Hover,
                                 bool, TQvDropMarkMode) {
        // Nothing is drawn by the page when no column is given.
        if (Column != nullptr) tree1HeaderDraw(C, Column, R, Hover);
    };
}

void TSubBaseFrame1::CreateFooter() {
    // A fixed caption; it is not updated from the rows or the page size.
    lblCount = TextLabel(this, u"lblCount", u"当前显示 1 - 100  总计：58 条记录");
    lblCount->Font()->SetColor(RGB(110, 121, 136));
    cntPages = Make<TPelluxCountBar>(this, Bounds(0, 0, 240, 34));
    cntPages->SetName(u"cntPages");
    cntPages->SetKinds(TCountKinds{ckNum, ckPrevious, ckNext, ckFirst, ckLast});
    cntPages->SetNumCount(1);
    cntPages->Font()->SetName(u"微软雅黑");
    cntPages->Font()->SetColor(Ink);
    cntPages->SetColorNormal(RGB(236, 241, 247));
    cntPages->SetColorFocus(Accent);
}

void TSubBaseFrame1::Resize() {
    TSubBaseFrame::Resize();
    // cntPages is made last, in CreateFooter, so while it is null not every control exists yet and
    // nothing is placed.
    if (cntPages == nullptr) return;
    const auto S = [this](int V) { return ScaleByDPI(this, V); };
    const int W = Width(), Right = W - S(Side);
    tbarTop->SetBounds(0, 0, W, S(ToolbarHeight));

    // The filter bar: the two buttons, the page size, the check boxes; the search at the right.
    const int Top = S(FilterTop), H = S(FilterHeight);
    const auto Middle = [Top, H](TControl* C) { C->SetTop(Top + (H - C->Height()) / 2); };
    int X = S(Side);
    // Puts C at X, centres it in the filter bar and moves X past C's width plus Gap; at 96 dpi
    // btn1 lands at 16, btn2 at 16 + 88 + 8 = 112 and lbl1 at 112 + 88 + 24 = 224.
    const auto Next = [&X, &Middle](TControl* C, int Gap) {
        C->SetLeft(X);
        Middle(C);
        X += C->Width() + Gap;
    };
    Next(btn1, S(8));
    Next(btn2, S(24));
    Next(lbl1, S(8));
    Next(cbbPageSize, S(8));
    Next(lbl2, S(24));
    Next(chk1, S(12));
    Next(chk2, 0);
    // The search box's right edge lines up with the table's right edge.
    edtSearch->SetLeft(Right - edtSearch->Width());
    Middle(edtSearch);

    // The table with its bar at the right, the count and the pages below.
    const int TableBottom = std::max(S(TableTop), Height() - S(FooterHeight));
    sb1->SetBounds(Right - sb1->Width(), S(TableTop), sb1->Width(), TableBottom - S(TableTop));
    // The tree ends where the scroll bar begins, and max keeps its width from going below zero.
    tree1->SetBounds(S(Side), S(TableTop), std::max(0, sb1->Left() - S(Side)), TableBottom - S(TableTop));
    pnlRule->SetBounds(S(Side), TableBottom, std::max(0, Right - S(Side)), 1);
    // The footer controls centre on the band between the table's rule and the page's bottom: at 96
    // dpi on a 600-pixel page that is 548 + 52 / 2 = 574.
    const int FooterMiddle = TableBottom + (Height() - TableBottom) / 2;
    lblCount->SetBounds(S(Side), FooterMiddle - lblCount->Height() / 2, lblCount->Width(), lblCount->Height());
    cntPages->SetBounds(Right - cntPages->Width(), FooterMiddle - cntPages->Height() / 2, cntPages->Width(),
                        cntPages->Height());
}

void TSubBaseFrame1::DoApplySkin() {
    TSubBaseFrame::DoApplySkin();
    // A skin applied before the constructor has made il1 only gets the base's step.
    if (il1 == nullptr) return;
    // The scheme recolours these icons: the list is filled again from them.
    il1->BeginUpdate();
    il1->Clear();
    for (const char16_t* Name : ToolbarIcons) AddSkinIcon(il1, Name);
    il1->EndUpdate();
    // The cache of scaled icon copies is emptied along with the refill.
    FScaledIcons->Clear();
    tbarTop->Invalidate();
}

// ---- Rows -------------------------------------------------------------------------------

TEmployeeRow* TSubBaseFrame1::Row(PQvNode Node) const { return tree1->GetNodeData<TEmployeeRow>(Node); }

void TSubBaseFrame1::BuildRows() {
    tree1->BeginUpdate();
    tree1->Clear();
    tree1->SetDefaultNodeHeight(ScaleByDPI(this, RowHeight));
    for (int I = 0; I < RowCount; ++I) {
        const PQvNode Node = tree1->AddChild(nullptr);
        // The row is constructed in the node's own data, whose size BuildRows relies on
        // CreateTable having set.
        auto* R = new (tree1->GetNodeData(Node)) TEmployeeRow;
        R->Name = String(SampleName) + u" " + IntToStr(I + 1);
        R->Role = SampleRole;
        R->Address = String(SampleAddress) + u" " + IntToStr(I + 1);
        R->Age = 30 + Random(20);
        R->JoinDate = Now();
        R->Salary = Random(40000);
        // Every row starts unchecked, so the check column first draws icon 1.
        tree1->SetCheckState(Node, csUncheckedNormal);
    }
    tree1->EndUpdate();
}

String TSubBaseFrame1::CellText(PQvNode Node, int Column) const {
    const TEmployeeRow& R = *Row(Node);
    switch (Column) {
        // Column 0 gives a single space; its look comes from the check icon drawn in
        // tree1BeforeCellPaint.
        case 0: return u" ";
        case 1: return R.Name;
        case 2: return R.Role;
        case 3: return R.Address;
        case 4: return IntToStr(R.Age);
        case 5: return FormatDateTime(u"yyyy/mm/dd", R.JoinDate);
        // The salary is "$" plus FloatToStr of the value, for example 12345 gives "$12345".
        case 6: return u"$" + FloatToStr(R.Salary);
        default: return String();
    }
}

void TSubBaseFrame1::tree1CompareNodes(PQvNode Node1, PQvNode Node2, int Column, int& Result) const {
    const TEmployeeRow& A = *Row(Node1);
    const TEmployeeRow& B = *Row(Node2);
    // Text columns use AnsiCompareStr and numeric ones CompareNumbers; column 0 and unknown
    // columns compare as equal.
    switch (Column) {
        case 1: Result = AnsiCompareStr(A.Name, B.Name); break;
        case 2: Result = AnsiCompareStr(A.Role, B.Role); break;
        case 3: Result = AnsiCompareStr(A.Address, B.Address); break;
        case 4: Result = CompareNumbers(A.Age, B.Age); break;
        case 5: Result = CompareNumbers(A.JoinDate, B.JoinDate); break;
        case 6: Result = CompareNumbers(A.Salary, B.Salary); break;
        default: Result = 0; break;
    }
}

// ---- Handlers ---------------------------------------------------------------------------

void TSubBaseFrame1::chk1Click() {
    const TCheckState State = chk1->Checked() ? csCheckedNormal : csUncheckedNormal;
    tree1->BeginUpdate();
    // Every node from GetFirst through GetNext gets the same state inside one update, and the tree
    // is then repainted once.
    for (PQvNode N = tree1->GetFirst(); N != nullptr; N = tree1->GetNext(N)) tree1->SetCheckState(N, State);
    tree1->EndUpdate();
    tree1->Invalidate();
}

void TSubBaseFrame1::tree1NodeClick(const THitInfo& Hit) {
    // Only a click on a row's check column toggles it; a click on any other column or below the
    // last row does nothing.
    if (Hit.HitNode == nullptr || Hit.HitColumn != 0) return;
    // Any state other than checked counts as unchecked, so such a click checks the row.
    const bool Checked = tree1->CheckState(Hit.HitNode) == csCheckedNormal;
    tree1->SetCheckState(Hit.HitNode, Checked ? csUncheckedNormal : csCheckedNormal);
}

void TSubBaseFrame1::tree1ColumnClick(int Column) {
    const PQvNode Node = tree1->FocusedNode();
    // Editing needs chk2 on, a data column and a focused row; the editor opens on the focused row
    // for the clicked header's column.
    if (!chk2->Checked() || Column <= 0 || Node == nullptr) return;
    tree1->EditNode(Node, Column);
}

// ---- Painting ---------------------------------------------------------------------------

void TSubBaseFrame1::DrawIcon(TCanvas* C, TImageList* List, int Index, int X, int Y) {
    // Draws a copy of List scaled to this page's dpi when FScaledIcons gives one, otherwise List
    // as it is.
    if (TImageList* Scaled = FScaledIcons->For(this, List))
        Scaled->Draw(C, X, Y, Index);
    else
        List->Draw(C, X, Y, Index);
}

void TSubBaseFrame1::tree1BeforeCellPaint(TCanvas* C, PQvNode Node, int Column, const TRect& Cell) {
    const auto S = [this](int V) { return ScaleByDPI(this, V); };
    // Odd indexes get white and even ones EvenRow, so the first row is tinted; the focused row
    // overrides both.
    TColor Ground = Node->Index % 2 == 1 ? clWhite : EvenRow;
    if (Node == tree1->FocusedNode()) Ground = FocusedRow;
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Ground);
    C->FillRect(Cell);
    if (Column == 0)
        DrawIcon(C, il2, tree1->CheckState(Node) == csCheckedNormal ? 3 : 1, Cell.Left + S(9), Cell.Top + S(9));
}

void TSubBaseFrame1::tree1DrawText(TCanvas* C, const String& Text, const TRect& R) {
    C->Font()->SetColor(CellInk);
    C->Brush()->SetStyle(bsClear);
    // The text sits 2 scaled pixels in from the left and 7 down from the top of the cell.
    C->TextOut(R.Left + ScaleByDPI(this, 2), R.Top + ScaleByDPI(this, 7), Text);
}

void TSubBaseFrame1::tree1HeaderDraw(TCanvas* C, TQvTreeColumn* Column, const TRect& R, bool Hover) {
    const auto S = [this](int V) { return ScaleByDPI(this, V); };
    // Only clickable columns, all but column 0, take the hover ground and the sort arrow.
    const bool Clickable = Column->Options().Contains(coAllowClick);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Hover && Clickable ? HeaderHot : HeaderGround);
    C->FillRect(R);
    C->Brush()->SetColor(HeaderLine);
    // A 1-pixel line at the right of each header cell and a 3-pixel band along its bottom.
    C->FillRect(Rect(R.Right - 1, R.Top, R.Right, R.Bottom));
    C->FillRect(Rect(R.Left, R.Bottom - 3, R.Right, R.Bottom));
    // The header's font is used, so captions take its face, size and colour rather than the cell
    // ink.
    C->SetFont(tree1->Header()->Font());
    C->Brush()->SetStyle(bsClear);
    C->TextOut(R.Left + S(6), R.Top + S(8), Column->Text());
    // Arrow 0 for an ascending sort and 1 for a descending one, 25 scaled pixels in from the
    // column's right edge.
    if (Clickable && Column->Index() == tree1->SortColumn())
        DrawIcon(C, il3, tree1->SortDirection() == sdAscending ? 0 : 1, R.Right - S(25), R.Top + S(5));
}
