/*
 * Makes TPelluxHintWindow the program's hint window and draws every hint itself. A TPelluxHint
 * sets the application's hint pauses when it is made, installs the window class when made and
 * again when loaded, and pushes its font to the live hint window; FindPelluxHint finds the
 * settings each hint reads through the main form or the remembered form. On activation the window
 * picks a direction, which OnSelectHintDirection may override. It then measures the text or takes
 * a picture from OnCustomHint, finds its place, copies the screen pixels there into FSurface,
 * draws the box and pointer over them and shows itself topmost without activating; Paint only
 * copies FSurface back.
 */
#include "controls/uPelluxHint.h"

#include "draw/uPelluxDPI.h"
#include "framework/uQvApplication.h"
#include "framework/uQvForms.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvFont.h"
#include "platform/uQvGdiPrimitives.h"
#include "platform/uQvGdiRegions.h"
#include "platform/uQvInput.h"
#include "platform/uQvScreen.h"
#include "platform/uQvWinPos.h"

namespace {

// The form that owned the TPelluxHint made last, and that component: the form is forgotten
// when the component goes (with its form, whose components no longer know their owner by
// then).
TCustomForm* GRememberedForm = nullptr;
// Only the component that last set GRememberedForm clears it in its destructor, so an older
// TPelluxHint going away does not make a newer one's form forgotten.
const TPelluxHint* GRememberedBy = nullptr;

// Returns the first TPelluxHint among Owner's components in their order; nullptr for a null owner
// or when it owns none.
TPelluxHint* FirstHintOf(const TComponent* Owner) {
    if (Owner == nullptr) return nullptr;
    for (int I = 0; I < Owner->ComponentCount(); ++I)
        if (auto* H = dynamic_cast<TPelluxHint*>(Owner->Components(I))) return H;
    return nullptr;
}

// A control's rectangle on the screen: through its parent, or as it stands for a
// top-level control (a form's bounds are screen coordinates already).
TRect ScreenRectOf(const TControl* C) {
    const TRect B = C->BoundsRect();
    if (C->Parent() == nullptr) return B;
    // Only the top-left corner is mapped through the parent; width and height stay those of the
    // bounds.
    const TPoint P = C->Parent()->ClientToScreen(B.TopLeft());
    return Rect(P.X, P.Y, P.X + B.Width(), P.Y + B.Height());
}

TSize ScreenSize() {
    // Without a Screen object the size is zero by zero.
    return Screen != nullptr ? TSize{Screen->Width(), Screen->Height()} : TSize{};
}

}  // namespace

// The main form is searched before the remembered form, so a TPelluxHint on the main form wins
// over one made later on another form.
TPelluxHint* FindPelluxHint() {
    if (Application != nullptr)
        if (TPelluxHint* H = FirstHintOf(Application->MainForm())) return H;
    return FirstHintOf(GRememberedForm);
}

// ---- TPelluxHint -------------------------------------------------------------------------

TPelluxHint::TPelluxHint(TComponent* AOwner) : TComponent(AOwner), FHintFont(std::make_unique<TFont>()) {
    // The same defaults the hint window's constructor gives its canvas font.
    FHintFont->SetSize(9);
    FHintFont->SetColor(DefaultHintFontColor);
    // Every change to the hint font reaches the live hint window at once.
    FHintFont->OnChange = [this](TObject*) { SetNewHintFont(); };
    if (Application != nullptr) {
        // The pauses are copied from the field initialisers here, so they apply even when their
        // setters are never called.
        Application->SetHintPause(FHintPauseTime);
        Application->SetHintHidePause(FHintHidePauseTime);
    }
    // A non-form owner or nullptr gives nullptr here, and then only the main form is searched.
    GRememberedForm = dynamic_cast<TCustomForm*>(AOwner);
    GRememberedBy = this;
    Install();
}

TPelluxHint::~TPelluxHint() {
    if (GRememberedBy != this) return;
    GRememberedForm = nullptr;
    GRememberedBy = nullptr;
}

void TPelluxHint::Install() {
    // Inside the designer, or with no Application, neither the window class nor the font is
    // touched.
    if (ComponentState().Contains(csDesigning) || Application == nullptr) return;
    // Setting the class only when it differs leaves an already installed class alone when a second
    // TPelluxHint is made.
    if (Application->HintWindowClass() != &CreateHintWindow<TPelluxHintWindow>)
        Application->SetHintWindowClass(&CreateHintWindow<TPelluxHintWindow>);
    SetNewHintFont();
}

// Install runs again once the stored properties are read, so the loaded font reaches the hint
// window.
void TPelluxHint::Loaded() {
    TComponent::Loaded();
    Install();
}

void TPelluxHint::SetHintPauseTime(int Value) {
    if (Value == FHintPauseTime) return;
    FHintPauseTime = Value;
    if (Application != nullptr) Application->SetHintPause(Value);
}

void TPelluxHint::SetHintHidePauseTime(int Value) {
    if (Value == FHintHidePauseTime) return;
    FHintHidePauseTime = Value;
    if (Application != nullptr) Application->SetHintHidePause(Value);
}

void TPelluxHint::SetNewHintFont() {
    if (Application == nullptr) return;
    // Only the first TPelluxHintWindow owned by the Application gets the font; while none exists
    // nothing happens and the window keeps its constructor's defaults.
    for (int I = 0; I < Application->ComponentCount(); ++I)
        if (auto* W = dynamic_cast<TPelluxHintWindow*>(Application->Components(I))) {
            W->Canvas()->Font()->Assign(FHintFont.get());
            return;
        }
}

// ---- TPelluxHintWindow -------------------------------------------------------------------

TPelluxHintWindow::TPelluxHintWindow(TComponent* AOwner) : THintWindow(AOwner) {
    // The window is not marked opaque and its brush is clear; all it shows comes from FSurface in
    // Paint.
    SetControlStyle(ControlStyle() - csOpaque);
    Canvas()->Brush()->SetStyle(bsClear);
    // The hint font's defaults until a hint component gives its own.
    Canvas()->Font()->SetSize(9);
    Canvas()->Font()->SetColor(DefaultHintFontColor);
}

TPelluxHintWindow::~TPelluxHintWindow() = default;

void TPelluxHintWindow::CreateParams(TCreateParams& Params) {
    THintWindow::CreateParams(Params);
    // WS_BORDER and CS_DROPSHADOW are removed so the only frame is the one DrawText paints;
    // CS_SAVEBITS is added to the class style.
    Params.Style &= ~static_cast<DWORD>(WS_BORDER);
    Params.ClassStyle = (Params.ClassStyle | CS_SAVEBITS) & ~static_cast<UINT>(CS_DROPSHADOW);
}

void TPelluxHintWindow::WndProc(TMessage& M) {
    // No frame of the plain hint's: the box draws its own.
    if (M.Msg == WM_NCPAINT) return;
    THintWindow::WndProc(M);
}

// If GetCursorPos fails it returns before any field is written, so the last point, control and
// direction stay. A null control gets a check that is never alive. Example: the component says
// hdDown and the handler sets hdLeft, so D differs from D0 and hdLeft is used even with
// AutoPosition on. If the handler leaves hdDown and the control is alive, AutoHintDirection
// decides from the control's screen rectangle, the hint size and the screen size.
bool TPelluxHintWindow::ChooseDirection(TSize Size, const TTarget* Given) {
    TTarget T;
    if (Given != nullptr) {
        T = *Given;
    } else {
        POINT P{0, 0};
        if (!GetCursorPos(&P)) return false;
        T.Point = TPoint{P.X, P.Y};
        T.Control = FindDragTarget(T.Point, true);
    }
    FHintPoint = T.Point;
    FHintControl = T.Control;
    FHintControlCheck =
        T.Control != nullptr ? T.Control->AliveCheck() : TQvAliveCheck{std::make_shared<const bool>(false)};
    const THintDirection D0 = FQvHint != nullptr ? FQvHint->HintDirection() : hdDown;
    THintDirection D = D0;
    if (FQvHint != nullptr && FQvHint->OnSelectHintDirection) {
        // The handler runs through a local copy, so reassigning the event during the call leaves
        // that call intact.
        const TOnSelectHintDirection Handler = FQvHint->OnSelectHintDirection;
        Handler(FHintControl, FHintPoint, D);
    }
    const bool Auto = FQvHint == nullptr || FQvHint->AutoPosition();
    // A handler that chose another side places that hint itself.
    if (Auto && D == D0)
        FHintDirection = FHintControl != nullptr && FHintControlCheck.Alive()
                             ? AutoHintDirection(ScreenRectOf(FHintControl), Size, ScreenSize())
                             : hdDown;
    else
        FHintDirection = D;
    return true;
}

void TPelluxHintWindow::ActivateHintData(const TRect& Rect, const String& Text, void*) {
    // No target is given, so ChooseDirection reads the pointer's position and the control under
    // it.
    Activate(Rect, Text, nullptr, nullptr);
}

void TPelluxHintWindow::ActivateHintFor(TControl* Control, const String& Text, TPelluxHint* Settings) {
    if (Control == nullptr) return;
    const TTarget T{CenterPoint(ScreenRectOf(Control)), Control};
    // Measured in the font it will be drawn in.
    if (const TPelluxHint* H = Settings != nullptr ? Settings : FindPelluxHint())
        Canvas()->Font()->Assign(H->HintFont());
    // Measured at the full screen width; Activate reads only this rectangle's width and height,
    // and its place comes from the target's point.
    TRect R = CalcHintRect(ScreenSize().cx, Text, nullptr);
    OffsetRect(R, T.Point.X, T.Point.Y);
    Activate(R, Text, &T, Settings);
}

void TPelluxHintWindow::Activate(const TRect& Rect, const String& Text, const TTarget* Given,
                                 TPelluxHint* Settings) {
    SetCaption(Text);
    FQvHint = Settings != nullptr ? Settings : FindPelluxHint();
    // A fresh surface each activation, so nothing of the last hint's picture is kept.
    FSurface = std::make_unique<TSurface32>();
    ChooseDirection(TSize{Rect.Width(), Rect.Height()}, Given);
    std::unique_ptr<TSurface32> Picture;
    if (FQvHint != nullptr && FQvHint->OnCustomHint) {
        const TOnCustomHint Handler = FQvHint->OnCustomHint;
        Handler(FHintControl, Picture);
    }
    TSize Size;
    if (Picture != nullptr) {
        Size = TSize{Picture->Width(), Picture->Height()};
        // A picture's size replaces the measured one, so the direction is chosen again for it.
        ChooseDirection(Size, Given);
    } else {
        TFont F;
        F.Assign(FQvHint != nullptr ? FQvHint->HintFont() : Canvas()->Font());
        ScaleFontByDPI(Application->MainForm(), &F);
        FSurface->SetFont(&F);
        // DT_CALCRECT makes DrawTextW resize R to the wrapped text in the DPI-scaled font; the
        // std::max keeps the surface at least one pixel. HintWindowSize then adds the box's and
        // pointer's room for the chosen direction.
        TRect R = ::Rect(0, 0, std::max(1, Rect.Width()), std::max(1, Rect.Height()));
        FSurface->SetSize(R.Width(), R.Height());
        FSurface->Canvas()->Font()->Assign(&F);
        DrawTextW(FSurface->Canvas()->Handle(), Text.c_str(), static_cast<int>(Text.size()), &R,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        Size = HintWindowSize(FHintDirection, TSize{R.Width(), R.Height()});
    }
    // Beside the control; at the hint's point without one under it, or when the program
    // places hints itself.
    TPoint At = FHintPoint;
    const bool Auto = FQvHint == nullptr || FQvHint->AutoPosition();
    // Beside the control only when placing automatically and the control still exists; otherwise
    // the window sits at FHintPoint.
    if (Auto && FHintControl != nullptr && FHintControlCheck.Alive())
        At = HintWindowPlace(FHintDirection, ScreenRectOf(FHintControl), Size);
    // The screen under the window, without this window's last hint on it.
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
    FSurface->SetSize(Size.cx, Size.cy);
    // The copied screen pixels become the background that the antialiased pointer sides and a
    // blended picture are drawn over; if the display device context cannot be made, the copy is
    // skipped.
    if (const HDC Desk = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr)) {
        BitBlt(FSurface->Handle(), 0, 0, Size.cx, Size.cy, Desk, At.X, At.Y, SRCCOPY);
        DeleteDC(Desk);
    }
    if (Picture != nullptr) {
        Picture->SetDrawMode(dmBlend);
        Picture->SetCombineMode(cmBlend);
        FSurface->Draw(0, 0, Picture.get());
    } else {
        DrawText(*FSurface, Text);
    }
    // Shown topmost without taking focus, then painted at once from FSurface.
    SetWindowPos(Handle(), HWND_TOPMOST, At.X, At.Y, Size.cx, Size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate();
    Update();
}

void TPelluxHintWindow::DrawText(TSurface32& S, const String& Text) {
    // Without a TPelluxHint the default colours are used.
    const TColor Fill = FQvHint != nullptr ? FQvHint->HintColor() : DefaultHintColor;
    const TColor Frame = FQvHint != nullptr ? FQvHint->FrameColor() : DefaultHintFrameColor;
    const THintShape Shape = HintShape(FHintDirection, TSize{S.Width(), S.Height()});
    const TColor32 Fill32 = ToColor32(Fill), Frame32 = ToColor32(Frame);
    S.FillRectS(Shape.Box, Frame32);
    // The frame colour fills the whole box and the fill colour is drawn one pixel in, leaving a
    // one-pixel frame.
    S.FillRectS(Shape.Box.Left + 1, Shape.Box.Top + 1, Shape.Box.Right - 1, Shape.Box.Bottom - 1, Fill32);
    // The pointer: filled, its base opening the box's frame, its sides antialiased.
    const POINT Tri[] = {Shape.Base1, Shape.Tip, Shape.Base2};
    const HRGN Rgn = CreatePolygonRgn(Tri, 3, WINDING);
    const HBRUSH Brush = CreateSolidBrush(ColorToRGB(Fill));
    FillRgn(S.Handle(), Rgn, Brush);
    DeleteObject(Brush);
    DeleteObject(Rgn);
    // The base line in the fill colour erases the box's frame where the pointer joins it; the two
    // sides are then drawn in the frame colour.
    S.LineFS(Shape.Base2.X, Shape.Base2.Y, Shape.Base1.X, Shape.Base1.Y, Fill32, true);
    S.LineFS(Shape.Tip.X, Shape.Tip.Y, Shape.Base1.X, Shape.Base1.Y, Frame32, true);
    S.LineFS(Shape.Tip.X, Shape.Tip.Y, Shape.Base2.X, Shape.Base2.Y, Frame32, true);
    TRect R = Shape.Text;
    S.Textout(R, DT_WORDBREAK | DT_NOPREFIX, Text);
}

void TPelluxHintWindow::Paint() {
    // Before the first activation, or with an empty surface, nothing is drawn.
    if (FSurface == nullptr || FSurface->Empty()) return;
    FSurface->DrawTo(Canvas()->Handle(), 0, 0);
}

// ---- registration ------------------------------------------------------------------------

void RegisterPelluxHint() {
    // The property defaults given here are the same as the fields' initial values.
    RegisterEnum<THintDirection>(u"THintDirection", {u"hdDown", u"hdUp", u"hdLeft", u"hdRight"});
    using H = TPelluxHint;
    RegisterClass<H, TComponent>(u"TPelluxHint")
        .Prop(u"HintDirection", &H::HintDirection, &H::SetHintDirection, hdDown)
        .Color(u"HintColor", &H::HintColor, &H::SetHintColor, DefaultHintColor)
        .Object(u"HintFont", &H::HintFont)
        .Prop(u"HintPauseTime", &H::HintPauseTime, &H::SetHintPauseTime, DefaultHintPause)
        .Color(u"FrameColor", &H::FrameColor, &H::SetFrameColor, DefaultHintFrameColor)
        .Prop(u"HintHidePauseTime", &H::HintHidePauseTime, &H::SetHintHidePauseTime, DefaultHintHidePause)
        .Prop(u"AutoPosition", &H::AutoPosition, &H::SetAutoPosition, true);
}
