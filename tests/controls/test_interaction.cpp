// The shared interaction: a control freed by any of its own handlers, mouse, click,
// change, timer or scroll events, is never touched again (the sanitizer build checks the
// memory), and the press machine's rules on their own.

#include <functional>
#include <string>
#include <vector>

#include "controls/uPelluxBoxCtrls.h"
#include "controls/uPelluxButton.h"
#include "controls/uPelluxCalendar.h"
#include "controls/uPelluxCheckBox.h"
#include "controls/uPelluxComboBox.h"
#include "controls/uPelluxCountBar.h"
#include "controls/uPelluxEdit.h"
#include "controls/uPelluxHtmlLabel.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxProgressBar.h"
#include "controls/uPelluxScrollBar.h"
#include "controls/uPelluxSpinEdit.h"
#include "controls/uPelluxTabset.h"
#include "controls/uPelluxTimeBox.h"
#include "controls/uPelluxTree.h"
#include "controls/pellux_fixture.h"
#include "framework/uQvExtCtrls.h"

namespace {

using TFree = std::function<void(TObject*)>;

// What the pointer does to a control, from points taken before it may be freed.
enum class TScript { Enter, Leave, Move, Press, Click, Hold, Drag };

// One row of the table: a name shown through SCOPED_TRACE, a factory that builds the control and
// wires the freeing handler into it, the pointer script to run, and the point to aim at.
struct TFreeCase {
    std::string Name;
    // Takes the parent and the freeing callback and returns the new control, so the test can work
    // out screen points from it and delete it itself when no handler ever fired.
    std::function<TControl*(TWinControl* Parent, const TFree& Free)> Make;
    TScript Script;
    // The client point the script works at; (-1, -1) the centre.
    TPoint At{-1, -1};
};

// Turns a bounds rect and a hook into a factory. The fixture's Make<T> builds the control at R
// under Parent, then the hook attaches the handler that will free it.
template <class T>
std::function<TControl*(TWinControl*, const TFree&)> With(TRect R,
                                                          std::function<void(T*, const TFree&)> Hook) {
    // R and Hook are captured by value because the factory runs after Cases() has returned and its
    // locals are gone.
    return [R, Hook](TWinControl* Parent, const TFree& Free) {
        T* C = Make<T>(Parent, R);
        Hook(C, Free);
        return C;
    };
}

// The handler of each kind, freeing its sender.
template <class T>
std::function<void(T*, const TFree&)> OnEnter() {
    // TFree already has the void(TObject*) shape, so it is assigned to the event as it is. The
    // wrappers below are needed only where the event passes more arguments.
    return [](T* C, const TFree& F) { C->OnMouseEnter = F; };
}
template <class T>
std::function<void(T*, const TFree&)> OnLeave() {
    return [](T* C, const TFree& F) { C->OnMouseLeave = F; };
}
template <class T>
std::function<void(T*, const TFree&)> OnMove() {
    // The move event also gets the shift state and coordinates. They are dropped, and only the
    // sender reaches F, so the sender is what gets deleted.
    return [](T* C, const TFree& F) { C->OnMouseMove = [F](TObject* S, TShiftState, int, int) { F(S); }; };
}
template <class T>
std::function<void(T*, const TFree&)> OnDown() {
    return [](T* C, const TFree& F) {
        // Button, shift and coordinates are dropped; only the sender goes to F.
        C->OnMouseDown = [F](TObject* S, TMouseButton, TShiftState, int, int) { F(S); };
    };
}
template <class T>
std::function<void(T*, const TFree&)> OnUp() {
    return [](T* C, const TFree& F) {
        // Same wrapping as the down event, on the release.
        C->OnMouseUp = [F](TObject* S, TMouseButton, TShiftState, int, int) { F(S); };
    };
}
template <class T>
std::function<void(T*, const TFree&)> OnClicked() {
    // The click event shares TFree's shape, so it is assigned directly.
    return [](T* C, const TFree& F) { C->OnClick = F; };
}
template <class T>
std::function<void(T*, const TFree&)> OnChanged() {
    // The change event shares TFree's shape, so it is assigned directly.
    return [](T* C, const TFree& F) { C->OnChanged = F; };
}

// Builds every case afresh on each call. The local wrappers below set a control up (items, kind,
// images) before the case's own hook runs, so each hook only names the event.
std::vector<TFreeCase> Cases() {
    // Sizes: B is 100 x 30, so its centre is (50, 15). Bar is 20 x 200, Wide is 200 x 100 and Slim
    // is 200 x 21.
    const TRect B = Rect(20, 20, 120, 50), Bar = Rect(20, 20, 40, 220), Wide = Rect(20, 20, 220, 120),
                Slim = Rect(20, 20, 220, 41);
    using Btn = TPelluxButton;
    // Gives the link button a caption before the hook runs.
    const auto Link = [](std::function<void(TQvURLButton*, const TFree&)> Hook) {
        return [Hook](TQvURLButton* L, const TFree& F) {
            L->SetCaption(u"www.varnoth.org");
            Hook(L, F);
        };
    };
    using SB = TPelluxScrollBar;
    // The bounds are set after the kind, so the bar ends up at Bar's 20 x 200 whatever the kind
    // change did. The points used on it, (5, 196), (5, 150) and (5, 20), lie 4, 50 and 180 pixels
    // above its bottom edge.
    const auto Vertical = [Bar](std::function<void(SB*, const TFree&)> Hook) {
        return [Hook, Bar](SB* S, const TFree& F) {
            S->SetKind(sbVertical);
            S->SetBoundsRect(Bar);
            S->SetPageSize(10);
            Hook(S, F);
        };
    };
    using PB = TPelluxProgressBar;
    // Gives the track button an image and makes it visible, so the thumb point (94, 10) on the 200
    // x 21 slider has something to hit.
    const auto Slider = [](std::function<void(PB*, const TFree&)> Hook) {
        return [Hook](PB* S, const TFree& F) {
            S->TrackButton()->SetNormal(u"PelluxSlider_dragBackground");
            S->TrackButton()->SetVisible(true);
            Hook(S, F);
        };
    };
    using IL = TPelluxIconButtonList;
    // Icons is 361 x 281. Pager is 390 x 34, so the count bar points (164, 17) and (288, 17) sit
    // at half its height.
    const TRect Icons = Rect(20, 20, 381, 301), Pager = Rect(20, 20, 410, 54);
    // Re-applies the Icons bounds and adds six items, so (40, 50) falls on an item.
    const auto Cells = [Icons](std::function<void(IL*, const TFree&)> Hook) {
        return [Hook, Icons](IL* L, const TFree& F) {
            L->SetBoundsRect(Icons);
            for (int I = 0; I < 6; ++I) L->Items()->Add();
            Hook(L, F);
        };
    };
    using LB = TPelluxListBox;
    const auto Rows = [](std::function<void(LB*, const TFree&)> Hook) {
        return [Hook](LB* L, const TFree& F) {
            // Twelve rows are more than the 100-high list shows, so the panel has its ScrollBar.
            // The bar-change case dereferences it, at (190, 90) near the right and bottom edges.
            for (int I = 0; I < 12; ++I) L->Items()->Add(u"row");
            Hook(L, F);
        };
    };
    // One item filling the bar, so the centre is on it.
    const auto Bar1 = [](std::function<void(TPelluxToolbar*, const TFree&)> Hook) {
        return [Hook](TPelluxToolbar* T, const TFree& F) {
            // Align is cleared first so the bounds set next are kept.
            T->SetAlign(alNone);
            T->SetBoundsRect(Rect(20, 20, 220, 120));
            T->SetButtonWidth(0);
            T->Items()->Add();
            Hook(T, F);
        };
    };
    // One tab with its close button shown, in a 200 x 38 strip. (100, 9) aims at the close button
    // and (40, 19) at the tab.
    const auto Tabs = [](std::function<void(TPelluxTabset*, const TFree&)> Hook) {
        return [Hook](TPelluxTabset* T, const TFree& F) {
            T->SetAlign(alNone);
            T->SetBoundsRect(Rect(20, 20, 220, 58));
            T->Items()->Add();
            T->SetCloseButtonVisible(true);
            Hook(T, F);
        };
    };
    using CB = TPelluxComboBox;
    // Three entries, so the opened list has a second row for the drag to end on.
    const auto Choices = [](std::function<void(CB*, const TFree&)> Hook) {
        return [Hook](CB* C, const TFree& F) {
            C->Items()->AddStrings({u"one", u"two", u"three"});
            Hook(C, F);
        };
    };
    // The arrow of a combo at B; a drag from there ends on the open list's second row.
    const TPoint ComboArrow{87, 15};
    using TB = TPelluxToolbar;
    using TS = TPelluxTabset;
    // Every factory wraps its hook in With, so the control is built and hooked in one call from
    // the test loop.
    return {
        {"toolbar item click",
         With<TB>(Wide, Bar1([](TB* T, const TFree& F) { T->OnItemClick = [F](TObject* S, int) { F(S); }; })),
         TScript::Click},
        {"toolbar item down",
         With<TB>(Wide, Bar1([](TB* T, const TFree& F) { T->OnItemDown = [F, T](TObject*, int) { F(T); }; })),
         TScript::Press},
        {"toolbar item's own click", With<TB>(Wide, Bar1([](TB* T, const TFree& F) {
                                                  // The item, not the toolbar, is the sender here, so
                                                  // the captured toolbar is what gets freed from
                                                  // inside its item's handler.
                                                  T->Items()->Items(0)->OnClick = [F, T](TObject*) { F(T); };
                                              })),
         TScript::Click},
        {"toolbar focus change",
         With<TB>(Wide, Bar1([](TB* T, const TFree& F) { T->OnItemFocusChanged = F; })), TScript::Press},
        {"tab set close button", With<TS>(Wide, Tabs([](TS* T, const TFree& F) {
                                              // The index argument is dropped; the tab set as
                                              // sender is freed.
                                              T->OnCloseButtonClick = [F](TObject* S, int) { F(S); };
                                          })),
         TScript::Click, TPoint{100, 9}},
        {"tab set tab click",
         With<TS>(Wide, Tabs([](TS* T, const TFree& F) { T->OnItemClick = [F](TObject* S, int) { F(S); }; })),
         TScript::Click, TPoint{40, 19}},
        {"button enter", With<Btn>(B, OnEnter<Btn>()), TScript::Enter},
        {"button leave", With<Btn>(B, OnLeave<Btn>()), TScript::Leave},
        {"button move", With<Btn>(B, OnMove<Btn>()), TScript::Move},
        {"button down", With<Btn>(B, OnDown<Btn>()), TScript::Press},
        {"button up", With<Btn>(B, OnUp<Btn>()), TScript::Click},
        {"button click", With<Btn>(B, OnClicked<Btn>()), TScript::Click},
        {"button repeat tick",
         With<Btn>(B,
                   [](Btn* C, const TFree& F) {
                       // Repeating down clicks are turned on, so holding the button fires
                       // OnCycleDownClick from a timer. The Hold script then frees the control
                       // from inside a tick.
                       C->SetCycleDownClick(true);
                       C->OnCycleDownClick = F;
                   }),
         TScript::Hold},
        {"check box enter", With<TPelluxCheckBox>(B, OnEnter<TPelluxCheckBox>()), TScript::Enter},
        {"check box change", With<TPelluxCheckBox>(B, OnChanged<TPelluxCheckBox>()), TScript::Press},
        {"check box click", With<TPelluxCheckBox>(B, OnClicked<TPelluxCheckBox>()), TScript::Click},
        {"radio box change", With<TPelluxRadioBox>(B, OnChanged<TPelluxRadioBox>()), TScript::Press},
        {"switch change", With<TPelluxSwitchButton>(B, OnChanged<TPelluxSwitchButton>()), TScript::Press},
        {"switch leave", With<TPelluxSwitchButton>(B, OnLeave<TPelluxSwitchButton>()), TScript::Leave},
        {"scroll bar enter", With<SB>(Bar, Vertical(OnEnter<SB>())), TScript::Enter},
        {"scroll bar move", With<SB>(Bar, Vertical(OnMove<SB>())), TScript::Move},
        {"scroll bar change", With<SB>(Bar, Vertical([](SB* S, const TFree& F) { S->OnChange = F; })),
         TScript::Press, TPoint{5, 196}},
        {"scroll bar arrow", With<SB>(Bar, Vertical([](SB* S, const TFree& F) { S->OnUpButtonClick = F; })),
         TScript::Press, TPoint{5, 196}},
        {"scroll bar arrow repeat", With<SB>(Bar, Vertical([](SB* S, const TFree& F) {
                                                 // The count lives in a shared_ptr, so every copy of
                                                 // the stored handler adds to the same number. The
                                                 // free happens on the third call, in the middle of
                                                 // auto-repeat, not on the first press.
                                                 auto Calls = std::make_shared<int>(0);
                                                 S->OnUpButtonClick = [F, Calls](TObject* Sender) {
                                                     if (++*Calls == 3) F(Sender);
                                                 };
                                             })),
         TScript::Hold, TPoint{5, 196}},
        {"scroll bar page", With<SB>(Bar, Vertical([](SB* S, const TFree& F) { S->OnPageDown = F; })),
         TScript::Press, TPoint{5, 150}},
        {"scroll bar last change", With<SB>(Bar, Vertical([](SB* S, const TFree& F) { S->OnLastChange = F; })),
         TScript::Drag, TPoint{5, 20}},
        {"slider enter", With<PB>(Slim, Slider(OnEnter<PB>())), TScript::Enter},
        {"slider page", With<PB>(Slim, Slider(OnChanged<PB>())), TScript::Press, TPoint{170, 10}},
        {"slider thumb up", With<PB>(Slim, Slider(OnUp<PB>())), TScript::Click, TPoint{94, 10}},
        {"HTML label move", With<TPelluxHtmlLabel>(Wide, OnMove<TPelluxHtmlLabel>()), TScript::Move},
        {"HTML label enter", With<TPelluxHtmlLabel>(Wide, OnEnter<TPelluxHtmlLabel>()), TScript::Enter},
        {"HTML label up", With<TPelluxHtmlLabel>(Wide, OnUp<TPelluxHtmlLabel>()), TScript::Click},
        {"panel enter", With<TPelluxPanel>(Wide, OnEnter<TPelluxPanel>()), TScript::Enter},
        {"paint box down", With<TPaintBox>(B, OnDown<TPaintBox>()), TScript::Press},
        {"panel leave", With<TPelluxPanel>(Wide, OnLeave<TPelluxPanel>()), TScript::Leave},
        {"link click", With<TQvURLButton>(B, Link(OnClicked<TQvURLButton>())), TScript::Click},
        {"link enter", With<TQvURLButton>(B, Link(OnEnter<TQvURLButton>())), TScript::Enter},
        {"tree enter", With<TPelluxStringTree>(Wide, OnEnter<TPelluxStringTree>()), TScript::Enter},
        {"tree move", With<TPelluxStringTree>(Wide, OnMove<TPelluxStringTree>()), TScript::Move},
        {"tree down", With<TPelluxStringTree>(Wide, OnDown<TPelluxStringTree>()), TScript::Press},
        {"list box down", With<LB>(Wide, Rows([](LB* L, const TFree& F) {
                                       // The inner list's mouse events reach the panel through its
                                       // own named events; the sender passed is the one deleted.
                                       L->OnListBoxMouseDown = [F](TObject* S, TMouseButton, TShiftState, int, int) {
                                           F(S);
                                       };
                                   })),
         TScript::Press},
        {"list box move", With<LB>(Wide, Rows([](LB* L, const TFree& F) {
                                       // Only the sender is forwarded; the coordinates are
                                       // dropped.
                                       L->OnListBoxMouseMove = [F](TObject* S, TShiftState, int, int) { F(S); };
                                   })),
         TScript::Move},
        {"list box up", With<LB>(Wide, Rows([](LB* L, const TFree& F) {
                                     // The Click script supplies the release that fires this
                                     // handler.
                                     L->OnListBoxMouseUp = [F](TObject* S, TMouseButton, TShiftState, int, int) {
                                         F(S);
                                     };
                                 })),
         TScript::Click},
        {"list box click", With<LB>(Wide, Rows([](LB* L, const TFree& F) { L->OnListBoxClick = F; })),
         TScript::Click},
        {"list box bar change", With<LB>(Wide, Rows([](LB* L, const TFree& F) {
                                             // The scroll bar is the sender, but the captured list
                                             // box is freed, so the owner dies inside its child's
                                             // change handler.
                                             L->ScrollBar->OnChange = [F, L](TObject*) { F(L); };
                                         })),
         TScript::Press, TPoint{190, 90}},
        {"calendar cell click", With<TPelluxCalendar>(Rect(20, 20, 252, 177),
                                                      [](TPelluxCalendar* C, const TFree& F) {
                                                          // The cell argument is dropped. The calendar is 232
                                                          // x 157 and is pressed at its centre.
                                                          C->OnCellClick = [F](TObject* S, const TDayCell&) { F(S); };
                                                      }),
         TScript::Press},
        {"time box cell click", With<TPelluxTimeBox>(Rect(20, 20, 148, 148),
                                                     [](TPelluxTimeBox* T, const TFree& F) {
                                                         // The time box is 128 x 128 and is pressed at (10,
                                                         // 30).
                                                         T->OnCellClick = [F](TObject* S, const TQvNumCell&) { F(S); };
                                                     }),
         TScript::Press, TPoint{10, 30}},
        {"combo drop down", With<CB>(B, Choices([](CB* C, const TFree& F) { C->OnDropDown = F; })),
         TScript::Press, ComboArrow},
        {"combo change", With<CB>(B, Choices([](CB* C, const TFree& F) { C->OnChange = F; })), TScript::Drag,
         ComboArrow},
        {"combo close up",
         With<CB>(B, Choices([](CB* C, const TFree& F) { C->OnCloseUp = [F, C](TObject*) { F(C); }; })),
         TScript::Drag, ComboArrow},
        {"edit enter", With<TPelluxEdit>(B, OnEnter<TPelluxEdit>()), TScript::Enter},
        {"edit leave", With<TPelluxEdit>(B, OnLeave<TPelluxEdit>()), TScript::Leave},
        {"edit move", With<TPelluxEdit>(B, OnMove<TPelluxEdit>()), TScript::Move},
        {"edit down", With<TPelluxEdit>(B, OnDown<TPelluxEdit>()), TScript::Press},
        {"edit up", With<TPelluxEdit>(B, OnUp<TPelluxEdit>()), TScript::Click},
        {"edit item click",
         With<TPelluxEdit>(B,
                           [](TPelluxEdit* E, const TFree& F) {
                               // An edit item with an icon is placed at (2, 2). The press at (8,
                               // 8) lands on it, and its click frees the edit, not the item.
                               TQvEditItem* I = E->EdItems()->Add();
                               I->SetImage(u"PelluxSearch_icon");
                               I->Pos()->SetX(2);
                               I->Pos()->SetY(2);
                               I->OnClick = [F, E](TObject*) { F(E); };
                           }),
         TScript::Press, TPoint{8, 8}},
        {"icon list hot change",
         With<IL>(Icons, Cells([](IL* L, const TFree& F) { L->OnHotChanged = [F](TObject* S, int, int) { F(S); }; })),
         TScript::Move, TPoint{40, 50}},
        {"icon list item click",
         With<IL>(Icons, Cells([](IL* L, const TFree& F) { L->OnClickItem = [F, L](TObject*, int) { F(L); }; })),
         TScript::Click, TPoint{40, 50}},
        {"icon list focus change", With<IL>(Icons, Cells([](IL* L, const TFree& F) {
                                                // The index arguments and the bool& are ignored; the
                                                // sender is freed before the handler returns.
                                                L->OnFocusChanging = [F](TObject* S, int, int, bool&) { F(S); };
                                            })),
         TScript::Press, TPoint{40, 50}},
        {"count bar page",
         With<TPelluxCountBar>(Pager, [](TPelluxCountBar* B, const TFree& F) { B->OnNumChanged = F; }),
         TScript::Press, TPoint{164, 17}},
        {"count bar next",
         With<TPelluxCountBar>(Pager, [](TPelluxCountBar* B, const TFree& F) { B->OnNextClick = F; }),
         TScript::Press, TPoint{288, 17}},
        {"spin button click",
         With<TPelluxSpinEdit>(B, [](TPelluxSpinEdit* E, const TFree& F) { E->OnUpButtonClick = F; }),
         TScript::Press, TPoint{88, 6}},
        {"spin repeat change", With<TPelluxSpinEdit>(B,
                                                     [](TPelluxSpinEdit* E, const TFree& F) {
                                                         // Same counting as the scroll bar repeat: the spin
                                                         // edit is freed on its third change while the arrow
                                                         // at (88, 6) is held.
                                                         auto Calls = std::make_shared<int>(0);
                                                         E->OnChange = [F, Calls](TObject* Sender) {
                                                             if (++*Calls == 3) F(Sender);
                                                         };
                                                     }),
         TScript::Hold, TPoint{88, 6}},
    };
}

// Uses PelluxTest's form, headless pointer and message pumping.
class InteractionTest : public PelluxTest {};

// Runs every case in turn on the same form. Any access to freed memory surfaces through the
// sanitizer, not through an assertion here.
TEST_F(InteractionTest, AControlFreedByItsOwnHandlerIsNeverTouchedAgain) {
    for (const TFreeCase& Case : Cases()) {
        SCOPED_TRACE(Case.Name);
        // Parks the pointer away from where the control will appear, so the Enter step is a real
        // entry.
        MoveTo(Form, 390, 290);
        int Freed = 0;
        // The free callback deletes whatever sender it gets and counts the calls. A second call on
        // the same object would be a double delete, and the count check below catches one that is
        // missed.
        TControl* C = Case.Make(Form, [&Freed](TObject* Sender) {
            delete Sender;
            ++Freed;
        });
        // Lets the new control be shown and laid out before its size and screen position are read.
        ProcessMessages();
        // A case without its own point uses the centre. For B that is (100 / 2, 30 / 2) = (50,
        // 15).
        const TPoint Local = Case.At.X >= 0 ? Case.At : TPoint{C->Width() / 2, C->Height() / 2};
        // Both screen points are worked out here, and C is not read again unless its handler never
        // fired.
        const TPoint P = C->ClientToScreen(Local);
        const TPoint Away = Form->ClientToScreen(TPoint{390, 290});
        // Each move is followed by RunScript, so the events it causes are handled before the next
        // step.
        const auto Go = [&](TPoint S) {
            Headless->MouseMove(S.X, S.Y);
            RunScript();
        };
        // Every script starts by entering at P; for Enter that is the whole script.
        Go(P);
        switch (Case.Script) {
            case TScript::Enter:
                break;
            case TScript::Leave:
                // Going back to the parking point makes the control get its leave.
                Go(Away);
                break;
            case TScript::Move:
                // A one-pixel diagonal step gives a move with new coordinates inside the control.
                Go(TPoint{P.X + 1, P.Y + 1});
                break;
            case TScript::Press:
            case TScript::Click:
            case TScript::Hold:
            case TScript::Drag:
                // Press, Click, Hold and Drag all start with the button down over P.
                Headless->Press();
                RunScript();
                if (Case.Script == TScript::Hold)
                    for (int I = 0; I < 40; ++I) Wait(10);
                // Moving 40 pixels down while held drags a scroll bar thumb, or from the combo
                // arrow reaches the open list's second row.
                if (Case.Script == TScript::Drag) Go(TPoint{P.X, P.Y + 40});
                // Press keeps the button down here, so those handlers run with the press still
                // open; it is released after the check.
                if (Case.Script != TScript::Press) {
                    Headless->Release();
                    RunScript();
                }
                break;
        }
        // Lets timer- and message-driven handlers, such as a leave or a repeat tick, run before
        // counting.
        Wait(100);
        // Exactly one free: the handler fired once and was not fired again for the dead control.
        EXPECT_EQ(Freed, 1);
        // The control is deleted here only if no handler took it, so the next case starts on an
        // empty form; otherwise C no longer exists.
        if (Freed == 0) delete C;
        // Whatever was pressed, the form goes on answering the pointer.
        Headless->Release();
        // Returns the pointer to the parking point, ready for the next case.
        Go(Away);
    }
}

// Drives a press machine directly, with no control, and checks hover, press, capture and click.
TEST(PressMachine, PressLeaveReturnAndReleaseFollowTheCapture) {
    TQvPressMachine M;
    int Changes = 0;
    // Counts OnChange calls. Enter, Press, Leave, Enter and Release give the 5 checked below.
    M.OnChange = [&] { ++Changes; };
    M.Enter();
    M.Press();
    // Under the capture the press survives the leave and clicks on return.
    M.Leave(true);
    // Leaving under capture keeps the press held but no longer inside.
    EXPECT_TRUE(M.Held());
    EXPECT_FALSE(M.HeldInside());
    M.Enter();
    // Coming back in and releasing turns the held press into a click.
    EXPECT_TRUE(M.Release(true).Click);
    EXPECT_EQ(Changes, 5);
    // Without it the leave ends the press; a release there clicks nothing.
    M.Press();
    M.Leave(false);
    M.Enter();
    const TQvRelease R = M.Release(true);
    EXPECT_FALSE(R.Click);
    // The release reports no part, because the press was already over.
    EXPECT_EQ(R.Part, TQvPressMachine::NoPart);

    // Several parts: while one is held no other lights up; a release on another part is
    // no click. A cancel keeps the hover.
    TQvPressMachine Parts(TQvPressMachine::NoPart);
    // Entering alone makes no part hot; a Move has to name one.
    Parts.Enter();
    EXPECT_EQ(Parts.HotPart(), TQvPressMachine::NoPart);
    Parts.Move(2);
    Parts.Press(2);
    // With part 2 held, moving over part 1 does not light it.
    Parts.Move(1);
    EXPECT_EQ(Parts.HotPart(), TQvPressMachine::NoPart);
    // Releasing over a part other than the pressed one is no click, but afterwards the hover moves
    // to part 1.
    EXPECT_FALSE(Parts.Release(true, 1).Click);
    EXPECT_EQ(Parts.HotPart(), 1);
    Parts.Press(1);
    // Cancel drops the press on part 1 but leaves part 1 hot.
    Parts.Cancel();
    EXPECT_FALSE(Parts.Held());
    EXPECT_TRUE(Parts.Hot(1));

    // The orders: a hovered disabled push button reads hot, a latched one pressed; a held
    // part of the pressed-first order stays pressed under the pointer.
    TQvPressMachine B;
    B.Enter();
    EXPECT_EQ(B.State(TQvStateOrder::HotFirst, false), TQvVisualState::Hot);
    // The extra true turns the hovered result into Pressed.
    EXPECT_EQ(B.State(TQvStateOrder::HotFirst, true, true), TQvVisualState::Pressed);
    B.Leave(false);
    EXPECT_EQ(B.State(TQvStateOrder::HotFirst, false), TQvVisualState::Disabled);
    B.Enter();
    B.Press();
    // While held under the pointer, the pressed-first order reads Pressed and the hot-first order
    // reads Hot.
    EXPECT_EQ(B.State(TQvStateOrder::PressedFirst, true), TQvVisualState::Pressed);
    EXPECT_EQ(B.State(TQvStateOrder::HotFirst, true), TQvVisualState::Hot);
}

}  // namespace
