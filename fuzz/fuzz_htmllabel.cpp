// The HTML label's markup on arbitrary bytes (as UTF-8): every mode ends, the measures are
// sizes and repeat, the link under a point is found again when drawn, and the canvas's font
// comes back as it was.
#include "controls/uPelluxHtmlRender.h"
#include "draw/uQvSurface.h"
#include "platform/uQvFontConfig.h"
#include "platform/uQvStrUtils.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The packaged fonts: runs repeat on any machine.
    UseQvPinnedFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const String Text = Utf8ToString(std::string(reinterpret_cast<const char*>(Data), Size));
    TSurface32 Surface;
    Surface.SetSize(160, 60);
    TCanvas* C = Surface.Canvas();
    C->Font()->SetName(u"DejaVu Sans");
    C->Font()->SetSize(9);
    const LOGFONTW Before = C->Font()->LogFont();
    const TColor Colour = C->Font()->Color();
    const TRect R = Rect(2, 2, 150, 50);
    THtmlRenderParams P;
    P.Mouse = TPoint{20, 8};
    const THtmlRenderResult Width = HtmlRender(C, R, P, hrMeasureWidth, Text);
    const THtmlRenderResult Height = HtmlRender(C, R, P, hrMeasureHeight, Text);
    if (Width.Width < 0 || Height.Height < 0) std::abort();
    if (HtmlRender(C, R, P, hrMeasureWidth, Text).Width != Width.Width) std::abort();
    const THtmlRenderResult Hit = HtmlRender(C, R, P, hrHitTest, Text);
    P.Look = HtmlLookDisabled;
    const THtmlRenderResult Drawn = HtmlRender(C, R, P, hrDraw, Text);
    if (Hit.Hovered != Drawn.Hovered || Hit.LinkName != Drawn.LinkName) std::abort();
    const LOGFONTW After = C->Font()->LogFont();
    if (After.lfHeight != Before.lfHeight || After.lfWeight != Before.lfWeight ||
        After.lfItalic != Before.lfItalic || After.lfUnderline != Before.lfUnderline ||
        std::u16string_view(After.lfFaceName) != std::u16string_view(Before.lfFaceName) ||
        C->Font()->Color() != Colour)
        std::abort();
    return 0;
}
