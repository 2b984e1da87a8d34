#pragma once
// TSkinForm: the colour chooser that drops down under the home page's "更换配色" button. A
// borderless window with a soft shadow showing the scheme's 16 colours as a 4 x 4 grid of
// cells, filled column by column; the chosen one carries a check mark. A press on a cell
// chooses it, closes the chooser and stops its click-outside watcher, whose event the
// opener answers by applying the colour.

#include <vector>

#include "framework/uQvForms.h"

class TImageList;
class TPaintBox;
class TPelluxForm;
class TPelluxPanel;
class TQvFormLayerBorder;
class TQvLikeMenuDlg;

struct TCellDataRec {
    TRect Rect;
};

class TSkinForm : public TForm {
public:
    explicit TSkinForm(TComponent* AOwner);

    // The index (0..15) of the marked cell.
    int SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(int Value);
    // The cells as the last paint laid them out (paint box coordinates), by index.
    const std::vector<TCellDataRec>& Cells() const { return FCells; }
    // The cells of a W x H box: column j, row k is index 4 j + k, cells 2 pixels apart.
    static std::vector<TCellDataRec> LayOutCells(int W, int H);
    // The first cell holding P, -1 for none (the gaps hold none).
    static int CellAt(const std::vector<TCellDataRec>& Cells, TPoint P);

    TPelluxForm* sf1 = nullptr;
    TQvFormLayerBorder* qvfrmlyrbrdr1 = nullptr;
    TPelluxPanel* pnlColor = nullptr;
    TPaintBox* pbColor = nullptr;
    TQvLikeMenuDlg* qvkmndlg1 = nullptr;
    TImageList* il1 = nullptr;

    // Raised with the cell's index after a press chose it; the program leaves it empty.
    std::function<void(TObject* Sender, int Index)> OnCellClick;

private:
    void pbColorPaint();
    void pbColorMouseDown(TMouseButton Button, int X, int Y);

    std::vector<TCellDataRec> FCells;
    int FSelectedColor = 0;
};
