#pragma once
// TSubBaseFrame2: the users table. A centred card holds the heading "活跃用户", "保存",
// the "周报"/"月报" switch, "删除" (asks, then deletes the focused user) and an owner-drawn
// table of ten users: ID, a round picture with name and role, city, a coloured status
// pill, a count and a "详细..." button that tells the row's details.

#include <cstdint>
#include <map>
#include <memory>

#include "app/frmSubBase.h"
#include "treeview/uQvTreeTypes.h"

class TPelluxColorButton;
class TPelluxCornerButton;
class TPelluxDrawTree;
class TPelluxLabel;
class TPelluxPanel;
class TSurface32;

// One user of the table (the node data of each row).
struct TUserRow {
    String ID;
    String Picture;  // file name in the program's "Images" folder
    String Name;
    String Role;
    String City;
    uint8_t Status = 0;  // 0 to 3
    int Count = 0;
    // The "详细..." button in tree client coordinates, written by the last paint.
    TRect Button;
    bool ButtonHot = false;
};

// The text and pill colour of a status (0 "就绪", 1 "完成", 2 "进行中", 3 "挂起"); any
// other value reads as 0.
String UserStatusText(int Status);
TColor UserStatusColor(int Status);

class TSubBaseFrame2 : public TSubBaseFrame {
public:
    explicit TSubBaseFrame2(TComponent* AOwner);
    ~TSubBaseFrame2() override;

    // The ten sample users, in place of any there are.
    void BuildRows();
    TUserRow* Row(PQvNode Node) const;
    // The picture of a file in the "Images" folder, read once; nullptr when it is missing
    // or unreadable (the circle then shows its ground only).
    TSurface32* Picture(const String& FileName);

    TPelluxPanel* pnlCenter = nullptr;
    TPelluxLabel* lblTitle = nullptr;
    TPelluxColorButton* btnSave = nullptr;
    TPelluxCornerButton* btnWeek = nullptr;
    TPelluxCornerButton* btnMonth = nullptr;
    TPelluxCornerButton* btn4 = nullptr;
    TPelluxDrawTree* tree1 = nullptr;

protected:
    void Resize() override;

private:
    void CreateBar();
    void CreateTable();
    void tree1GetCursor(TCursor& Cursor);
    void SetHotRow(PQvNode Node, bool Hot);
    void tree1NodeClick(const THitInfo& Hit);
    void btn4Click();
    void tree1DrawNode(const TQvPaintInfo& Info);
    void DrawUser(TCanvas* C, const TUserRow& R, const TRect& Cell);
    // A pill of W x H at (X, Y) with corner radius Radius in Color, Text centred in white.
    void DrawPill(TCanvas* C, int X, int Y, int W, int H, int Radius, TColor Color, const String& Text);

    PQvNode FHotNode = nullptr;
    std::map<String, std::unique_ptr<TSurface32>> FPictures;
};
