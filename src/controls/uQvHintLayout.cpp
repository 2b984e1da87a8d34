/*
 * Computes a skinned hint's geometry with no window involved: the side of the control it goes to,
 * the window's size around the text, the window's top-left, and the pointer, box and text
 * rectangle inside the window.
 */
#include "controls/uQvHintLayout.h"

THintDirection AutoHintDirection(const TRect& Control, TSize Hint, TSize Screen) {
    THintDirection D = hdDown;
    if (Hint.cy + Control.Top + Control.Height() + 5 > Screen.cy) D = hdUp;
    // Left is checked after up and overrides it. Example: Top 700, height 20 and hint height 60 on
    // a 768-high screen give 785 > 768, so hdUp.
    if (Hint.cx + Control.Left + Control.Width() + 5 > Screen.cx) D = hdLeft;
    return D;
}

TSize HintWindowSize(THintDirection Direction, TSize Text) {
    if (Direction == hdDown || Direction == hdUp) return TSize{Text.cx + 18, Text.cy + 20};
    return TSize{Text.cx + 22, Text.cy + 12};
}

TPoint HintWindowPlace(THintDirection Direction, const TRect& Control, TSize Hint) {
    // Up and down centre the window horizontally on the control, left and right centre it
    // vertically, and the halves truncate.
    const int MidX = Control.Left + (Control.Width() - Hint.cx) / 2;
    const int MidY = Control.Top + (Control.Height() - Hint.cy) / 2;
    switch (Direction) {
        case hdUp:
            return TPoint{MidX, Control.Top - Hint.cy - 1};
        case hdLeft:
            return TPoint{Control.Left - Hint.cx - 1, MidY};
        case hdRight:
            return TPoint{Control.Right + 1, MidY};
        case hdDown:
        default:
            return TPoint{MidX, Control.Bottom + 1};
    }
}

THintShape HintShape(THintDirection Direction, TSize Window) {
    // The pointer is 8 pixels deep and 8 wide at its base, and the box leaves the pointer's side
    // free; the text starts at (9, 5) and is trimmed on that side.
    const int W = Window.cx, H = Window.cy, HW = W / 2, HH = H / 2;
    THintShape S;
    S.Text = Rect(9, 5, W, H);
    switch (Direction) {
        case hdUp:
            S.Base1 = {HW - 4, H - 8};
            S.Tip = {HW, H};
            S.Base2 = {HW + 4, H - 8};
            S.Box = Rect(0, 0, W, H - 7);
            S.Text.Bottom -= 7;
            break;
        case hdLeft:
            S.Base1 = {W - 8, HH - 4};
            S.Tip = {W, HH};
            S.Base2 = {W - 8, HH + 4};
            S.Box = Rect(0, 0, W - 7, H);
            S.Text.Right -= 7;
            break;
        case hdRight:
            S.Base1 = {8, HH - 4};
            S.Tip = {0, HH};
            S.Base2 = {8, HH + 4};
            S.Box = Rect(8, 0, W, H);
            S.Text.Left += 8;
            break;
        case hdDown:
        default:
            S.Base1 = {HW - 4, 8};
            S.Tip = {HW, 0};
            S.Base2 = {HW + 4, 8};
            S.Box = Rect(0, 8, W, H);
            S.Text.Top += 8;
            break;
    }
    return S;
}
