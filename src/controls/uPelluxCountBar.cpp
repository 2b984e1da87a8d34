/*
 * Draws a pager as a row of owner-drawn cells and keeps its current page in FFocusNum. ResetBar
 * clears and rebuilds every cell from FNumCount, FKinds and FittingNumbers, and each cell carries
 * a heap TCountData that DoFreeItem deletes. A move of the focus reaches DoFocusChanging: a number
 * cell becomes the current page, and any other cell runs its page action through SkipTo. SkipTo
 * focuses a page's cell when the window shows it; otherwise it calls ResetBar around that page.
 * Resize and ScaledForPPI call ResetBar again so the window fits the new size.
 */
#include "controls/uPelluxCountBar.h"

#include <algorithm>

#include "draw/uPelluxDPI.h"
#include "draw/uQvPolygons.h"
#include "draw/uQvVectors.h"
#include "framework/uQvRegistry.h"
#include "platform/uQvStrUtils.h"

namespace {

// Text colour of a cell whose page action could go nowhere (see Idle).
constexpr TColor IdleText = RGB(190, 190, 190);

// The cell's record; callers check for nullptr before reading it.
const TCountData* CountData(const TQvIconButtonItem* Item) {
    return static_cast<const TCountData*>(Item->Data());
}

}  // namespace

TPelluxCustomCountBar::TPelluxCustomCountBar(TComponent* AOwner)
    : TPelluxCustomIconButtonList(AOwner), FFontFocus(std::make_unique<TFont>()) {
    SetBounds(Left(), Top(), D::Width, D::Height);
    SetItemWidth(D::ItemSize);
    SetItemHeight(D::ItemSize);
    SetItemSpaceSize(D::ItemSpaceSize);
    SetMarginBorderSize(D::MarginBorderSize);
    SetAlignWithItems(ihaCenter);
    SetHideScrollbar(true);
    SetAlpha(255);
    SetColor(clWhite);
    SetBorderSides({});
    Font()->SetSize(D::FontSize);
    FFontFocus->SetSize(D::FontSize);
    FFontFocus->SetColor(clWhite);
    // DoDrawItem detaches this handler while it copies the bar's font in, so that copy does not
    // cause another repaint.
    FFontFocus->OnChange = [this](TObject*) { Invalidate(); };
    // Runs after every size is set, because FittingNumbers reads them.
    ResetBar(1);
}

TPelluxCustomCountBar::~TPelluxCustomCountBar() {
    // The cells' records are freed here, while this class still frees them.
    Items()->Clear();
}

void TPelluxCustomCountBar::SetNumCount(int Value) {
    // A rebuild still happens for the same count when fewer cells exist than pages.
    if (Value == FNumCount && Items()->Count() >= Value) return;
    // A negative count becomes 0; ResetBar then shows no number cells and sets NumBegin, NumEnd
    // and FocusNum to 0.
    FNumCount = std::max(Value, 0);
    ResetBar(1);
}

void TPelluxCustomCountBar::SetKinds(TCountKinds Value) {
    if (Value == FKinds) return;
    FKinds = Value;
    ResetBar(FFocusNum);
}

void TPelluxCustomCountBar::SetMaxItems(int Value) {
    if (Value == FMaxItems) return;
    FMaxItems = Value;
    ResetBar(FFocusNum);
}

int TPelluxCustomCountBar::FittingNumbers() const {
    const bool Wide = Width() > Height();
    const int A = ScaleByDPI(this, Wide ? ItemWidth() : ItemHeight());
    const int S = ScaleByDPI(this, ItemSpaceSize()), M = ScaleByDPI(this, MarginBorderSize());
    // The skip cell's room is kept even without one: a window that reaches the last page
    // shows one number more instead.
    int Others = 1;
    for (TCountKind K : {ckPrevious, ckNext, ckFirst, ckLast}) Others += FKinds.Contains(K) ? 1 : 0;
    const int L = Wide ? Width() : Height();
    // Worked at unscaled defaults (390 wide, cells 28, spacing 3, margin 3, kinds number,
    // previous, next, skip): Others is 3, so (390 - 93 - 6) / 31 = 9. A zero stride gives 0.
    int K = A + S > 0 ? (L - Others * (A + S) - 2 * M) / (A + S) : 0;
    // A positive MaxItems only lowers the count; it never raises it above what fits.
    if (FMaxItems > 0 && FMaxItems < K) K = FMaxItems;
    return std::max(K, 0);
}

TQvIconButtonItem* TPelluxCustomCountBar::AddCountItem(const String& Caption, int Value, int Kind) {
    TQvIconButtonItem* Item = Items()->Add();
    Item->SetOwnerDraw(true);
    Item->SetCaption(Caption);
    Item->SetData(new TCountData{Caption, Value, Kind});
    return Item;
}

TQvIconButtonItem* TPelluxCustomCountBar::AddNumItem(int Value) {
    return AddCountItem(IntToStr(Value), Value, 0);
}

bool TPelluxCustomCountBar::ResetBar(int StartNum, bool) {
    const int N = FNumCount, K = FittingNumbers();
    // With no pages, max(N, 1) keeps the clamp range valid and StartNum becomes 1.
    StartNum = std::clamp(StartNum, 1, std::max(N, 1));
    int From = StartNum, To = N;
    bool Tail = false;
    // Every page fits, the skip cell's room included: pages 1..N.
    if (K + 1 >= N) {
        From = 1;
    } else if (StartNum + K != N && N - StartNum < K) {
        // The window reaches the last page. With N 20, K 9 and StartNum 15, it shows 11..20, which
        // is K + 1 numbers.
        From = N - K;
    } else if (StartNum + K != N) {
        // The current page always shows, however narrow the bar.
        To = std::max(StartNum, StartNum + K - 2);
        // With N 20, K 9 and StartNum 3, it shows 3..10, then "..." and 20. When StartNum + K
        // equals N, no branch runs and StartNum..N shows.
        Tail = true;
    }
    bool Shown = false;
    // Cleared before the cells go, and set again only when StartNum's cell is added below.
    StoreFocusItemIndex(-1);
    Items()->BeginUpdate();
    Items()->Clear();
    if (FKinds.Contains(ckFirst)) AddFirstItem();
    if (FKinds.Contains(ckPrevious)) AddPreviousItem();
    // Without ckNum no number cells are added, and the result is false.
    for (int P = From; FKinds.Contains(ckNum) && P <= To; ++P) {
        TQvIconButtonItem* Item = AddNumItem(P);
        if (P != StartNum) continue;
        StoreFocusItemIndex(Item->Index());
        Shown = true;
    }
    if (Tail && FKinds.Contains(ckSkip)) {
        AddSkipItem();
        // The last page follows the skip cell only when number cells are shown.
        if (FKinds.Contains(ckNum)) AddNumItem(N);
    }
    if (FKinds.Contains(ckNext)) AddNextItem();
    if (FKinds.Contains(ckLast)) AddLastItem();
    FNumBegin = N > 0 ? From : 0;
    FNumEnd = N > 0 ? To : 0;
    FFocusNum = N > 0 ? StartNum : 0;
    Items()->EndUpdate();
    Invalidate();
    return Shown;
}

// Pages run from 1 to FNumCount, so a bar with no pages refuses every value.
bool TPelluxCustomCountBar::SkipTo(int Value) {
    if (Value < 1 || Value > FNumCount) return false;
    for (int I = 0; I < Items()->Count(); ++I) {
        const TCountData* D = CountData(Items()->Items(I));
        if (D != nullptr && D->Kind == 0 && D->Value == Value) {
            // The page's cell is already shown, so only the focus moves.
            SetFocusItemIndex(I);
            return true;
        }
    }
    // The page moved with the window: tell it as a click on its cell would.
    ResetBar(Value);
    Fire(OnNumChanged);
    return true;
}

void TPelluxCustomCountBar::DoFocusChanging(TObject* Sender, int OldIndex, bool& Allow, int NewIndex) {
    // The base handler may run user code that frees the bar; the members below are read only when
    // it is still alive.
    const TQvAliveCheck Alive = AliveCheck();
    TPelluxCustomIconButtonList::DoFocusChanging(Sender, OldIndex, Allow, NewIndex);
    if (!Alive.Alive() || !Allow || NewIndex < 0 || NewIndex >= Items()->Count()) return;
    const TCountData* D = CountData(Items()->Items(NewIndex));
    if (D == nullptr) return;
    // A number cell takes the focus and becomes the current page.
    if (D->Kind == 0) {
        FFocusNum = D->Value;
        Fire(OnNumChanged);
        return;
    }
    // The other cells act and keep the focus where it is.
    Allow = false;
    switch (D->Kind) {
        case 1:
            DoPreviousClick();
            break;
        case 2:
            DoNextClick();
            break;
        case 3:
            Fire(OnSkipClick);
            break;
        case 4:
            DoFirstClick();
            break;
        // Kind 5, the last-page cell.
        default:
            DoLastClick();
            break;
    }
}

void TPelluxCustomCountBar::DoPreviousClick() {
    // On the first page nothing moves but OnPreviousClick still fires. The event is skipped when
    // the move's handlers leave the bar not surviving.
    if (FFocusNum >= 2 && !Survives([this] { SkipTo(FFocusNum - 1); })) return;
    Fire(OnPreviousClick);
}

void TPelluxCustomCountBar::DoNextClick() {
    if (FFocusNum + 1 <= FNumCount && !Survives([this] { SkipTo(FFocusNum + 1); })) return;
    Fire(OnNextClick);
}

void TPelluxCustomCountBar::DoFirstClick() {
    // With no pages nothing moves but OnFirstClick still fires.
    if (FNumCount != 0 && !Survives([this] { SkipTo(1); })) return;
    Fire(OnFirstClick);
}

void TPelluxCustomCountBar::DoLastClick() {
    // SkipTo refuses page 0, so a bar with no pages only fires the event.
    if (!Survives([this] { SkipTo(FNumCount); })) return;
    Fire(OnLastClick);
}

void TPelluxCustomCountBar::DoFreeItem(TQvIconButtonItem* Item) {
    TPelluxCustomIconButtonList::DoFreeItem(Item);
    // The record is owned by the cell; resetting Data keeps it from being deleted twice.
    delete static_cast<TCountData*>(Item->Data());
    Item->SetData(nullptr);
}

void TPelluxCustomCountBar::DoGetCursor(TCursor& Cursor) {
    // A hand over any hot cell, set before the base handler runs.
    Cursor = HotItemIndex() >= 0 ? crHandPoint : crDefault;
    TPelluxCustomIconButtonList::DoGetCursor(Cursor);
}

bool TPelluxCustomCountBar::Idle(int Kind) const {
    // With FNumCount 1, previous, next, first and last are all idle. With no pages FFocusNum is 0,
    // so all four are idle too.
    const bool AtFirst = FFocusNum <= 1, AtLast = FFocusNum >= FNumCount;
    return ((Kind == 1 || Kind == 4) && AtFirst) || ((Kind == 2 || Kind == 5) && AtLast);
}

void TPelluxCustomCountBar::DoDrawItem(TSurface32* Bitmap, TQvIconButtonItem* Item) {
    const TCountData* D = CountData(Item);
    const TRect& R = Item->Rect();
    if (D != nullptr && R.Width() > 0 && R.Height() > 0) {
        const bool Focus = Item->Index() == FocusItemIndex();
        // Focused and idle cells get no hover outline.
        const bool Hot = !Focus && Item->Index() == HotItemIndex() && !Idle(D->Kind);
        const float Radius = static_cast<float>(ScaleByDPI(this, 3));
        const TFloatRect F = FloatRect(R);
        FillPolygonFS(Bitmap, RoundRectPoints(F, Radius),
                      ::SetAlpha(ToColor32(Focus ? FColorFocus : FColorNormal), 255), pfAlternate);
        if (Hot) {
            // Inset by half a pixel so the one-pixel outline falls inside the cell.
            const TFloatRect In{F.Left + 0.5f, F.Top + 0.5f, F.Right - 0.5f, F.Bottom - 0.5f};
            StrokePolylineFS(Bitmap, RoundRectPoints(In, Radius), ::SetAlpha(ToColor32(FColorFocus), 255),
                             true);
        }
        // The focus font follows the bar's face and size and keeps its own colour.
        const auto Saved = FFontFocus->OnChange;
        FFontFocus->OnChange = nullptr;
        CopyFontKeepStyle(Font(), FFontFocus.get());
        FFontFocus->OnChange = Saved;
        Bitmap->SetFont(Focus ? FFontFocus.get() : Font());
        // The grey replaces the chosen font's colour for idle cells, the focused one included.
        if (Idle(D->Kind)) Bitmap->Font()->SetColor(IdleText);
        Bitmap->Textout(R, DT_CENTER | DT_VCENTER | DT_SINGLELINE, D->Caption);
    }
    // The base drawing runs after this cell's face and text.
    TPelluxCustomIconButtonList::DoDrawItem(Bitmap, Item);
}

void TPelluxCustomCountBar::Resize() {
    TPelluxCustomIconButtonList::Resize();
    // As many numbers as the new size holds, around the same page.
    if (Items()->Count() > 0) ResetBar(FFocusNum);
}

void TPelluxCustomCountBar::ScaledForPPI(int NewPPI) {
    TPelluxCustomIconButtonList::ScaledForPPI(NewPPI);
    // The scaled cell sizes change how many numbers fit.
    ResetBar(FFocusNum);
}

void RegisterPelluxCountBars() {
    RegisterEnum<TCountKind>(u"TCountKind",
                             {u"ckNum", u"ckPrevious", u"ckNext", u"ckSkip", u"ckFirst", u"ckLast"});
    // Stored count bars default to their own font instead of the parent's.
    RegisterClass<TPelluxCustomCountBar, TPelluxCustomIconButtonList>(u"TPelluxCustomCountBar")
        .Default(u"ParentFont", false);
    using T = TPelluxCountBar;
    using D = TPelluxCountBarDefaults;
    auto B = RegisterClass<T, TPelluxCustomCountBar>(u"TPelluxCountBar");
    PublishPelluxPanel(B)
        .Default(u"Alpha", uint8_t{255})
        .Default(u"BorderSides", TSides{})
        .Default(u"CaptionVisible", true)
        .Prop(u"NumCount", &T::NumCount, &T::SetNumCount, D::NumCount)
        .Prop(u"Kinds", &T::Kinds, &T::SetKinds, D::Kinds)
        .Color(u"ColorNormal", &T::ColorNormal, &T::SetColorNormal, D::ColorNormal)
        .Color(u"ColorFocus", &T::ColorFocus, &T::SetColorFocus, D::ColorFocus)
        .Object(u"FontFocus", &T::FontFocus)
        .Prop(u"ItemWidth", &T::ItemWidth, &T::SetItemWidth, D::ItemSize)
        .Prop(u"ItemHeight", &T::ItemHeight, &T::SetItemHeight, D::ItemSize)
        .Prop(u"ItemSpaceSize", &T::ItemSpaceSize, &T::SetItemSpaceSize, D::ItemSpaceSize)
        .Prop(u"MarginBorderSize", &T::MarginBorderSize, &T::SetMarginBorderSize, D::MarginBorderSize)
        .Prop(u"AlignWithItems", &T::AlignWithItems, &T::SetAlignWithItems, ihaCenter)
        .Prop(u"AlignVerticalWithItems", &T::AlignVerticalWithItems, &T::SetAlignVerticalWithItems, ihavTop);
}
