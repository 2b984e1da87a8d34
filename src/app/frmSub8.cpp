/*
 * Builds a page with two cards side by side on a transparent centre panel: a speedometer whose
 * reading is an HTML label with a unit under it, and a circle progress. The button under the cards
 * runs a demonstration in which btn1Click calls ShowValue a hundred times, moving both gauges
 * together. The run pumps messages between steps, and a TPageRun keeps the button disabled
 * meanwhile and stops the loop once the page is closed, freed or the program ends. Resize keeps
 * the whole block centred in the page, and the constructor calls it once so the first layout is
 * already centred.
 */
#include "app/frmSub8.h"

#include "app/uPageKit.h"
#include "controls/uPelluxCircleProgress.h"
#include "controls/uPelluxColorButton.h"
#include "controls/uPelluxHtmlLabel.h"
#include "controls/uPelluxLabel.h"
#include "controls/uPelluxPanel.h"
#include "controls/uPelluxShape.h"
#include "controls/uPelluxSpeedometer.h"
#include "framework/uQvApplication.h"
#include "platform/uQvRandom.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvTimers.h"

namespace {

constexpr int CardWidth = 400;
constexpr int CardHeight = 380;
// Two cards and a 16-pixel gap: 2 * 400 + 16 = 816.
constexpr int BlockWidth = 2 * CardWidth + 16;
// The card, a 16-pixel gap and 40 pixels for the button row: 380 + 16 + 40 = 436. The button sits
// at 436 - 36 = 400, so its bottom meets the block's bottom.
constexpr int BlockHeight = CardHeight + 16 + 40;
constexpr int DialSize = 300;
constexpr int RingSize = 240;
constexpr int StepMs = 30;
constexpr TColor Track = RGB(228, 233, 240);
constexpr TColor Reached = RGB(52, 132, 228);

}  // namespace

String SpeedText(int Value, double Fraction) {
    return Format(u"<b><font size=4>%d</font><font size=3 align=bottom>.%.0f</font></b>", {Value, Fraction});
}

TSubBaseFrame8::TSubBaseFrame8(TComponent* AOwner) : TSubBaseFrame(AOwner) {
    pnlCenter = Make<TPelluxPanel>(this, Bounds(0, 0, BlockWidth, BlockHeight));
    pnlCenter->SetName(u"pnlCenter");
    pnlCenter->SetAlpha(0);
    pnlCenter->SetBorderSides({});

    TPelluxShape* Speed = PageGroup(pnlCenter, Bounds(0, 0, CardWidth, CardHeight), u"速度表");
    // The dial is centred in its card: (400 - 300) / 2 = 50.
    spd1 = Make<TPelluxSpeedometer>(Speed, Bounds((CardWidth - DialSize) / 2, 56, DialSize, DialSize));
    spd1->SetName(u"spd1");
    spd1->SetValue(50);
    spd1->FontTicks()->SetName(DemoFaceName);
    spd1->FontTicks()->SetSize(9);
    spd1->Colors()->SetCircleNormalColor(Track);
    spd1->Colors()->SetCircleProgressColor(Reached);
    spd1->Colors()->SetArrowStartColor(RGB(196, 222, 250));
    spd1->Colors()->SetArrowEndColor(Reached);
    // The reading sits in the dial's open bottom, "Mbps" under it.
    htlblSpeed = Make<TPelluxHtmlLabel>(spd1, Bounds(0, 196, DialSize, 40));
    htlblSpeed->SetName(u"htlblSpeed");
    htlblSpeed->SetAutoSize(false);
    htlblSpeed->SetBounds(0, 196, DialSize, 40);
    htlblSpeed->SetAlignmentHorizontal(taCenter);
    htlblSpeed->SetAlignmentVertical(taAlignBottom);
    htlblSpeed->Font()->SetName(DemoFaceName);
    htlblSpeed->Font()->SetSize(11);
    htlblSpeed->Font()->SetColor(DemoInk);
    // Shows the same starting value 50 that both gauges were given.
    htlblSpeed->SetCaption(u"<b><font size=4>50</font><font size=3 align=bottom>.00</font></b>");
    lblUnit = DemoLabel(spd1, 0, 238, u"Mbps", 9, DemoMuted);
    lblUnit->SetAutoSize(false);
    lblUnit->SetBounds(0, 238, DialSize, 20);
    lblUnit->SetAlignmentHorizontal(taCenter);

    TPelluxShape* Ring = PageGroup(pnlCenter, Bounds(CardWidth + 16, 0, CardWidth, CardHeight), u"环形进度");
    cp1 = Make<TPelluxCircleProgress>(Ring, Bounds((CardWidth - RingSize) / 2, 86, RingSize, RingSize));
    cp1->SetName(u"cp1");
    cp1->SetValue(50);
    cp1->SetCircleThickness(14);
    cp1->Colors()->SetCircleNormalColor(Track);
    cp1->Colors()->SetCircleProgressColor(Reached);
    cp1->Colors()->SetPointColor(clWhite);
    cp1->Caption()->Font()->SetName(DemoFaceName);
    cp1->Caption()->Font()->SetSize(28);

    btn1 = PaletteButton(pnlCenter, Bounds((BlockWidth - 140) / 2, BlockHeight - 36, 140, 36), u"演示",
                         PageAccent, 6);
    btn1->SetName(u"btn1");
    btn1->OnClick = [this](TObject*) { btn1Click(); };
    Resize();
}

void TSubBaseFrame8::ShowValue(int Value) {
    cp1->SetValue(Value);
    spd1->SetValue(Value);
    // Random(100) / 5.0 gives a fraction between 0 and 19.8, and %.0f rounds it. For example, 37
    // gives 7.4, which is shown as ".7", and 99 gives 19.8, which is shown as ".20".
    htlblSpeed->SetCaption(SpeedText(Value, Random(100) / 5.0));
}

void TSubBaseFrame8::btn1Click() {
    // Disables btn1 for the whole loop. On leaving this scope by any path, the button is enabled
    // again, but only while the page still lives.
    const TPageRun Run(this, btn1);
    for (int I = 0; I < 100; ++I) {
        // Messages are dispatched before the check, so a close or free that they cause is seen
        // before any control is touched.
        Application->ProcessMessages();
        if (!Run.Going()) return;
        // I + 1 makes the values run from 1 to 100.
        ShowValue(I + 1);
        Sleep(StepMs);
    }
}

void TSubBaseFrame8::Resize() {
    TSubBaseFrame::Resize();
    // Guards against calls that arrive before the constructor has made pnlCenter.
    if (pnlCenter != nullptr) CentreInPage(this, pnlCenter);
}
