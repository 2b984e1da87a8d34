/*
 * Computes toolbar geometry as plain rectangles, with no state shared between calls. LayoutToolbar
 * walks the items along one axis, moving a cursor past each visible item, and derives the scroll
 * button states from the extent it covered. PlaceToolbarItemFace works inside one item rectangle
 * from that layout. LayoutToolbarScrollButtons only needs the toolbar size and the two button
 * sizes.
 */
#include "controls/uPelluxToolbarLayout.h"

#include <algorithm>

#include "platform/uQvDrawText.h"

TToolbarLayout LayoutToolbar(const TToolbarMetrics& M, const std::vector<TToolbarItemBox>& Items) {
    TToolbarLayout L;
    L.Rects.resize(Items.size());
    const int Count = static_cast<int>(Items.size());
    const int Shown = static_cast<int>(
        std::count_if(Items.begin(), Items.end(), [](const TToolbarItemBox& I) { return I.Visible; }));
    int W = M.ButtonWidth;
    if (W == 0) {
        const int Share = std::max(Shown, 1);
        // Width 100 with three visible items gives W 33 and Remainder 1.
        W = M.Width / Share;
        L.Remainder = M.Width % Share;
    }
    const int BH = M.ButtonHeight, SP = M.Space;
    // The leading gap is applied only along the layout axis; the other coordinate is replaced for
    // each item by centring.
    int X = M.MultiLine ? M.Offset.X : M.Offset.X + SP;
    int Y = M.MultiLine ? M.Offset.Y + SP : M.Offset.Y;
    for (int I = 0; I < Count; ++I) {
        const TToolbarItemBox& Item = Items[static_cast<size_t>(I)];
        if (!Item.Visible) continue;
        int IW = W;
        if (M.MultiLine || !M.AutoButtonWidth) {
            // With W 33 and Remainder 1, the item at the last index is 34 wide, but only if it is
            // visible.
            if (I == Count - 1) IW = W + L.Remainder;
        } else {
            IW = Item.AutoWidth;
        }
        if (M.MultiLine)
            X = (M.Width - IW) / 2;
        else
            Y = (M.Height - BH) / 2;
        TRect& R = L.Rects[static_cast<size_t>(I)];
        if (Item.Spacer) {
            if (M.MultiLine) {
                // A spacer keeps the gap's thickness and is inset by 4 along its length and 1
                // across it, so it draws as a thin divider.
                R = Rect(X, Y, X + IW, Y + SP);
                InflateRect(R, -4, -1);
                Y += 2 * SP;
            } else {
                R = Rect(X, Y, X + SP, Y + BH);
                InflateRect(R, -1, -4);
                X += 2 * SP;
            }
            // Total counts each item with its trailing gap, so two 48-wide row items with Space 3
            // give 102.
            L.Total += 2 * SP;
            continue;
        }
        R = Rect(X, Y, X + IW, Y + BH);
        if (M.MultiLine) {
            Y += BH + SP;
            L.Total += BH + SP;
        } else {
            X += IW + SP;
            L.Total += IW + SP;
        }
    }
    // End includes the offset, so it moves with scrolling: Offset.X -50 with the items above gives
    // X -47, then 4, then End 55.
    L.End = M.MultiLine ? Y : X;
    const int Room = M.MultiLine ? M.Height : M.Width;
    L.ScrollEnabled = Room < L.Total;
    if (L.ScrollEnabled) {
        L.BackEnabled = (M.MultiLine ? M.Offset.Y : M.Offset.X) < 0;
        // Front is enabled while the cursor after the last item still lies beyond the visible
        // room.
        L.FrontEnabled = Room < L.End;
    }
    return L;
}

TToolbarItemFace PlaceToolbarItemFace(const TToolbarFaceInput& In) {
    TToolbarItemFace F;
    const TRect& R = In.Item;
    F.Text = R;
    // The caption is shifted by TextOffset, while the icon is placed from the unshifted item
    // rectangle.
    OffsetRect(F.Text, In.TextOffset.X, In.TextOffset.Y);
    if (!In.HasIcon) {
        F.Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        return F;
    }
    F.Icon = true;
    const int IW = In.IconWidth, IH = In.IconHeight, RW = R.Width(), RH = R.Height();
    int X = R.Left, Y = R.Top;
    if (!In.TextVisible) {
        // A 48x48 item with a 32x32 icon puts the icon 8 pixels in from its left and top.
        X = (RW - IW) / 2 + R.Left;
        Y = (RH - IH) / 2 + R.Top;
    } else {
        TRect& T = F.Text;
        T.Right -= In.Reserve;
        InflateRect(T, -1, -1);
        const int TW = In.TextWidth, TH = In.TextHeight;
        switch (In.Layout) {
            case ilBottom:
                // Reserve also narrows the width the icon is centred in: RW 60, IW 16 and Reserve
                // 16 give X = Left + 14.
                X = (RW - (IW + In.Reserve)) / 2 + R.Left;
                // RH 48, IH 24 and TH 16 give Y = Top + 4, and the caption starts MarginTextSize
                // below the icon.
                Y = (RH - (IH + TH)) / 2 + R.Top;
                T.Top = Y + IH + In.MarginTextSize;
                F.Flags = DT_CENTER | DT_SINGLELINE;
                break;
            case ilTop:
                X = (RW - (IW + In.Reserve)) / 2 + R.Left;
                Y = (RH - (IH + TH)) / 2 + R.Top + TH;
                T.Bottom = Y - In.MarginTextSize;
                F.Flags = DT_CENTER | DT_BOTTOM | DT_SINGLELINE;
                break;
            case ilLeft:
                // In a column the icon is pinned to the right, clear of the margin and the menu;
                // otherwise the text-then-icon group is centred.
                X = In.Column ? R.Right - IW - In.MarginSize - In.MenuWidth - 2
                              : (RW - (IW + TW + In.Reserve)) / 2 + R.Left + TW;
                Y = (RH - IH) / 2 + R.Top;
                T.Right = X - In.MarginTextSize;
                F.Flags = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
                break;
            case ilRight:
                X = In.Column ? In.MarginSize + R.Left + 2 : (RW - (IW + TW + In.Reserve)) / 2 + R.Left;
                Y = (RH - IH) / 2 + R.Top;
                T.Left = X + IW + In.MarginTextSize;
                F.Flags = DT_VCENTER | DT_SINGLELINE;
                break;
        }
        // This final 2-pixel inset comes after the layout-specific edges are set.
        InflateRect(T, -2, -2);
    }
    // Only X is clamped, so content wider than the item starts at its left edge; Y can still lie
    // above the top.
    F.IconAt = TPoint{std::max(X, R.Left), Y};
    return F;
}

void LayoutToolbarScrollButtons(bool MultiLine, int Width, int Height, TSize Back, TSize Front,
                                TRect& BackRect, TRect& FrontRect) {
    if (MultiLine) {
        // Width 200 with a 16x16 Front gives Front its right edge at 199 and its left edge at 183;
        // a 16-wide Back then spans 166 to 182 in a row.
        FrontRect = Rect(Width - 1 - Front.cx, Height - Front.cy - 2, Width - 1, Height - 2);
        BackRect =
            Rect(FrontRect.Left, FrontRect.Top - 1 - Back.cy, FrontRect.Left + Back.cx, FrontRect.Top - 1);
    } else {
        FrontRect = Rect(Width - 1 - Front.cx, 2, Width - 1, 2 + Front.cy);
        BackRect = Rect(FrontRect.Left - 1 - Back.cx, 2, FrontRect.Left - 1, 2 + Back.cy);
    }
}
