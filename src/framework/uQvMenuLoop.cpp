/*
 * Runs a popup menu as its own modal loop. RunMenuLoop builds one TMenuLoop, which opens the top
 * level as a topmost window that does not take activation, captures the mouse and pumps the queue
 * itself: mouse messages go to Mouse, key downs go to Key, and everything else is dispatched. Each
 * open submenu is a TLevel in FLevels, with the deepest last. Measuring, drawing and selection are
 * reported to the popup list's window as the standard menu messages. FDone is the shared stop
 * flag: cancellation, capture loss, a freed menu or item, or any message handler can set it, so
 * every step that sends a message checks it again. A chosen item is posted as WM_COMMAND only
 * after every window is gone.
 */
#include "framework/uQvMenuLoop.h"

#include <algorithm>
#include <vector>

#include "framework/uQvControlTypes.h"
#include "framework/uQvMenuPaint.h"
#include "framework/uQvMenus.h"
#include "framework/uQvPopupList.h"
#include "platform/uQvDefWindowProc.h"
#include "platform/uQvGdiObjects.h"
#include "platform/uQvInput.h"
#include "platform/uQvMessages.h"
#include "platform/uQvMonitors.h"
#include "platform/uQvScopeExit.h"
#include "platform/uQvTimers.h"
#include "platform/uQvWinPaint.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"

namespace {

// Timer id set on a level's window once the pointer settles on a row; after MenuHoverDelay it
// opens that row's submenu or closes a deeper one.
constexpr UINT_PTR HoverTimer = 1;

// Registers the menu class once per process; later calls find it through GetClassInfo and return.
// CS_SAVEBITS lets the system restore what lies under a closing menu, and CS_DROPSHADOW gives the
// shadow.
void EnsureMenuClass() {
    WNDCLASS Existing;
    if (GetClassInfo(nullptr, MenuWindowClassName, &Existing)) return;
    WNDCLASS C;
    C.style = CS_DROPSHADOW | CS_SAVEBITS;
    C.lpfnWndProc = DefWindowProc;
    C.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    C.lpszClassName = MenuWindowClassName;
    RegisterClass(&C);
}

// Covers both the client and the nonclient mouse ranges, so Loop hands every pointer message to
// Mouse rather than dispatching it.
bool IsMouseMessage(UINT Msg) {
    return (Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST) || (Msg >= WM_NCMOUSEMOVE && Msg <= WM_NCMBUTTONDBLCLK);
}
// Presses and double-clicks of the three buttons, client or nonclient. Inside a level they select;
// outside every level they end the loop.
bool IsButtonDown(UINT Msg) {
    switch (Msg) {
        case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK:
            return true;
        default:
            return false;
    }
}
// Only a left or right release chooses; a middle release does nothing.
bool IsChooseButtonUp(UINT Msg) { return Msg == WM_LBUTTONUP || Msg == WM_RBUTTONUP; }

// Separator lines and slots nulled by Gone can be neither highlighted nor chosen.
bool Selectable(const TMenuItem* Item) { return Item != nullptr && !Item->IsLine(); }

// One open level: the children of Parent that are shown, in one window.
struct TLevel {
    // Nulled by Gone when the item is freed while its children are on show.
    TMenuItem* Parent = nullptr;
    std::vector<TMenuItem*> Items;
    // One rectangle per entry of Items, in the same order. All of them span from the frame to the
    // frame plus the widest item's width.
    std::vector<TRect> Rects;  // client coordinates, inside the frame
    HWND Wnd = nullptr;
    // Index into Items, or -1 for no highlight.
    int Selected = -1;
    // Set when any item is owner-drawn; the plain frame is then left to the owner.
    bool OwnerDrawn = false;
};

class TMenuLoop;
// The loop in progress, set by RunMenuLoop for its whole run. It turns nested requests into no-ops
// and lets CancelMenuLoop reach the loop.
TMenuLoop* Running = nullptr;

// Hears of the death of the menu and of the items on show.
class TLoopWatch : public TComponent {
public:
    // The watch has no owner and is a member of the loop, so it lives exactly as long as the loop.
    explicit TLoopWatch(TMenuLoop* Loop) : TComponent(nullptr), FLoop(Loop) {}
    void Watch(TComponent* C) { C->FreeNotification(this); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TMenuLoop* FLoop;
};

class TMenuLoop {
public:
    // FList is the popup list's window, which receives every menu message the loop sends. The menu
    // is watched so that freeing it during the loop clears FMenu.
    explicit TMenuLoop(TPopupMenu* Menu) : FMenu(Menu), FList(PopupList()->Window()), FWatch(this) {
        FWatch.Watch(Menu);
    }
    TMenuLoop(const TMenuLoop&) = delete;
    TMenuLoop& operator=(const TMenuLoop&) = delete;

    void Run(TPoint At);
    // Only sets the flag; the loop stops once the handling of the current message returns.
    void Cancel() { FDone = true; }
    void Gone(TComponent* C);

private:
    // Null when no level is open. Step, Key and Mnemonic dereference it without a check, because
    // they run only while at least the top level is open.
    TLevel* Deepest() { return FLevels.empty() ? nullptr : &FLevels.back(); }
    int LevelOf(HWND Wnd) const;
    bool Open(TMenuItem* Parent, int ParentIndex, TPoint At, const TRect* Beside);
    void CloseFrom(size_t Level);
    void Place(TPoint At, const TRect* Beside, int Width, int Height);
    void LevelProc(HWND Wnd, TMessage& M);
    void Paint(TLevel& L);
    // False when the loop ended meanwhile (WM_MENUSELECT's handler may cancel it or free
    // the menu or an item): the caller must then stop, as the levels may name nothing.
    bool Select(size_t Level, int Index, bool ByMouse);
    void OpenSelected(size_t Level, bool SelectFirst);
    void Choose(TMenuItem* Item);
    void Step(int Direction);
    void Mouse(const MSG& M);
    void Key(WORD Vk);
    void Mnemonic(WORD Vk);
    void HoverElapsed(size_t Level);
    void Loop();

    TPopupMenu* FMenu;
    HWND FList;
    TLoopWatch FWatch;
    std::vector<TLevel> FLevels;
    // The item to post as WM_COMMAND after the loop ends; cleared if the item is freed first.
    TMenuItem* FChosen = nullptr;
    bool FDone = false;
    // Set by any press the loop sees. A release chooses only after such a press, so a release
    // whose press came before the loop chooses nothing.
    bool FPressedInside = false;
    // True while the top level's window holds the capture the loop took.
    bool FOwnCapture = false;
    // The last pointer position of a move, starting at -32768,-32768 so that the first move counts
    // as new.
    POINT FLastMove{-32768, -32768};
};

void TLoopWatch::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Runs after the base class handling, once for each watched menu or item being freed.
    if (Operation == opRemove) FLoop->Gone(AComponent);
}

namespace {

// C may be past its own class's destructor, where no conversion of a pointer to it is
// allowed: compare addresses (items and menus derive from TComponent alone).
template <typename T>
bool Names(const T* P, const TComponent* C) {
    // Both sides become void pointers, so no derived-to-base conversion touches the half-destroyed
    // object.
    return static_cast<const void*>(P) == static_cast<const void*>(C);
}

}  // namespace

// Nulls every reference to C. The level windows stay up until CloseFrom, and Paint and Selectable
// skip null slots, so none of them reaches the freed object in the meantime.
void TMenuLoop::Gone(TComponent* C) {
    if (Names(FMenu, C)) {
        // The popup list must not keep naming a menu that is gone.
        PopupList()->Remove(FMenu);
        FMenu = nullptr;
    }
    if (Names(FChosen, C)) FChosen = nullptr;
    for (TLevel& L : FLevels) {
        if (Names(L.Parent, C)) L.Parent = nullptr;
        for (TMenuItem*& I : L.Items)
            if (Names(I, C)) I = nullptr;
    }
    // What is on show no longer matches the menu.
    FDone = true;
}

// A linear scan; -1 for any window that is not a current level, such as the new capture window
// during WM_CAPTURECHANGED.
int TMenuLoop::LevelOf(HWND Wnd) const {
    for (size_t I = 0; I < FLevels.size(); ++I)
        if (FLevels[I].Wnd == Wnd) return static_cast<int>(I);
    return -1;
}

// WM_INITMENUPOPUP goes first so the owner can adjust the items before ShownMenuItems reads them.
// The function returns false, pushing nothing, when the handler ended the loop or nothing is
// shown. Rows are stacked below the top frame. Example: frame 3, heights 20 and 8, widest 100
// gives rows 3,3..103,23 and 3,23..103,31 in a 106 by 34 window.
bool TMenuLoop::Open(TMenuItem* Parent, int ParentIndex, TPoint At, const TRect* Beside) {
    SendMessage(FList, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Parent->Handle()), MAKELPARAM(ParentIndex, FALSE));
    if (FDone) return false;
    TLevel L;
    L.Parent = Parent;
    L.Items = ShownMenuItems(Parent);
    if (L.Items.empty()) return false;

    const int Frame = MenuScale(3);
    int Width = 0;
    int Y = Frame;
    {
        TMenuMeasureCanvas Canvas;
        for (TMenuItem* Item : L.Items) {
            FWatch.Watch(Item);
            TSize Size = MeasurePlainMenuItem(&Canvas, Item);
            // An owner-drawn item starts from its plain size, and the WM_MEASUREITEM handler may
            // replace both dimensions.
            if (Item->IsOwnerDraw()) {
                L.OwnerDrawn = true;
                MEASUREITEMSTRUCT Mis;
                Mis.CtlType = ODT_MENU;
                Mis.itemID = Item->Command();
                Mis.itemWidth = static_cast<UINT>(Size.cx);
                Mis.itemHeight = static_cast<UINT>(Size.cy);
                Mis.itemData = reinterpret_cast<ULONG_PTR>(Item);
                SendMessage(FList, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&Mis));
                if (FDone) return false;
                Size = TSize{static_cast<int>(Mis.itemWidth), static_cast<int>(Mis.itemHeight)};
            }
            L.Rects.push_back(TRect{Frame, Y, Frame, Y + Size.cy});
            Width = std::max(Width, Size.cx);
            Y += Size.cy;
        }
    }
    // Right edges are set only once the widest item is known, so every row spans the full width.
    for (TRect& R : L.Rects) R.Right = Frame + Width;
    // The level is pushed before Place, which takes the last index and writes the new window's
    // handle into this level.
    FLevels.push_back(std::move(L));
    Place(At, Beside, Width + 2 * Frame, Y + Frame);
    // False when Place could not create the window or a handler ended the loop.
    return !FDone;
}

// Example for a top level with a work area of 0,0..1920,1040: At 1800,900 and size 200 by 300
// overflows both edges, so the menu opens up and to the left, at 1600,600. A submenu starts at its
// parent's right edge minus the frame and flips to the parent's left edge when it would overflow.
void TMenuLoop::Place(TPoint At, const TRect* Beside, int Width, int Height) {
    MONITORINFO Info;
    // Using the nearest monitor means a point off every monitor still gets a work area.
    GetMonitorInfo(MonitorFromPoint(At, MONITOR_DEFAULTTONEAREST), &Info);
    const RECT& Work = Info.rcWork;
    int X = At.X;
    int Y = At.Y;
    if (Beside != nullptr) {
        // A submenu overlaps its parent's frame and flips to the left when it must.
        const int Frame = MenuScale(3);
        X = Beside->Right - Frame;
        if (X + Width > Work.Right) X = Beside->Left - Width + Frame;
        if (Y + Height > Work.Bottom) Y = Work.Bottom - Height;
    } else {
        if (X + Width > Work.Right) X -= Width;
        if (Y + Height > Work.Bottom) Y -= Height;
    }
    // The final clamp keeps the window inside the work area. For a window larger than the area,
    // max is applied last, so the left and top edges win.
    X = std::max(static_cast<int>(Work.Left), std::min(X, static_cast<int>(Work.Right) - Width));
    Y = std::max(static_cast<int>(Work.Top), std::min(Y, static_cast<int>(Work.Bottom) - Height));

    EnsureMenuClass();
    // The callback looks the level up by index at each message because FLevels may reallocate as
    // deeper levels are pushed. A null handle afterwards means creation failed, which ends the
    // loop.
    const size_t Index = FLevels.size() - 1;
    HWND Wnd = QvCreateWindowWithMethod(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, MenuWindowClassName,
                                        nullptr, WS_POPUP, X, Y, Width, Height, nullptr, nullptr,
                                        [this, Index](TMessage& M) {
                                            if (Index < FLevels.size()) LevelProc(FLevels[Index].Wnd, M);
                                        },
                                        &FLevels[Index].Wnd);
    (void)Wnd;
    if (FLevels[Index].Wnd == nullptr) {
        FDone = true;
        return;
    }
    // Shown topmost without activation, so the focused window keeps its focus. UpdateWindow paints
    // the menu at once.
    SetWindowPos(FLevels[Index].Wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(FLevels[Index].Wnd);
}

// Closes levels from the deepest up to and including Level, so CloseFrom(0) closes them all. A
// level whose window was never created is only popped.
void TMenuLoop::CloseFrom(size_t Level) {
    while (FLevels.size() > Level) {
        HWND Wnd = FLevels.back().Wnd;
        if (Wnd == nullptr) {
            FLevels.pop_back();
            continue;
        }
        KillTimer(Wnd, HoverTimer);
        if (FOwnCapture && GetCapture() == Wnd) {
            // The flag is cleared before ReleaseCapture, so the WM_CAPTURECHANGED it causes does
            // not end the loop.
            FOwnCapture = false;
            ReleaseCapture();
        }
        DestroyWindow(Wnd);
        FLevels.pop_back();
    }
}

void TMenuLoop::LevelProc(HWND Wnd, TMessage& M) {
    const int Level = LevelOf(Wnd);
    switch (M.Msg) {
        case WM_PAINT:
            if (Level >= 0) {
                Paint(FLevels[static_cast<size_t>(Level)]);
                return;
            }
            break;
        case WM_MOUSEACTIVATE:
            M.Result = MA_NOACTIVATE;
            return;
        case WM_TIMER:
            if (M.WParam == HoverTimer && Level >= 0) {
                KillTimer(Wnd, HoverTimer);
                HoverElapsed(static_cast<size_t>(Level));
                return;
            }
            break;
        // LParam is the window gaining the capture. Moving the capture between the loop's own
        // windows is allowed.
        case WM_CAPTURECHANGED:
            // Someone took the capture from the loop: the menu closes.
            if (FOwnCapture && LevelOf(reinterpret_cast<HWND>(M.LParam)) < 0) {
                FOwnCapture = false;
                FDone = true;
            }
            break;
        case WM_CANCELMODE:
            FDone = true;
            return;
        default:
            break;
    }
    // This also runs for WM_CAPTURECHANGED and for timers other than the hover timer.
    M.Result = DefWindowProc(Wnd, M.Msg, M.WParam, M.LParam);
}

// Only rows meeting the update rectangle are drawn, and slots nulled by Gone are skipped. The
// canvas is detached before EndPaint, so it is not left with the DC once the DC is released.
void TMenuLoop::Paint(TLevel& L) {
    PAINTSTRUCT Ps;
    HDC Dc = BeginPaint(L.Wnd, &Ps);
    RECT Client;
    GetClientRect(L.Wnd, &Client);
    TCanvas Canvas;
    Canvas.SetHandle(Dc);
    if (!L.OwnerDrawn) DrawPlainMenuFrame(&Canvas, Client);
    const HMENU MenuHandle = L.Parent != nullptr ? L.Parent->Handle() : nullptr;
    for (size_t I = 0; I < L.Items.size(); ++I) {
        TMenuItem* Item = L.Items[I];
        const TRect& R = L.Rects[I];
        TRect Common;
        if (Item == nullptr || !IntersectRect(Common, Ps.rcPaint, R)) continue;
        const bool Selected = static_cast<int>(I) == L.Selected;
        if (Item->IsOwnerDraw()) {
            DRAWITEMSTRUCT Dis;
            Dis.CtlType = ODT_MENU;
            Dis.itemID = Item->Command();
            Dis.itemAction = ODA_DRAWENTIRE;
            Dis.itemState = (Selected ? ODS_SELECTED : 0) | (Item->Enabled() ? 0 : ODS_GRAYED | ODS_DISABLED) |
                            (Item->Checked() ? ODS_CHECKED : 0) | (Item->Default() ? ODS_DEFAULT : 0);
            // As with standard owner-drawn menus, hwndItem carries the handle of the menu the item
            // belongs to.
            Dis.hwndItem = reinterpret_cast<HWND>(MenuHandle);
            Dis.hDC = Dc;
            Dis.rcItem = R;
            Dis.itemData = reinterpret_cast<ULONG_PTR>(Item);
            SendMessage(FList, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&Dis));
        } else {
            TOwnerDrawState State;
            if (Selected) State.Include(odSelected);
            if (!Item->Enabled()) State += TOwnerDrawState{odGrayed, odDisabled};
            if (Item->Checked()) State.Include(odChecked);
            if (Item->Default()) State.Include(odDefault);
            DrawPlainMenuItem(&Canvas, Item, R, State);
        }
    }
    Canvas.SetHandle(nullptr);
    EndPaint(L.Wnd, &Ps);
}

// Does nothing when Index is already selected. Otherwise the new index is stored first, and then
// WM_MENUSELECT goes out for a real item. Its id is the item's position for a submenu and its
// command otherwise. Index -1 clears the highlight without sending a message.
bool TMenuLoop::Select(size_t Level, int Index, bool ByMouse) {
    TLevel& L = FLevels[Level];
    if (Index == L.Selected) return true;
    const int Old = L.Selected;
    L.Selected = Index;
    TMenuItem* Item = Index >= 0 ? L.Items[static_cast<size_t>(Index)] : nullptr;
    if (Item != nullptr && L.Parent != nullptr) {
        const bool Popup = Item->Count() > 0;
        const UINT Flags = MF_HILITE | (Popup ? MF_POPUP : 0) | (Item->Enabled() ? 0 : MF_GRAYED | MF_DISABLED) |
                           (Item->Checked() ? MF_CHECKED : 0) | (Item->IsOwnerDraw() ? MF_OWNERDRAW : 0) |
                           (ByMouse ? MF_MOUSESELECT : 0);
        const int Id = Popup ? Item->MenuIndex() : Item->Command();
        SendMessage(FList, WM_MENUSELECT, MAKEWPARAM(Id, static_cast<int>(Flags)),
                    reinterpret_cast<LPARAM>(L.Parent->Handle()));
        if (FDone || Level >= FLevels.size()) return false;
    }
    // The level is taken again after the message, and both rows are repainted at once.
    TLevel& Now = FLevels[Level];
    if (Old >= 0) InvalidateRect(Now.Wnd, &Now.Rects[static_cast<size_t>(Old)], FALSE);
    if (Index >= 0) InvalidateRect(Now.Wnd, &Now.Rects[static_cast<size_t>(Index)], FALSE);
    UpdateWindow(Now.Wnd);
    return !FDone;
}

// Closes any deeper level first, so each level has at most one open submenu. A disabled item or
// one without children opens nothing.
void TMenuLoop::OpenSelected(size_t Level, bool SelectFirst) {
    CloseFrom(Level + 1);
    TLevel& L = FLevels[Level];
    if (L.Selected < 0) return;
    TMenuItem* Item = L.Items[static_cast<size_t>(L.Selected)];
    if (Item == nullptr || Item->Count() == 0 || !Item->Enabled()) return;
    RECT Parent;
    GetWindowRect(L.Wnd, &Parent);
    const int Frame = MenuScale(3);
    // The submenu's top is placed so its first row lines up with the selected row. Example: parent
    // top 200, row top 43 and frame 3 put the submenu at 240, with its first row at 243.
    const TPoint At{Parent.Right - Frame, Parent.Top + L.Rects[static_cast<size_t>(L.Selected)].Top - Frame};
    if (Open(Item, L.Selected, At, &Parent) && SelectFirst) Step(1);
}

void TMenuLoop::Choose(TMenuItem* Item) {
    FChosen = Item;
    FDone = true;
}

// Acts on the deepest level and wraps. With nothing selected, the search starts just before the
// first row when going down or just after the last when going up. Example: 4 rows, 3 selected,
// going down gives (3+1+4)%4 = 0. After N tries a level of lines selects nothing.
void TMenuLoop::Step(int Direction) {
    TLevel& L = *Deepest();
    const int N = static_cast<int>(L.Items.size());
    int I = L.Selected < 0 ? (Direction > 0 ? -1 : N) : L.Selected;
    for (int Tries = 0; Tries < N; ++Tries) {
        I = (I + Direction + N) % N;
        if (Selectable(L.Items[static_cast<size_t>(I)])) {
            Select(FLevels.size() - 1, I, false);
            return;
        }
    }
}

// Fires for the level whose row was hovered; a level already closed is ignored.
void TMenuLoop::HoverElapsed(size_t Level) {
    if (Level >= FLevels.size()) return;
    const TLevel& L = FLevels[Level];
    const TMenuItem* Item = L.Selected >= 0 ? L.Items[static_cast<size_t>(L.Selected)] : nullptr;
    // An open submenu of the hovered item stays; any other deeper level closes.
    if (FLevels.size() > Level + 1 && FLevels[Level + 1].Parent == Item) return;
    CloseFrom(Level + 1);
    if (Item != nullptr && Item->Count() > 0) OpenSelected(Level, false);
}

// Levels are tested from the deepest upward, because a submenu overlaps its parent's frame. Row
// rectangles are tested against the point measured from the window's top-left corner. Index stays
// -1 over a frame or a line.
void TMenuLoop::Mouse(const MSG& M) {
    int Level = -1;
    int Index = -1;
    for (int I = static_cast<int>(FLevels.size()) - 1; I >= 0 && Level < 0; --I) {
        TLevel& L = FLevels[static_cast<size_t>(I)];
        RECT W;
        GetWindowRect(L.Wnd, &W);
        if (!PtInRect(W, M.pt)) continue;
        Level = I;
        const TPoint P{M.pt.X - W.Left, M.pt.Y - W.Top};
        for (size_t J = 0; J < L.Rects.size(); ++J)
            if (PtInRect(L.Rects[J], P) && Selectable(L.Items[J])) Index = static_cast<int>(J);
    }
    if (M.message == WM_MOUSEMOVE || M.message == WM_NCMOUSEMOVE) {
        // A move to the same point changes nothing, so a keyboard selection survives a move
        // without motion.
        if (M.pt.X == FLastMove.X && M.pt.Y == FLastMove.Y) return;
        FLastMove = M.pt;
        if (Level < 0 || Index < 0) return;
        const size_t Lv = static_cast<size_t>(Level);
        // Every pending hover is dropped. A new one is set only when the hovered row has a submenu
        // that is not open yet, or when a deeper level is open that must close.
        for (TLevel& L : FLevels) KillTimer(L.Wnd, HoverTimer);
        if (!Select(Lv, Index, true)) return;
        const TMenuItem* Item = FLevels[Lv].Items[static_cast<size_t>(Index)];
        const bool SubOpen = FLevels.size() > Lv + 1 && FLevels[Lv + 1].Parent == Item;
        if (!SubOpen && (Item->Count() > 0 || FLevels.size() > Lv + 1))
            SetTimer(FLevels[Lv].Wnd, HoverTimer, MenuHoverDelay, nullptr);
        return;
    }
    // A press opens a submenu at once instead of waiting for the hover delay.
    if (IsButtonDown(M.message)) {
        FPressedInside = true;
        if (Level < 0 || Index < 0) return;
        const size_t Lv = static_cast<size_t>(Level);
        if (!Select(Lv, Index, true)) return;
        if (FLevels[Lv].Items[static_cast<size_t>(Index)]->Count() > 0) {
            KillTimer(FLevels[Lv].Wnd, HoverTimer);
            OpenSelected(Lv, false);
        }
        return;
    }
    // Only an enabled leaf is chosen; a release anywhere else leaves the menu open.
    if (IsChooseButtonUp(M.message) && FPressedInside && Level >= 0 && Index >= 0) {
        TMenuItem* Item = FLevels[static_cast<size_t>(Level)].Items[static_cast<size_t>(Index)];
        if (Item->Count() == 0 && Item->Enabled()) Choose(Item);
    }
}

// Home and End place Selected just outside the rows without a message, so Step's wrap lands on the
// first or last selectable row. Left and Escape close only the deepest submenu; Escape on the top
// level ends the loop. Alt and F10 end the loop without choosing.
void TMenuLoop::Key(WORD Vk) {
    TLevel& L = *Deepest();
    TMenuItem* Item = L.Selected >= 0 ? L.Items[static_cast<size_t>(L.Selected)] : nullptr;
    switch (Vk) {
        case VK_DOWN: Step(1); break;
        case VK_UP: Step(-1); break;
        case VK_HOME:
            L.Selected = -1;
            Step(1);
            break;
        case VK_END:
            L.Selected = static_cast<int>(L.Items.size());
            Step(-1);
            break;
        case VK_RIGHT:
            if (Item != nullptr && Item->Count() > 0) OpenSelected(FLevels.size() - 1, true);
            break;
        case VK_LEFT:
            if (FLevels.size() > 1) CloseFrom(FLevels.size() - 1);
            break;
        case VK_ESCAPE:
            if (FLevels.size() > 1)
                CloseFrom(FLevels.size() - 1);
            else
                FDone = true;
            break;
        case VK_RETURN:
        case VK_SPACE:
            if (Item == nullptr) break;
            if (Item->Count() > 0)
                OpenSelected(FLevels.size() - 1, true);
            else if (Item->Enabled())
                Choose(Item);
            break;
        case VK_MENU:
        case VK_F10:
            FDone = true;
            break;
        default:
            Mnemonic(Vk);
            break;
    }
}

// Letters and digits only, whose key codes equal their uppercase characters. A single match acts
// like Return. Several matches only cycle the highlight: matches 1, 4 and 6 with 4 selected move
// to 6, and with 6 selected move back to 1.
void TMenuLoop::Mnemonic(WORD Vk) {
    if (!((Vk >= 'A' && Vk <= 'Z') || (Vk >= '0' && Vk <= '9'))) return;
    TLevel& L = *Deepest();
    std::vector<int> Matches;
    for (size_t I = 0; I < L.Items.size(); ++I)
        if (Selectable(L.Items[I]) && IsAccel(Vk, L.Items[I]->Caption())) Matches.push_back(static_cast<int>(I));
    if (Matches.empty()) return;
    // Several items sharing a mnemonic: each press moves to the next of them.
    auto Next = std::upper_bound(Matches.begin(), Matches.end(), L.Selected);
    const int Index = Matches.size() > 1 && Next != Matches.end() ? *Next : Matches.front();
    if (!Select(FLevels.size() - 1, Index, false) || Matches.size() > 1) return;
    TMenuItem* Item = L.Items[static_cast<size_t>(Index)];
    if (Item->Count() > 0)
        OpenSelected(FLevels.size() - 1, true);
    else if (Item->Enabled())
        Choose(Item);
}

// Each message is first peeked without removal, so a press outside the menu can stay queued for
// its window. Keys skip TranslateMessage, so no character messages are made, and only key downs
// act. Other messages are dispatched, which runs the hover timers and painting.
void TMenuLoop::Loop() {
    while (!FDone) {
        MSG M;
        if (!PeekMessage(&M, nullptr, 0, 0, PM_NOREMOVE)) {
            WaitMessage();
            continue;
        }
        // Quitting ends the loop and leaves WM_QUIT to the application's loop.
        if (M.message == WM_QUIT) break;
        if (IsMouseMessage(M.message)) {
            bool Inside = false;
            for (const TLevel& L : FLevels) {
                RECT W;
                GetWindowRect(L.Wnd, &W);
                Inside = Inside || PtInRect(W, M.pt);
            }
            // The press stays queued for the window under it, once the menu is gone.
            if (!Inside && IsButtonDown(M.message)) {
                QvInputRetarget();
                break;
            }
            PeekMessage(&M, nullptr, 0, 0, PM_REMOVE);
            Mouse(M);
        } else if (M.message >= WM_KEYFIRST && M.message <= WM_KEYLAST) {
            PeekMessage(&M, nullptr, 0, 0, PM_REMOVE);
            if (M.message == WM_KEYDOWN || M.message == WM_SYSKEYDOWN) Key(static_cast<WORD>(M.wParam));
        } else {
            PeekMessage(&M, nullptr, 0, 0, PM_REMOVE);
            DispatchMessage(&M);
        }
    }
}

// The menu joins the popup list before WM_ENTERMENULOOP. If the top level cannot open or the
// capture cannot be taken, the loop never runs but the closing messages still go out.
// WM_MENUSELECT with flags 0xFFFF and no menu reports that the menu closed.
void TMenuLoop::Run(TPoint At) {
    PopupList()->Add(FMenu);
    SendMessage(FList, WM_ENTERMENULOOP, TRUE, 0);
    if (!FDone && FMenu != nullptr && Open(FMenu->Items(), 0, At, nullptr)) {
        SetCapture(FLevels.front().Wnd);
        FOwnCapture = GetCapture() == FLevels.front().Wnd;
        try {
            if (FOwnCapture) Loop();
        } catch (...) {
            // The windows are destroyed before the exception leaves, so none is left orphaned.
            CloseFrom(0);
            throw;
        }
    }
    CloseFrom(0);
    SendMessage(FList, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessage(FList, WM_EXITMENULOOP, TRUE, 0);
    // Skipped when the menu was freed, because Gone has already removed it.
    if (FMenu != nullptr) PopupList()->Remove(FMenu);
    // OnClick runs from the queue, after Popup has returned.
    if (FChosen != nullptr) PostMessage(FList, WM_COMMAND, FChosen->Command(), 0);
}

}  // namespace

// Nothing happens when no top-level item is visible. The scope guard clears Running even when Run
// throws.
void RunMenuLoop(TPopupMenu* Menu, TPoint At) {
    // One menu at a time: a nested request closes nothing and shows nothing.
    if (Running != nullptr || Menu == nullptr) return;
    bool HasVisible = false;
    for (int I = 0; I < Menu->Items()->Count(); ++I) HasVisible = HasVisible || Menu->Items()->Items(I)->Visible();
    if (!HasVisible) return;
    TMenuLoop Loop(Menu);
    Running = &Loop;
    const TQvScopeExit OnExit([&] { Running = nullptr; });
    Loop.Run(At);
}

void CancelMenuLoop() {
    if (Running != nullptr) Running->Cancel();
}

// True only while RunMenuLoop is running a menu.
bool MenuLoopActive() { return Running != nullptr; }
