/*
 * Builds the back buffer of skinned controls and supplies the background they sit on. RenderBuffer
 * brackets its drawing in the buffer's update mode and lets OnBackgroundChanging take over the
 * background. Otherwise it copies what lies under the control through CopyParentBackground or
 * fills with Color, then calls BackgroundChanged and DrawSkin, checking after each call-out that
 * the control still exists. CopyParentBackground tries a skinned form's picture, then a skinned
 * parent's refreshed buffer, and else has the parent paint into the surface. WndProc adds erasing
 * from the buffer, a deferred refresh after resizing, and repainting on move or on
 * MM_REFRESHCONTROL.
 */
#include "controls/base/uPelluxCtrls.h"

#include "draw/uQvColor32.h"
#include "framework/uQvForms.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvGdiBlit.h"
#include "platform/uQvGdiDC.h"
#include "platform/uQvMessages.h"
#include "platform/uQvTimers.h"
#include "platform/uQvWinPaint.h"
#include "platform/uQvWindows.h"
#include "skin/uQvSkinRegistry.h"

namespace {

// Ends the buffer's update mode however the drawing between leaves.
class TUpdateBracket {
public:
    // S must not be null here; only the destructor allows a null surface, which it gets after
    // Forget.
    explicit TUpdateBracket(TSurface32* S) : FSurface(S) { FSurface->BeginUpdate(); }
    ~TUpdateBracket() {
        if (FSurface != nullptr) FSurface->EndUpdate();
    }
    // The control (and its buffer) died meanwhile: nothing to end.
    void Forget() { FSurface = nullptr; }
    // Copying is deleted so that no second object could end the same update again.
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    TSurface32* FSurface;
};

// Whatever alpha ToColor32 yields, the top byte becomes 0xFF, so a Color fill is never
// see-through: 0x00336699 becomes 0xFF336699.
TColor32 Opaque(TColor Color) { return ToColor32(Color) | 0xFF000000u; }

// The parent (a plain window) and its windowless children paint themselves into Surface,
// shifted so that R's top-left lands at the surface's origin.
void PaintParentInto(TWinControl* Parent, TSurface32* Surface, const TRect& R) {
    const HDC Dc = Surface->Handle();
    // A surface without a device context has nothing to paint into: it keeps its old content.
    if (Dc == nullptr) return;
    // The saved state lets RestoreDC undo the viewport shift and the clip below; with R at (40,25)
    // the parent's point (40,25) lands at the surface's (0,0).
    const int Saved = SaveDC(Dc);
    SetViewportOrgEx(Dc, -R.Left, -R.Top, nullptr);
    const TRect C = Parent->ClientRect();
    // Clipping to the parent's client rectangle keeps its drawing off the part of the surface that
    // lies outside it.
    IntersectClipRect(Dc, C.Left, C.Top, C.Right, C.Bottom);
    Parent->SetControlState(Parent->ControlState() + csPaintCopy);
    const TQvAliveCheck Alive = Parent->AliveCheck();
    // Erase first, then paint; each later step is skipped once a handler has freed the parent,
    // including removing csPaintCopy.
    Parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(Dc), 0);
    if (Alive.Alive()) Parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(Dc), 0);
    if (Alive.Alive()) Parent->SetControlState(Parent->ControlState() - csPaintCopy);
    RestoreDC(Dc, Saved);
    // What a parent paints is opaque, whatever its drawing did to the alpha bytes.
    Surface->ResetAlpha(255);
    Surface->Changed();
}

}  // namespace

void CopyParentBackground(TControl* Control, TSurface32* Surface, const TRect& R) {
    TWinControl* Parent = Control->Parent();
    if (Parent == nullptr) {
        Surface->Clear(0xFFFFFFFFu);
        return;
    }
    // At design time neither skin picture is used: the parent paints itself.
    const bool Designing = Control->ComponentState().Contains(csDesigning);
    if (auto* Form = dynamic_cast<TCustomForm*>(Parent); Form != nullptr && !Designing) {
        // When the form's skin gives no picture, the parent paints itself below.
        if (CopyFormSkinBackground(Form, Surface, R)) return;
    } else if (auto* Skinned = dynamic_cast<TPelluxCustomControl*>(Parent);
               Skinned != nullptr && !Designing && R.Width() > 0 && R.Height() > 0) {
        // A parent that has not drawn itself since it changed does so now, so its children
        // never show a stale picture, whatever order the windows paint in.
        Skinned->UpdateBuffer();
        // A skinned parent without a background picture also falls back to painting itself; an
        // empty R skips this branch altogether.
        if (TSurface32* P = Skinned->BackgroundPicture()) {
            P->DrawTo(Surface, Surface->ClipRect(), R);
            return;
        }
    }
    PaintParentInto(Parent, Surface, R);
}

// White is the default fill rather than the parent's colour; an oversize of 0 makes the buffer
// follow the viewport size exactly. Only controls made outside design time join the helper's list.
TPelluxCustomControl::TPelluxCustomControl(TComponent* AOwner) : TQvCustomPaintBox(AOwner) {
    SetParentColor(false);
    SetColor(clWhite);
    SetBufferOversize(0);
    if (!Designing()) WinControlHelper()->Add(this);
}

TPelluxCustomControl::~TPelluxCustomControl() {
    // Removal is skipped when the helper is no longer assigned.
    if (WinControlHelperAssigned()) WinControlHelper()->Remove(this);
}

void TPelluxCustomControl::SetTransparent(bool Value) {
    // A value that changes nothing returns early and so causes no repaint.
    if (FTransparent == Value) return;
    FTransparent = Value;
    Invalidate();
}

void TPelluxCustomControl::SetXOffset(int Value) {
    if (FXOffset == Value) return;
    FXOffset = Value;
    Invalidate();
}

void TPelluxCustomControl::SetYOffset(int Value) {
    if (FYOffset == Value) return;
    FYOffset = Value;
    Invalidate();
}

void TPelluxCustomControl::UpdateBuffer() {
    // A resize that changes the buffer forces a full invalidate, so the check that follows renders
    // into the new size.
    ResizeBuffer();
    if (!BufferValid()) RenderBuffer();
}

void TPelluxCustomControl::RefreshSubControl(bool All) {
    // Nothing at design time or when All is true; children are posted to, so they refresh after
    // the current message is over.
    if (Designing() || All) return;
    for (int I = 0; I < ControlCount(); ++I)
        if (auto* W = Controls(I)->AsWinControl(); W != nullptr && W->HandleAllocated())
            PostMessage(W->Handle(), MM_REFRESHCONTROL, 0, 0);
}

void TPelluxCustomControl::InvalidateNC() {
    if (!HandleAllocated()) return;
    // Client and outer sizes differ only when there is a non-client area; WParam 1 asks for the
    // whole frame.
    if (ClientWidth() != Width() || ClientHeight() != Height()) SendMessage(Handle(), WM_NCPAINT, 1, 0);
}

void TPelluxCustomControl::BackgroundChanging(TSurface32* Buffer, bool& Handled) {
    if (OnBackgroundChanging) OnBackgroundChanging(this, Buffer, Handled);
}

void TPelluxCustomControl::BackgroundChanged(TSurface32* Buffer) {
    if (OnBackgroundChanged) OnBackgroundChanged(this, Buffer);
}

void TPelluxCustomControl::VisibleChanged() {
    if (!Designing() && OnVisibleChanged) OnVisibleChanged(this);
}

void TPelluxCustomControl::CreateParams(TCreateParams& Params) {
    TQvCustomPaintBox::CreateParams(Params);
    // Clipping children and siblings keeps the buffer blit from painting over the windows around
    // and inside the control.
    Params.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

void TPelluxCustomControl::RenderBuffer() {
    TSurface32* B = Buffer();
    // Any event handler or DrawSkin may free the control: after each, a dead control ends the
    // render and Forget stops the bracket touching the freed buffer.
    const TQvAliveCheck Alive = AliveCheck();
    {
        TUpdateBracket Bracket(B);
        bool Handled = false;
        BackgroundChanging(B, Handled);
        if (!Alive.Alive()) return Bracket.Forget();
        if (!Handled) {
            // The parent's picture is skipped only when the skin covers every pixel and no
            // OnBackgroundChanged handler would draw on it; at Left 10, Top 20, size 100x30 with
            // XOffset 5 the parent is sampled at (15,20)-(115,50).
            if (FTransparent && !(SkinCoversBackground() && !OnBackgroundChanged))
                CopyParentBackground(this, B,
                                     Rect(Left() + FXOffset, Top() + FYOffset, Left() + Width() + FXOffset,
                                          Top() + Height() + FYOffset));
            else
                B->FillRectS(0, 0, Width(), Height(), Opaque(Color()));
        }
        BackgroundChanged(B);
        if (!Alive.Alive()) return Bracket.Forget();
        DrawSkin(B);
        if (!Alive.Alive()) return Bracket.Forget();
    }
    // A control sticking out of its parent rebuilds at every paint: what lies under the
    // part outside is not known.
    const TWinControl* P = Parent();
    // A parent 200 wide with the control at Left 150, Width 80 gives 230 > 200: the buffer stays
    // invalid and rebuilds at each paint; no parent leaves it invalid too.
    SetBufferValid(P != nullptr && P->ClientWidth() >= Left() + Width() && P->ClientHeight() >= Top() + Height());
}

void TPelluxCustomControl::Resize() {
    TSurface32* B = Buffer();
    const TQvAliveCheck Alive = AliveCheck();
    // The bracket spans the base Resize, which resizes the buffer, and the opaque fill that
    // follows.
    TUpdateBracket Bracket(B);
    TQvCustomPaintBox::Resize();
    if (!Alive.Alive()) return Bracket.Forget();
    B->FillRectS(0, 0, B->Width(), B->Height(), Opaque(Color()));
}

void TPelluxCustomControl::ScaledForPPI(int NewPPI) {
    if (OnDPIChanged) OnDPIChanged(this, NewPPI);
}

void TPelluxCustomControl::WndProc(TMessage& M) {
    // Taken before any handler runs, since the base WndProc may free the control.
    const TQvAliveCheck Alive = AliveCheck();
    switch (M.Msg) {
        case WM_ERASEBKGND:
            M.Result = 1;
            // Only with the option on, a DC in WParam and LParam exactly 1 is the buffer copied;
            // otherwise erasing is reported done with nothing drawn.
            if (FEraseBackground && M.WParam != 0 && M.LParam == 1) {
                TSurface32* B = Buffer();
                B->Lock();
                BitBlt(reinterpret_cast<HDC>(M.WParam), 0, 0, B->Width(), B->Height(), B->Handle(), 0, 0, SRCCOPY);
                B->Unlock();
            }
            return;
        case CM_VISIBLECHANGED:
            TQvCustomPaintBox::WndProc(M);
            if (Alive.Alive()) VisibleChanged();
            return;
        case WM_MOVE:
            TQvCustomPaintBox::WndProc(M);
            if (Alive.Alive() && FAutoInvalidate) {
                Invalidate();
                RefreshSubControl(false);
            }
            return;
        case WM_SIZE:
            // Each WM_SIZE restarts the same 10 ms timer, so only the last change of a burst leads
            // to the repaint; the message still reaches the base.
            if (FDelayRefresh && !Designing() && HandleAllocated()) {
                FStopDrawBody = true;
                SetTimer(Handle(), DelayRefreshTimer, 10, nullptr);
            }
            break;
        case WM_TIMER:
            if (M.WParam == DelayRefreshTimer) {
                // The timer is killed first, so it fires once per burst.
                KillTimer(Handle(), DelayRefreshTimer);
                FStopDrawBody = false;
                Invalidate();
                return;
            }
            break;
        case MM_REFRESHCONTROL:
            // Consumed here, so it never reaches the base.
            if (!Designing()) {
                Invalidate();
                InvalidateNC();
            }
            return;
        default:
            break;
    }
    TQvCustomPaintBox::WndProc(M);
}

void RegisterPelluxControlBase() {
    // ParentColor is stored as false by default, matching the constructor.
    RegisterClass<TPelluxCustomControl, TCustomControl>(u"TPelluxCustomControl").Default(u"ParentColor", false);
}
