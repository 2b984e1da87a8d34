#pragma once
// TNAVbarFrame: the navigation bar of the main window's left panel. A header with the
// user's round picture and the unread messages, a grouped tree of entries drawn by the bar
// itself, and two buttons below that switch between the system navigation and the
// frequently used entries. A click on an entry with a page raises OnNAVBarClick with its
// record; the entry of the page on view is marked (bold) through RefreshNAVItemByID.
//
// Groups toggle from their rightmost 40 (scaled) pixels or a double click; only groups
// take the focus, and the focused one is drawn in the scheme's colour.

#include <memory>
#include <vector>

#include "app/frmSubBase.h"
#include "app/uProDefine.h"
#include "treeview/uQvTreeTypes.h"

class TBitmap;
class TImageList;
class TPelluxCircleShape;
class TPelluxColorButton;
class TPelluxDrawTree;
class TPelluxHtmlLabel;
class TPelluxPanel;
class TPelluxScrollBar;
class TScaledIconLists;

class TNAVbarFrame : public TSubBaseFrame {
public:
    explicit TNAVbarFrame(TComponent* AOwner);
    ~TNAVbarFrame() override;

    // ID 0 does nothing; else the first entry in tree order with that ID raises
    // OnNAVBarClick.
    void ClickNAVItemByID(int ID);
    // The first entry with that ID becomes the marked one (none when no entry has it); ID 0
    // clears the mark. Both rows are repainted.
    void RefreshNAVItemByID(int ID);
    // The entry marked as on view, and the group last expanded or collapsed (nullptr for
    // none; both are cleared when the tree is rebuilt).
    PQvNode LastClickNode() const { return FLastClickNode; }
    PQvNode LastClickGroupNode() const { return FLastClickGroupNode; }
    // The record of a node of the tree.
    PNAVBarItem Item(PQvNode Node) const;
    // The first node in tree order whose entry has that ID; nullptr for none.
    PQvNode FindNode(int ID) const;
    // The tree filled with the system navigation, or with the frequently used entries.
    void BuildSystemNAV();
    void BuildCustomNAV();

    TNAVBarClickEvent OnNAVBarClick;

    TPelluxPanel* pnl3 = nullptr;
    TPelluxCircleShape* csHeader = nullptr;
    TPelluxHtmlLabel* lblMessages = nullptr;
    TPelluxPanel* pnlTree = nullptr;
    TPelluxDrawTree* qvdtNav = nullptr;
    TPelluxScrollBar* sb1 = nullptr;
    TPelluxScrollBar* sb2 = nullptr;
    TPelluxPanel* pnl2 = nullptr;
    TPelluxColorButton* btnDefaultNAV = nullptr;
    TPelluxColorButton* btnCustomNAV = nullptr;
    // Group icons (normal and focused), entry icons, sub-group and group arrows.
    TImageList* il15 = nullptr;
    TImageList* il17 = nullptr;
    TImageList* il16 = nullptr;
    TImageList* il88 = nullptr;
    TImageList* il96 = nullptr;

protected:
    // The entry icons from the skin, the buttons in the scheme's colours, the tree repainted.
    void DoApplySkin() override;
    void Resize() override;

private:
    struct TEntry;
    void CreateHeader();
    void CreateTree();
    void CreateButtons();
    void FillTree(const std::vector<TEntry>& Groups);
    void AddEntries(PQvNode Parent, const std::vector<TEntry>& Entries);
    void SetLastClickNode(PQvNode Node);
    void LayOutButtons();

    void qvdtNavMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void qvdtNavNodeClick(const THitInfo& HitInfo);
    void qvdtNavToggled(PQvNode Node);
    void qvdtNavDrawNode(const TQvPaintInfo& PaintInfo);
    void qvdtNavGetNodeWidth(TCanvas* Canvas, PQvNode Node, int& NodeWidth);
    // Entry Index of List with its top-left at (X, Y): at 100 % as it is, above through a
    // scaled copy.
    void DrawIcon(TCanvas* Canvas, TImageList* List, int Index, int X, int Y);

    std::unique_ptr<TScaledIconLists> FScaledIcons;
    // Measures captions when the tree asks for a width outside painting.
    std::unique_ptr<TBitmap> FMeasure;
    PQvNode FLastClickNode = nullptr;
    PQvNode FLastClickGroupNode = nullptr;
    bool FIgnoreNodeClick = false;
};

// The bar the main window shows, while it lives.
extern TNAVbarFrame* NAVbarFrame;
