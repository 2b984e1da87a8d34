/*
 * Builds the users card: a centred, transparent panel holding a title, "保存", a two-button
 * "周报"/"月报" switch, "删除" and a draw tree whose ten rows are owner-painted column by column. Each
 * row's data is a TUserRow built in place in the node's data area and destroyed in OnFreeNode.
 * Painting the action column stores the "详细..." button's rectangle in the row. The cursor callback
 * hit-tests the pointer against that rectangle and sets ButtonHot through SetHotRow, and a click
 * in that column only acts while ButtonHot is set. Pictures are read on first use and cached by
 * file name.
 */
#include "app/frmSub2.h"

#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxMessageBox.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxTree.h"
#include "draw/uPelluxCanvas.h"
#include "draw/uPelluxDPI.h"
#include "draw/uQvColor32.h"
#include "draw/uQvPolygons.h"
#include "draw/uQvSurface.h"
#include "draw/uQvVectors.h"
#include "platform/uQvInput.h"
#include "platform/uQvPaths.h"
#include "platform/uQvRandom.h"
#include "platform/uQvStrUtils.h"

namespace {

// Layout sizes in unscaled pixels, passed through ScaleByDPI wherever they are used; CardHeight
// works out to 64 + 40 + 10 × 60 + 2 = 706.
constexpr int CardWidth = 800;
constexpr int BarHeight = 64;
constexpr int HeaderHeight = 40;
constexpr int RowHeight = 60;
// The bar, the header and all ten rows.
constexpr int CardHeight = BarHeight + HeaderHeight + 10 * RowHeight + 2;
constexpr TColor Ink = RGB(51, 62, 77);
constexpr TColor Accent = RGB(36, 104, 196);
// Row grounds and inks for the painting code below, given as plain TColor values.
constexpr TColor FocusedRow = 16505542;
constexpr TColor HotRow = 14344183;
constexpr TColor EvenRow = 16382457;
constexpr TColor PictureGround = 15447836;
constexpr TColor NameInk = 5722185;
constexpr TColor RoleInk = 10987431;
constexpr TColor CellInk = 9271653;
constexpr TColor HeaderLine = 14540253;
constexpr TColor DetailButton = 4874970;
constexpr TColor DetailButtonHot = 2704328;
// The pressed colours of the switch and of "删除".
constexpr TColor SwitchPressed = 3615277;
constexpr TColor DeletePressed = 5252569;

// One template user; BuildRows cycles through the three entries with I % 3, so rows 0, 3, 6 and 9
// repeat the first.
struct TSampleUser {
    const char16_t* Picture;
    const char16_t* Name;
    const char16_t* Role;
    const char16_t* City;
};
const TSampleUser SampleUsers[] = {
    {u"1.jpg", u"林晓彤", u"产品经理", u"上海"},
    {u"2.jpg", u"周子健", u"前端工程师", u"杭州"},
    {u"3.jpg", u"陈雨桐", u"视觉设计师", u"深圳"},
};

const struct {
    const char16_t* Text;
    TColor Color;
} Statuses[] = {{u"就绪", 2406903}, {u"完成", 8242234}, {u"进行中", 5252569}, {u"挂起", 16755222}};

// A rounded button at the bar's vertical offset (Y 18, height 30), left at X 0 for Resize to
// place. Only the corners in Corners are rounded, which lets two buttons join into one switch.
TPelluxCornerButton* BarButton(TWinControl* Parent, const char16_t* Name, const String& Caption, int Width,
                               TQvCorners Corners) {
    auto* B = Make<TPelluxCornerButton>(Parent, Bounds(0, 18, Width, 30));
    B->SetName(Name);
    B->SetCaption(Caption);
    B->SetCanFocused(false);
    B->SetRoundSize(6);
    B->SetCorners(Corners);
    B->Font()->SetName(u"微软雅黑");
    B->Font()->SetHeight(-13);
    return B;
}

}  // namespace

String UserStatusText(int Status) { return Statuses[Status >= 0 && Status < 4 ? Status : 0].Text; }

TColor UserStatusColor(int Status) { return Statuses[Status >= 0 && Status < 4 ? Status : 0].Color; }

// Order matters: CreateBar and CreateTable need pnlCenter, BuildRows needs tree1, and Resize
// places everything once all controls exist.
TSubBaseFrame2::TSubBaseFrame2(TComponent* AOwner) : TSubBaseFrame(AOwner) {
    pnlCenter = Make<TPelluxPanel>(this, Bounds(0, 0, CardWidth, CardHeight));
    pnlCenter->SetName(u"pnlCenter");
    pnlCenter->SetAlpha(0);
    pnlCenter->SetBorderSides({});
    CreateBar();
    CreateTable();
    BuildRows();
    Resize();
}

TSubBaseFrame2::~TSubBaseFrame2() = default;

void TSubBaseFrame2::CreateBar() {
    lblTitle = Make<TPelluxLabel>(pnlCenter, Bounds(4, 20, 10, 10));
    lblTitle->SetName(u"lblTitle");
    lblTitle->Font()->SetName(u"微软雅黑");
    lblTitle->Font()->SetHeight(-18);
    lblTitle->Font()->SetStyle(TFontStyles{fsBold});
    lblTitle->Font()->SetColor(Ink);
    lblTitle->SetCaption(u"活跃用户");

    btnSave = Make<TPelluxColorButton>(pnlCenter, Bounds(0, 18, 84, 30));
    btnSave->SetName(u"btnSave");
    btnSave->SetCaption(u"保存");
    btnSave->SetCanFocused(false);
    btnSave->SetRoundFrame(true);
    btnSave->SetRoundSize(6);
    btnSave->SetNormalColor(Accent);
    btnSave->SetHotColor(RGB(56, 126, 218));
    btnSave->SetPressedColor(RGB(26, 84, 166));
    btnSave->SetBorderColor(Accent);
    btnSave->Font()->SetName(u"微软雅黑");
    btnSave->Font()->SetHeight(-13);
    btnSave->Font()->SetColor(clWhite);
    // Hover keeps the same white font as the normal state.
    btnSave->HotFont()->Assign(btnSave->Font());

    // The halves round only their outer corners and share group index 1, the switch's group;
    // btnWeek starts down.
    btnWeek = BarButton(pnlCenter, u"btnWeek", u"周报", 64, TQvCorners{TopLeft, BottomLeft});
    btnMonth = BarButton(pnlCenter, u"btnMonth", u"月报", 64, TQvCorners{TopRight, BottomRight});
    for (TPelluxCornerButton* B : {btnWeek, btnMonth}) {
        B->SetGroupIndex(1);
        B->SetPressedColor(SwitchPressed);
    }
    btnWeek->SetDown(true);
    // All four corners rounded: a standalone button.
    btn4 = BarButton(pnlCenter, u"btn4", u"删除", 84, TQvCorners{TopLeft, TopRight, BottomLeft, BottomRight});
    btn4->SetPressedColor(DeletePressed);
    btn4->SetImage(u"icons8-waste-24");
    btn4->ImageOffset()->SetX(8);
    btn4->ImageOffset()->SetY(3);
    btn4->CaptionOffset()->SetX(12);
    btn4->OnClick = [this](TObject*) { btn4Click(); };
}

void TSubBaseFrame2::CreateTable() {
    // Unscaled bounds below the bar; Resize sets the scaled ones.
    tree1 = Make<TPelluxDrawTree>(pnlCenter, Bounds(0, BarHeight, CardWidth, CardHeight - BarHeight));
    tree1->SetName(u"tree1");
    tree1->SetColor(clWhite);
    tree1->SetBorderStyle(bsNone);
    tree1->SetDefaultNodeHeight(RowHeight);
    // Each node reserves room for one TUserRow. BuildRows constructs the row there with placement
    // new, and OnFreeNode runs its destructor so that its String members are released.
    tree1->SetNodeDataSize(static_cast<int>(sizeof(TUserRow)));
    TQvTreeOptions* O = tree1->TreeOptions();
    O->SetPaintOptions(TQvPaintOptions{toHotTrack, toHideFocusRect, toThemeAware});
    // Selection drawing is off; tree1DrawNode paints the focused and hot grounds itself.
    O->SetSelectionOptions(TQvSelectionOptions{toFullRowSelect, toDisableDrawSelection});
    O->SetMiscOptions(TQvMiscOptions{toWheelPanning});
    TQvTreeHeader* H = tree1->Header();
    const struct {
        const char16_t* Caption;
        int Width;
    } Columns[] = {{u"", 80}, {u"姓名", 230}, {u"地点", 110}, {u"状态", 110}, {u"完成数量", 110}, {u"动作", 160}};
    for (const auto& C : Columns) {
        TQvTreeColumn* Col = H->Columns()->Add();
        Col->SetText(C.Caption);
        Col->SetWidth(C.Width);
        Col->SetStyle(vsOwnerDraw);
    }
    H->SetHeight(HeaderHeight);
    // The action column, the last, takes up width changes when the header resizes.
    H->SetAutoSizeIndex(5);
    H->SetBackground(clWhite);
    H->Font()->SetName(u"微软雅黑");
    H->Font()->SetHeight(-13);
    H->Font()->SetColor(RGB(122, 133, 148));
    H->SetOptions(H->Options().Include(hoVisible).Include(hoOwnerDraw).Include(hoAutoResize));
    // Header cells: a white ground, a one-pixel HeaderLine rule along the bottom, and the caption
    // at a DPI-scaled inset of 10 across and 9 down.
    tree1->OnHeaderDraw = [this](TQvTreeHeader* Sender, TCanvas* C, TQvTreeColumn* Col, const TRect& R, bool, bool,
                                 TQvDropMarkMode) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(clWhite);
        C->FillRect(R);
        C->Brush()->SetColor(HeaderLine);
        C->FillRect(Rect(R.Left, R.Bottom - 1, R.Right, R.Bottom));
        C->SetFont(Sender->Font());
        C->Brush()->SetStyle(bsClear);
        C->TextOut(R.Left + ScaleByDPI(this, 10), R.Top + ScaleByDPI(this, 9), Col->Text());
    };
    // FHotNode is cleared first so that SetHotRow never reads a freed row; the destructor call
    // pairs with the placement new in BuildRows.
    tree1->OnFreeNode = [this](TObject*, PQvNode Node) {
        if (Node == FHotNode) FHotNode = nullptr;
        Row(Node)->~TUserRow();
    };
    // The cursor query doubles as the hover tracker: this is where the button's hot state is
    // updated.
    tree1->OnGetCursor = [this](TObject*, TCursor& Cursor) { tree1GetCursor(Cursor); };
    tree1->OnMouseLeave = [this](TObject*) { SetHotRow(nullptr, false); };
    tree1->OnNodeClick = [this](TObject*, const THitInfo& Hit) { tree1NodeClick(Hit); };
    tree1->OnDrawNode = [this](TObject*, const TQvPaintInfo& Info) { tree1DrawNode(Info); };
}

void TSubBaseFrame2::Resize() {
    TSubBaseFrame::Resize();
    // Resize can run before CreateTable has made tree1; until then there is nothing to place.
    if (tree1 == nullptr) return;
    const auto S = [this](int V) { return ScaleByDPI(this, V); };
    // W and H are the card size in device pixels; every position below is in these scaled units.
    const int W = S(CardWidth), H = S(CardHeight);
    // Centred, halves cut toward zero: a page smaller than the card shows its middle.
    pnlCenter->SetBounds((Width() - W) / 2, (Height() - H) / 2, W, H);
    // From the right: "删除", the switch (its halves sharing a border line), "保存".
    const int Gap = S(12);
    // Chained right to left from the card's right edge. E.g. W 800, Gap 12 and widths 84, 64, 64,
    // 84: btn4 at 716, btnMonth at 640, btnWeek at 577 (one pixel of overlap), btnSave at 481.
    btn4->SetLeft(W - btn4->Width());
    btnMonth->SetLeft(btn4->Left() - Gap - btnMonth->Width());
    btnWeek->SetLeft(btnMonth->Left() - btnWeek->Width() + 1);
    btnSave->SetLeft(btnWeek->Left() - Gap - btnSave->Width());
    tree1->SetBounds(0, S(BarHeight), W, H - S(BarHeight));
}

// ---- Rows -------------------------------------------------------------------------------

TUserRow* TSubBaseFrame2::Row(PQvNode Node) const { return tree1->GetNodeData<TUserRow>(Node); }

// BeginUpdate and EndUpdate bracket the rebuild. Clear frees the old nodes through OnFreeNode, and
// the default height is set scaled here because CreateTable set it unscaled.
void TSubBaseFrame2::BuildRows() {
    tree1->BeginUpdate();
    tree1->Clear();
    tree1->SetDefaultNodeHeight(ScaleByDPI(this, RowHeight));
    for (int I = 0; I < 10; ++I) {
        const TSampleUser& U = SampleUsers[I % 3];
        // Placement new into the node's data area, sized in CreateTable.
        auto* R = new (tree1->GetNodeData(tree1->AddChild(nullptr))) TUserRow;
        // ID and Count are random, so they change between builds and may repeat across rows.
        R->ID = IntToStr(100 + Random(500));
        R->Picture = U.Picture;
        R->Name = U.Name;
        R->Role = U.Role;
        R->City = U.City;
        R->Status = static_cast<uint8_t>(I % 4);
        R->Count = 5 + Random(100);
    }
    tree1->EndUpdate();
}

// The map owns every surface; callers get a non-owning pointer. A miss loads from AppImagesPath()
// plus the name.
TSurface32* TSubBaseFrame2::Picture(const String& FileName) {
    auto Found = FPictures.find(FileName);
    if (Found == FPictures.end()) {
        auto Surface = std::make_unique<TSurface32>();
        try {
            Surface->LoadFromFile(AppImagesPath() + FileName);
        } catch (const std::exception&) {
            // Remembered as missing: the circle shows its ground, and the file is not read
            // again at every paint.
            Surface.reset();
        }
        // Stores the result even when it is null, so a missing file is cached too.
        Found = FPictures.emplace(FileName, std::move(Surface)).first;
    }
    return Found->second.get();
}

// ---- Pointer ----------------------------------------------------------------------------

void TSubBaseFrame2::tree1GetCursor(TCursor& Cursor) {
    // The screen position is turned into tree client coordinates, the same space in which
    // tree1DrawNode stored each row's Button.
    TPoint P;
    if (!GetCursorPos(&P)) return;
    P = tree1->ScreenToClient(P);
    const PQvNode Node = tree1->GetNodeAt(P.X, P.Y);
    const bool Hot = Node != nullptr && PtInRect(Row(Node)->Button, P);
    SetHotRow(Node, Hot);
    Cursor = Hot ? crHandPoint : crDefault;
}

// Clears the flag on the previous hot row when the pointer moves to another row or leaves, then
// records Node. A node is repainted only when its flag actually changes, so ordinary moves
// invalidate nothing.
void TSubBaseFrame2::SetHotRow(PQvNode Node, bool Hot) {
    if (FHotNode != nullptr && FHotNode != Node && Row(FHotNode)->ButtonHot) {
        Row(FHotNode)->ButtonHot = false;
        tree1->InvalidateNode(FHotNode);
    }
    FHotNode = Node;
    if (Node == nullptr || Row(Node)->ButtonHot == Hot) return;
    Row(Node)->ButtonHot = Hot;
    tree1->InvalidateNode(Node);
}

void TSubBaseFrame2::tree1NodeClick(const THitInfo& Hit) {
    // Only the action column counts, and only while its button is hot, so a click elsewhere in the
    // row just focuses it.
    if (Hit.HitNode == nullptr || Hit.HitColumn != 5 || !Row(Hit.HitNode)->ButtonHot) return;
    const TUserRow R = *Row(Hit.HitNode);
    SkinMessageBox(u"按钮点击事件", R.Name + u"\r" + R.Role + u"\r" + R.City, micOK, {mbOK});
}

void TSubBaseFrame2::btn4Click() {
    const PQvNode Node = tree1->FocusedNode();
    if (Node == nullptr) return;
    // Taken before the modal question, so that the check below can tell whether this frame still
    // exists once the box returns.
    const TQvAliveCheck Alive = AliveCheck();
    const TModalResult Answer = SkinMessageBox(u"确认删除", Row(Node)->Name, micQuestion, {mbYes, mbNo});
    // The question's loop may have closed the page, or the row gone meanwhile.
    if (!Alive.Alive() || Answer != mrYes || tree1->FocusedNode() != Node) return;
    // Deleting frees the node through OnFreeNode, which also clears FHotNode if this row was hot.
    tree1->DeleteNode(Node);
}

// ---- Painting ---------------------------------------------------------------------------

void TSubBaseFrame2::tree1DrawNode(const TQvPaintInfo& Info) {
    TCanvas* C = Info.Canvas;
    TUserRow& R = *Row(Info.Node);
    const TRect& Cell = Info.CellRect;
    const auto S = [this](int V) { return ScaleByDPI(this, V); };
    // Striped by index: odd rows white, even rows EvenRow; focus takes precedence over hover.
    TColor Ground = Info.Node->Index % 2 == 1 ? clWhite : EvenRow;
    if (Info.Node == tree1->FocusedNode())
        Ground = FocusedRow;
    else if (Info.Node == tree1->HotNode())
        Ground = HotRow;
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Ground);
    C->FillRect(Cell);
    C->Font()->SetName(u"微软雅黑");
    C->Font()->SetHeight(-S(13));
    // Columns 1, 3 and 5 are drawn as graphics; 0, 2 and 4 share the text branch.
    switch (Info.Column) {
        case 1: DrawUser(C, R, Cell); break;
        case 3:
            DrawPill(C, Cell.Left + S(3), Cell.Top + S(18), S(60), S(24), S(6), UserStatusColor(R.Status),
                     UserStatusText(R.Status));
            break;
        case 5: {
            const TRect Pill = Bounds(Cell.Left + S(8), Cell.Top + S(18), S(80), S(24));
            DrawPill(C, Pill.Left, Pill.Top, Pill.Width(), Pill.Height(), S(3),
                     R.ButtonHot ? DetailButtonHot : DetailButton, u"详细...");
            // RowTop is added to the vertical edges only, matching the client coordinates
            // tree1GetCursor tests; e.g. a row whose display rect starts at 120 stores a Button
            // top of 138 for a pill top of 18.
            const int RowTop = tree1->GetDisplayRect(Info.Node, -1, false).Top;
            R.Button = Rect(Pill.Left, Pill.Top + RowTop, Pill.Right, Pill.Bottom + RowTop);
            break;
        }
        default: {
            // Column 0 shows the ID after "#", column 2 the city, and the remaining column in this
            // branch (4) the count.
            const String Text = Info.Column == 0 ? u"#" + R.ID : Info.Column == 2 ? R.City : IntToStr(R.Count);
            C->Font()->SetColor(CellInk);
            C->Brush()->SetStyle(bsClear);
            C->TextOut(Cell.Left + S(8), Cell.Top + S(20), Text);
            break;
        }
    }
}

// A 40-pixel circle at inset 10 with PictureGround as its ground, the name in bold at X 70, and
// the role 23 pixels lower.
void TSubBaseFrame2::DrawUser(TCanvas* C, const TUserRow& R, const TRect& Cell) {
    const auto S = [this](int V) { return ScaleByDPI(this, V); };
    DrawImageInEllipse(C->Handle(), Bounds(Cell.Left + S(10), Cell.Top + S(10), S(40), S(40)), Picture(R.Picture),
                       PictureGround);
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetStyle(TFontStyles{fsBold});
    C->Font()->SetColor(NameInk);
    C->TextOut(Cell.Left + S(70), Cell.Top + S(9), R.Name);
    C->Font()->SetStyle(TFontStyles{});
    C->Font()->SetColor(RoleInk);
    C->TextOut(Cell.Left + S(70), Cell.Top + S(9) + S(23), R.Role);
}

void TSubBaseFrame2::DrawPill(TCanvas* C, int X, int Y, int W, int H, int Radius, TColor Color, const String& Text) {
    // The cell's pixels under the pill, the antialiased pill filled over them, and back.
    TSurface32 Pill;
    Pill.SetSize(W, H);
    Pill.Draw(Pill.BoundsRect(), Bounds(X, Y, W, H), C->Handle());
    // An even-odd fill of a rounded-rectangle polygon covering the whole surface.
    FillPolygonFS(&Pill, RoundRectPoints({0, 0, static_cast<float>(W), static_cast<float>(H)},
                                         static_cast<float>(Radius)),
                  ToColor32(Color), pfAlternate);
    Pill.DrawTo(C->Handle(), X, Y);
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetStyle(TFontStyles{});
    C->Font()->SetColor(clWhite);
    TRect R = Bounds(X, Y, W, H);
    // tfNoPrefix keeps an "&" in the text as a literal character.
    C->TextRect(R, Text, TTextFormat{tfSingleLine, tfCenter, tfVerticalCenter, tfNoPrefix});
}
