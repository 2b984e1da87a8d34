#pragma once
// TSubBaseFrame9: the download list. A title, "新建下载" (five more sample tasks each
// time), the "下载"/"离线" switch, three icon buttons (start all, pause all, clear) and an
// owner-drawn list of tasks: state icon, file icon, the file's name, a progress line, its
// size, elapsed time and speed, and the row's action buttons (start or pause, delete; a
// finished task only its folder button).

#include <cstdint>
#include <memory>

#include "app/frmSubBase.h"
#include "treeview/uQvTreeTypes.h"

class TImageList;
class TPelluxColorButton;
class TPelluxCornerButton;
class TPelluxDrawTree;
class TPelluxLabel;
class TPelluxScrollBar;
class TScaledIconLists;

// A byte count as the list shows it: bytes below 1 KB, then KB, MB and GB with two
// decimals, TB with three ("1023 Byte", "1.50 KB", "1.000 TB").
String SizeText(int64_t Bytes);

enum TDownloadState : uint8_t { dsPaused, dsDownloading, dsFinished };

// One task of the list (the node data of each row).
struct TDownloadRow {
    int Index = 0;
    int FileIcon = 0;
    String FileName;
    String Address;  // kept, not shown
    int64_t Total = 0;
    int64_t Downloaded = 0;
    int64_t Elapsed = 0;  // seconds
    String Speed;
    TDownloadState State = dsPaused;
    // The action buttons in tree client coordinates, written by the last paint; empty
    // when not shown.
    TRect Buttons[3];
    // 0 none, else 1 to 3.
    uint8_t HotButton = 0;
};

class TSubBaseFrame9 : public TSubBaseFrame {
public:
    explicit TSubBaseFrame9(TComponent* AOwner);
    ~TSubBaseFrame9() override;

    // The base, then the first five tasks.
    void InitData() override;
    // Five more sample tasks; the ones there stay.
    void AddRows();
    // Every paused task starts; every task downloading pauses; every task goes.
    void StartAll();
    void PauseAll();
    void ClearAll();
    TDownloadRow* Row(PQvNode Node) const;

    TPelluxLabel* lblTitle = nullptr;
    TPelluxColorButton* btn10 = nullptr;
    TPelluxCornerButton* btnDownload = nullptr;
    TPelluxCornerButton* btnOffline = nullptr;
    TPelluxColorButton* btn1 = nullptr;
    TPelluxColorButton* btn2 = nullptr;
    TPelluxColorButton* btn3 = nullptr;
    TPelluxDrawTree* qvdt1 = nullptr;
    TPelluxScrollBar* sb1 = nullptr;
    TImageList* il1 = nullptr;
    TImageList* il2 = nullptr;

protected:
    void Resize() override;

private:
    void CreateBar();
    void CreateList();
    // Every row that is From becomes To, in one update.
    void SwitchAll(TDownloadState From, TDownloadState To);
    void qvdt1GetCursor(TCursor& Cursor);
    // The row under the pointer takes the hot button under it; the row hot before loses
    // its own.
    void SetHot(PQvNode Node, uint8_t Button);
    void qvdt1NodeClick(const THitInfo& Hit);
    void qvdt1DrawNode(const TQvPaintInfo& Info);
    void DrawTaskInfo(TCanvas* C, const TDownloadRow& R, const TRect& Cell);
    void DrawActions(TCanvas* C, TDownloadRow& R, const TRect& Cell, int RowTop);
    void DrawIcon(TCanvas* C, TImageList* List, int Index, int X, int Y);

    PQvNode FHotNode = nullptr;
    std::unique_ptr<TScaledIconLists> FScaledIcons;
};
