/*
 * A one-line text edit that paints itself into an off-screen surface. The text, caret and
 * selection live in FModel. The model calls back through OnChange, OnCaretMoved and
 * OnSelectionChanged, and the control then repaints, scrolls and restarts the caret blink. A paint
 * draws the border, items, hint, characters and caret, and it saves the pixels under the caret so
 * the blink timer can redraw only those columns. Keys, mouse, IME results and window text messages
 * are all turned into model calls. Character widths are cached per code point and dropped whenever
 * the font or dpi changes.
 */
#include "controls/uPelluxEdit.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "draw/uPelluxDPI.h"
#include "draw/uPelluxGraphics.h"
#include "draw/uQvColor32.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvClipboard.h"
#include "platform/uQvInput.h"
#include "platform/uQvLocale.h"

namespace {

// Colour of items, hint and characters while the control is disabled.
constexpr TColor DisabledTextColor = static_cast<TColor>(0xCCCCCC);
// Period handed to the caret timer; each tick flips the caret once.
constexpr UINT BlinkInterval = 500;

// Pos must be inside S. A high surrogate followed by a low one gives the combined code point: D83D
// DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone half or any other unit comes back
// unchanged. The result keys the width cache.
char32_t CodePointAt(const String& S, int Pos) {
    const Char C = S[Pos];
    if (QvIsHighSurrogate(C) && Pos + 1 < static_cast<int>(S.size()) && QvIsLowSurrogate(S[Pos + 1]))
        return 0x10000 + ((static_cast<char32_t>(C) - 0xD800) << 10) + (S[Pos + 1] - 0xDC00);
    return C;
}

}  // namespace

// The platform's clipboard as the model sees it.
class TPelluxPngEdit::TPlatformClipboard : public TQvEditClipboard {
public:
    // The edit is kept only to find the window that owns the clipboard.
    explicit TPlatformClipboard(TPelluxPngEdit* Edit) : FEdit(Edit) {}
    // Empty when the clipboard cannot be opened or holds no Unicode text.
    String Text() override {
        String T;
        if (!OpenClipboard(Owner())) return T;
        if (!GetClipboardData(CF_UNICODETEXT, &T)) T.clear();
        CloseClipboard();
        return T;
    }
    // Replaces the whole clipboard content with T, or does nothing when the clipboard cannot be
    // opened.
    void SetText(const String& T) override {
        if (!OpenClipboard(Owner())) return;
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, T);
        CloseClipboard();
    }
    bool HasText() override { return QvClipboardHasText(); }

private:
    // Until the edit has a window, no owner window is passed.
    HWND Owner() const { return FEdit->HandleAllocated() ? FEdit->Handle() : nullptr; }
    TPelluxPngEdit* FEdit;
};

// ---- construction ------------------------------------------------------------------------

TPelluxPngEdit::TPelluxPngEdit(TComponent* AOwner)
    : TPelluxCustomControl(AOwner),
      FClipboard(std::make_unique<TPlatformClipboard>(this)),
      FSpace(std::make_unique<TQvSpaceSize>()),
      FFontHint(std::make_unique<TFont>()),
      FCursorTimer(std::make_unique<TSimpleTimer>(BlinkInterval, nullptr)) {
    // The item list takes this control, so it is made in the body.
    FItems = std::make_unique<TQvEditItems>(this);
    // The model copies, cuts and pastes through FClipboard, which this control owns.
    FModel.SetClipboard(FClipboard.get());
    FModel.OnChange = [this] { Change(); };
    // A caret move restarts the blink so the caret shows at once. It scrolls the caret into view
    // and moves the IME window to it.
    FModel.OnCaretMoved = [this] {
        RestartBlink();
        ScrollToCaret();
        UpdateCompositionWindow();
        Invalidate();
    };
    FModel.OnSelectionChanged = [this] { Invalidate(); };
    // Default margins in 96-dpi pixels; TextLeft, TextRight and TextTop scale them.
    FSpace->SetLeft(4);
    FSpace->SetTop(6);
    FSpace->SetRight(4);
    FSpace->SetBottom(6);
    // New margins change the text frame, so the scroll is redone.
    FSpace->OnChange = [this](TObject*) {
        ScrollToCaret();
        Invalidate();
    };
    // Colour of the hint text; its size follows the control font when painted.
    FFontHint->SetColor(static_cast<TColor>(0xB2B2B2));
    FFontHint->OnChange = [this](TObject*) { Invalidate(); };
    FCursorTimer->SetOnTimer([this](TObject*) { CursorTimerTick(); });
    FTips = new TPelluxEditTips(this);
    FDefaultPopupMenu = new TPopupMenu(this);
    // The entries are rebuilt on every popup, so their enabled states match the model at that
    // moment.
    FDefaultPopupMenu->OnPopup = [this](TObject*) { ContextMenuPopup(); };
    SetColor(clWhite);
    SetBounds(Left(), Top(), 120, 26);
    SetCursor(crIBeam);
    SetTabStop(true);
    // With the mouse captured, a drag that leaves the control keeps extending the selection.
    SetControlStyle(ControlStyle() + TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks});
}

TPelluxPngEdit::~TPelluxPngEdit() {
    // The timer is stopped first so that no tick paints a control being torn down.
    FCursorTimer->SetEnabled(false);
    // The model's handlers reach into this control: none may run from here on.
    FModel.OnChange = nullptr;
    FModel.OnCaretMoved = nullptr;
    FModel.OnSelectionChanged = nullptr;
    // The items are freed while the rest of the control still exists.
    FItems.reset();
}

TQvEditItem* TPelluxPngEdit::CreateNewItem() {
    return FItems->Add();
}

// ---- text and editing --------------------------------------------------------------------

void TPelluxPngEdit::SetText(const String& Value) {
    FModel.SetText(Value);
}

void TPelluxPngEdit::SetTextKind(TQvTextKind Value) {
    FModel.SetTextKind(Value);
    Invalidate();
}

// Equal values return early. A new case can change the characters' widths, so the scroll is
// redone.
void TPelluxPngEdit::SetCharCase(TEditCharCase Value) {
    if (Value == FModel.CharCase()) return;
    FModel.SetCharCase(Value);
    ScrollToCaret();
    Invalidate();
}

void TPelluxPngEdit::SetMaxLength(int Value) {
    FModel.SetMaxLength(Value);
}

void TPelluxPngEdit::SetReadOnly(bool Value) {
    if (Value == FModel.ReadOnly()) return;
    FModel.SetReadOnly(Value);
    Invalidate();
}

// The selection is extended while Shift was down at the last key or mouse event, or while the left
// button is held.
void TPelluxPngEdit::SetCursorPos(int Value) {
    FModel.SetCaretPos(Value, FShiftState.Contains(ssShift) || FLeftHeld);
}

void TPelluxPngEdit::SetSelText(const String& Value) {
    FModel.SetSelText(Value);
}

void TPelluxPngEdit::Clear() {
    SetText(String());
}

void TPelluxPngEdit::ClearSelection() {
    FModel.ClearSelection();
}

void TPelluxPngEdit::CopyToClipboard() {
    FModel.CopyToClipboard();
}

void TPelluxPngEdit::CutToClipboard() {
    FModel.CutToClipboard();
}

void TPelluxPngEdit::PasteFromClipboard() {
    FModel.PasteFromClipboard();
}

void TPelluxPngEdit::SelectAll() {
    FModel.SelectAll();
}

// Copies at most BufSize - 1 units plus a terminator. For example, with BufSize 4 and "hello"
// selected, it writes "hel" and returns 3. A null buffer or a size of 0 or less writes nothing and
// returns 0.
int TPelluxPngEdit::GetSelTextBuf(Char* Buffer, int BufSize) {
    if (Buffer == nullptr || BufSize <= 0) return 0;
    const String S = FModel.SelText();
    const int N = std::min(BufSize - 1, static_cast<int>(S.size()));
    std::copy_n(S.data(), N, Buffer);
    Buffer[N] = 0;
    return N;
}

// Every model text change lands here. OnChange is skipped while FontChanged is running.
void TPelluxPngEdit::Change() {
    RestartBlink();
    Invalidate();
    if (!FCMFontChanged) Fire(OnChange);
}

// Showing the caret and restarting the timer keeps it solid for a full interval after each edit or
// move. Without focus the timer stays off.
void TPelluxPngEdit::RestartBlink() {
    FCursorTimer->SetEnabled(false);
    FCursorShowing = true;
    if (Focused()) FCursorTimer->SetEnabled(true);
}

void TPelluxPngEdit::CursorTimerTick() {
    if (Designing()) return;
    // Focus was lost without a message reaching the control: the caret is hidden and the timer
    // stops until focus returns.
    if (!Focused()) {
        FCursorTimer->SetEnabled(false);
        FCursorShowing = false;
        Invalidate();
        return;
    }
    FCursorShowing = !FCursorShowing;
    // A blink changes only the caret's columns: drawn on, or the pixels under it put back,
    // in the current buffer, and those columns copied to the window.
    TSurface32* B = Buffer();
    // The method falls back to a full repaint when there is no valid buffer or saved strip. It
    // does the same when the saved strip no longer fits the buffer, for example after a resize.
    if (!BufferValid() || B == nullptr || FCaretUnder.empty() || FCaretRect.Width() <= 0 ||
        B->Width() < FCaretRect.Right || B->Height() < FCaretRect.Bottom) {
        Invalidate();
        return;
    }
    if (FCursorShowing) {
        PaintCaret(B, FCursorXPos);
    } else {
        const TColor32* Src = FCaretUnder.data();
        // The saved pixels are laid out row by row at the rect's width, the same order
        // SaveCaretUnder wrote them.
        for (int Y = FCaretRect.Top; Y < FCaretRect.Bottom; ++Y, Src += FCaretRect.Width())
            std::copy_n(Src, FCaretRect.Width(), B->PixelPtr(FCaretRect.Left, Y));
    }
    // Only the caret's columns reach the window.
    Flush(FCaretRect);
}

void TPelluxPngEdit::SaveCaretUnder(TSurface32* B) {
    // The caret's column and one on each side, the whole height: room for a wider caret
    // a descendant may draw.
    FCaretRect = Rect(std::max(FCursorXPos - 1, 0), 0, std::min(FCursorXPos + 2, B->Width()), B->Height());
    FCaretUnder.clear();
    // An empty strip leaves FCaretUnder empty, so the next tick repaints in full.
    if (FCaretRect.Width() <= 0 || FCaretRect.Height() <= 0) return;
    FCaretUnder.resize(static_cast<size_t>(FCaretRect.Width()) * FCaretRect.Height());
    TColor32* Dst = FCaretUnder.data();
    for (int Y = FCaretRect.Top; Y < FCaretRect.Bottom; ++Y, Dst += FCaretRect.Width())
        std::copy_n(B->PixelPtr(FCaretRect.Left, Y), FCaretRect.Width(), Dst);
}

// ---- settings ----------------------------------------------------------------------------

void TPelluxPngEdit::SetCursorVisible(bool Value) {
    // A hidden caret also turns the mouse pointer into an arrow.
    if (FCursorVisible == Value) return;
    FCursorVisible = Value;
    SetCursor(Value ? crIBeam : crArrow);
    Invalidate();
}

void TPelluxPngEdit::SetShowCheckBox(bool Value) {
    // The method returns early only when nothing would change: the flag matches and, if shown, the
    // check item already exists.
    if (FShowCheckBox == Value && (FCheckItem != nullptr || !Value)) return;
    FShowCheckBox = Value;
    if (Value && FCheckItem == nullptr) {
        // The check box is an ordinary item at (5, 6) in 96-dpi units. It is made once and
        // afterwards only shown or hidden.
        FCheckItem = FItems->Add();
        FCheckItem->Pos()->SetX(5);
        FCheckItem->Pos()->SetY(6);
        UpdateCheckImages();
    }
    if (FCheckItem != nullptr) FCheckItem->SetVisible(Value);
    Invalidate();
}

void TPelluxPngEdit::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    UpdateCheckImages();
    Invalidate();
}

void TPelluxPngEdit::UpdateCheckImages() {
    if (FCheckItem == nullptr) return;
    // The _h images serve as the hot images while the mouse is over the box.
    FCheckItem->SetImage(FChecked ? u"PelluxCheckedCheckbox_18" : u"PelluxUncheckedCheckbox_18");
    FCheckItem->SetImageHot(FChecked ? u"PelluxCheckedCheckbox_18_h" : u"PelluxUncheckedCheckbox_18_h");
}

void TPelluxPngEdit::SetDisableIME(bool Value) {
    if (FDisableIME == Value) return;
    FDisableIME = Value;
    ApplyIME();
}

// Disabling detaches the window's input context and keeps it in FHImc; enabling attaches that same
// context again. Without a window nothing happens, and CreateWnd applies the setting later.
void TPelluxPngEdit::ApplyIME() {
    if (!HandleAllocated()) return;
    const HWND H = Handle();
    if (FDisableIME) {
        if (FHImc == nullptr) FHImc = ImmAssociateContext(H, nullptr);
    } else if (FHImc != nullptr) {
        ImmAssociateContext(H, FHImc);
        FHImc = nullptr;
    }
}

void TPelluxPngEdit::CreateWnd() {
    TPelluxCustomControl::CreateWnd();
    // A detached input context is detached again on the new window.
    if (FDisableIME) {
        // The saved context belonged to the old window; forgetting it lets ApplyIME detach the new
        // window's context.
        FHImc = nullptr;
        ApplyIME();
    }
}

// ---- measuring ---------------------------------------------------------------------------

TSurface32& TPelluxPngEdit::Measure() {
    // Made on first use with the control font, and reset on font or dpi changes so it picks up the
    // new font.
    if (FMeasure == nullptr) {
        FMeasure = std::make_unique<TSurface32>();
        FMeasure->SetFont(Font());
    }
    return *FMeasure;
}

void TPelluxPngEdit::FontChanged() {
    TPelluxCustomControl::FontChanged();
    // Widths and line height measured with the old font no longer hold.
    FMeasure.reset();
    FWidths.clear();
    FLineHeight = -1;
    // The text did not change: no OnChange.
    FCMFontChanged = true;
    ScrollToCaret();
    // Repaints and restarts the blink; OnChange is suppressed by the flag above.
    Change();
    FCMFontChanged = false;
}

void TPelluxPngEdit::ScaledForPPI(int NewPPI) {
    TPelluxCustomControl::ScaledForPPI(NewPPI);
    // Measured sizes depend on the dpi, so the same caches are dropped.
    FMeasure.reset();
    FWidths.clear();
    FLineHeight = -1;
    ScrollToCaret();
}

void TPelluxPngEdit::Resize() {
    TPelluxCustomControl::Resize();
    ScrollToCaret();
}

int TPelluxPngEdit::LineHeight() {
    // 12 px stands in until the control has a parent to measure with.
    if (Parent() == nullptr) return 12;
    // "Wg" spans both ascender and descender. The result is cached until the font or dpi changes.
    if (FLineHeight < 0) FLineHeight = Measure().TextHeight(u"Wg");
    return FLineHeight;
}

// Measured on every call with the hint font at the control font's size; it is not cached.
int TPelluxPngEdit::HintLineHeight() {
    if (Parent() == nullptr) return 12;
    TSurface32 S;
    TFont F;
    F.Assign(FFontHint.get());
    F.SetSize(Font()->Size());
    S.SetFont(&F);
    return S.TextHeight(u"Wg");
}

// Pos must be a character start. Surrogate pairs are measured as one character up to NextCharPos
// and cached under their combined code point. Out-of-range positions, or a control without a
// parent, give 0.
int TPelluxPngEdit::CharWidthAt(int Pos) {
    if (Parent() == nullptr || Pos < 0 || Pos >= FModel.Length()) return 0;
    const String& T = FModel.Text();
    const char32_t Cp = CodePointAt(T, Pos);
    const auto Found = FWidths.find(Cp);
    if (Found != FWidths.end()) return Found->second;
    const int W = Measure().TextWidth(T.substr(Pos, FModel.NextCharPos(Pos) - Pos));
    FWidths.emplace(Cp, W);
    return W;
}

// From is clamped at 0 and the sum stops at To or at the text's end. When From is at or past To,
// the result is 0.
int TPelluxPngEdit::TextRangeWidth(int From, int To) {
    int W = 0;
    for (int P = std::max(From, 0); P < To && P < FModel.Length(); P = FModel.NextCharPos(P))
        W += CharWidthAt(P);
    return W;
}

// ---- the text frame ----------------------------------------------------------------------

int TPelluxPngEdit::TextLeft() const {
    // Room taken by left items, plus the left margin or 8 px when Space is inactive.
    return FLeftOffset + ScaleByDPI(this, FSpace->Active() ? FSpace->Left() : 8);
}

int TPelluxPngEdit::TextRight() const {
    return Width() - (FRightOffset + ScaleByDPI(this, FSpace->Active() ? FSpace->Right() : 8));
}

int TPelluxPngEdit::TextTop() const {
    if (FSpace->Active()) return ScaleByDPI(this, FSpace->Top());
    // Without an active Space the line is centred: a height of 26 and a line of 16 give a top of
    // 5.
    return (Height() - const_cast<TPelluxPngEdit*>(this)->LineHeight()) / 2;
}

// Moves FFirstVisible only as far as needed. A caret before it pulls it left; text before the
// caret that is wider than the room pushes it right.
void TPelluxPngEdit::ScrollToCaret() {
    const int Len = FModel.Length();
    if (Len == 0) {
        FFirstVisible = 0;
        return;
    }
    const int Caret = FModel.CaretPos();
    if (Caret < FFirstVisible) FFirstVisible = FModel.Snap(Caret);
    // Width between the item rooms, less both margins.
    const int Avail =
        Width() - (FLeftOffset + FRightOffset +
                   (FSpace->Active() ? ScaleByDPI(this, FSpace->Left()) + ScaleByDPI(this, FSpace->Right())
                                     : ScaleByDPI(this, 12)));
    if (Avail <= 0) {
        FFirstVisible = 0;
        return;
    }
    // The leftmost start from which the characters up to the caret take less than the
    // room, walking back from the caret (the characters before it are never measured).
    int P = Caret, W = 0;
    while (P > FFirstVisible) {
        const int Prev = FModel.PrevCharPos(P);
        const int CW = CharWidthAt(Prev);
        if (W + CW >= Avail) break;
        W += CW;
        P = Prev;
    }
    FFirstVisible = std::clamp(P, 0, Len);
}

// Measured from the first visible character; a caret before it gives an empty range and sits at
// the text's left edge.
int TPelluxPngEdit::CaretX() {
    return TextLeft() + TextRangeWidth(FFirstVisible, FModel.CaretPos());
}

// Picks the boundary nearest to X. With the text starting at 8 and 10-px characters, X = 12 gives
// 0 (12 < 8 + 5), and X = 13 gives 1.
int TPelluxPngEdit::CaretIndexAt(int X) {
    const int Len = FModel.Length();
    if (Len == 0) return 0;
    const int L = TextLeft(), R = TextRight();
    // Left of the text while it is scrolled: one character back, so a drag scrolls left.
    if (X < L && FFirstVisible > 0) return FModel.PrevCharPos(FFirstVisible);
    int E = L;
    int P = FFirstVisible;
    while (P < Len) {
        const int W = CharWidthAt(P);
        // The nearer edge of the character under the point.
        if (X < E + (W + 1) / 2) return P;
        E += W;
        P = FModel.NextCharPos(P);
        // A point past the right edge gives the index after the last character reached, so a drag
        // there moves the caret right and ScrollToCaret follows.
        if (E >= R) break;
    }
    return P;
}

// ---- painting ----------------------------------------------------------------------------

bool TPelluxPngEdit::UpdateItemRoom() {
    int LeftRoom = 0, RightRoom = 0;
    const int W = Width();
    for (int I = 0; I < FItems->Count(); ++I) {
        const TQvEditItem* Item = FItems->Items(I);
        if (!Item->Visible() || !Item->MakeSpace()) continue;
        const TRect R = Item->Rect();
        if (Item->Pos()->Align() == agLeft)
            LeftRoom = std::max(LeftRoom, R.Right);
        else
            RightRoom = std::max(RightRoom, W - R.Left);
    }
    if (LeftRoom == FLeftOffset && RightRoom == FRightOffset) return false;
    FLeftOffset = LeftRoom;
    FRightOffset = RightRoom;
    return true;
}

void TPelluxPngEdit::DrawSkin(TSurface32* Buffer) {
    // The items' room first: the text frame of this very paint follows it.
    if (UpdateItemRoom()) ScrollToCaret();
    if (FBorderVisible) {
        TPelluxImage* Image = nullptr;
        // The hot border shows while the control is focused or hovered. When the hot image is
        // missing, the normal one is used.
        if (Focused() || FHot) Image = SkinResManager().GetImageByName(FBorderHot, true);
        if (Image == nullptr) Image = SkinResManager().GetImageByName(FBorderNormal, true);
        if (Image != nullptr) DrawNineGridThirds(Image, Buffer, false);
    }
    // A non-white colour fills inside a 2-px inset over the border image; white leaves the skin as
    // it is.
    if (Color() != clWhite)
        Buffer->FillRectS(2, 2, Buffer->Width() - 2, Buffer->Height() - 2, ToColor32(Color()));
    // Items, then hint, then text, so the characters and caret end up on top.
    PaintItems(Buffer);
    PaintTextHint(Buffer);
    PaintText(Buffer);
}

void TPelluxPngEdit::PaintItems(TSurface32* Buffer) {
    const int W = Width();
    for (int I = 0; I < FItems->Count(); ++I) {
        TQvEditItem* Item = FItems->Items(I);
        if (!Item->Visible()) continue;
        TPoint P{Item->Pos()->X(), Item->Pos()->Y()};
        // The item's 96-dpi position is scaled into P.
        ScalePointByDPI(this, TPoint{Item->Pos()->X(), Item->Pos()->Y()}, P);
        // Right-aligned items count X from the right side: a width of 120 and X of 20 draw at 100.
        const int X = Item->Pos()->Align() == agLeft ? P.X : W - P.X;
        if (Item->Kind() == ikText) {
            TFont F;
            F.Assign(Item->Font());
            ScaleFontByDPI(this, &F);
            if (!Enabled()) F.SetColor(DisabledTextColor);
            Buffer->SetFont(&F);
            Buffer->Textout(X, P.Y, Item->Text());
            continue;
        }
        TQvResID Name = Item->Image();
        // The hovered button shows its press image while the left button is held, otherwise its
        // hot image, each only when that image exists.
        if (Item->Kind() == ikButton && I == FItems->HotIndex()) {
            if (FLeftHeld && SkinResManager().GetImageByName(Item->ImagePress(), true) != nullptr)
                Name = Item->ImagePress();
            else if (SkinResManager().GetImageByName(Item->ImageHot(), true) != nullptr)
                Name = Item->ImageHot();
        }
        if (TPelluxImage* Image = SkinResManager().GetImageByName(Name, true)) {
            Image->SetDrawMode(dmBlend);
            Image->DrawTo(Buffer, X, P.Y);
        }
    }
}

void TPelluxPngEdit::PaintTextHint(TSurface32* Buffer) {
    // The hint shows only over empty text. While focused, it shows only when FTextHintHideInKey is
    // set.
    if (!FModel.Text().empty() || FTextHint.empty()) return;
    if (Focused() && !FTextHintHideInKey) return;
    TFont F;
    F.Assign(FFontHint.get());
    F.SetSize(Font()->Size());
    if (!Enabled()) F.SetColor(DisabledTextColor);
    Buffer->SetFont(&F);
    const int Y = FSpace->Active() ? ScaleByDPI(this, FSpace->Top()) : (Height() - HintLineHeight()) / 2;
    const int L = TextLeft(), R = TextRight();
    if (R <= L) return;
    // Clipped to the text frame.
    Buffer->Textout(L, Y, Rect(L, 0, R, Height()), FTextHint);
}

// The box reaches one pixel above and below the glyph. At alpha 255 it is filled opaque and the
// character is drawn in highlight-text colour, then the normal colour is restored. Otherwise a
// translucent highlight is blended under normal-colour text. A disabled control shows no
// selection.
void TPelluxPngEdit::PaintChar(TSurface32* Buffer, int X, int Y, const String& Ch, bool Selected) {
    TFont* F = Buffer->Font();
    const TColor Normal = Enabled() ? Font()->Color() : DisabledTextColor;
    if (F->Color() != Normal) F->SetColor(Normal);
    if (!Selected || !Enabled()) {
        Buffer->Textout(X, Y, Ch);
        return;
    }
    const TSize S = Measure().TextExtent(Ch);
    const TRect Box = Rect(X, Y - 1, X + S.cx, Y + S.cy + 1);
    if (FSelColorAlpha == 255) {
        Buffer->FillRectS(Box, ToColor32(clHighlight));
        F->SetColor(clHighlightText);
        Buffer->Textout(X, Y, Ch);
        F->SetColor(Normal);
    } else {
        Buffer->FillRectTS(Box, ::SetAlpha(ToColor32(clHighlight), FSelColorAlpha));
        Buffer->Textout(X, Y, Ch);
    }
}

void TPelluxPngEdit::PaintText(TSurface32* Buffer) {
    const int L = TextLeft(), R = TextRight(), Y = TextTop();
    const String& T = FModel.Text();
    const int Len = FModel.Length();
    const int SelFrom = FModel.SelStart(), SelTo = FModel.SelEnd();
    Buffer->SetFont(Font());
    int X = L;
    // Any character starting before R is drawn, so the last one may reach into the right margin.
    // The selection covers [SelStart, SelEnd).
    for (int P = FFirstVisible; P < Len && X < R;) {
        const int Next = FModel.NextCharPos(P);
        const bool Selected = P >= SelFrom && P < SelTo;
        PaintChar(Buffer, X, Y, T.substr(P, Next - P), Selected);
        X += CharWidthAt(P);
        P = Next;
    }
    // The caret's x and the pixels under it are saved on every paint for the blink timer.
    FCursorXPos = CaretX();
    SaveCaretUnder(Buffer);
    if (Focused() && FCursorShowing) PaintCaret(Buffer, FCursorXPos);
}

void TPelluxPngEdit::PaintCaret(TSurface32* Buffer, int X) {
    // A hidden caret draws nothing, even though the timer keeps ticking.
    if (!FCursorVisible) return;
    const int Y = FSpace->Active() ? ScaleByDPI(this, FSpace->Top()) : (Buffer->Height() - LineHeight()) / 2;
    Buffer->VertLineS(X, Y, Y + LineHeight(), ToColor32(FCursorColor));
}

// ---- keys and characters -----------------------------------------------------------------

void TPelluxPngEdit::KeyDown(WORD& Key, TShiftState Shift) {
    // The shift state is kept for SetCursorPos. When Survives fails, or the inherited handler
    // cleared Key, the model is not told.
    FShiftState = Shift;
    if (!Survives([&] { TPelluxCustomControl::KeyDown(Key, Shift); }) || Key == 0) return;
    const bool ShiftDown = Shift.Contains(ssShift), Ctrl = Shift.Contains(ssCtrl);
    std::optional<TQvEditKey> K;
    // Only the editing and navigation keys and Ctrl+C, V, X and A reach the model; Shift and Ctrl
    // go along with them.
    switch (Key) {
        case VK_BACK:
            K = TQvEditKey::Back;
            break;
        case VK_DELETE:
            K = TQvEditKey::Delete;
            break;
        case VK_HOME:
            K = TQvEditKey::Home;
            break;
        case VK_END:
            K = TQvEditKey::End;
            break;
        case VK_LEFT:
            K = TQvEditKey::Left;
            break;
        case VK_RIGHT:
            K = TQvEditKey::Right;
            break;
        case 'C':
            if (Ctrl) K = TQvEditKey::Copy;
            break;
        case 'V':
            if (Ctrl) K = TQvEditKey::Paste;
            break;
        case 'X':
            if (Ctrl) K = TQvEditKey::Cut;
            break;
        case 'A':
            if (Ctrl) K = TQvEditKey::SelectAll;
            break;
        default:
            break;
    }
    if (K) FModel.Key(*K, ShiftDown, Ctrl);
}

void TPelluxPngEdit::KeyUp(WORD& Key, TShiftState Shift) {
    FShiftState = Shift;
    TPelluxCustomControl::KeyUp(Key, Shift);
}

void TPelluxPngEdit::KeyPress(Char& Key) {
    if (!FModel.AcceptsChar(Key)) {
        // Still told to the model: an unpaired half waiting is dropped.
        if (!Survives([&] { TPelluxCustomControl::KeyPress(Key); })) return;
        // Control characters below 0x20 are kept from the model.
        if (Key >= 0x20) FModel.TypeUnit(Key);
        return;
    }
    // A character the model accepts goes first to the inherited handler, which may clear it.
    if (!Survives([&] { TPelluxCustomControl::KeyPress(Key); }) || Key == 0) return;
    bool Inserted = false;
    if (!Survives([&] { Inserted = FModel.TypeUnit(Key); })) return;
    // Tips hide only when a character was really inserted.
    if (Inserted) FTips->Hide();
}

// ---- the mouse ---------------------------------------------------------------------------

void TPelluxPngEdit::MouseEntered() {
    TPelluxCustomControl::MouseEntered();
    // The hot border is shown while the mouse is over the control.
    SetCursor(FCursorVisible ? crIBeam : crArrow);
    FHot = true;
    Invalidate();
}

void TPelluxPngEdit::MouseLeft() {
    TPelluxCustomControl::MouseLeft();
    FHot = false;
    // Leaving drops the hovered item and restores the text pointer.
    if (FItems->HotIndex() >= 0) {
        FItems->SetHotIndex(-1);
        SetCursor(FCursorVisible ? crIBeam : crArrow);
    }
    HideItemHint();
    Invalidate();
}

void TPelluxPngEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FShiftState = Shift;
    // FLeftHeld marks a press that began here, so only such a drag extends the selection.
    if (Button == mbLeft) FLeftHeld = true;
    const TQvAliveCheck Alive = AliveCheck();
    // Focusing runs other handlers first; Alive tells whether this control still exists
    // afterwards.
    if (CanFocus() && !Focused()) SetFocus();
    if (!Alive.Alive()) return;
    if (Button == mbLeft) {
        if (Shift.Contains(ssDouble)) {
            // A double click selects everything and hides the caret until its next move.
            if (!FModel.ReadOnly()) FModel.Select(0, FModel.Length());
            FCursorTimer->SetEnabled(false);
            FCursorShowing = false;
            Invalidate();
        } else {
            // A click always clears the selection, Shift+click included.
            FModel.SetCaretPos(CaretIndexAt(X), false);
            // A click on the check box both moves the caret and toggles the box.
            if (FCheckItem != nullptr && FCheckItem->Visible() && PtInRect(FCheckItem->Rect(), TPoint{X, Y}))
                SetChecked(!FChecked);
            const int Hit = FItems->ButtonAt(X, Y);
            if (Hit >= 0) {
                TQvEditItem* Item = FItems->Items(Hit);
                // Nothing more runs when the item's click handler ended this control.
                if (!Survives([&] { Item->Click(); })) return;
            }
        }
    }
    TPelluxCustomControl::MouseDown(Button, Shift, X, Y);
}

void TPelluxPngEdit::MouseMove(TShiftState Shift, int X, int Y) {
    FShiftState = Shift;
    // The anchor stays put while the caret follows the mouse.
    if (Shift.Contains(ssLeft) && FLeftHeld) FModel.SetCaretPos(CaretIndexAt(X), true);
    TrackItems(X, Y);
    TPelluxCustomControl::MouseMove(Shift, X, Y);
}

void TPelluxPngEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FShiftState = Shift;
    if (Button == mbLeft) FLeftHeld = false;
    if (!Survives([&] { TPelluxCustomControl::MouseUp(Button, Shift, X, Y); })) return;
    Invalidate();
}

// Entering a button item makes it hot, sets its pointer and shows its hint 16 px below and right
// of the mouse. Passing over the same item again does nothing, and leaving all buttons resets the
// hot item, pointer and hint.
void TPelluxPngEdit::TrackItems(int X, int Y) {
    const int Hit = FItems->ButtonAt(X, Y);
    if (Hit >= 0) {
        if (Hit == FItems->HotIndex()) return;
        FItems->SetHotIndex(Hit);
        const TQvEditItem* Item = FItems->Items(Hit);
        SetCursor(Item->Curosor());
        Invalidate();
        if (Item->Hint().empty()) {
            HideItemHint();
            return;
        }
        if (FHintWindow == nullptr) FHintWindow = new THintWindow(this);
        POINT Pt{0, 0};
        // When the cursor position cannot be read, the mouse point is converted to screen
        // coordinates instead.
        if (!::GetCursorPos(&Pt)) Pt = ClientToScreen(TPoint{X, Y});
        // The 10000-px limit keeps the hint from wrapping by width.
        const TRect HR = FHintWindow->CalcHintRect(10000, Item->Hint(), nullptr);
        FHintWindow->ActivateHint(
            Rect(Pt.X + 16, Pt.Y + 16, Pt.X + 16 + HR.Width() + 2, Pt.Y + 16 + HR.Height()), Item->Hint());
        return;
    }
    if (FItems->HotIndex() < 0) return;
    FItems->SetHotIndex(-1);
    SetCursor(FCursorVisible ? crIBeam : crArrow);
    HideItemHint();
    Invalidate();
}

// The hint window object is kept; only its window is released.
void TPelluxPngEdit::HideItemHint() {
    if (FHintWindow != nullptr) FHintWindow->ReleaseHandle();
}

// ---- focus -------------------------------------------------------------------------------

void TPelluxPngEdit::DoEnter() {
    if (!Survives([this] { TPelluxCustomControl::DoEnter(); })) return;
    RestartBlink();
    // AutoSelect selects all on entry; otherwise the selection is emptied.
    if (FAutoSelect) {
        FModel.SetSelStart(0);
        FModel.SetSelLength(FModel.Length());
    } else {
        FModel.SetSelLength(0);
    }
    UpdateCompositionWindow();
    Invalidate();
}

void TPelluxPngEdit::DoExit() {
    FCursorTimer->SetEnabled(false);
    FCursorShowing = false;
    FHot = false;
    // AutoSelect also drops the selection on leaving.
    if (FAutoSelect) {
        FModel.SetSelStart(0);
        FModel.SetSelLength(0);
    }
    Invalidate();
    TPelluxCustomControl::DoExit();
}

// ---- context menu ------------------------------------------------------------------------

void TPelluxPngEdit::ContextMenuPopup() {
    // Old entries are cleared so each popup does not add a second set.
    FDefaultPopupMenu->Items()->Clear();
    BuildContextMenu();
}

void TPelluxPngEdit::BuildContextMenu() {
    // Chinese captions appear only when the system default locale is Chinese (PRC); English
    // otherwise.
    const bool Chinese = GetSystemDefaultLCID() == LCID_CHINESE_PRC;
    struct Entry {
        const char16_t* Zh;
        const char16_t* En;
        int Tag;
        bool Enabled;
    };
    const Entry Entries[] = {
        {u"剪切", u"Cut", tagCut, FModel.CanCut()},
        {u"复制", u"Copy", tagCopy, FModel.CanCopy()},
        {u"粘贴", u"Paste", tagPaste, FModel.CanPaste()},
        {u"删除", u"Delete", tagDelete, FModel.CanDelete()},
        {u"-", u"-", 0, false},
        {u"全选", u"Select All", tagSelectAll, !FModel.Text().empty()},
    };
    for (const Entry& E : Entries) {
        auto* Item = new TMenuItem(FDefaultPopupMenu);
        Item->SetCaption(Chinese ? E.Zh : E.En);
        Item->SetTag(E.Tag);
        Item->SetEnabled(E.Enabled);
        Item->OnClick = [this](TObject* Sender) { MenuClick(Sender); };
        FDefaultPopupMenu->Items()->Add(Item);
    }
}

void TPelluxPngEdit::MenuClick(TObject* Sender) {
    const auto* Item = dynamic_cast<const TMenuItem*>(Sender);
    if (Item == nullptr) return;
    switch (Item->Tag()) {
        case tagCut:
            CutToClipboard();
            break;
        case tagCopy:
            CopyToClipboard();
            break;
        case tagPaste:
            PasteFromClipboard();
            break;
        case tagDelete:
            ClearSelection();
            break;
        case tagSelectAll:
            SelectAll();
            break;
        default:
            break;
    }
}

// ---- messages ----------------------------------------------------------------------------

bool TPelluxPngEdit::WindowTextMessage(TMessage& M) {
    // Answers window text messages from the model and returns true for each one handled. While
    // FBlockWinMsg is set, setting is ignored with result 0 and reading gives empty text.
    switch (M.Msg) {
        case WM_SETTEXT:
            if (!FBlockWinMsg) {
                const auto* Src = reinterpret_cast<const Char*>(M.LParam);
                // A null string clears the text.
                SetText(Src != nullptr ? String(Src) : String());
            }
            M.Result = FBlockWinMsg ? 0 : 1;
            return true;
        case WM_GETTEXT: {
            auto* Dst = reinterpret_cast<Char*>(M.LParam);
            const auto Size = static_cast<intptr_t>(M.WParam);
            M.Result = 0;
            if (Dst == nullptr || Size <= 0) return true;
            if (FBlockWinMsg) {
                Dst[0] = 0;
                return true;
            }
            const String& T = FModel.Text();
            // At most Size - 1 units plus a terminator: Size 5 and "abcdefg" give "abcd" and a
            // result of 4.
            const auto N = static_cast<size_t>(std::min<intptr_t>(Size - 1, static_cast<intptr_t>(T.size())));
            std::copy_n(T.data(), N, Dst);
            Dst[N] = 0;
            M.Result = static_cast<LRESULT>(N);
            return true;
        }
        case WM_GETTEXTLENGTH:
            M.Result = FBlockWinMsg ? 0 : FModel.Length();
            return true;
        default:
            return false;
    }
}

void TPelluxPngEdit::UpdateCompositionWindow() {
    // Only for a focused edit that has a window and an IME.
    if (FDisableIME || !HandleAllocated() || !Focused()) return;
    const HWND H = Handle();
    const HIMC Imc = ImmGetContext(H);
    if (Imc == nullptr) return;
    const int Top = FSpace->Active() ? ScaleByDPI(this, FSpace->Top()) : TextTop();
    COMPOSITIONFORM Form;
    Form.dwStyle = CFS_RECT;
    Form.ptCurrentPos = POINT{CaretX(), Top};
    // Composition is placed at the caret, within the area from the text's top to the control's
    // bottom.
    Form.rcArea = Rect(0, Top, Width(), Height());
    ImmSetCompositionWindow(Imc, &Form);
    ImmReleaseContext(H, Imc);
}

void TPelluxPngEdit::ImeMessage(TMessage& M) {
    // With the IME disabled, composition messages are swallowed with result 0.
    if (FDisableIME) {
        M.Result = 0;
        return;
    }
    if (M.Msg == WM_IME_STARTCOMPOSITION) {
        const TQvAliveCheck Alive = AliveCheck();
        // Default handling runs first; the context is used only if the control survived it.
        TPelluxCustomControl::WndProc(M);
        if (!Alive.Alive()) return;
        const HWND H = Handle();
        if (const HIMC Imc = ImmGetContext(H)) {
            ImmSetCompositionFontW(Imc, nullptr);
            ImmReleaseContext(H, Imc);
        }
        UpdateCompositionWindow();
        return;
    }
    // A composition without a result string goes to default handling.
    if ((static_cast<DWORD>(M.LParam) & GCS_RESULTSTR) == 0) {
        TPelluxCustomControl::WndProc(M);
        return;
    }
    M.Result = 0;
    const HWND H = Handle();
    const HIMC Imc = ImmGetContext(H);
    if (Imc == nullptr) return;
    // The first call asks for the size in bytes; dividing by the unit size gives the length to
    // read.
    const LONG Bytes = ImmGetCompositionStringW(Imc, GCS_RESULTSTR, nullptr, 0);
    String Result;
    if (Bytes > 0) {
        Result.resize(static_cast<size_t>(Bytes) / sizeof(Char));
        ImmGetCompositionStringW(Imc, GCS_RESULTSTR, Result.data(), static_cast<DWORD>(Bytes));
    }
    ImmReleaseContext(H, Imc);
    bool Inserted = false;
    // The result replaces the selection as one insertion.
    if (!Survives([&] { Inserted = FModel.SetSelText(Result); })) return;
    if (Inserted) FTips->Hide();
}

void TPelluxPngEdit::WndProc(TMessage& M) {
    switch (M.Msg) {
        case WM_GETDLGCODE:
            // Arrows and characters reach the edit; Tab keeps moving the focus.
            M.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
            return;
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            WindowTextMessage(M);
            return;
        case WM_IME_STARTCOMPOSITION:
        case WM_IME_COMPOSITION:
            ImeMessage(M);
            return;
        case WM_SETFOCUS:
            TPelluxCustomControl::WndProc(M);
            // Regaining focus shows the caret at once.
            RestartBlink();
            Invalidate();
            return;
        case WM_KILLFOCUS:
            TPelluxCustomControl::WndProc(M);
            Invalidate();
            return;
        case WM_CONTEXTMENU: {
            // An assigned popup menu is left to the default handling.
            if (PopupMenu() != nullptr) break;
            // The built-in menu stands in for a missing one.
            const TQvAliveCheck Alive = AliveCheck();
            // The built-in menu is attached only while this message runs, then detached if the
            // control survived. PopupMenu thus stays empty, and the next right click builds the
            // menu again.
            SetPopupMenu(FDefaultPopupMenu);
            TPelluxCustomControl::WndProc(M);
            if (Alive.Alive()) SetPopupMenu(nullptr);
            return;
        }
        case CM_ENABLEDCHANGED:
            TPelluxCustomControl::WndProc(M);
            // Repaints so the disabled colours take effect.
            Invalidate();
            return;
        default:
            break;
    }
    TPelluxCustomControl::WndProc(M);
}

// ---- registration ------------------------------------------------------------------------

void RegisterPelluxEdit() {
    // Item and tips classes are registered before the edit that uses them.
    RegisterQvItemsInEdit();
    RegisterPelluxTips();
    RegisterEnum<TEditCharCase>(u"TEditCharCase", {u"ecNormal", u"ecUpperCase", u"ecLowerCase"});
    using T = TPelluxPngEdit;
    auto B = RegisterClass<T, TPelluxCustomControl>(u"TPelluxPngEdit").Default(u"TabStop", true).Default(u"Cursor", crIBeam);
    // Each published property comes with its getter, setter and default value.
    B.Prop(u"TextKind", &T::TextKind, &T::SetTextKind, tkAll)
        .Prop(u"CharCase", &T::CharCase, &T::SetCharCase, ecNormal)
        .Prop(
            u"MaxLength", [](T* E) { return E->MaxLength(); }, [](T* E, int V) { E->SetMaxLength(V); }, 0)
        .Prop(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly, false)
        .Prop(u"AutoSelect", &T::AutoSelect, &T::SetAutoSelect, true)
        .Prop(u"TextHint", &T::TextHint, &T::SetTextHint, String())
        .Object(u"FontHint", &T::FontHint)
        .Prop(u"BorderVisible", &T::BorderVisible, &T::SetBorderVisible, true)
        .Prop(u"BorderNormal", &T::BorderNormal, &T::SetBorderNormal, String(u"PelluxBorderNormal"))
        .Prop(u"BorderHot", &T::BorderHot, &T::SetBorderHot, String(u"PelluxBorderHot"))
        .Prop(u"ShowCheckBox", &T::ShowCheckBox, &T::SetShowCheckBox, false)
        .Prop(u"Checked", &T::Checked, &T::SetChecked, false)
        .Object(u"EdItems", &T::EdItems)
        .Object(u"Space", &T::Space)
        .Prop(
            u"Text", [](T* E) { return E->Text(); }, [](T* E, const String& V) { E->SetText(V); }, String());
    // TPelluxEdit is registered as deriving from TPelluxPngEdit.
    RegisterClass<TPelluxEdit, TPelluxPngEdit>(u"TPelluxEdit");
}
