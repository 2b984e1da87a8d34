/*
 * Builds a borderless colour chooser with a shadowed image border, whose paint box shows the 16
 * scheme colours as a 4 x 4 grid. Each paint lays the cells out from the box's size, keeps them in
 * FCells and fills each cell with its SkinSchemeColors entry. It then centres the tick from il1 on
 * the selected cell, redrawing the tick first when the dpi has changed. A left press is tested
 * against the cells of the last paint, selects the hit cell and raises OnCellClick. Unless the
 * handler destroyed the chooser, it then closes the window and stops the click-outside watcher.
 */
#include "app/frmSkin.h"

#include "app/uSkinLib.h"
#include "controls/uPelluxPanel.h"
#include "controls/uQvLikeMenuDlg.h"
#include "draw/uPelluxDPI.h"
#include "draw/uQvColor32.h"
#include "draw/uQvPolygons.h"
#include "forms/uPelluxForm.h"
#include "forms/uQvFormBorder.h"
#include "framework/uQvExtCtrls.h"
#include "framework/uQvImgList.h"

namespace {

// The grid box is 166 - 2 * 4 = 158 pixels, and each cell is (158 - 3 * 2) / 4 = 38, so 4 * 38 + 3
// * 2 = 158 with nothing left over.
constexpr int ClientSide = 166;
// The grid's box inside the window: four cells and three 2-pixel gaps fit it exactly.
constexpr int BoxMargin = 4;
constexpr int CellGap = 2;

// The check mark of a chosen cell: a white tick with a soft dark edge, 19 x 18 at 96 dpi,
// drawn at Scale.
void MakeCheckMark(TImageList* List, float Scale) {
    List->Clear();
    TSurface32 S;
    S.SetSize(List->Width(), List->Height());
    S.Clear(0);
    S.SetCombineMode(cmMerge);
    const auto P = [Scale](float X, float Y) { return FloatPoint(X * Scale, Y * Scale); };
    const TArrayOfFloatPoint Tick = {P(4.0f, 9.5f), P(8.0f, 13.5f), P(15.0f, 5.0f)};
    // The wider, translucent dark stroke goes down first and the narrower white one over it, so a
    // dark rim shows around the white tick.
    StrokePolylineFS(&S, Tick, Color32(0, 0, 0, 70), false, 4.0f * Scale, jsRound, esRound);
    StrokePolylineFS(&S, Tick, Color32(255, 255, 255), false, 2.2f * Scale, jsRound, esRound);
    // Rows are the width times 4 bytes, one 32-bit pixel each, with no padding.
    List->AddPixels(S.Bits(), S.Width(), S.Height(), static_cast<ptrdiff_t>(S.Width()) * 4);
}

}  // namespace

TSkinForm::TSkinForm(TComponent* AOwner) : TForm(AOwner) {
    SetBorderStyle(bsNone);
    SetBorderIcons({});
    SetClientWidth(ClientSide);
    SetClientHeight(ClientSide);
    SetColor(clWhite);
    qvfrmlyrbrdr1 = new TQvFormLayerBorder(this);
    qvfrmlyrbrdr1->SetImage(u"PelluxSlider_Aio_light_bkg");
    qvfrmlyrbrdr1->InflateSize()->SetLeft(5);
    qvfrmlyrbrdr1->InflateSize()->SetTop(5);
    qvfrmlyrbrdr1->InflateSize()->SetRight(-5);
    qvfrmlyrbrdr1->InflateSize()->SetBottom(-5);
    sf1 = new TPelluxForm(this);
    sf1->SetColor(clWhite);
    sf1->SetActiveGradient(false);
    sf1->SetImageBorder(qvfrmlyrbrdr1);
    qvkmndlg1 = new TQvLikeMenuDlg(this);
    il1 = new TImageList(this);

    pnlColor = Make<TPelluxPanel>(this, Bounds(0, 0, ClientSide, ClientSide));
    pnlColor->SetAlign(alClient);
    pnlColor->SetAlpha(255);
    pnlColor->SetColor(clWhite);
    pnlColor->SetBorderSides({});
    const int Box = ClientSide - 2 * BoxMargin;
    pbColor = Make<TPaintBox>(pnlColor, Bounds(BoxMargin, BoxMargin, Box, Box));
    pbColor->SetCursor(crHandPoint);
    pbColor->OnPaint = [this](TObject*) { pbColorPaint(); };
    pbColor->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
        pbColorMouseDown(Button, X, Y);
    };
}

void TSkinForm::SetSelectedColor(int Value) {
    if (FSelectedColor == Value) return;
    FSelectedColor = Value;
    pbColor->Invalidate();
}

std::vector<TCellDataRec> TSkinForm::LayOutCells(int W, int H) {
    // Integer division: any remainder of the width or height stays unused at the right or bottom
    // edge.
    const int CW = (W - 3 * CellGap) / 4;
    const int CH = (H - 3 * CellGap) / 4;
    std::vector<TCellDataRec> Cells;
    for (int J = 0; J < 4; ++J)
        for (int K = 0; K < 4; ++K) {
            // J is the column, so index 4 J + K runs down each column; with 38-pixel cells, cell 5
            // (column 1, row 1) starts at (40, 40).
            const int X = J * (CW + CellGap), Y = K * (CH + CellGap);
            Cells.push_back({Rect(X, Y, X + CW, Y + CH)});
        }
    return Cells;
}

int TSkinForm::CellAt(const std::vector<TCellDataRec>& Cells, TPoint P) {
    // The first cell that holds the point wins; presses in the gaps or outside the box give -1.
    for (size_t I = 0; I < Cells.size(); ++I)
        if (PtInRect(Cells[I].Rect, P)) return static_cast<int>(I);
    return -1;
}

void TSkinForm::pbColorPaint() {
    // The mark is drawn again for the window's dpi when that changed.
    if (il1->Count() == 0 || il1->Width() != ScaleByDPI(this, 19)) {
        il1->SetSize(ScaleByDPI(this, 19), ScaleByDPI(this, 18));
        MakeCheckMark(il1, static_cast<float>(GetDPIScale(this)));
    }
    TCanvas* C = pbColor->Canvas();
    // Laid out again on each paint, so presses are tested against the current size; before the
    // first paint FCells is empty and every press misses.
    FCells = LayOutCells(pbColor->Width(), pbColor->Height());
    C->Brush()->SetStyle(bsSolid);
    for (size_t I = 0; I < FCells.size(); ++I) {
        const TRect& R = FCells[I].Rect;
        // The cell's index picks its colour, so SkinSchemeColors needs at least 16 entries.
        C->Brush()->SetColor(SkinSchemeColors[I]);
        C->FillRect(R);
        if (static_cast<int>(I) == FSelectedColor)
            il1->Draw(C, R.Left + (R.Width() - il1->Width()) / 2, R.Top + (R.Height() - il1->Height()) / 2, 0);
    }
}

void TSkinForm::pbColorMouseDown(TMouseButton Button, int X, int Y) {
    // Only left presses choose a cell.
    if (Button != mbLeft) return;
    const int Cell = CellAt(FCells, TPoint{X, Y});
    if (Cell < 0) return;
    SetSelectedColor(Cell);
    if (OnCellClick) {
        // Taken before the handler runs, because the handler may free the chooser; then Close and
        // Stop must not touch it.
        const TQvAliveCheck Alive = AliveCheck();
        // The handler is run from a copy, so reassigning OnCellClick inside it does not destroy
        // the function while it runs.
        const auto Handler = OnCellClick;
        Handler(this, Cell);
        if (!Alive.Alive()) return;
    }
    Close();
    // Stopping reports the click outside: the opener applies the colour.
    qvkmndlg1->Stop();
}
