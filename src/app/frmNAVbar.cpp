/*
 * Builds the navigation side panel: a header with a round picture and a message line, a tree of
 * groups and entries, and two bottom buttons that switch the tree between a system set and a
 * custom set. Each set is a static table of TEntry records that FillTree turns into tree nodes;
 * each node holds a TNAVBarItemRec built in place in AddEntries and destroyed in OnFreeNode. The
 * tree is owner-drawn by level, from image lists made in the constructor and from il16, which
 * DoApplySkin loads. Clicking an entry with a positive ID marks it bold and raises OnNAVBarClick,
 * while ClickNAVItemByID and RefreshNAVItemByID fire or mark an entry by its ID.
 */
#include "app/frmNAVbar.h"

#include <memory>
#include <new>

#include "app/uNAVbarIcons.h"
#include "app/uSkinLib.h"
#include "controls/uPelluxCircleShape.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxHtmlLabel.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxScrollBar.h"
#include "controls/uPelluxTree.h"
#include "draw/uPelluxDPI.h"
#include "framework/uQvImgList.h"
#include "framework/uQvPictures.h"
#include "platform/uQvInput.h"

// The destructor clears this only while it still points at the frame being destroyed.
TNAVbarFrame* NAVbarFrame = nullptr;

// An entry of a navigation set: a group or sub-group (ID -1) with its entries, or an item.
struct TNAVbarFrame::TEntry {
    // Groups and sub-groups carry -1 here, so the positive IDs are what mark clickable entries
    // (see the cursor and click handlers).
    int ID;
    // Kept as a raw pointer in the node's record, so it must outlive the tree; the static tables
    // below use literals.
    const char16_t* Caption;
    // For a top-level group, this indexes GroupIcons (il15 and il17); for a deeper row, it indexes
    // EntryIcons (il16).
    int Image;
    std::vector<TEntry> Children = {};
    // Only acted on when Children is non-empty.
    bool Expanded = true;
};

namespace {

constexpr int HeaderHeight = 137;
constexpr int ButtonsHeight = 96;
constexpr int RowHeight = 35;
// Also used for the buttons' text and to tint the group icons and arrows in il15, il88 and il96.
constexpr TColor GroupText = 6974570;
constexpr TColor EntryText = 3355443;
constexpr TColor EntryHotText = 6244583;
constexpr TColor SubLevelGround = 16316664;
// Also used for the top border of the buttons panel.
constexpr TColor RowLine = 15527148;
// The buttons' colours until the scheme gives its own.
constexpr TColor ButtonHot = 14454598;
constexpr TColor ButtonPressed = 14326102;

// The icons of il16, in their order.
const char16_t* const EntryIcons[] = {
    u"t5", u"icons8-account-17", u"icons8-combo-chart-17", u"icons8-communication-17",
    u"icons8-community-grants-17", u"icons8-device-manager-17", u"icons8-encashment-car-17",
    u"icons8-expired-17", u"icons8-group-task-17", u"icons8-hierarchy-17", u"icons8-home-17",
    u"icons8-inspection-17", u"icons8-name-tag-17", u"icons8-network-drive-17", u"icons8-people-17",
    u"icons8-planner-17", u"icons8-processor-17", u"icons8-receipt-17", u"icons8-services-17",
    u"icons8-settings-17", u"icons8-study-17", u"icons8-survey-17", u"icons8-wallet-17",
    u"icons8-webcam-17", u"icons8-chart-17", u"icons8-desktop-download-17 (1)",
};
// The group icons of il15 and il17, in their order.
const char16_t* const GroupIcons[] = {u"icons8-services-17", u"icons8-receipt-17", u"icons8-encashment-car-17",
                                      u"icons8-network-drive-17"};

// The list is owned by Owner and goes with it.
TImageList* NewList(TComponent* Owner, const char16_t* Name, int W, int H) {
    auto* List = new TImageList(Owner);
    List->SetName(Name);
    List->SetSize(W, H);
    return List;
}

}  // namespace

TNAVbarFrame::TNAVbarFrame(TComponent* AOwner)
    : TSubBaseFrame(AOwner),
      FScaledIcons(std::make_unique<TScaledIconLists>()),
      FMeasure(std::make_unique<TBitmap>(1, 1)) {
    SetBounds(0, 0, 214, 720);
    // The header shows the panel it sits on through.
    SetParentColor(true);
    // il15 holds the group icons in group-text colour and il17 holds the same icons in white for
    // the focused group, so one index picks the matching picture in both.
    il15 = NewList(this, u"il15", 17, 17);
    il17 = NewList(this, u"il17", 17, 17);
    // Left empty here; DoApplySkin fills it from EntryIcons.
    il16 = NewList(this, u"il16", 17, 17);
    il88 = NewList(this, u"il88", 8, 8);
    il96 = NewList(this, u"il96", 9, 6);
    for (const char16_t* Name : GroupIcons) {
        AddTintedIcon(il15, Name, GroupText);
        AddTintedIcon(il17, Name, clWhite);
    }
    AddArrows(il88, il96, GroupText, clWhite);
    // The order matters: BuildSystemNAV fills qvdtNav, so CreateTree must run before it.
    CreateHeader();
    CreateButtons();
    CreateTree();
    // The system set is shown first, matching btnDefaultNAV being down.
    BuildSystemNAV();
}

TNAVbarFrame::~TNAVbarFrame() {
    // The tree's nodes go while the marks they clear still exist.
    EndBeforeDelete();
    if (NAVbarFrame == this) NAVbarFrame = nullptr;
}

void TNAVbarFrame::CreateHeader() {
    // Alpha 0 lets the frame's parent colour show through the header.
    pnl3 = Make<TPelluxPanel>(this, Bounds(0, 0, Width(), HeaderHeight));
    pnl3->SetName(u"pnl3");
    pnl3->SetAlign(alTop);
    pnl3->SetAlpha(0);
    pnl3->SetBorderSides({});
    // Centred for the starting width, for example (214 - 80) / 2 = 67; Resize re-centres it later.
    csHeader = Make<TPelluxCircleShape>(pnl3, Bounds((Width() - 80) / 2, 18, 80, 80));
    csHeader->SetName(u"csHeader");
    csHeader->SetPicture(u"default_handsome");
    csHeader->SetColor(clWhite);
    lblMessages = Make<TPelluxHtmlLabel>(pnl3, Bounds(0, 106, Width(), 20));
    lblMessages->SetName(u"lblMessages");
    lblMessages->SetAutoSize(false);
    lblMessages->SetAlignmentHorizontal(taCenter);
    lblMessages->Font()->SetName(u"微软雅黑");
    lblMessages->Font()->SetHeight(-12);
    lblMessages->Font()->SetColor(clWhite);
    lblMessages->SetHyperLinkFontHotColor(RGB(255, 214, 102));
    lblMessages->SetCaption(u"未读消息<a href=\"Flag1\"><font color=\"$005054D9\"> 5 </font></a>条");
}

void TNAVbarFrame::CreateButtons() {
    pnl2 = Make<TPelluxPanel>(this, Bounds(0, Height() - ButtonsHeight, Width(), ButtonsHeight));
    pnl2->SetName(u"pnl2");
    pnl2->SetAlign(alBottom);
    pnl2->SetAlpha(255);
    pnl2->SetColor(clWhite);
    pnl2->SetBorderSides({sdTop});
    pnl2->SetDoubleBorder(false);
    pnl2->SetBorderColor(RowLine);
    const auto Button = [this](const char16_t* Name, const char16_t* Caption, const char16_t* Image,
                               const char16_t* HotImage) {
        // These bounds are provisional; LayOutButtons sets the real ones.
        auto* B = Make<TPelluxColorButton>(pnl2, Bounds(0, 1, 107, ButtonsHeight - 1));
        B->SetName(Name);
        B->SetCaption(Caption);
        B->SetCanFocused(false);
        B->SetGroupIndex(1);
        B->SetImage(Image);
        B->SetHotImage(HotImage);
        B->SetNormalColor(clWhite);
        B->SetHotColor(ButtonHot);
        B->SetPressedColor(ButtonPressed);
        B->Font()->SetName(u"微软雅黑");
        B->Font()->SetHeight(-12);
        B->Font()->SetColor(GroupText);
        // The hot font copies the normal font first, so only its colour differs.
        B->HotFont()->Assign(B->Font());
        B->HotFont()->SetColor(clWhite);
        return B;
    };
    btnDefaultNAV = Button(u"btnDefaultNAV", u"系统导航", u"defaultnav", u"defaultnav_hot");
    btnCustomNAV = Button(u"btnCustomNAV", u"常用功能", u"customnav", u"customnav_hot");
    btnDefaultNAV->SetDown(true);
    // Each button sets itself down before rebuilding, so the pressed button always names the set
    // on show.
    btnDefaultNAV->OnClick = [this](TObject*) {
        btnDefaultNAV->SetDown(true);
        BuildSystemNAV();
    };
    btnCustomNAV->OnClick = [this](TObject*) {
        btnCustomNAV->SetDown(true);
        BuildCustomNAV();
    };
    LayOutButtons();
}

void TNAVbarFrame::LayOutButtons() {
    // Resize calls this as soon as pnl3 exists, which is before the buttons do; btnCustomNAV is
    // made last, so its presence means both exist.
    if (btnCustomNAV == nullptr) return;
    // Two halves side by side, the icon above the caption in each.
    const int Half = pnl2->ClientWidth() / 2;
    const int H = pnl2->ClientHeight() - 1;
    btnDefaultNAV->SetBounds(0, 1, Half, H);
    // The second button takes the remainder, so an odd width is fully covered: 213 splits into 106
    // and 107.
    btnCustomNAV->SetBounds(Half, 1, pnl2->ClientWidth() - Half, H);
    for (TPelluxColorButton* B : {btnDefaultNAV, btnCustomNAV}) {
        // The offsets are given in 96-dpi units, so the width is brought back to that scale first.
        // For example, at 144 dpi a 160-wide button gives W = 106 and an image X of (106 - 24) / 2
        // = 41.
        const int W = MulDiv(B->Width(), USER_DEFAULT_SCREEN_DPI, ScaleByDPI(this, USER_DEFAULT_SCREEN_DPI));
        B->ImageOffset()->SetX((W - 24) / 2);
        B->ImageOffset()->SetY(20);
        B->CaptionOffset()->SetY(46);
    }
}

void TNAVbarFrame::CreateTree() {
    // The tree and its bars on white, whatever the frame's own colour.
    pnlTree = Make<TPelluxPanel>(this, Bounds(0, HeaderHeight, Width(), 300));
    pnlTree->SetName(u"pnlTree");
    pnlTree->SetAlign(alClient);
    pnlTree->SetAlpha(255);
    pnlTree->SetColor(clWhite);
    pnlTree->SetBorderSides({});
    sb1 = Make<TPelluxScrollBar>(pnlTree, Bounds(Width() - 12, 0, 12, 300));
    sb1->SetName(u"sb1");
    sb1->SetKind(sbVertical);
    sb1->SetAlign(alRight);
    sb2 = Make<TPelluxScrollBar>(pnlTree, Bounds(0, 288, Width(), 12));
    sb2->SetName(u"sb2");
    sb2->SetKind(sbHorizontal);
    sb2->SetAlign(alBottom);
    qvdtNav = Make<TPelluxDrawTree>(pnlTree, Bounds(0, 0, Width(), 300));
    qvdtNav->SetName(u"qvdtNav");
    qvdtNav->SetAlign(alClient);
    qvdtNav->SetColor(clWhite);
    qvdtNav->SetBorderStyle(bsNone);
    qvdtNav->SetDefaultNodeHeight(RowHeight);
    // Each node holds exactly one TNAVBarItemRec, constructed with placement new in AddEntries.
    qvdtNav->SetNodeDataSize(static_cast<int>(sizeof(TNAVBarItemRec)));
    qvdtNav->Font()->SetName(u"微软雅黑");
    qvdtNav->Font()->SetSize(10);
    TQvTreeOptions* O = qvdtNav->TreeOptions();
    O->SetPaintOptions(TQvPaintOptions{toHotTrack, toHideFocusRect, toThemeAware});
    O->SetSelectionOptions(TQvSelectionOptions{toFullRowSelect, toDisableDrawSelection});
    O->SetMiscOptions(TQvMiscOptions{toToggleOnDblClick, toWheelPanning});
    O->SetAutoOptions(TQvAutoOptions{toAutoScrollOnExpand, toAutoChangeScale});
    qvdtNav->SetVScrollBar(sb1);
    qvdtNav->SetHScrollBar(sb2);

    // Clears the remembered nodes so they never dangle, then runs the record's destructor
    // explicitly, since the record was built in place.
    qvdtNav->OnFreeNode = [this](TObject*, PQvNode Node) {
        if (Node == FLastClickNode) FLastClickNode = nullptr;
        if (Node == FLastClickGroupNode) FLastClickGroupNode = nullptr;
        Item(Node)->~TNAVBarItemRec();
    };
    // Only top-level rows may take focus, so FocusedNode is always a group or null; the painting
    // relies on this for the coloured group row.
    qvdtNav->OnFocusChanging = [this](TObject*, PQvNode, PQvNode New, int, int, bool& Allowed) {
        Allowed = New == nullptr || qvdtNav->GetNodeLevel(New) == 0;
    };
    qvdtNav->OnGetCursor = [this](TObject*, TCursor& Cursor) {
        TPoint P;
        if (!GetCursorPos(&P)) return;
        P = qvdtNav->ScreenToClient(P);
        const PQvNode Node = qvdtNav->GetNodeAt(P.X, P.Y);
        // A hand cursor is shown over entries with a positive ID; groups and sub-groups keep the
        // default.
        Cursor = Node != nullptr && Item(Node)->ID > 0 ? crHandPoint : crDefault;
    };
    qvdtNav->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
        qvdtNavMouseDown(Button, Shift, X, Y);
    };
    // Expanding and collapsing both go through qvdtNavToggled, which suppresses the node click
    // that follows.
    qvdtNav->OnExpanded = [this](TObject*, PQvNode Node) { qvdtNavToggled(Node); };
    qvdtNav->OnCollapsed = [this](TObject*, PQvNode Node) { qvdtNavToggled(Node); };
    qvdtNav->OnNodeClick = [this](TObject*, const THitInfo& Hit) { qvdtNavNodeClick(Hit); };
    qvdtNav->OnDrawNode = [this](TObject*, const TQvPaintInfo& Info) { qvdtNavDrawNode(Info); };
    qvdtNav->OnGetNodeWidth = [this](TObject*, TCanvas* Canvas, PQvNode Node, int, int& W) {
        qvdtNavGetNodeWidth(Canvas, Node, W);
    };
}

void TNAVbarFrame::Resize() {
    TSubBaseFrame::Resize();
    // The constructor's SetBounds can raise Resize before the header exists.
    if (pnl3 == nullptr) return;
    csHeader->SetLeft((pnl3->ClientWidth() - csHeader->Width()) / 2);
    lblMessages->SetWidth(pnl3->ClientWidth());
    LayOutButtons();
}

// ---- The navigation sets ----------------------------------------------------------------

void TNAVbarFrame::BuildSystemNAV() {
    // Built once and kept for the program's life, so the captions the nodes point at stay valid.
    // For example, entry 1001 has image 21, which is "icons8-survey-17" in EntryIcons, and the
    // last group starts collapsed.
    static const std::vector<TEntry> System = {
        {-1, u"组件效果", 0,
         {{1000, u"常规表格", 0}, {1001, u"特殊表格", 21}, {1002, u"常用按钮", 6}, {1003, u"编辑框&下拉框", 7},
          {1004, u"标签&进度条", 8}, {1005, u"弹出子窗体", 9}, {1100, u"空白窗体", 10}, {1006, u"仪表组件", 24},
          {1007, u"下载列表", 25}, {1008, u"调用Dll中的窗体", 16}, {1009, u"自定义的Form", 19}}},
        {-1, u"销售报价", 1,
         {{2000, u"当日报价", 22},
          {-1, u"商品报价", 20, {{2001, u"A产品报价", 1}, {2002, u"B产品报价", 2}, {2003, u"C产品报价", 3}}},
          {2004, u"报价文档", 4}}},
        {-1, u"销售发货", 2,
         {{3003, u"初始化", 5},
          {-1, u"发货", 6, {{3000, u"销售发货单", 7}, {3001, u"维保发货单", 8}, {3002, u"零售开单", 9}}},
          {3005, u"发货单查询", 10}, {3006, u"销售收款", 11}, {3007, u"销售结算", 12}, {3008, u"工程施工", 13},
          {3009, u"采购", 14}, {3010, u"总货", 15}, {3011, u"财务报表", 23}}},
        {-1, u"商品库存", 3, {{4001, u"库存查询", 17}, {4002, u"库存管理", 18}}, false},
    };
    // Entries 4001 and 4002 appear in both sets, so only they can be found by ID whichever set is
    // shown.
    FillTree(System);
}

void TNAVbarFrame::BuildCustomNAV() {
    static const std::vector<TEntry> Custom = {
        {-1, u"商品库存", 0, {{4001, u"库存查询", 2}, {4002, u"库存管理", 3}}, false},
    };
    FillTree(Custom);
}

void TNAVbarFrame::FillTree(const std::vector<TEntry>& Groups) {
    qvdtNav->BeginUpdate();
    // Clearing frees every node: the remembered ones go with them (OnFreeNode).
    qvdtNav->Clear();
    // These pointers are also reset explicitly, independent of OnFreeNode.
    FLastClickNode = FLastClickGroupNode = nullptr;
    // Starting with a null parent makes the top-level entries the groups.
    AddEntries(nullptr, Groups);
    qvdtNav->EndUpdate();
}

// Recurses depth first, so a node's children exist before it is expanded.
void TNAVbarFrame::AddEntries(PQvNode Parent, const std::vector<TEntry>& Entries) {
    for (const TEntry& E : Entries) {
        const PQvNode Node = qvdtNav->AddChild(Parent);
        const bool Group = Parent == nullptr;
        new (qvdtNav->GetNodeData(Node))
            TNAVBarItemRec{E.ID, clBlack, E.Caption, E.Image, Group ? E.Image : -1};
        AddEntries(Node, E.Children);
        if (!E.Children.empty() && E.Expanded) qvdtNav->SetExpanded(Node, true);
    }
}

// ---- Finding and marking entries --------------------------------------------------------

PNAVBarItem TNAVbarFrame::Item(PQvNode Node) const { return qvdtNav->GetNodeData<TNAVBarItemRec>(Node); }

// Walks the nodes in tree order and returns the first with a matching ID. Groups all share -1, so
// callers must pass a real entry ID.
PQvNode TNAVbarFrame::FindNode(int ID) const {
    for (PQvNode N = qvdtNav->GetFirst(); N != nullptr; N = qvdtNav->GetNext(N))
        if (Item(N)->ID == ID) return N;
    return nullptr;
}

void TNAVbarFrame::ClickNAVItemByID(int ID) {
    if (ID == 0) return;
    // Raises the event without marking the row. IDs not in the current set, such as 1000 while the
    // custom set is shown, do nothing.
    if (const PQvNode Node = FindNode(ID)) Fire(OnNAVBarClick, Item(Node));
}

// Marks the row bold without raising OnNAVBarClick; an ID of 0 or an unknown ID clears the mark.
void TNAVbarFrame::RefreshNAVItemByID(int ID) { SetLastClickNode(ID == 0 ? nullptr : FindNode(ID)); }

void TNAVbarFrame::SetLastClickNode(PQvNode Node) {
    // The old and new rows are both repainted, so the bold caption moves from one to the other.
    if (FLastClickNode != nullptr) qvdtNav->InvalidateNode(FLastClickNode);
    FLastClickNode = Node;
    if (Node != nullptr) qvdtNav->InvalidateNode(Node);
}

// ---- The tree's mouse -------------------------------------------------------------------

void TNAVbarFrame::qvdtNavMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A double click toggled the row already (and the toggle set the flag).
    if (Button != mbLeft || Shift.Contains(ssDouble)) return;
    // The flag is reset on each left press, so one toggle suppresses only its own click.
    FIgnoreNodeClick = false;
    const PQvNode Node = qvdtNav->GetNodeAt(X, Y);
    // Only groups and sub-groups (ID 0 or below) can toggle here.
    if (Node == nullptr || Item(Node)->ID > 0) return;
    const TRect Row = qvdtNav->GetDisplayRect(Node, -1, false);
    // Only the rightmost 40 scaled pixels react, where the arrow is drawn; on a 200-wide row at 96
    // dpi, X must be at least 160.
    if (X < Row.Right - ScaleByDPI(this, 40)) return;
    // Set before toggling, so the node click that follows this press is ignored.
    FIgnoreNodeClick = true;
    qvdtNav->ToggleNode(Node);
}

void TNAVbarFrame::qvdtNavToggled(PQvNode Node) {
    FIgnoreNodeClick = true;
    // Any toggle sets the flag, including the tree's own double-click toggle; expanding a
    // top-level group also remembers it as the last group clicked.
    if (qvdtNav->GetNodeLevel(Node) == 0) FLastClickGroupNode = Node;
}

void TNAVbarFrame::qvdtNavNodeClick(const THitInfo& HitInfo) {
    const PQvNode Node = HitInfo.HitNode;
    // Group rows never mark or fire. A sub-group row is marked bold but fires nothing, since its
    // ID is -1.
    if (FIgnoreNodeClick || Node == nullptr || qvdtNav->GetNodeLevel(Node) == 0) return;
    SetLastClickNode(Node);
    if (Item(Node)->ID > 0) Fire(OnNAVBarClick, Item(Node));
}

// ---- Painting ---------------------------------------------------------------------------

void TNAVbarFrame::qvdtNavGetNodeWidth(TCanvas* Canvas, PQvNode Node, int& NodeWidth) {
    const int Level = qvdtNav->GetNodeLevel(Node);
    // The extra room grows by level for the indent and icon. For example, a 100-pixel caption at
    // level 1 and 96 dpi gives a width of 136.
    const int Extra = Level == 0 ? 24 : Level == 1 ? 36 : 48;
    // Asked outside painting too, when the tree's canvas has no device.
    if (Canvas == nullptr || !Canvas->HandleAllocated()) Canvas = FMeasure->Canvas();
    // The font is the one painting uses, so the measured width matches the drawn text.
    Canvas->Font()->Assign(qvdtNav->Font());
    NodeWidth = Canvas->TextWidth(Item(Node)->Caption) + ScaleByDPI(this, Extra);
}

void TNAVbarFrame::DrawIcon(TCanvas* Canvas, TImageList* List, int Index, int X, int Y) {
    // The scaled copy of the list is used when FScaledIcons returns one; otherwise the list is
    // drawn at its own size.
    if (TImageList* Scaled = FScaledIcons->For(this, List))
        Scaled->Draw(Canvas, X, Y, Index);
    else
        List->Draw(Canvas, X, Y, Index);
}

void TNAVbarFrame::qvdtNavDrawNode(const TQvPaintInfo& Info) {
    TCanvas* C = Info.Canvas;
    const PQvNode Node = Info.Node;
    const PNAVBarItem Rec = Item(Node);
    const TRect& R = Info.CellRect;
    const int Level = qvdtNav->GetNodeLevel(Node);
    const bool Expanded = qvdtNav->Expanded(Node);
    const bool Hot = Node == qvdtNav->HotNode();
    const auto S = [this](int V) { return ScaleByDPI(this, V); };
    const auto MiddleY = [&](int H) { return R.Top + (R.Height() - H) / 2; };

    // clNone leaves level-2 rows unfilled.
    TColor Ground = clNone;
    TColor Ink = EntryText;
    if (Level == 0 && Node == qvdtNav->FocusedNode()) {
        // The focused group takes the skin's colour, or the first scheme colour when no skin
        // library is assigned.
        Ground = SkinLibAssigned() ? SkinLib().RealColor() : SkinSchemeColors[0];
        Ink = clWhite;
    } else if (Level == 0) {
        Ground = clWhite;
        Ink = GroupText;
    } else if (Level == 1) {
        Ground = SubLevelGround;
        // Sub-group rows keep the plain ink when hot; only leaf rows at level 1 light up.
        Ink = Hot && !qvdtNav->HasChildren(Node) ? EntryHotText : EntryText;
    } else {
        Ink = Hot ? EntryHotText : EntryText;
    }
    if (Ground != clNone) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Ground);
        C->FillRect(R);
    }

    // The arrow of a group or sub-group at the right.
    if (Level == 0) {
        const bool Focused = Node == qvdtNav->FocusedNode();
        // The focused state picks the pair and the expanded state picks within it: focused and
        // expanded gives 0, unfocused and collapsed gives 3.
        const int Arrow = (Focused ? 0 : 2) + (Expanded ? 0 : 1);
        DrawIcon(C, il96, Arrow, R.Right - S(il96->Width()) - S(14), MiddleY(S(il96->Height())));
    } else if (Level == 1 && qvdtNav->HasChildren(Node)) {
        const int X = R.Right - S(il88->Width()) - S(15);
        C->Brush()->SetColor(clWhite);
        // A white patch behind the sub-group arrow stops one pixel short of the bottom, leaving
        // the separator line.
        C->FillRect(Rect(X - S(15), R.Top, R.Right, R.Bottom - 1));
        DrawIcon(C, il88, Expanded ? 0 : 1, X, MiddleY(S(il88->Height())));
    }

    // Icon and caption.
    const int Indent = Level == 0 ? S(24) : Level == 1 ? S(il15->Width() + 36) : S(il15->Width() + 58);
    // A focused group draws from the white il17 with its FocusImageIndex; other groups draw from
    // il15, and deeper rows from il16.
    TImageList* Icons = Level > 0 ? il16 : Node == qvdtNav->FocusedNode() ? il17 : il15;
    const int Image = Level == 0 && Node == qvdtNav->FocusedNode() ? Rec->FocusImageIndex : Rec->ImageIndex;
    // The icon starts 9 scaled pixels left of the indent, and the caption starts right after the
    // icon's width.
    DrawIcon(C, Icons, Image, R.Left + Indent - S(9), MiddleY(S(Icons->Height())));
    C->Font()->Assign(qvdtNav->Font());
    C->Font()->SetColor(Ink);
    // Groups are always bold; an entry is bold only while it is the marked row.
    if (Level == 0 || Node == FLastClickNode) C->Font()->SetStyle(TFontStyles{fsBold});
    C->Brush()->SetStyle(bsClear);
    const int TextH = C->TextHeight(Rec->Caption);
    C->TextOut(R.Left + Indent + S(Icons->Width()), MiddleY(TextH), Rec->Caption);

    // The separator along the row's bottom.
    C->Pen()->SetColor(RowLine);
    C->MoveTo(R.Left, R.Bottom - 1);
    C->LineTo(R.Right, R.Bottom - 1);
}

void TNAVbarFrame::DoApplySkin() {
    // DoApplySkin may run before the constructor has made the image lists.
    if (il16 == nullptr) return;
    il16->BeginUpdate();
    il16->Clear();
    // Only il16 is reloaded from the skin; il15, il17 and the arrow lists keep their tinted icons.
    for (const char16_t* Name : EntryIcons) AddSkinIcon(il16, Name);
    il16->EndUpdate();
    // The scaled copies are dropped so they are remade from the reloaded list.
    FScaledIcons->Clear();
    // Without a skin library, the buttons keep ButtonHot and ButtonPressed.
    if (SkinLibAssigned()) {
        for (TPelluxColorButton* B : {btnDefaultNAV, btnCustomNAV}) {
            B->SetPressedColor(SkinLib().RealColor());
            B->SetHotColor(SkinLib().Color());
        }
    }
    qvdtNav->Invalidate();
}
