// The toolbar: its layout as pure functions (shares, remainders, columns, zero sizes),
// scrolling and its refused steps, the group and event order of a press, menu zones,
// disabled items, arrow keys, and the references it holds while they are freed.

#include <string>
#include <vector>

#include "controls/uPelluxToolbar.h"
#include "controls/pellux_fixture.h"
#include "framework/uQvActnList.h"
#include "framework/uQvHints.h"
#include "framework/uQvImgList.h"
#include "framework/uQvMenus.h"

namespace {

// Builds one item box per flag, with the flag as the box's first field and the other two fields
// set to false and 0, so a test can list visibility alone.
std::vector<TToolbarItemBox> Boxes(std::initializer_list<bool> Visible) {
    std::vector<TToolbarItemBox> B;
    for (bool V : Visible) B.push_back(TToolbarItemBox{V, false, 0});
    return B;
}

TEST(ToolbarLayout, AZeroButtonWidthSharesTheRowAndTheLastItemTakesTheRemainder) {
    TToolbarMetrics M;
    M.Width = 100;
    M.Height = 52;
    M.ButtonWidth = 0;
    M.Space = 0;
    TToolbarLayout L = LayoutToolbar(M, Boxes({true, true, true}));
    // With no fixed button width and no space, the 100 pixels split as 100 / 3 = 33 per item, and
    // 100 - 2 * 33 = 34 is left for the last.
    EXPECT_EQ(L.Rects[0].Width(), 33);
    EXPECT_EQ(L.Rects[1].Width(), 33);
    EXPECT_EQ(L.Rects[2].Width(), 34);
    // The second item starts where the first ends, because Space is 0.
    EXPECT_EQ(L.Rects[1].Left, 33);
    // Centred vertically.
    EXPECT_EQ(L.Rects[0].Top, 2);
    // A hidden last item keeps the remainder: no visible item gets it.
    L = LayoutToolbar(M, Boxes({true, true, true, false}));
    EXPECT_EQ(L.Rects[2].Width(), 33);
    EXPECT_TRUE(IsRectEmpty(L.Rects[3]));
    // Nothing visible, or no room at all: no division by zero, empty items.
    L = LayoutToolbar(M, Boxes({false, false}));
    // With no visible item there is nothing to divide by, so the total used length is 0.
    EXPECT_EQ(L.Total, 0);
    M.Width = 0;
    L = LayoutToolbar(M, Boxes({true, true}));
    // With a width of 0 each share is 0 / 2 = 0, and nothing overflows, so scrolling stays off.
    EXPECT_EQ(L.Rects[0].Width(), 0);
    EXPECT_FALSE(L.ScrollEnabled);
    L = LayoutToolbar(M, {});
    EXPECT_TRUE(L.Rects.empty());
}

TEST(ToolbarLayout, AColumnCentresAcrossAndScrollsAlongItsHeight) {
    TToolbarMetrics M;
    M.Width = 100;
    M.Height = 120;
    M.ButtonWidth = 60;
    M.ButtonHeight = 35;
    M.Space = 1;
    M.MultiLine = true;
    std::vector<TToolbarItemBox> Items = Boxes({true, true, true, true});
    Items[2].Spacer = true;
    TToolbarLayout L = LayoutToolbar(M, Items);
    // The column is 100 wide and a button is 60, so the button is centred at (100 - 60) / 2 = 20.
    // Its top is one Space down, and its bottom is 1 + 35 = 36.
    EXPECT_EQ(L.Rects[0], Rect(20, 1, 80, 36));
    // Each next button starts one Space after the previous bottom: 36 + 1 = 37, and 37 + 35 = 72.
    EXPECT_EQ(L.Rects[1], Rect(20, 37, 80, 72));
    // A spacer is the gap's height shrunk inwards, and advances two gaps.
    EXPECT_EQ(L.Rects[2], Rect(24, 74, 76, 73));
    // The second button ends at 72, which puts the cursor at 73, and the spacer moves it on by two
    // gaps of 1 to 75.
    EXPECT_EQ(L.Rects[3].Top, 75);
    // Three buttons at 35 + 1 each, plus 2 for the spacer, come to 110. That fits in a height of
    // 120.
    EXPECT_EQ(L.Total, 3 * 36 + 2);
    EXPECT_FALSE(L.ScrollEnabled);
    // A height of 100 is less than the 110 needed, so the column scrolls. At offset 0 it can only
    // move forward.
    M.Height = 100;
    L = LayoutToolbar(M, Items);
    EXPECT_TRUE(L.ScrollEnabled);
    EXPECT_FALSE(L.BackEnabled);
    EXPECT_TRUE(L.FrontEnabled);
    M.Offset = TPoint{0, -20};
    L = LayoutToolbar(M, Items);
    EXPECT_TRUE(L.BackEnabled);
    // The offset is added to every rect: 1 - 20 = -19.
    EXPECT_EQ(L.Rects[0].Top, -19);
    // The scroll buttons stack at the bottom right.
    TRect Back, Front;
    LayoutToolbarScrollButtons(true, 100, 100, TSize{29, 30}, TSize{29, 30}, Back, Front);
    EXPECT_EQ(Front, Rect(70, 68, 99, 98));
    // Both buttons sit at x 70..99, which is 29 wide and ends one pixel inside the right edge.
    // Front is placed lowest, and Back is stacked above it with a 1 pixel gap.
    EXPECT_EQ(Back, Rect(70, 37, 99, 67));
}

TEST(ToolbarLayout, EachCaptionLayoutPlacesIconAndText) {
    TToolbarFaceInput In;
    In.Item = Rect(10, 0, 110, 60);
    In.IconWidth = 16;
    In.IconHeight = 16;
    In.HasIcon = true;
    In.TextWidth = 40;
    In.TextHeight = 14;
    In.MarginTextSize = 2;
    TToolbarItemFace F = PlaceToolbarItemFace(In);
    // The icon is centred across the 100-wide item: 10 + (100 - 16) / 2 = 52. The text starts
    // below the icon plus twice the margin.
    EXPECT_EQ(F.IconAt, (TPoint{52, 15}));
    EXPECT_EQ(F.Text.Top, 15 + 16 + 2 + 2);
    In.Layout = ilTop;
    F = PlaceToolbarItemFace(In);
    EXPECT_EQ(F.IconAt.Y, 15 + 14);
    EXPECT_EQ(F.Text.Bottom, 29 - 2 - 2);
    In.Layout = ilRight;
    F = PlaceToolbarItemFace(In);
    // The 16-pixel icon plus the 40-pixel text make 56 pixels, centred as (100 - 56) / 2 = 22 from
    // the item's left. The icon is centred down: (60 - 16) / 2 = 22.
    EXPECT_EQ(F.IconAt, (TPoint{10 + 22, 22}));
    EXPECT_EQ(F.Text.Left, 32 + 16 + 2 + 2);
    In.Layout = ilLeft;
    In.Reserve = 16;
    F = PlaceToolbarItemFace(In);
    // Reserve takes 16 from the width: (100 - 16 - 56) / 2 = 14. The 40-pixel text comes first, so
    // the icon starts at 10 + 14 + 40.
    EXPECT_EQ(F.IconAt.X, 10 + 14 + 40);
    EXPECT_EQ(F.Text.Right, 64 - 2 - 2);
    // In a column the icon keeps a margin from the edge instead of centring.
    In.Column = true;
    In.Layout = ilRight;
    F = PlaceToolbarItemFace(In);
    EXPECT_EQ(F.IconAt.X, 20 + 10 + 2);
    // An icon never starts left of its item.
    In.Column = false;
    In.Layout = ilRight;
    In.TextWidth = 400;
    // Text 400 wide would centre the pair left of the item, so the icon is clamped to the item's
    // left edge, 10.
    EXPECT_EQ(PlaceToolbarItemFace(In).IconAt.X, 10);
    In.HasIcon = false;
    F = PlaceToolbarItemFace(In);
    EXPECT_FALSE(F.Icon);
    // With no icon, the text gets the whole item rect.
    EXPECT_EQ(F.Text, In.Item);
}

class ToolbarTest : public PelluxTest {
protected:
    // A row of Count items at the top of the form, 200 wide.
    TPelluxToolbar* NewToolbar(int Count, int Group = 0) {
        auto* T = Place<TPelluxToolbar>(Rect(0, 0, 200, 52));
        T->SetAlign(alNone);
        T->SetBoundsRect(Rect(0, 0, 200, 52));
        for (int I = 0; I < Count; ++I) {
            TPelluxToolbarItem* Item = T->Items()->Add();
            Item->Text()->SetText(u"T" + String(1, static_cast<char16_t>(u'0' + I)));
            Item->SetGroupIndex(Group);
        }
        // Past the delayed refresh a new size starts with.
        Wait(20);
        return T;
    }
    TPoint Centre(TPelluxToolbar* T, int Index) {
        const TRect R = T->Items()->Items(Index)->Rect();
        // The integer midpoint of the item's rect, in toolbar coordinates.
        return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    void PressAt(TPelluxToolbar* T, TPoint P) {
        // The pointer is moved first so the press lands on the point. RunScript then carries out
        // the queued headless input before the checks.
        MoveTo(T, P.X, P.Y);
        Headless->Press();
        RunScript();
    }
    void ReleaseAt(TPelluxToolbar* T, TPoint P) {
        MoveTo(T, P.X, P.Y);
        Headless->Release();
        RunScript();
    }
};

TEST_F(ToolbarTest, APressGoesDownInItsGroupAndClicksOnlyOnReleaseOverTheSameItem) {
    TPelluxToolbar* T = NewToolbar(3, 1);
    std::vector<std::string> Log;
    T->OnItemDown = [&](TObject* S, int I) {
        // Logs "down?" when the sender is not the item at the reported index, so the test also
        // checks that the sender matches the index.
        Log.push_back((S == T->Items()->Items(I) ? "down " : "down? ") + std::to_string(I));
    };
    T->OnItemFocusChanged = [&](TObject*) { Log.push_back("focus"); };
    T->OnItemClick = [&](TObject*, int I) { Log.push_back("click " + std::to_string(I)); };
    // Item 0 is put down first so that the press on item 1 has to release it within group 1.
    T->Items()->Items(0)->SetDown(true);
    Log.clear();
    PressAt(T, Centre(T, 1));
    // The down event comes before the focus change, and a press alone gives no click.
    EXPECT_EQ(Log, (std::vector<std::string>{"down 1", "focus"}));
    EXPECT_FALSE(T->Items()->Items(0)->Down());
    ReleaseAt(T, Centre(T, 1));
    EXPECT_EQ(Log.back(), "click 1");
    // In a group, the released item stays down after its click.
    EXPECT_TRUE(T->Items()->Items(1)->Down());
    // Released over another item: no click.
    Log.clear();
    PressAt(T, Centre(T, 2));
    ReleaseAt(T, Centre(T, 0));
    EXPECT_EQ(Log, (std::vector<std::string>{"down 2", "focus"}));
    // Going down from code reports the item twice.
    Log.clear();
    T->Items()->Items(0)->SetDown(true);
    // Setting an item down from code gives "down 0", then "focus", then a second "down 0", and
    // moves the focus to that item.
    EXPECT_EQ(Log, (std::vector<std::string>{"down 0", "focus", "down 0"}));
    EXPECT_EQ(T->FocusItemIndex(), 0);
}

TEST_F(ToolbarTest, PushItemsReleaseAndAllowAllUpItemsToggle) {
    TPelluxToolbar* T = NewToolbar(2);
    TPelluxToolbarItem* Toggle = T->Items()->Items(1);
    Toggle->SetAllowAllUp(true);
    PressAt(T, Centre(T, 0));
    EXPECT_TRUE(T->Items()->Items(0)->Down());
    ReleaseAt(T, Centre(T, 0));
    // Items in group 0 are push items: down while pressed and up again on release.
    EXPECT_FALSE(T->Items()->Items(0)->Down());
    PressAt(T, Centre(T, 1));
    ReleaseAt(T, Centre(T, 1));
    EXPECT_TRUE(Toggle->Down());
    // With AllowAllUp, a second click on a down item lifts it.
    PressAt(T, Centre(T, 1));
    ReleaseAt(T, Centre(T, 1));
    EXPECT_FALSE(Toggle->Down());
}

TEST_F(ToolbarTest, ADisabledItemNeverTurnsHotAndDrawsItsCaptionGrey) {
    TPelluxToolbar* T = NewToolbar(2);
    T->Font()->SetSize(20);
    TPelluxToolbarItem* Off = T->Items()->Items(1);
    // A wide caption at font size 20 gives enough text pixels to count.
    Off->Text()->SetText(u"WWW");
    Off->SetEnabled(false);
    int Clicks = 0;
    T->OnItemClick = [&](TObject*, int) { ++Clicks; };
    MoveTo(T, Centre(T, 1).X, Centre(T, 1).Y);
    // -1 means that no item is hot.
    EXPECT_EQ(T->HotItemIndex(), -1);
    PressAt(T, Centre(T, 1));
    ReleaseAt(T, Centre(T, 1));
    EXPECT_EQ(Clicks, 0);
    EXPECT_FALSE(Off->Down());
    ProcessMessages();
    const TRect R = Off->Rect();
    int Grey = 0;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X) Grey += (At(T, X, Y) & 0xFFFFFF) == 0xD1D1D1;
    EXPECT_GT(Grey, 10);
    MoveTo(T, Centre(T, 0).X, Centre(T, 0).Y);
    EXPECT_EQ(T->HotItemIndex(), 0);
}

TEST_F(ToolbarTest, ScrollingBackPastTheStartStopsThereAndTheHeldButtonSteps) {
    // Six items overflow the 200-pixel row, which turns scrolling on.
    TPelluxToolbar* T = NewToolbar(6);
    ASSERT_TRUE(T->Layout().ScrollEnabled);
    EXPECT_FALSE(T->Layout().BackEnabled);
    const auto BackPixels = [&] {
        ProcessMessages();
        const TRect B = T->BackButtonRect();
        std::vector<uint32_t> P;
        for (int Y = B.Top; Y < B.Bottom; ++Y)
            for (int X = B.Left; X < B.Right; ++X) P.push_back(At(T, X, Y));
        return P;
    };
    T->SetScrollSize(10);
    T->ScrollFront();
    EXPECT_EQ(T->DispOffset().X, -10);
    const std::vector<uint32_t> Enabled = BackPixels();
    T->SetScrollSize(15);
    T->ScrollBack();
    // The step may pass the start by less than one step; the back button is then off.
    EXPECT_EQ(T->DispOffset().X, 5);
    EXPECT_FALSE(T->Layout().BackEnabled);
    // Once it is disabled, the back button draws differently from its enabled picture.
    EXPECT_NE(BackPixels(), Enabled);
    T->ScrollBack();
    // A further step back is refused, so the offset stays at 5.
    EXPECT_EQ(T->DispOffset().X, 5);
    // Held, the front button steps every 10 ms until the items end.
    T->ResetDispOffset();
    const TRect F = T->FrontButtonRect();
    PressAt(T, TPoint{F.Left + 3, F.Top + 3});
    EXPECT_EQ(T->HotOtherBtn(), gbFront);
    for (int I = 0; I < 3; ++I) Wait(10);
    // Three 10 ms waits with a step of 15 give 3 * 15 = 45.
    EXPECT_EQ(T->DispOffset().X, -45);
    for (int I = 0; I < 20; ++I) Wait(10);
    EXPECT_FALSE(T->Layout().FrontEnabled);
    // The held button stops stepping at -120, where the front button turns off.
    EXPECT_EQ(T->DispOffset().X, -120);
    ReleaseAt(T, TPoint{F.Left + 3, F.Top + 3});
    // A resize starts over.
    T->SetWidth(190);
    // A new width resets the scroll offset to 0.
    EXPECT_EQ(T->DispOffset().X, 0);
}

TEST_F(ToolbarTest, AMenuZoneOpensItsMenuOnReleaseWithoutClicking) {
    TPelluxToolbar* T = NewToolbar(2);
    TPopupMenu Menu(nullptr);
    auto* Entry = new TMenuItem(&Menu);
    Entry->SetCaption(u"One");
    Menu.Items()->Add(Entry);
    int Popups = 0, Clicks = 0;
    Menu.OnPopup = [&](TObject*) { ++Popups; };
    T->OnItemClick = [&](TObject*, int) { ++Clicks; };
    TPelluxToolbarItem* Item = T->Items()->Items(0);
    Item->SetDropdownMenu(&Menu);
    ProcessMessages();
    const TRect Z = Item->MenuButtonRect();
    ASSERT_EQ(Z.Width(), 16);
    // A point in the middle of the menu zone's width, 20 pixels below its top.
    const TPoint In{Z.Left + 8, Z.Top + 20};
    MoveTo(T, In.X, In.Y);
    EXPECT_EQ(T->HotOtherBtn(), gbMenu);
    Headless->Press();
    Headless->Release();
    // The delay lets the menu open. Escape closes it again so the script can finish.
    Headless->Delay(50);
    Headless->Key(VK_ESCAPE);
    RunScript();
    EXPECT_EQ(Popups, 1);
    EXPECT_EQ(Clicks, 0);
    // A press in the menu zone leaves the item up.
    EXPECT_FALSE(Item->Down());
    // The body clicks; without a handler of its own that opens the menu too.
    MoveTo(T, Item->Rect().Left + 5, In.Y);
    Headless->Press();
    Headless->Release();
    Headless->Delay(50);
    Headless->Key(VK_ESCAPE);
    RunScript();
    EXPECT_EQ(Popups, 2);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(ToolbarTest, ArrowKeysMoveTheFocusWithinTheItems) {
    TPelluxToolbar* T = NewToolbar(3, 1);
    T->SetAllowArrowKeys(true);
    EXPECT_TRUE(T->TabStop());
    T->SetFocus();
    T->SetFocusItemIndex(2);
    Headless->Key(VK_RIGHT);
    RunScript();
    // Right on the last item does not wrap, so the focus stays at 2.
    EXPECT_EQ(T->FocusItemIndex(), 2);
    Headless->Key(VK_LEFT);
    RunScript();
    EXPECT_EQ(T->FocusItemIndex(), 1);
    // Moving the focus within group 1 also puts the new item down and releases the old one.
    EXPECT_TRUE(T->Items()->Items(1)->Down());
    EXPECT_FALSE(T->Items()->Items(2)->Down());
}

TEST_F(ToolbarTest, FreedImagesMenusActionsAndItemsAreLetGo) {
    TPelluxToolbar* T = NewToolbar(3, 1);
    auto* Images = new TImageList(nullptr);
    auto* Menu = new TPopupMenu(nullptr);
    auto* Action = new TAction(nullptr);
    Action->SetCaption(u"Act");
    T->SetImages(Images);
    T->Items()->Items(0)->SetImageIndex(0);
    T->Items()->Items(1)->SetDropdownMenu(Menu);
    T->Items()->Items(2)->SetAction(Action);
    // The item takes its caption from the action it is given.
    EXPECT_EQ(T->Items()->Items(2)->Text()->Text(), u"Act");
    Action->SetEnabled(false);
    EXPECT_FALSE(T->Items()->Items(2)->Enabled());
    delete Images;
    delete Menu;
    delete Action;
    // Deleting each of these objects clears the toolbar's or the item's reference to it.
    EXPECT_EQ(T->Images(), nullptr);
    EXPECT_EQ(T->Items()->Items(1)->DropdownMenu(), nullptr);
    EXPECT_EQ(T->Items()->Items(2)->Action(), nullptr);
    ProcessMessages();
    // The focus follows its item when an earlier one goes, and a held item that goes
    // clicks nothing in its place.
    T->SetFocusItemIndex(2);
    delete T->Items()->Items(0);
    // Removing an earlier item moves the focused item from index 2 to index 1.
    EXPECT_EQ(T->FocusItemIndex(), 1);
    ProcessMessages();
    int Clicks = 0;
    T->OnItemClick = [&](TObject*, int) { ++Clicks; };
    const TPoint P = Centre(T, 0);
    PressAt(T, P);
    // The pressed item is deleted while the press is held. The release at the same point then
    // lands on whichever item has taken that place.
    T->Items()->Delete(0);
    ProcessMessages();
    ReleaseAt(T, P);
    EXPECT_EQ(Clicks, 0);
}

TEST_F(ToolbarTest, AnItemFreedByItsOwnClickIsNotReported) {
    TPelluxToolbar* T = NewToolbar(2);
    std::vector<int> Clicks;
    T->OnItemClick = [&](TObject*, int I) { Clicks.push_back(I); };
    // The item's own handler deletes the item during its click. The toolbar must not report that
    // click, and one item remains.
    T->Items()->Items(0)->OnClick = [](TObject* Sender) { delete Sender; };
    PressAt(T, Centre(T, 0));
    ReleaseAt(T, Centre(T, 0));
    EXPECT_TRUE(Clicks.empty());
    EXPECT_EQ(T->Items()->Count(), 1);
}

TEST_F(ToolbarTest, APendingResizeShowsTheLastPictureUntilItsRefresh) {
    TPelluxToolbar* T = NewToolbar(2);
    // With a button width of 0 the two items share the 200-pixel row.
    T->SetButtonWidth(0);
    Wait(20);
    // Between the two items now; inside the first once the items share the new width.
    const uint32_t Gap = At(T, 104, 26);
    const int Builds = T->ButtonImageBuilds();
    // At width 400 the first item covers 0..200, which includes x = 104.
    T->SetWidth(400);
    ProcessMessages();
    EXPECT_EQ(At(T, 104, 26), Gap);
    // Before the delayed refresh the old picture stays on screen, and no background is rebuilt.
    EXPECT_EQ(T->ButtonImageBuilds(), Builds);
    Wait(20);
    EXPECT_NE(At(T, 104, 26), Gap);
    EXPECT_GT(T->ButtonImageBuilds(), Builds);
}

TEST_F(ToolbarTest, EachItemShowsItsOwnHint) {
    TPelluxToolbar* T = NewToolbar(2);
    T->SetHint(u"工具栏");
    // Only the part before '|' is shown as the item's hint.
    T->Items()->Items(1)->SetHint(u"第二项|说明");
    MoveTo(T, Centre(T, 1).X, Centre(T, 1).Y);
    THintInfo Info;
    Info.HintStr = T->Hint();
    // The hint string is first set to the toolbar's own hint, so the toolbar has to swap in the
    // hovered item's hint itself.
    T->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(Info.HintStr, u"第二项");
    // Another item starts the hint over.
    EXPECT_EQ(Info.CursorRect, T->Items()->Items(1)->Rect());
}

TEST_F(ToolbarTest, TheButtonBackgroundsAreBuiltOnceForEveryItem) {
    TPelluxToolbar* T = NewToolbar(4);
    T->Invalidate();
    ProcessMessages();
    const int Builds = T->ButtonImageBuilds();
    MoveTo(T, Centre(T, 1).X, Centre(T, 1).Y);
    MoveTo(T, Centre(T, 2).X, Centre(T, 2).Y);
    // Moving the hover between items reuses the cached backgrounds and rebuilds none.
    EXPECT_EQ(T->ButtonImageBuilds(), Builds);
    // Calling RezieButtonImage causes exactly one rebuild on the next paint.
    T->RezieButtonImage();
    T->Invalidate();
    ProcessMessages();
    EXPECT_EQ(T->ButtonImageBuilds(), Builds + 1);
}

}  // namespace
