#pragma once
// The combo box's rules that need no window: where its drop-down opens and how big it is,
// the search prefix typed into a list-style combo, and the values kept beside the items.
// The control (uPelluxComboBox) feeds them; tests check them without pixels.

#include <functional>
#include <string_view>

#include "platform/uQvBase.h"
#include "platform/uQvGeometry.h"
#include "platform/uQvHandles.h"

class TStrings;

// Where the drop-down goes. Rows is how many rows it shows; Upward when it opens above
// the combo.
struct TQvDropPlace {
    TRect Bounds;
    int Rows = 0;
    bool Upward = false;
};

// The drop-down of a combo at Combo (screen) listing Count items of RowHeight pixels,
// DropDownCount rows at most, Width pixels wide (0: the combo's width), inside WorkArea.
// It opens one pixel in from the combo's left edge, under it; when its bottom would pass
// the work area's it opens above. A list that fits on neither side takes the side with
// more room and as many rows as fit there, and none opens past the work area's sides.
TQvDropPlace PlaceDropDown(const TRect& Combo, int Width, int Count, int DropDownCount, int RowHeight,
                           const TRect& WorkArea);

// The prefix a list-style combo searches while the user types: a character within the
// pause of the previous one extends it, a later one starts it anew. A one-character
// prefix goes to the next item starting with it after the current one (so pressing a
// letter again walks through the items it starts); a longer one to the first from the
// top.
class TQvTypeAhead {
public:
    static constexpr DWORD Pause = 500;

    // The search: the first item after Start (-1: from the top), wrapping, that starts with
    // Prefix regardless of case; -1 for none.
    using TFind = std::function<int(int Start, std::u16string_view Prefix)>;

    // The item the character Key typed at Now (milliseconds, wrapping) leads to from the
    // item Current; -1 when none starts with the prefix. Control characters are no part
    // of a prefix: they find nothing and leave it as it was.
    int Type(Char Key, DWORD Now, int Current, const TFind& Find);
    const String& Prefix() const { return FPrefix; }

private:
    String FPrefix;
    DWORD FLastTime = 0;
};

// The value of item Index: its entry in Values when there is one and it is not empty,
// else the item itself, else "".
String ItemValue(const TStrings* Items, const TStrings* Values, int Index);
// The first index whose item value is Value; -1 for none.
int IndexOfItemValue(const TStrings* Items, const TStrings* Values, const String& Value);
