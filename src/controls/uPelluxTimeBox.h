#pragma once
// TPelluxTimeBox: a small pop-over grid for picking an hour (0..23, 5 x 5 cells) or a
// minute or second (0..59, 10 x 6 cells) under a title bar with a close cross. A press on
// a number selects it, raises OnCellClick and hides the box; a press on the cross only
// hides it. Its pixel measures are at 96 pixels per inch and follow the control's scale.

#include <functional>
#include <vector>

#include "controls/uPelluxPanel.h"

enum TQvBoxKind { bkHour, bkMinute, bkSecond };

// One number of the grid.
struct TQvNumCell {
    TRect Rect{};
    int Num = 0;
    // Hours leave the grid's last cell empty and inert.
    bool Enabled = false;
};
using TNumCellClickEvent = std::function<void(TObject* Sender, const TQvNumCell& Data)>;

class TPelluxTimeBox : public TPelluxCustomPanel {
public:
    // The close cross as a pointer part.
    static constexpr int ClosePart = -2;

    explicit TPelluxTimeBox(TComponent* AOwner);

    TQvBoxKind Kind() const { return FKind; }
    void SetKind(TQvBoxKind Value);
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor Value) { Change(FFrameColor, Value); }
    TColor HeaderColor() const { return FHeaderColor; }
    void SetHeaderColor(TColor Value) { Change(FHeaderColor, Value); }
    TColor CellFocusColor() const { return FCellFocusColor; }
    void SetCellFocusColor(TColor Value) { Change(FCellFocusColor, Value); }
    const String& TextHour() const { return FTextHour; }
    void SetTextHour(const String& Value) { Change(FTextHour, Value); }
    const String& TextMinute() const { return FTextMinute; }
    void SetTextMinute(const String& Value) { Change(FTextMinute, Value); }
    const String& TextSecond() const { return FTextSecond; }
    void SetTextSecond(const String& Value) { Change(FTextSecond, Value); }
    // The selected number; one the kind has no cell for becomes 0.
    int FocusNum() const { return FFocusNum; }
    void SetFocusNum(int Value);

    // The title bar and the close cross's square at its right.
    TRect GetTitleRect() const;
    TRect GetCloseBtnRect() const;
    // The cells of the kind as last laid out.
    const std::vector<TQvNumCell>& Cells() const { return FCells; }
    // The hovered number (-1 for none) and whether the cross is hovered.
    int HotNum() const { return FHotCell; }
    bool HotCloseBtn() const { return FHotCloseBtn; }

    TNumCellClickEvent OnCellClick;

protected:
    void DrawSkin(TSurface32* Buffer) override;
    int PressPartAt(int X, int Y) const override;
    void PressChanged() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Resize() override;
    void ScaledForPPI(int NewPPI) override;

private:
    // Lays the kind's cells out for the current size.
    void LayoutCells();
    void PaintCloseCross(TSurface32* Buffer);
    int Scaled(int Value) const;

    TQvBoxKind FKind = bkHour;
    TColor FFrameColor = 13027014;
    String FTextMinute = u"分钟";
    String FTextHour = u"小时";
    String FTextSecond = u"秒钟";
    TColor FHeaderColor = 16185078;
    bool FHotCloseBtn = false;
    std::vector<TQvNumCell> FCells;
    TColor FCellFocusColor = 14935011;
    int FHotCell = -1;
    int FFocusNum = 0;
};

// Registers the time box and TQvBoxKind with their stored properties. Calling it again
// does nothing.
void RegisterPelluxTimeBox();
