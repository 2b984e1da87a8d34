#pragma once
// The skinned hint's geometry, apart from windows and pixels: which side of its control a
// hint goes to when placed automatically, the box's size around its text, where the box
// goes beside the control, and the pointer triangle, box and text rectangle inside the
// window. Halves truncate, as the placement has always done.

#include "platform/uQvGeometry.h"

// The side of the control the hint goes to; the pointer is on the opposite side of the box.
enum THintDirection { hdDown, hdUp, hdLeft, hdRight };

// Below the control unless the hint would pass the screen's bottom (then above); left of it
// when it would pass the screen's right edge, whatever the height gave. Control is the
// control's rectangle on the screen, Hint the hint's size, Screen the screen's size.
THintDirection AutoHintDirection(const TRect& Control, TSize Hint, TSize Screen);

// The window around a text of Text's size: 18 × 20 more below or above, 22 × 12 more
// beside.
TSize HintWindowSize(THintDirection Direction, TSize Text);

// The window's top-left for a hint of size Hint beside Control (both in one coordinate
// space), one pixel off the control.
TPoint HintWindowPlace(THintDirection Direction, const TRect& Control, TSize Hint);

// What a text hint's window of size Window shows: the pointer (its first base corner, its
// tip, its second base corner), the framed box, and where the text goes.
struct THintShape {
    TPoint Base1, Tip, Base2;
    TRect Box;
    TRect Text;
};
THintShape HintShape(THintDirection Direction, TSize Window);
