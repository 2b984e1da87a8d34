/*
 * Holds pure combo helpers: placing the drop-down list within the work area, type-ahead search by
 * prefix, and mapping between items and values, where an empty value falls back to the item's
 * text.
 */
#include "controls/uQvComboModel.h"

#include <algorithm>

#include "framework/uQvStringList.h"

TQvDropPlace PlaceDropDown(const TRect& Combo, int Width, int Count, int DropDownCount, int RowHeight,
                           const TRect& WorkArea) {
    TQvDropPlace P;
    // The list is one pixel narrower than the given width and starts one pixel in from the combo's
    // left.
    const int W = (Width > 0 ? Width : Combo.Width()) - 1;
    // Five pixels of frame and margin around the rows.
    constexpr int Chrome = 5;
    // Count 30 with DropDownCount 8 gives 8 rows; Count 0 gives 0 rows.
    P.Rows = std::min(Count, std::max(1, DropDownCount));
    int H = P.Rows * RowHeight + Chrome;
    int Top = Combo.Bottom;
    if (Top + H > WorkArea.Bottom) {
        const int Above = Combo.Top - WorkArea.Top, Below = WorkArea.Bottom - Combo.Bottom;
        // When the list fits on neither side, the lower side wins as long as it is at least as
        // tall as the upper one.
        if (H > Above && Below >= Above) {
            // Fits neither side: the lower one, with the rows that fit.
            P.Rows = std::clamp((Below - Chrome) / std::max(1, RowHeight), 1, P.Rows);
        } else {
            if (H > Above) P.Rows = std::clamp((Above - Chrome) / std::max(1, RowHeight), 1, P.Rows);
            P.Upward = true;
        }
        H = P.Rows * RowHeight + Chrome;
        if (P.Upward) Top = Combo.Top - H;
    }
    // The list is first pulled left to end at the work area's right edge, and then the work area's
    // left edge takes precedence.
    const int Left = std::max(WorkArea.Left, std::min(Combo.Left + 1, WorkArea.Right - W));
    P.Bounds = Rect(Left, Top, Left + W, Top + H);
    return P;
}

int TQvTypeAhead::Type(Char Key, DWORD Now, int Current, const TFind& Find) {
    if (Key < u' ') return -1;
    // Unsigned: the tick count wraps every 49.7 days.
    if (FPrefix.empty() || Now - FLastTime >= Pause)
        FPrefix.assign(1, Key);
    else
        FPrefix += Key;
    FLastTime = Now;
    // Find receives Current only for a fresh one-character prefix, and -1 otherwise.
    return Find(FPrefix.size() == 1 ? Current : -1, FPrefix);
}

String ItemValue(const TStrings* Items, const TStrings* Values, int Index) {
    if (Index < 0) return String();
    if (Index < Values->Count()) {
        String V = Values->Strings(Index);
        if (!V.empty()) return V;
    }
    // A missing or empty value yields the item's text, and an index past both lists yields an
    // empty string.
    return Index < Items->Count() ? Items->Strings(Index) : String();
}

int IndexOfItemValue(const TStrings* Items, const TStrings* Values, const String& Value) {
    for (int I = 0; I < Items->Count(); ++I)
        if (ItemValue(Items, Values, I) == Value) return I;
    return -1;
}
