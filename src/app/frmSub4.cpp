/*
 * Builds the edits, combo boxes and lists page inside one transparent 960 × 520 panel that Resize
 * keeps centred. The constructor makes the three groups in order, InitData fills the two lists,
 * and the handlers wired in CreateEdits and CreateLists change an edit's picture, recolour rows
 * and report a double click. Each list row keeps one String in its node data: FillList constructs
 * it in place, OnGetText and tree1DblClick read it through RowText, and the OnFreeNode handler set
 * in List destroys it. The edits follow one row grid, where row Row sits at Y = 52 + Row × 44.
 */
#include "app/frmSub4.h"

#include <new>

#include "app/uPageKit.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxComboBox.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxMessageBox.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxPasswordEdit.h"
#include "controls/uPelluxScrollBar.h"
#include "controls/uPelluxSearchEdit.h"
#include "controls/uPelluxShape.h"
#include "controls/uPelluxTree.h"
#include "draw/uPelluxCanvas.h"
#include "draw/uPelluxDPI.h"
#include "framework/uQvStringList.h"
#include "platform/uQvStrUtils.h"

namespace {

// Size of pnlCenter; every group is placed in its coordinates, and Resize centres it as one block.
constexpr int BlockWidth = 960;
constexpr int BlockHeight = 520;
// Height of the Edits group; the combo and list groups start 16 px below, at 294. Five rows end at
// 52 + 4 × 44 + 30 = 258, which leaves 20 px of margin.
constexpr int EditsHeight = 278;
constexpr int RowPitch = 44;
constexpr int EditWidth = 330;
// Text colours that tree2PaintText gives rows of odd and even Index.
constexpr TColor OddRow = 15440968;
constexpr TColor EvenRow = 255;

// A caption right-aligned before the edit row Row of the column at X.
void RowCaption(TWinControl* Parent, int X, int Row, const String& Caption) {
    // AutoSize is turned off so the label can take a fixed 92 × 30 box. That leaves 12 px before
    // the edit at X + 104, and right alignment puts the text against that gap.
    TPelluxLabel* L = DemoLabel(Parent, X, 52 + Row * RowPitch, Caption, 9, DemoMuted);
    L->SetAutoSize(false);
    L->SetBounds(X, 52 + Row * RowPitch, 92, 30);
    L->SetAlignmentHorizontal(taRightJustify);
    L->SetAlignmentVertical(taVerticalCenter);
}

// An edit of class T in row Row of the column at X (its caption left of it), showing Hint.
template <class T = TPelluxEdit>
T* RowEdit(TWinControl* Parent, int X, int Row, const String& Caption, const String& Hint, int Indent = 0) {
    RowCaption(Parent, X, Row, Caption);
    // Indent moves the edit right and narrows it by the same amount, so its right edge stays at X
    // + 434. For example, Indent 35 gives left X + 139 and width 295.
    auto* E = Make<T>(Parent, Bounds(X + 104 + Indent, 52 + Row * RowPitch, EditWidth - Indent, 30));
    E->Font()->SetName(DemoFaceName);
    E->Font()->SetSize(9);
    E->Font()->SetColor(DemoInk);
    E->FontHint()->SetName(DemoFaceName);
    E->FontHint()->SetColor(RGB(160, 170, 184));
    E->Space()->SetTop(7);
    E->SetTextHint(Hint);
    return E;
}

// Appends an image item to the edit's item list, passes Align, X and Y unchanged to its Pos, and
// returns the item.
TQvEditItem* ImageItem(TPelluxPngEdit* E, const TQvResID& Image, TQvAlign Align, int X, int Y) {
    TQvEditItem* I = E->EdItems()->Add();
    I->SetKind(ikImage);
    I->SetImage(Image);
    I->Pos()->SetAlign(Align);
    I->Pos()->SetX(X);
    I->Pos()->SetY(Y);
    return I;
}

// Sets the skin images for the edit's normal and hot borders.
void Borders(TPelluxEdit* E, const TQvResID& Normal, const TQvResID& Hot) {
    E->SetBorderNormal(Normal);
    E->SetBorderHot(Hot);
}

// Puts the caption at Y and the 264 × 30 box 22 px below it, both at x 18. The list holds Item0001
// to Item0006, and the first is selected.
TPelluxComboBox* Combo(TWinControl* Parent, int Y, const String& Caption, TPelluxCustomComboBoxStyle Style) {
    DemoLabel(Parent, 18, Y, Caption, 9, DemoMuted);
    auto* C = Make<TPelluxComboBox>(Parent, Bounds(18, Y + 22, 264, 30));
    C->SetStyle(Style);
    C->Font()->SetName(DemoFaceName);
    C->Font()->SetSize(9);
    C->Font()->SetColor(DemoInk);
    C->SetItemHeight(24);
    C->SetMenuFrameColor(RGB(150, 172, 200));
    C->SetMenuItemNormalFontColor(DemoInk);
    C->SetMenuItemSeletedColor(PageAccent);
    C->SetMenuItemSeletedFontColor(clWhite);
    for (int I = 1; I <= 6; ++I) C->Items()->Add(u"Item000" + IntToStr(I));
    C->SetItemIndex(0);
    return C;
}

}  // namespace

TSubBaseFrame4::TSubBaseFrame4(TComponent* AOwner) : TSubBaseFrame(AOwner) {
    // Alpha 0 and an empty border-side set make the panel a bare holder for the groups, so Resize
    // can centre them together.
    pnlCenter = Make<TPelluxPanel>(this, Bounds(0, 0, BlockWidth, BlockHeight));
    pnlCenter->SetName(u"pnlCenter");
    pnlCenter->SetAlpha(0);
    pnlCenter->SetBorderSides({});
    CreateEdits();
    CreateCombos();
    CreateLists();
    // Runs once all groups exist, so the block starts centred.
    Resize();
}

void TSubBaseFrame4::CreateEdits() {
    TPelluxShape* G = PageGroup(pnlCenter, Bounds(0, 0, BlockWidth, EditsHeight), u"Edits");
    constexpr int Left = 18, Middle = 500;
    // Left column: captions take x 18 to 110, and edits take x 122 to 452.
    edt1 = RowEdit(G, Left, 0, u"普通", u"普通编辑框");
    edt1->SetName(u"edt1");
    edtPassword = RowEdit<TPelluxPasswordEdit>(G, Left, 1, u"密码", u"请输入密码");
    edtPassword->SetName(u"edtPassword");
    edtPassword->KeyboardItem()->SetHint(u"软键盘");
    edtPassword->KeyboardItem()->Pos()->SetY(3);
    edtUser = RowEdit(G, Left, 2, u"用户名", u"请输入用户名");
    edtUser->SetName(u"edtUser");
    ImageItem(edtUser, u"icons8-account-17", agLeft, 8, 6);
    // The icon panel and the edit share their border line.
    edtMail = RowEdit(G, Left, 3, u"电子邮箱", u"name@example.com", 35);
    edtMail->SetName(u"edtMail");
    // The 36 px panel starts at X + 104 and reaches X + 140. The edit indented by 35 starts at X +
    // 139, so the two overlap by one pixel.
    pnlMailIcon = Make<TPelluxColorButton>(G, Bounds(Left + 104, 52 + 3 * RowPitch, 36, 30));
    pnlMailIcon->SetName(u"pnlMailIcon");
    // Ignoring the mouse and focus keeps the panel a picture rather than a working button.
    pnlMailIcon->SetIgnoreMouse(true);
    pnlMailIcon->SetCanFocused(false);
    pnlMailIcon->SetCaptionVisible(false);
    pnlMailIcon->SetNormalColor(RGB(241, 244, 248));
    pnlMailIcon->SetBorderColor(RGB(205, 213, 223));
    pnlMailIcon->SetBorderSides(TSides{sdLeft, sdTop, sdRight, sdBottom});
    pnlMailIcon->SetImage(u"icons8-important-mail-24");
    pnlMailIcon->ImageOffset()->SetX(6);
    pnlMailIcon->ImageOffset()->SetY(3);
    edtSearch = RowEdit<TPelluxSearchEdit>(G, Left, 4, u"搜索建议", u"输入城市名或拼音首字母");
    edtSearch->SetName(u"edtSearch");
    // Moves the search edit's own first item 5 px down within the 30 px row.
    edtSearch->EdItems()->Items(0)->Pos()->SetY(5);
    TStringList Cities;
    for (const char16_t* C : {u"北京", u"上海", u"广州", u"深圳", u"杭州", u"南京", u"成都"}) Cities.Add(C);
    // The seven cities are the suggestions offered as the user types.
    edtSearch->SetItems(&Cities);
    // Enables the pinyin filter, matching the hint, which invites pinyin initials as well as city
    // names.
    edtSearch->Options()->SetActivePinyinFilter(true);
    edtSearch->Options()->SetItemHeight(25);

    // Right column at x 500: captions take 500 to 592, and edits take 604 to 934, inside the 960
    // px width.
    edt3 = RowEdit(G, Middle, 0, u"输入 123", u"请试试输入123");
    edt3->SetName(u"edt3");
    Borders(edt3, u"EditStyle2Normal", u"EditStyle2Hot");
    ImageItem(edt3, u"ed1", agRight, 24, 7);
    // Every text change re-picks edt3's picture through edt3Change.
    edt3->OnChange = [this](TObject*) { edt3Change(); };
    edtFind = RowEdit(G, Middle, 1, u"搜索图标", u"搜索");
    edtFind->SetName(u"edtFind");
    ImageItem(edtFind, u"PelluxSearch_icon", agRight, 26, 5);
    edtStyle3 = RowEdit(G, Middle, 2, u"样式 3", u"边框样式 3");
    edtStyle3->SetName(u"edtStyle3");
    Borders(edtStyle3, u"EditStyle3Normal", u"EditStyle3Hot");
    edtStyle4 = RowEdit(G, Middle, 3, u"样式 4", u"边框样式 4");
    edtStyle4->SetName(u"edtStyle4");
    Borders(edtStyle4, u"EditStyle4Normal", u"EditStyle4Hot");
    edtStyle5 = RowEdit(G, Middle, 4, u"样式 5", u"边框样式 5");
    edtStyle5->SetName(u"edtStyle5");
    Borders(edtStyle5, u"EditStyle5Normal", u"EditStyle5Normal");
}

void TSubBaseFrame4::CreateCombos() {
    // The group's top is 294 and its height is 520 − 294 = 226.
    TPelluxShape* G =
        PageGroup(pnlCenter, Bounds(0, EditsHeight + 16, 300, BlockHeight - EditsHeight - 16), u"ComboBox");
    // The first combo's label is at 48 and its box spans 70 to 100. The second starts at 126,
    // leaving 26 px between them.
    cbb1 = Combo(G, 48, u"可编辑", csDropDown);
    cbb1->SetName(u"cbb1");
    cbb2 = Combo(G, 126, u"下拉列表", csDropDownList);
    cbb2->SetName(u"cbb2");
}

void TSubBaseFrame4::CreateLists() {
    const int Top = EditsHeight + 16;
    TPelluxShape* G = PageGroup(pnlCenter, Bounds(316, Top, BlockWidth - 316, BlockHeight - Top), u"ListBox");
    // W = (960 − 316 − 54) / 2 = 295 and H = 520 − 294 − 66 = 160. With margins of 18 px, the
    // second list starts at 36 + 295 = 331 and ends at 626, leaving 18 px of the 644 px group.
    const int W = (BlockWidth - 316 - 18 * 3) / 2, H = BlockHeight - Top - 48 - 18;
    tree1 = List(G, Bounds(18, 48, W, H), sb1);
    tree1->SetName(u"tree1");
    tree2 = List(G, Bounds(36 + W, 48, W, H), sb2);
    tree2->SetName(u"tree2");
    tree2->OnPaintText = [this](TObject*, TCanvas* Canvas, PQvNode Node, int, TQvTextType) {
        tree2PaintText(Canvas, Node);
    };
    tree1->OnDblClick = [this](TObject*) { tree1DblClick(); };
}

TPelluxStringTree* TSubBaseFrame4::List(TWinControl* Parent, const TRect& R, TPelluxScrollBar*& Bar) {
    // The frame around list and bar.
    auto* Frame = Make<TPelluxPanel>(Parent, R);
    // An opaque white frame with a one-pixel border; the bar and the list sit 1 px inside it.
    Frame->SetAlpha(255);
    Frame->SetColor(clWhite);
    Frame->SetDoubleBorder(false);
    Frame->SetBorderColor(RGB(218, 225, 234));
    // With a width of 295, the list covers 1 to 282 and the bar 282 to 294, just inside the right
    // border.
    Bar = Make<TPelluxScrollBar>(Frame, Bounds(R.Width() - 13, 1, 12, R.Height() - 2));
    Bar->SetKind(sbVertical);
    auto* T = Make<TPelluxStringTree>(Frame, Bounds(1, 1, R.Width() - 14, R.Height() - 2));
    T->SetBorderStyle(bsNone);
    T->SetColor(clWhite);
    T->SetDefaultNodeHeight(24);
    // Each node's data holds exactly one String. This size has to be set before FillList
    // constructs Strings in the node data.
    T->SetNodeDataSize(static_cast<int>(sizeof(String)));
    T->Font()->SetName(DemoFaceName);
    T->Font()->SetSize(9);
    T->Font()->SetColor(DemoInk);
    TQvTreeOptions* O = T->TreeOptions();
    O->SetPaintOptions(TQvPaintOptions{toHideFocusRect, toThemeAware, toShowHorzGridLines});
    O->SetSelectionOptions(TQvSelectionOptions{toFullRowSelect});
    O->SetMiscOptions(TQvMiscOptions{toCheckSupport, toWheelPanning});
    TQvTreeHeader* H = T->Header();
    // One owner-drawn column that the header auto-sizes to the tree width.
    TQvTreeColumn* Column = H->Columns()->Add();
    Column->SetText(u"内容");
    Column->SetStyle(vsOwnerDraw);
    H->SetAutoSizeIndex(0);
    H->SetHeight(26);
    H->Font()->SetName(DemoFaceName);
    H->Font()->SetSize(9);
    H->Font()->SetColor(DemoMuted);
    // hoOwnerDraw hands header painting to the OnHeaderDraw handler below.
    H->SetOptions(H->Options().Include(hoVisible).Include(hoAutoResize).Include(hoOwnerDraw));
    // A flat header: a pale band with a hairline under it.
    T->OnHeaderDraw = [T](TQvTreeHeader* Sender, TCanvas* C, TQvTreeColumn* Col, const TRect& R, bool, bool,
                          TQvDropMarkMode) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(RGB(246, 248, 251));
        C->FillRect(R);
        C->Brush()->SetColor(RGB(226, 231, 238));
        C->FillRect(Rect(R.Left, R.Bottom - 1, R.Right, R.Bottom));
        C->SetFont(Sender->Font());
        C->Brush()->SetStyle(bsClear);
        // The caption is inset 8 px, scaled to T's DPI, from the column's left edge.
        TRect Text = Rect(R.Left + ScaleByDPI(T, 8), R.Top, R.Right, R.Bottom);
        C->TextRect(Text, Col->Text(), TTextFormat{tfSingleLine, tfVerticalCenter, tfLeft, tfNoPrefix});
    };
    // Links the tree to the separate bar made above instead of a scroll bar of its own.
    T->SetVScrollBar(Bar);
    // Every cell shows its node's String, because the tree has only one column.
    T->OnGetText = [T](TObject*, PQvNode Node, int, TQvTextType, String& Cell) { Cell = RowText(T, Node); };
    // The String was built with placement new in FillList, so it is ended explicitly here without
    // freeing the node memory.
    T->OnFreeNode = [T](TObject*, PQvNode Node) { T->GetNodeData<String>(Node)->~String(); };
    return T;
}

const String& TSubBaseFrame4::RowText(TPelluxStringTree* Tree, PQvNode Node) {
    // Returns a reference into the node's data, which is valid only while that node exists.
    return *Tree->GetNodeData<String>(Node);
}

void TSubBaseFrame4::FillList(TPelluxStringTree* Tree, const String& Phrase, int Count) {
    // BeginUpdate and EndUpdate bracket the whole refill.
    Tree->BeginUpdate();
    // Clearing first means a second InitData replaces the rows instead of adding more.
    Tree->Clear();
    for (int I = 1; I <= Count; ++I) {
        const PQvNode Node = Tree->AddChild(nullptr);
        // For example, Phrase "客户回访记录 " with I = 3 gives "客户回访记录 3".
        new (Tree->GetNodeData(Node)) String(Phrase + IntToStr(I));
        Tree->SetCheckType(Node, ctCheckBox);
        Tree->SetCheckState(Node, csUncheckedNormal);
    }
    Tree->EndUpdate();
}

void TSubBaseFrame4::InitData() {
    TSubBaseFrame::InitData();
    FillList(tree1, u"客户回访记录 ", 10);
    FillList(tree2, u"库存预警商品 ", 20);
}

void TSubBaseFrame4::edt3Change() {
    // Shows ed2 only when the text is exactly "123"; any other text, such as "1234", goes back to
    // ed1.
    edt3->EdItems()->Items(0)->SetImage(edt3->Text() == u"123" ? u"ed2" : u"ed1");
}

void TSubBaseFrame4::tree2PaintText(TCanvas* Canvas, PQvNode Node) {
    // Selected rows keep the tree's own text colour.
    if (tree2->Selected(Node)) return;
    // Index 0, the row numbered 1, takes EvenRow; Index 1 takes OddRow, and so on.
    Canvas->Font()->SetColor(Node->Index % 2 == 1 ? OddRow : EvenRow);
}

void TSubBaseFrame4::tree1DblClick() {
    const PQvNode Node = tree1->FocusedNode();
    // A double click with no focused row does nothing.
    if (Node == nullptr) return;
    SkinMessageBox(u"点击事件", u"Clicked on " + RowText(tree1, Node), micOK, {mbOK});
}

void TSubBaseFrame4::Resize() {
    TSubBaseFrame::Resize();
    // The null check covers a Resize that arrives while pnlCenter has not been made yet.
    if (pnlCenter != nullptr) CentreInPage(this, pnlCenter);
}
