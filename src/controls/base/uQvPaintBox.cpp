/*
 * Keeps a 32-bit back buffer for a custom-painted control and copies it to the window when
 * painting. Whatever changes the picture clears FBufferValid. PaintWindow then fits the buffer to
 * the viewport, re-renders it when invalid, copies either the whole viewport or just the areas
 * queued by InvalidateArea, draws the GDI overlay and clears the queue. Mouse messages drive the
 * press machine FPress, and each call that may run outside code is wrapped in Survives so that a
 * control freed meanwhile is not touched again.
 */
#include "controls/base/uQvPaintBox.h"

#include <algorithm>

#include "platform/uQvGdiBlit.h"
#include "platform/uQvMessages.h"
#include "platform/uQvWinPaint.h"
#include "platform/uQvWindows.h"
#include "platform/uQvInput.h"

TQvCustomPaintBox::TQvCustomPaintBox(TComponent* AOwner)
    : TCustomControl(AOwner), FBuffer(std::make_unique<TSurface32>()) {
    // The default size is 192x192; the position is kept.
    SetBounds(Left(), Top(), 192, 192);
    FPress.OnChange = [this] { PressChanged(); };
}

TQvCustomPaintBox::~TQvCustomPaintBox() = default;

void TQvCustomPaintBox::SetRepaintMode(TRepaintMode Value) {
    if (FRepaintMode == Value) return;
    FRepaintMode = Value;
    // A mode change drops any queued areas, since the next paint must cover the whole viewport.
    ForceFullInvalidate();
}

void TQvCustomPaintBox::Invalidate() {
    FBufferValid = false;
    TCustomControl::Invalidate();
}

void TQvCustomPaintBox::InvalidateArea(const TRect& R) {
    // Without partial repaint any area becomes a full invalidate; with it, R is queued and only R
    // is invalidated on the window, without erasing.
    if (!UsesPartialRepaint()) {
        Invalidate();
        return;
    }
    FInvalidRects.push_back(R);
    FBufferValid = false;
    if (HandleAllocated()) InvalidateRect(Handle(), &R, false);
}

void TQvCustomPaintBox::ForceFullInvalidate() {
    FForceFullRepaint = true;
    FInvalidRects.clear();
    Invalidate();
}

void TQvCustomPaintBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    FBufferValid = false;
}

void TQvCustomPaintBox::Loaded() {
    TCustomControl::Loaded();
    FBufferValid = false;
}

void TQvCustomPaintBox::Flush() { Flush(GetViewportRect()); }

void TQvCustomPaintBox::Flush(const TRect& SrcRect) {
    // No handle means no window to draw on; the same rectangle is used on both sides, so buffer
    // and window coordinates coincide.
    if (!HandleAllocated()) return;
    const HWND H = Handle();
    const HDC Dc = GetDC(H);
    FBuffer->Lock();
    BitBlt(Dc, SrcRect.Left, SrcRect.Top, SrcRect.Width(), SrcRect.Height(), FBuffer->Handle(), SrcRect.Left,
           SrcRect.Top, SRCCOPY);
    FBuffer->Unlock();
    ReleaseDC(H, Dc);
}

void TQvCustomPaintBox::RenderBuffer() {
    // A forced full repaint throws away the queued areas, so PaintWindow copies the whole
    // viewport.
    if (FForceFullRepaint)
        FInvalidRects.clear();
    else
        PrepareDirtyAreas();
    FBufferValid = true;
}

void TQvCustomPaintBox::PaintOverlay(HDC Dc) {
    if (OnGDIOverlay) OnGDIOverlay(this, Dc);
}

void TQvCustomPaintBox::BufferResized(int, int) {}

void TQvCustomPaintBox::MouseEntered() {
    FMouseInControl = true;
    if (HandlesPointer()) FPress.Enter();
}

void TQvCustomPaintBox::MouseLeft() {
    FMouseInControl = false;
    if (HandlesPointer()) FPress.Leave(MouseCapture());
}

bool TQvCustomPaintBox::PointerMessage(TMessage& M) {
    const TPoint P{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
    // A windowless child under the point gets the message, not this control.
    if (!HandlesPointer() || (GetCapture() != Handle() && ControlAtPos(P, false) != nullptr)) return true;
    const bool Inside = PtInRect(GetClientRect(), P);
    // Points outside the client area report NoPart, so a release outside differs from one over a
    // part.
    const int Part = Inside ? PressPartAt(P.X, P.Y) : TQvPressMachine::NoPart;
    // The press machine's change handler may free this control: false tells the caller so.
    switch (M.Msg) {
        case WM_MOUSEMOVE:
            return Survives([&] { FPress.Move(Part); });
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // Focusing comes before the press; with pboPressNeedsFocus, a control that did not
            // take the focus never starts a press.
            if (FOptions.Contains(pboAutoFocus) && CanFocus() && !Focused()) {
                if (!Survives([this] { SetFocus(); })) return false;
                if (FOptions.Contains(pboPressNeedsFocus) && !Focused()) return false;
            }
            return Survives([&] { FPress.Press(Part); });
        }
        case WM_LBUTTONUP: {
            TQvRelease Release;
            if (!Survives([&] { Release = FPress.Release(Inside, Part); })) return false;
            // The release is kept only when the control survived it.
            FLastRelease = Release;
            return true;
        }
        default:
            return true;
    }
}

void TQvCustomPaintBox::ResizeBuffer() {
    const TRect V = GetViewportRect();
    const auto Side = [this](int Current, int Needed) {
        // Grows to Needed plus the oversize and shrinks only past that margin, never below 1: with
        // oversize 16, 100 needing 120 becomes 136, needing 130 stays 136, needing 100 shrinks to
        // 100, needing 0 gives 1.
        Needed = std::max(Needed, 0);
        int New = Current;
        if (Current < Needed)
            New = Needed + FBufferOversize;
        else if (Current > Needed + FBufferOversize)
            New = Needed;
        return New <= 0 ? 1 : New;
    };
    const int OldW = FBuffer->Width(), OldH = FBuffer->Height();
    const int W = Side(OldW, V.Width()), H = Side(OldH, V.Height());
    if (W == OldW && H == OldH) return;
    FBuffer->Lock();
    FBuffer->SetSize(W, H);
    FBuffer->Unlock();
    // BufferResized is given the old size; a resized buffer is fully repainted.
    BufferResized(OldW, OldH);
    ForceFullInvalidate();
}

void TQvCustomPaintBox::Resize() {
    ResizeBuffer();
    FBufferValid = false;
    TCustomControl::Resize();
}

void TQvCustomPaintBox::PaintWindow(HDC Dc) {
    // A top-level paint box (a popup list) paints as well as a child.
    if (Parent() == nullptr && !CanBeRoot()) return;
    // Taken before rendering, whose handlers may free the control.
    const TQvAliveCheck Alive = AliveCheck();
    ResizeBuffer();
    if (!FBufferValid) RenderBuffer();
    if (!Alive.Alive()) return;
    FBuffer->Lock();
    // An empty queue means the whole viewport; otherwise only the queued areas are copied,
    // overlapping ones more than once.
    if (FInvalidRects.empty()) {
        const TRect V = GetViewportRect();
        BitBlt(Dc, V.Left, V.Top, V.Width(), V.Height(), FBuffer->Handle(), V.Left, V.Top, SRCCOPY);
    } else {
        for (const TRect& R : FInvalidRects)
            BitBlt(Dc, R.Left, R.Top, R.Width(), R.Height(), FBuffer->Handle(), R.Left, R.Top, SRCCOPY);
    }
    FBuffer->Unlock();
    PaintOverlay(Dc);
    if (!Alive.Alive()) return;
    // The queue and the forced flag are cleared only after a paint the control survived.
    FInvalidRects.clear();
    FForceFullRepaint = false;
}

void TQvCustomPaintBox::WndProc(TMessage& M) {
    switch (M.Msg) {
        case WM_PAINT:
            // Partial repaint that cannot be used for this paint widens it to the whole client
            // area.
            if (UsesPartialRepaint() && !CanPaintPartially() && HandleAllocated())
                InvalidateRect(Handle(), nullptr, false);
            break;
        case WM_ERASEBKGND:
            M.Result = 1;
            return;
        case WM_GETDLGCODE:
            TCustomControl::WndProc(M);
            // Arrow keys are asked for only with pboWantArrowKeys; otherwise the flag is removed
            // even when the base set it.
            if (FOptions.Contains(pboWantArrowKeys))
                M.Result |= DLGC_WANTARROWS;
            else
                M.Result &= ~static_cast<LRESULT>(DLGC_WANTARROWS);
            return;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
            if (!PointerMessage(M)) return;
            break;
        case WM_CAPTURECHANGED:
            if (!Survives([this] { FPress.Cancel(); })) return;
            break;
        case CM_INVALIDATE:
            // With partial repaint the base invalidation is bypassed and a WM_PAINT is posted
            // instead.
            if (UsesPartialRepaint() && HandleAllocated()) {
                PostMessage(Handle(), WM_PAINT, 0, 0);
                return;
            }
            break;
        case CM_ENABLEDCHANGED:
            // A press ends; the hover stays (a disabled control still shows it).
            if (!Enabled() && !Survives([this] { FPress.Cancel(); })) return;
            [[fallthrough]];
        case CM_COLORCHANGED:
        case CM_TEXTCHANGED:
            // Invalidate runs only when the base handler left the control alive.
            if (Survives([&] { TCustomControl::WndProc(M); })) Invalidate();
            return;
        case CM_VISIBLECHANGED:
            if (!Visible() && !Survives([this] { FPress.Leave(false); })) return;
            break;
        case WM_WINDOWPOSCHANGED:
            // A moved or resized window checks the buffer size again, except at design time or
            // while the control is destroyed.
            if (!Designing() && !ComponentState().Contains(csDestroying)) {
                ResizeBuffer();
                FBufferValid = false;
            }
            break;
        default:
            break;
    }
    TCustomControl::WndProc(M);
}
