/*
 * Implements one title-bar menu entry on top of the title-bar button. It sizes itself from its
 * caption in the menu's font, and paints a half-transparent hot or pressed fill and its caption
 * only while it has a popup record. A press either runs the record's click handler or opens the
 * popup just below the entry, as the click counter decides. Its 10 ms poll feeds its own
 * NCMouseMove, and entering another entry while a popup is open cancels that popup through
 * WM_CANCELMODE and names the new entry next.
 */
#include "forms/uPelluxNCMenuItem.h"

#include "draw/uPelluxDPI.h"
#include "forms/uPelluxForm.h"
#include "forms/uPelluxMainMenu.h"
#include "forms/uPelluxMenu.h"
#include "framework/uQvForms.h"
#include "framework/uQvMenus.h"
#include "framework/uQvPopupList.h"
#include "platform/uQvDrawText.h"
#include "platform/uQvInput.h"
#include "platform/uQvMessages.h"
#include "platform/uQvWinPos.h"
#include "platform/uQvWindows.h"

namespace {

constexpr TColor DisabledCaption = 13092292;

TColor32 HalfAlpha(TColor Color) {
    // Keeps the colour's low three bytes and sets the top byte to 0x80, half of a full 0xFF.
    return (ToColor32(Color) & 0x00FFFFFFu) | 0x80000000u;
}

}  // namespace

TPelluxNCMenuItem::TPelluxNCMenuItem(TCustomForm* AForm, TPelluxMainMenu* AMainMenu,
                                     TQvMainMenuData* AMenuData)
    : TPelluxNCButton(AForm), FMenuData(AMenuData), FPelluxMainMenu(AMainMenu) {
    // Stored but never painted: the entry draws its own colours.
    Picture()->SetActive(false);
    if (FMenuData != nullptr) {
        SetEnabled(FMenuData->Enabled);
        FMenuData->NCMenuItem = this;
        SetCaption(FMenuData->Caption);
    }
    if (FPelluxMainMenu != nullptr) Font()->Assign(FPelluxMainMenu->Font());
    // Measured once the caption and the menu's font are in place.
    Measure();
    FClickCount = 0;
    SetTimerInterval(10);
}

TPelluxNCMenuItem::~TPelluxNCMenuItem() {
    if (FPelluxMainMenu != nullptr) FPelluxMainMenu->EntryGone(this);
}

void TPelluxNCMenuItem::Detach() {
    // Popup() returns nullptr from now on, so LMouseDown and Paint do nothing, and the destructor
    // no longer calls the menu.
    FMenuData = nullptr;
    FPelluxMainMenu = nullptr;
}

TPopupMenu* TPelluxNCMenuItem::Popup() const {
    return FMenuData != nullptr && FPelluxMainMenu != nullptr ? FMenuData->PopupMenu.get() : nullptr;
}

void TPelluxNCMenuItem::Measure() {
    TSurface32 S;
    S.SetFont(Font());
    TRect R{0, 0, 0, 0};
    // An empty caption is measured as a space so the entry keeps a text height; a 40 by 17 caption
    // gives a place of 44 by 21, which GetWidth and GetHeight scale by DPI.
    S.Canvas()->TextRect(R, Caption().empty() ? String(u" ") : Caption(), {tfCalcRect, tfSingleLine});
    Pos()->SetWidth(R.Width() + 4);
    Pos()->SetHeight(R.Height() + 4);
}

int TPelluxNCMenuItem::GetWidth() {
    return Pos()->DisplayWidth();
}

int TPelluxNCMenuItem::GetHeight() {
    return Pos()->DisplayHeight();
}

void TPelluxNCMenuItem::EndPress() {
    POINT Cursor;
    FPress.Release(GetCursorPos(&Cursor) && PointInside(Cursor));
    Invalidate();
}

void TPelluxNCMenuItem::DoTimer() {
    const TBusy Busy(this);
    Register();
    // Tracking starts once the form skin lists the entry: only then does it paint.
    if (!Hooked()) return;
    POINT Cursor;
    if (!GetCursorPos(&Cursor)) return;
    TCustomForm* F = Form();
    if (F != nullptr && F->HandleAllocated() && WindowFromPoint(Cursor) == F->Handle()) {
        // Every tick over the form's window goes through NCMouseMove, which raises enter or leave
        // only on a change.
        NCMouseMove(Cursor);
    } else if (FPress.Inside()) {
        FPress.Leave(false);
        MouseLeave();
    }
}

bool TPelluxNCMenuItem::NeedsTimer() const {
    return TPelluxNCButton::NeedsTimer() || (FPelluxMainMenu != nullptr && FPelluxMainMenu->LastFocusMenu() != nullptr);
}

void TPelluxNCMenuItem::OpenedPopup() {
    FPelluxMainMenu->SetLastFocusMenu(this);
    // Each entry re-checks its timer; with a last-focus entry set, NeedsTimer is true for all of
    // them.
    for (const auto& Data : FPelluxMainMenu->List())
        if (Data->NCMenuItem != nullptr) Data->NCMenuItem->UpdateTimer();
}

void TPelluxNCMenuItem::MouseEnter() {
    const TBusy Busy(this);
    const TQvAliveCheck Alive = AliveCheck();
    TPelluxNCButton::MouseEnter();
    if (!Alive.Alive() || FPelluxMainMenu == nullptr || !Visible() || !Enabled()) return;
    TPelluxNCMenuItem* Last = FPelluxMainMenu->LastFocusMenu();
    if (Last == nullptr || Last == this) return;
    FClickCount = 0;
    // Another entry's popup is open: this entry's count restarts, and the other entry is released
    // before this one takes over.
    Last->SetDown(false);
    if (!Alive.Alive() || FPelluxMainMenu == nullptr) return;
    if (Pos()->DisplayY() + Pos()->DisplayHeight() > 7) {
        FPelluxMainMenu->SetNextFocusMenu(this);
        // This entry is named next, and the popup list's window gets WM_CANCELMODE to end the open
        // popup.
        SendMessage(PopupList()->Window(), WM_CANCELMODE, 0, 0);
    }
}

void TPelluxNCMenuItem::MouseLeave() {
    if (Visible() && Enabled()) FClickCount = 0;
    TPelluxNCButton::MouseLeave();
}

void TPelluxNCMenuItem::LMouseDown() {
    TPopupMenu* Menu = Popup();
    if (Menu == nullptr) return;
    const TBusy Busy(this);
    const TQvAliveCheck Alive = AliveCheck();
    if (Menu->Items()->Count() == 0) {
        TPelluxNCButton::LMouseDown();
        if (!Alive.Alive() || FMenuData == nullptr) return;
        // The C++ remainder keeps the sign, so a count of 0 gives -1 and the press only counts;
        // the Click after the release sees 1 and runs the handler, as does each later odd count.
        if (Visible() && Enabled() && FMenuData->OnClick && (FClickCount - 1) % 2 == 0) {
            FPelluxMainMenu->SetNextFocusMenu(nullptr);
            OpenedPopup();
            SetDown(true);
            // A copy: the handler may rebuild the title-bar menu and free the record.
            const TNotifyEvent Handler = FMenuData->OnClick;
            Handler(this);
            if (!Alive.Alive()) return;
            // Nothing is left open to close: the entry lets go at once.
            SetDown(false);
            if (FPelluxMainMenu != nullptr && FPelluxMainMenu->LastFocusMenu() == this)
                FPelluxMainMenu->SetLastFocusMenu(nullptr);
            EndPress();
        }
    } else if (Visible() && Enabled() && (FClickCount - 1) % 3 != 0) {
        // A press that opens nothing still starts the click its release ends.
        if (!FInClick) FPress.Press();
    } else if (Visible() && Enabled()) {
        // A first full click opens here: the press at count 0 gives (-1)%3 = -1 and only presses,
        // and the release's Click at count 1 gives 0.
        FPelluxMainMenu->SetNextFocusMenu(nullptr);
        OpenedPopup();
        SetDown(true);
        TPelluxNCButton::LMouseDown();
        if (!Alive.Alive() || Popup() == nullptr) return;
        TCustomForm* F = Form();
        // Screen place just below the entry: the form's left and top plus the entry's window place
        // and height.
        const int X = F->Left() + Pos()->DisplayX(),
                  Y = F->Top() + Pos()->DisplayY() + Pos()->DisplayHeight();
        if (TPelluxMenu* Skin = FPelluxMainMenu->MenuSkin())
            Menu->Popup(X - ScaleByDPI(F, Skin->BorderOffset()), Y);
        else
            Menu->Popup(X, Y + 1);
        if (!Alive.Alive()) return;
        // Popup has returned and the release went to the popup's loop, so the press is ended here.
        EndPress();
    }
    ++FClickCount;
}

void TPelluxNCMenuItem::LMouseUp() {
    const TBusy Busy(this);
    const TQvAliveCheck Alive = AliveCheck();
    TPelluxNCButton::LMouseUp();
    // The group latch of a button is not the entry's: it shows pressed only while its
    // popup is open, and that has closed by now.
    if (Alive.Alive() && (FPelluxMainMenu == nullptr || FPelluxMainMenu->LastFocusMenu() != this))
        SetDown(false);
}

void TPelluxNCMenuItem::Click() {
    if (!Visible() || !Enabled()) return;
    const TBusy Busy(this);
    const TQvAliveCheck Alive = AliveCheck();
    // Keeps LMouseDown from starting a second press for the one already under way; it is cleared
    // only if the control survived.
    FInClick = true;
    LMouseDown();
    if (!Alive.Alive()) return;
    FInClick = false;
    TPelluxNCButton::Click();
}

void TPelluxNCMenuItem::Paint(TSurface32* Surface) {
    if (Popup() == nullptr) return;
    TPelluxNCCtrlBase::Paint(Surface);
    // Grow makes the fill 2 scaled pixels taller than the entry's place at top and bottom.
    const int X = Pos()->DisplayX(), Y = Pos()->DisplayY(), Grow = ScaleByDPI(Form(), 2);
    TRect R{X, Y - Grow, X + Pos()->DisplayWidth(), Y + Pos()->DisplayHeight() + Grow};
    if (Enabled()) {
        const TNCButtonState S = State();
        if (S == bsHot) Surface->FillRectTS(R, HalfAlpha(FPelluxMainMenu->HotColor()));
        if (S == bsPressed) Surface->FillRectTS(R, HalfAlpha(FPelluxMainMenu->PressColor()));
    }
    // A scaled copy, so the menu's own font keeps its design size.
    TFont F;
    F.Assign(Font());
    ScaleFontByDPI(Form(), &F);
    if (!Enabled()) F.SetColor(DisabledCaption);
    Surface->SetFont(&F);
    // The caption is drawn one pixel above the fill's vertical centre.
    R.Top -= 1;
    R.Bottom -= 1;
    Surface->Textout(R, DT_CENTER | DT_VCENTER | DT_SINGLELINE, Caption());
}

void TPelluxNCMenuItem::DPIChanged() {
    TPelluxNCButton::DPIChanged();
    Measure();
}
