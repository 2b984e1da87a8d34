/*
 * Builds the download list page: a top bar of buttons and an owner-drawn tree, where each node's
 * raw data holds a TDownloadRow. AddRows constructs these rows in place, and OnFreeNode destroys
 * them. Painting writes each row's action-button rectangles into the row. The cursor handler
 * hit-tests the pointer against those rectangles to set a hot button, and the click handler acts
 * on that hot button, so a click depends on an earlier paint and cursor query. The three bar
 * buttons change states across all rows through SwitchAll or clear the tree. Icons come from
 * DPI-scaled copies of the image lists when FScaledIcons provides them.
 */
#include "app/frmSub9.h"

#include <algorithm>

#include "app/uNAVbarIcons.h"
#include "app/uPageIcons.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxScrollBar.h"
#include "controls/uPelluxTree.h"
#include "draw/uPelluxCanvas.h"
#include "draw/uPelluxDPI.h"
#include "framework/uQvImgList.h"
#include "platform/uQvDateTime.h"
#include "platform/uQvInput.h"
#include "platform/uQvPaths.h"
#include "platform/uQvRandom.h"
#include "platform/uQvStrUtils.h"

namespace {

constexpr TColor Ink = RGB(51, 62, 77);
constexpr TColor Accent = RGB(36, 104, 196);
constexpr TColor SelectedRow = 15385233;
constexpr TColor NameInk = 4342338;
constexpr TColor Track = 15326152;
constexpr TColor Progress = 16693292;
constexpr TColor DetailInk = 9342606;
constexpr TColor HotButton = 8092027;
constexpr TColor RowLine = RGB(236, 239, 243);
constexpr int RowHeight = 60;
constexpr int IconSize = 24;

struct TSampleTask {
    const char16_t* FileName;
    const char16_t* Address;
};
// AddRows reads entries 0 to 4, so this table must keep at least five tasks.
const TSampleTask SampleTasks[] = {
    {u"下载/Varnoth-安装程序-2.4.1.exe", u"https://www.varnoth.org/download/varnoth-setup-2.4.1.exe"},
    {u"下载/Pellux 控件库开发手册.pdf", u"https://www.varnoth.org/docs/pellux-manual.pdf"},
    {u"下载/季度销售报表-2026Q3.xlsx", u"https://www.varnoth.org/samples/sales-2026q3.xlsx"},
    {u"下载/产品演示视频-完整版.mp4", u"https://www.varnoth.org/media/product-tour.mp4"},
    {u"下载/皮肤素材包-扁平风格.zip", u"https://www.varnoth.org/skins/flat-skin-pack.zip"},
};

TPelluxColorButton* IconButton(TWinControl* Parent, const char16_t* Name, const char16_t* Image, const String& Hint) {
    auto* B = Make<TPelluxColorButton>(Parent, Bounds(0, 18, 32, 32));
    B->SetName(Name);
    B->SetCanFocused(false);
    B->SetRoundFrame(true);
    B->SetRoundSize(6);
    B->SetNormalColor(clWhite);
    B->SetHotColor(RGB(236, 242, 250));
    B->SetPressedColor(RGB(220, 230, 244));
    B->SetBorderColor(clWhite);
    B->SetImage(Image);
    // The offset centres a 24-pixel icon in the 32-pixel button: (32 - 24) / 2 = 4.
    B->ImageOffset()->SetX(4);
    B->ImageOffset()->SetY(4);
    B->SetHint(Hint);
    B->SetShowHint(true);
    return B;
}

TPelluxCornerButton* Segment(TWinControl* Parent, const char16_t* Name, const String& Caption, TQvCorners Corners) {
    auto* B = Make<TPelluxCornerButton>(Parent, Bounds(0, 20, 64, 28));
    B->SetName(Name);
    B->SetCaption(Caption);
    B->SetCanFocused(false);
    B->SetRoundSize(6);
    // Corners chooses which ends are rounded, so the two segments join into one pill; both share
    // group index 1.
    B->SetCorners(Corners);
    B->SetGroupIndex(1);
    B->Font()->SetName(u"微软雅黑");
    B->Font()->SetHeight(-13);
    return B;
}

}  // namespace

// The unit is chosen by integer division, from TB down. For example, 1536 / 1024 = 1 selects KB
// and gives "1.50 KB", while 1023 divides to zero at every step and gives "1023 Byte". A negative
// count also falls through to bytes.
String SizeText(int64_t Bytes) {
    // The shifts are done on int64_t so that 1 << 40 does not overflow int.
    constexpr int64_t KB = int64_t{1} << 10, MB = int64_t{1} << 20, GB = int64_t{1} << 30, TB = int64_t{1} << 40;
    const double N = static_cast<double>(Bytes);
    if (Bytes / TB > 0) return Format(u"%.3f TB", {N / static_cast<double>(TB)});
    if (Bytes / GB > 0) return Format(u"%.2f GB", {N / static_cast<double>(GB)});
    if (Bytes / MB > 0) return Format(u"%.2f MB", {N / static_cast<double>(MB)});
    if (Bytes / KB > 0) return Format(u"%.2f KB", {N / static_cast<double>(KB)});
    return IntToStr(Bytes) + u" Byte";
}

TSubBaseFrame9::TSubBaseFrame9(TComponent* AOwner)
    : TSubBaseFrame(AOwner), FScaledIcons(std::make_unique<TScaledIconLists>()) {
    // Both lists are owned by the page as components. il1 holds the 24-pixel state and action
    // icons, and il2 holds the 32-pixel file icons.
    il1 = new TImageList(this);
    il1->SetName(u"il1");
    il1->SetSize(IconSize, IconSize);
    AddDownloadIcons(il1);
    il2 = new TImageList(this);
    il2->SetName(u"il2");
    il2->SetSize(32, 32);
    AddFileIcons(il2);
    // Resize positions controls from both the bar and the list, so it runs only after both are
    // made.
    CreateBar();
    CreateList();
    Resize();
}

TSubBaseFrame9::~TSubBaseFrame9() = default;

void TSubBaseFrame9::CreateBar() {
    lblTitle = Make<TPelluxLabel>(this, Bounds(20, 22, 10, 10));
    lblTitle->SetName(u"lblTitle");
    lblTitle->Font()->SetName(u"微软雅黑");
    lblTitle->Font()->SetHeight(-18);
    lblTitle->Font()->SetStyle(TFontStyles{fsBold});
    lblTitle->Font()->SetColor(Ink);
    lblTitle->SetCaption(u"下载任务列表");

    btn10 = Make<TPelluxColorButton>(this, Bounds(0, 20, 100, 28));
    btn10->SetName(u"btn10");
    btn10->SetCaption(u"新建下载");
    btn10->SetCanFocused(false);
    btn10->SetRoundFrame(true);
    btn10->SetRoundSize(6);
    btn10->SetNormalColor(Accent);
    btn10->SetHotColor(RGB(56, 126, 218));
    btn10->SetPressedColor(RGB(26, 84, 166));
    btn10->SetBorderColor(Accent);
    btn10->Font()->SetName(u"微软雅黑");
    btn10->Font()->SetHeight(-13);
    btn10->Font()->SetColor(clWhite);
    // The hot font copies the white font, so the caption stays white on hover.
    btn10->HotFont()->Assign(btn10->Font());
    btn10->OnClick = [this](TObject*) { AddRows(); };

    btnDownload = Segment(this, u"btnDownload", u"下载", TQvCorners{TopLeft, BottomLeft});
    btnOffline = Segment(this, u"btnOffline", u"离线", TQvCorners{TopRight, BottomRight});
    // The "下载" segment starts pressed.
    btnDownload->SetDown(true);

    btn1 = IconButton(this, u"btn1", u"icons8-play-24", u"全部开始");
    btn2 = IconButton(this, u"btn2", u"icons8-pause-24", u"全部暂停");
    btn3 = IconButton(this, u"btn3", u"icons8-waste-24", u"清空列表");
    btn1->OnClick = [this](TObject*) { StartAll(); };
    btn2->OnClick = [this](TObject*) { PauseAll(); };
    btn3->OnClick = [this](TObject*) { ClearAll(); };
}

void TSubBaseFrame9::CreateList() {
    // The scroll bar is made before the tree so that it can be attached with SetVScrollBar below.
    sb1 = Make<TPelluxScrollBar>(this, Bounds(0, 64, 12, 300));
    sb1->SetName(u"sb1");
    sb1->SetKind(sbVertical);
    qvdt1 = Make<TPelluxDrawTree>(this, Bounds(20, 64, 600, 300));
    qvdt1->SetName(u"qvdt1");
    qvdt1->SetColor(clWhite);
    qvdt1->SetBorderStyle(bsNone);
    qvdt1->SetDefaultNodeHeight(RowHeight);
    // The tree reserves only raw bytes of this size per node. A row holds String members, so
    // AddRows constructs it with placement new and OnFreeNode calls its destructor explicitly.
    qvdt1->SetNodeDataSize(static_cast<int>(sizeof(TDownloadRow)));
    TQvTreeOptions* O = qvdt1->TreeOptions();
    O->SetPaintOptions(TQvPaintOptions{toHideFocusRect, toThemeAware});
    O->SetSelectionOptions(TQvSelectionOptions{toFullRowSelect});
    O->SetMiscOptions(TQvMiscOptions{toWheelPanning});
    TQvTreeHeader* H = qvdt1->Header();
    // The columns are state icon, file icon, task info and actions. Column 2 absorbs any width
    // change, and column 3 is the one that painting and clicking treat as the actions column.
    for (int W : {48, 52, 400, 110}) H->Columns()->Add()->SetWidth(W);
    H->SetAutoSizeIndex(2);
    H->SetOptions(H->Options().Include(hoAutoResize).Exclude(hoVisible));
    qvdt1->SetVScrollBar(sb1);

    qvdt1->OnFreeNode = [this](TObject*, PQvNode Node) {
        // FHotNode is dropped before the row is destroyed, so SetHot never reads a freed row.
        if (Node == FHotNode) FHotNode = nullptr;
        Row(Node)->~TDownloadRow();
    };
    qvdt1->OnGetCursor = [this](TObject*, TCursor& Cursor) { qvdt1GetCursor(Cursor); };
    qvdt1->OnMouseLeave = [this](TObject*) { SetHot(nullptr, 0); };
    qvdt1->OnNodeClick = [this](TObject*, const THitInfo& Hit) { qvdt1NodeClick(Hit); };
    qvdt1->OnDrawNode = [this](TObject*, const TQvPaintInfo& Info) { qvdt1DrawNode(Info); };
}

void TSubBaseFrame9::Resize() {
    TSubBaseFrame::Resize();
    if (qvdt1 == nullptr) return;
    // Offsets are scaled for the page's DPI, like every layout value below.
    const auto S = [this](int V) { return ScaleByDPI(this, V); };
    const int Right = Width() - S(20);
    int X = Right;
    // The icon buttons are laid from the right edge leftward: btn3 is rightmost, and each button
    // is followed by a 4-pixel gap.
    for (TPelluxColorButton* B : {btn3, btn2, btn1}) {
        X -= B->Width();
        B->SetLeft(X);
        X -= S(4);
    }
    btn10->SetLeft(lblTitle->Left() + lblTitle->Width() + S(20));
    btnDownload->SetLeft(btn10->Left() + btn10->Width() + S(12));
    // The minus one makes the two segments' borders overlap into a single line.
    btnOffline->SetLeft(btnDownload->Left() + btnDownload->Width() - 1);
    const int Top = S(64);
    // The clamp to zero keeps the height from going negative on a page shorter than the top bar
    // plus the bottom margin.
    const int H = std::max(0, Height() - Top - S(20));
    sb1->SetBounds(Right - sb1->Width(), Top, sb1->Width(), H);
    // The tree stops where the scroll bar begins at the right.
    qvdt1->SetBounds(S(20), Top, std::max(0, Right - sb1->Width() - S(20)), H);
}

// ---- Rows -------------------------------------------------------------------------------

TDownloadRow* TSubBaseFrame9::Row(PQvNode Node) const { return qvdt1->GetNodeData<TDownloadRow>(Node); }

void TSubBaseFrame9::InitData() {
    TSubBaseFrame::InitData();
    // Rows are re-sized for the page's DPI on first showing; the constructor used the unscaled
    // height.
    qvdt1->SetDefaultNodeHeight(ScaleByDPI(this, RowHeight));
    AddRows();
}

void TSubBaseFrame9::AddRows() {
    Randomize();
    qvdt1->BeginUpdate();
    // Each call adds the same five tasks again, with Index restarting at 0.
    for (int I = 0; I < 5; ++I) {
        // The row is constructed inside the new node's raw data. Its destructor runs in
        // OnFreeNode.
        auto* R = new (qvdt1->GetNodeData(qvdt1->AddChild(nullptr))) TDownloadRow;
        R->Index = I;
        R->FileIcon = I % 5;
        R->FileName = SampleTasks[I].FileName;
        R->Address = SampleTasks[I].Address;
        R->Total = 1000 + Random(410065408);
        // Downloaded is 10 + Random(90) percent of Total. For example, a total of 2,000,000 with
        // Random(90) giving 40 results in 1,000,000.
        R->Downloaded = R->Total * (10 + Random(90)) / 100;
        // For example, Random(1000) giving 300 results in 310 / 60, shown as "5.17 MB/s".
        R->Speed = Format(u"%.2f MB/s", {(10 + Random(1000)) / 60.0});
        // Rows 0 and 1 are downloading, rows 2 and 3 are paused, and row 4 is finished.
        R->State = I < 2 ? dsDownloading : I < 4 ? dsPaused : dsFinished;
        if (R->State == dsFinished) R->Downloaded = R->Total;
    }
    qvdt1->EndUpdate();
}

void TSubBaseFrame9::SwitchAll(TDownloadState From, TDownloadState To) {
    qvdt1->BeginUpdate();
    for (PQvNode N = qvdt1->GetFirst(); N != nullptr; N = qvdt1->GetNext(N))
        if (Row(N)->State == From) Row(N)->State = To;
    qvdt1->EndUpdate();
    // The tree is invalidated so that the state icons and action buttons repaint with the new
    // states.
    qvdt1->Invalidate();
}

void TSubBaseFrame9::StartAll() { SwitchAll(dsPaused, dsDownloading); }

void TSubBaseFrame9::PauseAll() { SwitchAll(dsDownloading, dsPaused); }

// Clearing frees every node, and each one passes through OnFreeNode.
void TSubBaseFrame9::ClearAll() { qvdt1->Clear(); }

// ---- Pointer ----------------------------------------------------------------------------

void TSubBaseFrame9::qvdt1GetCursor(TCursor& Cursor) {
    TPoint P;
    // When the pointer position cannot be read, the hot state is left as it was.
    if (!GetCursorPos(&P)) return;
    // The button rectangles are stored in tree client coordinates, so the pointer is converted to
    // the same space.
    P = qvdt1->ScreenToClient(P);
    const PQvNode Node = qvdt1->GetNodeAt(P.X, P.Y);
    uint8_t Button = 0;
    if (Node != nullptr) {
        const TDownloadRow* R = Row(Node);
        // The buttons are tried in order, and the first hit wins. A button not drawn has an empty
        // rectangle and is never hit.
        for (uint8_t I = 0; I < 3 && Button == 0; ++I)
            if (PtInRect(R->Buttons[I], P)) Button = I + 1;
    }
    SetHot(Node, Button);
    Cursor = Button != 0 ? crHandPoint : crDefault;
}

void TSubBaseFrame9::SetHot(PQvNode Node, uint8_t Button) {
    // The previous hot row is cleared and repainted only when it differs from the new one and
    // actually had a hot button.
    if (FHotNode != nullptr && FHotNode != Node && Row(FHotNode)->HotButton != 0) {
        Row(FHotNode)->HotButton = 0;
        qvdt1->InvalidateNode(FHotNode);
    }
    FHotNode = Node;
    // Nothing is repainted when the hot button is unchanged.
    if (Node == nullptr || Row(Node)->HotButton == Button) return;
    Row(Node)->HotButton = Button;
    qvdt1->InvalidateNode(Node);
}

void TSubBaseFrame9::qvdt1NodeClick(const THitInfo& Hit) {
    const PQvNode Node = Hit.HitNode;
    // Only the actions column reacts. The button acted on is the row's HotButton from the last
    // cursor query, not one recomputed from Hit.
    if (Node == nullptr || Hit.HitColumn != 3) return;
    TDownloadRow* R = Row(Node);
    if (R->HotButton == 2) {
        // Deleting frees the node and its row, so nothing may touch R after this.
        qvdt1->DeleteNode(Node);
        return;
    }
    // Button 1 toggles between paused and downloading. A finished row's button 3 has no action
    // here.
    if (R->HotButton == 1 && R->State != dsFinished) {
        R->State = R->State == dsPaused ? dsDownloading : dsPaused;
        qvdt1->InvalidateNode(Node);
    }
}

// ---- Painting ---------------------------------------------------------------------------

void TSubBaseFrame9::DrawIcon(TCanvas* C, TImageList* List, int Index, int X, int Y) {
    // The scaled list is used when For returns one; otherwise the original list is drawn.
    if (TImageList* Scaled = FScaledIcons->For(this, List))
        Scaled->Draw(C, X, Y, Index);
    else
        List->Draw(C, X, Y, Index);
}

void TSubBaseFrame9::qvdt1DrawNode(const TQvPaintInfo& Info) {
    TCanvas* C = Info.Canvas;
    TDownloadRow& R = *Row(Info.Node);
    const TRect& Cell = Info.CellRect;
    const auto S = [this](int V) { return ScaleByDPI(this, V); };
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(qvdt1->Selected(Info.Node) ? SelectedRow : clWhite);
    C->FillRect(Cell);
    const auto Centred = [&](TImageList* List, int Index) {
        // Icons are centred at their scaled size. For example, a 48-pixel cell with a 24-pixel
        // icon at 96 dpi puts the icon at Left + 12.
        const int W = S(List->Width()), H = S(List->Height());
        DrawIcon(C, List, Index, Cell.Left + (Cell.Width() - W) / 2, Cell.Top + (Cell.Height() - H) / 2);
    };
    switch (Info.Column) {
        case 0: Centred(il1, R.State == dsPaused ? 6 : R.State == dsDownloading ? 0 : 2); break;
        case 1: Centred(il2, R.FileIcon); break;
        case 2: DrawTaskInfo(C, R, Cell); break;
        // The row's top in the tree's client area is passed on so that DrawActions can move its
        // button rectangles into the coordinates the cursor handler compares against.
        case 3: DrawActions(C, R, Cell, qvdt1->GetDisplayRect(Info.Node, -1, false).Top); break;
        default: break;
    }
    C->Brush()->SetColor(RowLine);
    // A one-pixel line at the bottom of each cell separates the rows.
    C->FillRect(Rect(Cell.Left, Cell.Bottom - 1, Cell.Right, Cell.Bottom));
}

void TSubBaseFrame9::DrawTaskInfo(TCanvas* C, const TDownloadRow& R, const TRect& Cell) {
    const auto S = [this](int V) { return ScaleByDPI(this, V); };
    const int Left = Cell.Left + S(2);
    const int Right = Cell.Right - S(12);
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetName(u"微软雅黑");
    C->Font()->SetHeight(-S(12));
    C->Font()->SetColor(NameInk);
    const int Half = Cell.Top + Cell.Height() / 2;
    // The file name occupies the upper half of the cell, starting 8 scaled pixels from its top.
    TRect Name = Rect(Left, Cell.Top + S(8), Right, Half);
    C->TextRect(Name, ExtractFileName(R.FileName), TTextFormat{tfPathEllipsis, tfWordBreak, tfNoPrefix});

    // The progress line: the track, and over it the part downloaded.
    const int Y = Half + S(3);
    const int Thick = S(2);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Track);
    C->FillRect(Rect(Left, Y, Right, Y + Thick));
    // The check skips the filled part when Total is zero, which avoids a division by zero, and
    // when the cell is too narrow.
    if (R.Total > 0 && Right > Left) {
        const int64_t Done = std::clamp<int64_t>(R.Downloaded, 0, R.Total);
        // The multiplication is done in int64_t because byte counts exceed int. For example, a
        // 386-pixel line with 250 of 1000 bytes done fills 96 pixels.
        const int W = static_cast<int>(static_cast<int64_t>(Right - Left) * Done / R.Total);
        C->Brush()->SetColor(Progress);
        C->FillRect(Rect(Left, Y, Left + W, Y + Thick));
    }

    C->Brush()->SetStyle(bsClear);
    C->Font()->SetHeight(-S(11));
    C->Font()->SetColor(DetailInk);
    const int Bottom = Cell.Bottom - S(18);
    C->TextOut(Left, Bottom, SizeText(R.Total));
    // Dividing by 86400 turns seconds into a fraction of a day, as date-time values count in days.
    // For example, 43200 seconds gives 0.5.
    C->TextOut(Left + S(100), Bottom, FormatDateTime(u"HH:MM:SS", static_cast<double>(R.Elapsed) / 86400.0));
    // The speed is shown only while the task is downloading; otherwise "-" appears.
    C->TextOut(Left + S(200), Bottom, R.State == dsDownloading ? R.Speed : String(u"-"));
}

void TSubBaseFrame9::DrawActions(TCanvas* C, TDownloadRow& R, const TRect& Cell, int RowTop) {
    const auto S = [this](int V) { return ScaleByDPI(this, V); };
    const int Size = S(IconSize);
    const int Y = Cell.Top + (Cell.Height() - Size) / 2;
    const int Pad = S(3);
    // Every rectangle is emptied first, so a button this paint does not draw cannot be hit
    // afterwards.
    for (TRect& B : R.Buttons) B = TRect{};
    // Each button: its hot ground first, then the icon; its rectangle (the ground) moved
    // to the row's place in the tree.
    const auto Button = [&](int Which, int Image, int X) {
        const TRect Ground = Rect(X - Pad, Y - Pad, X + Size + Pad, Y + Size + Pad);
        if (R.HotButton == Which) AlphaFillRect(C->Handle(), Ground, HotButton, 48);
        DrawIcon(C, il1, Image, X, Y);
        // Buttons are numbered 1 to 3, so each one is stored at Which - 1.
        R.Buttons[Which - 1] = Rect(Ground.Left, Ground.Top + RowTop, Ground.Right, Ground.Bottom + RowTop);
    };
    const int X = Cell.Left + S(5) + Pad;
    if (R.State == dsFinished) {
        // A finished row draws only button 3, in the first slot.
        Button(3, 3, X);
        return;
    }
    Button(1, R.State == dsPaused ? 5 : 4, X);
    // At 96 dpi, the second button starts 24 + 10 + 2 * 3 = 40 pixels after the first, leaving 10
    // pixels between their grounds.
    Button(2, 1, X + Size + S(10) + 2 * Pad);
}
