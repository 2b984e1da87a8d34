/*
 * Builds gradient colours and fills polygons with them. A gradient keeps its colour stops sorted
 * by offset and interpolates between them, and a lookup table holds 2^order sampled colours. The
 * linear filler turns each scanline into colours in one of two ways: it intersects every stop's
 * perpendicular with the row, or it projects each pixel onto the axis and indexes the table. Only
 * BeginRendering writes the gradient into the table, so the table shows whatever that call last
 * wrote. Table use and wrap mode are coupled: any wrap other than clamp turns the table on, and
 * turning the table off resets the wrap to clamp.
 */
#include "draw/uQvGradients.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "draw/uQvRoundDown.h"
#include "platform/uQvPixel.h"

// --- TColor32LookupTable --------------------------------------------------------------------

TColor32LookupTable::TColor32LookupTable(int Order) {
    SetOrder(Order);
}

// The order is clamped to 1..13, so the table holds 2 to 8192 colours; a changed order zeroes
// every entry, while an unchanged one keeps them.
void TColor32LookupTable::SetOrder(int Value) {
    Value = std::clamp(Value, 1, 13);
    if (Value == FOrder) return;
    FOrder = Value;
    FColors.assign(size_t{1} << Value, 0);
}

// --- TColor32Gradient -----------------------------------------------------------------------

void TColor32Gradient::GradientColorsChanged() {
    if (OnGradientColorsChanged) OnGradientColorsChanged(this);
}

void TColor32Gradient::AddColorStop(float Offset, TColor32 Color) {
    // upper_bound keeps the stops sorted and puts a stop after any already at the same offset, so
    // equal offsets keep the order they were added in.
    const auto At = std::upper_bound(FGradientColors.begin(), FGradientColors.end(), Offset,
                                     [](float O, const TColor32GradientStop& S) { return O < S.Offset; });
    FGradientColors.insert(At, TColor32GradientStop{Offset, Color});
    GradientColorsChanged();
}

void TColor32Gradient::ClearColorStops() {
    FGradientColors.clear();
    GradientColorsChanged();
}

const TColor32GradientStop& TColor32Gradient::GradientEntry(int Index) const {
    if (Index < 0 || Index >= GradientCount())
        throw EQvError("Index out of bounds (" + std::to_string(Index) + ")");
    return FGradientColors[static_cast<size_t>(Index)];
}

// An empty gradient gives colour 0 at both ends.
TColor32 TColor32Gradient::StartColor() const {
    return FGradientColors.empty() ? 0 : FGradientColors.front().Color32;
}

TColor32 TColor32Gradient::EndColor() const {
    return FGradientColors.empty() ? 0 : FGradientColors.back().Color32;
}

TColor32 TColor32Gradient::GetColorAt(float Offset) const {
    const auto& G = FGradientColors;
    if (G.empty()) return 0;
    // Offsets at or before the first stop, NaN included, take its colour; offsets at or past the
    // last stop take the last colour.
    if (!(Offset > G.front().Offset)) return G.front().Color32;
    if (Offset >= G.back().Offset) return G.back().Color32;
    // The scan stops at the first stop not below Offset, which exists because Offset is below the
    // last stop; the stop before it lies strictly below Offset, so the divisor is positive.
    size_t I = 1;
    while (G[I].Offset < Offset) ++I;
    // Rounded down at every step, wherever it is called, as inside a fill.
    const float F = DivDown(SubDown(Offset, G[I - 1].Offset), SubDown(G[I].Offset, G[I - 1].Offset));
    // Rounding down can push F to 0 or 1; those cases take a stop's colour unmixed.
    if (F <= 0) return G[I - 1].Color32;
    if (F >= 1) return G[I].Color32;
    // Example: stops at 0 and 1 with Offset 0.5 give F = 0.5 and weight floor(127.5) = 127, passed
    // with the upper stop first.
    return WeightedMix(G[I].Color32, G[I - 1].Color32, static_cast<uint32_t>(std::floor(MulDown(F, 255.0f))));
}

void TColor32Gradient::FillColorLookUpTable(TColor32LookupTable& Table) const {
    const int N = Table.Size();
    TColor32* Out = Table.Color32Ptr();
    for (int I = 0; I < N; ++I) Out[I] = GetColorAt(static_cast<float>(I) / static_cast<float>(N - 1));
}

void TColor32Gradient::Assign(const TPersistent* Source) {
    // Another gradient's stops are copied whole and listeners are notified; any other source goes
    // to the base class.
    if (const auto* G = dynamic_cast<const TColor32Gradient*>(Source)) {
        FGradientColors = G->FGradientColors;
        GradientColorsChanged();
        return;
    }
    TPersistent::Assign(Source);
}

// --- TCustomGradientLookupTablePolygonFiller -------------------------------------------------

TCustomGradientLookupTablePolygonFiller::~TCustomGradientLookupTablePolygonFiller() {
    if (FOwnsLUT) delete FGradientLUT;
}

// A table set from outside is never owned: the owned one, if any, is deleted, and the new one
// stays its caller's.
void TCustomGradientLookupTablePolygonFiller::SetGradientLUT(TColor32LookupTable* Value) {
    if (Value == FGradientLUT) return;
    if (FOwnsLUT) delete FGradientLUT;
    FGradientLUT = Value;
    FOwnsLUT = false;
}

void TCustomGradientLookupTablePolygonFiller::SetUseLookUpTable(bool Value) {
    FUseLookUpTable = Value;
    // Only the table path wraps, so turning the table off forces clamp; SetWrapMode keeps the
    // other half of this rule.
    if (!Value && FWrapMode != wmClamp) FWrapMode = wmClamp;
}

void TCustomGradientLookupTablePolygonFiller::SetWrapMode(TWrapMode Value) {
    FWrapMode = Value;
    // Repeat and mirror exist only in the table path, so asking for them turns the table on.
    if (Value != wmClamp) FUseLookUpTable = true;
}

// Without the table a gradient is required; with it a table is required, and the gradient, when
// set, is written into it.
void TCustomGradientLookupTablePolygonFiller::BeginRendering() {
    if (!FUseLookUpTable) {
        if (FGradient == nullptr) throw EQvError("No TColor32Gradient specified");
        return;
    }
    if (FGradientLUT == nullptr) throw EQvError("No TColor32LookupTable object specified");
    // Filled at every render rather than on the gradient's change event, so a filler never
    // holds on to a gradient's event after either is gone.
    if (FGradient != nullptr) FGradient->FillColorLookUpTable(*FGradientLUT);
}

// --- TCustomLinearGradientPolygonFiller -----------------------------------------------------

void TCustomLinearGradientPolygonFiller::UpdateIncline() {
    const TFloatPoint &S = FStartPoint, &E = FEndPoint;
    // FIncline is dy/dx for a sloped or horizontal axis and 1/dy for a vertical one, which
    // RowColors uses to turn a row into an offset; when start and end coincide it keeps its
    // previous value.
    if (E.X != S.X)
        FIncline = (E.Y - S.Y) / (E.X - S.X);
    else if (E.Y != S.Y)
        FIncline = 1 / (E.Y - S.Y);
}

void TCustomLinearGradientPolygonFiller::SetStartPoint(const TFloatPoint& Value) {
    if (FStartPoint == Value) return;
    FStartPoint = Value;
    UpdateIncline();
}

void TCustomLinearGradientPolygonFiller::SetEndPoint(const TFloatPoint& Value) {
    if (FEndPoint == Value) return;
    FEndPoint = Value;
    UpdateIncline();
}

// --- TLinearGradientPolygonFiller -----------------------------------------------------------

TLinearGradientPolygonFiller::TLinearGradientPolygonFiller(TColor32Gradient* Gradient) {
    FGradient = Gradient;
    // The gradient is only referenced; the lookup table of order 9 (512 colours) is created and
    // owned here.
    FGradientLUT = new TColor32LookupTable(9);
    FOwnsLUT = true;
}

namespace {

// Fills run inside the rasteriser, where every rounding goes toward minus infinity: each
// float operation below rounds down (uQvRoundDown), each conversion to an integer floors.
int FloorToInt(double V) {
    // NaN maps far left of any row; other values are floored and clamped to ±2^30, so sums with
    // pixel positions stay within int.
    if (!(V == V)) return INT32_MIN / 2;
    return static_cast<int>(std::clamp(std::floor(V), -1073741824.0, 1073741824.0));
}

// The 31-bit fixed-point weight and its step, within 2^61, and the sum of the two kept
// within 2^62: stepping stays inside 64 bits however short the ramp, and any value beyond
// 2^31 weighs 255 (below 0: 0) all the same.
int64_t FloorTo64(double V) {
    constexpr double Limit = 2305843009213693952.0;
    if (!(V == V)) return 0;
    return static_cast<int64_t>(std::clamp(std::floor(V), -Limit, Limit));
}

int64_t SaturatedAdd(int64_t A, int64_t B) {
    constexpr int64_t Limit = int64_t{1} << 62;
    // The inputs lie within 2^62 and 2^61, so A + B cannot overflow before it is clamped.
    return std::clamp<int64_t>(A + B, -Limit, Limit);
}

// One row along the stops in the order they cross it from left to right: Xs are those
// crossings, Cs the stop colours.
void RampRow(const std::vector<float>& Xs, const std::vector<TColor32>& Cs, int X0, int Count,
             TColor32* Out) {
    const int End = X0 + Count;
    float P = Xs[0];
    int PixelP = FloorToInt(P);
    // When the first crossing is at or past the row's last pixel, the whole row lies before the
    // ramp.
    if (PixelP >= End - 1) {
        std::fill_n(Out, Count, Cs[0]);
        return;
    }
    // Pixels left of the first crossing take the first colour; when that crossing lies left of X0,
    // nothing is written here.
    for (int X = X0; X < PixelP; ++X) Out[X - X0] = Cs[0];
    // Segment K runs from the pixel of crossing K-1 up to, but not including, the pixel of
    // crossing K, clipped to the row; a crossing not right of the one before leaves L >= R, and
    // that segment is skipped.
    for (size_t K = 1; K < Xs.size(); ++K) {
        const int L = std::max(PixelP, X0);
        const float Q = Xs[K];
        const int R = std::min(FloorToInt(Q), End);
        if (L < R) {
            const float S = DivDown(1.0f, SubDown(Q, P));
            // Acc holds (X - P)/(Q - P) in 31-bit fixed point, and Acc >> 23 maps it to 0..255.
            // Example: P = 10 and Q = 20 give a Step of about 214748364; at X = 15, Acc is about
            // 1073741820 and the weight is 127.
            const int64_t Step = FloorTo64(MulDown(static_cast<double>(S), 2147483647.0));
            int64_t Acc = FloorTo64(
                MulDown(MulDown(SubDown(static_cast<double>(L), static_cast<double>(P)), 2147483647.0),
                        static_cast<double>(S)));
            for (int X = L; X < R; ++X) {
                const auto W = static_cast<uint32_t>(std::clamp<int64_t>(Acc >> 23, 0, 255));
                Out[X - X0] = WeightedMix(Cs[K], Cs[K - 1], W);
                Acc = SaturatedAdd(Acc, Step);
            }
        }
        // The row ended inside this segment.
        if (R == End) return;
        PixelP = R;
        P = Q;
    }
    // Pixels past the last crossing take the last colour.
    for (int X = std::max(PixelP, X0); X < End; ++X) Out[X - X0] = Cs.back();
}

}  // namespace

void TLinearGradientPolygonFiller::RowColors(int X0, int Y, int Count, TColor32* Out) const {
    // Nothing is written for an empty row or for a missing or empty gradient.
    if (Count <= 0 || FGradient == nullptr || FGradient->GradientCount() == 0) return;
    const TColor32Gradient& G = *FGradient;
    const int N = G.GradientCount();
    const TFloatPoint &S = FStartPoint, &E = FEndPoint;
    if (N == 1) {
        std::fill_n(Out, Count, G.StartColor());
    } else if (E.X != S.X) {
        // Where stop k crosses this row, once per row.
        const float Fy = static_cast<float>(Y);
        std::vector<float> Xs(static_cast<size_t>(N));
        std::vector<TColor32> Cs(static_cast<size_t>(N));
        // The crossing of offset O moves by O·(dx² + dy²)/dx, so it grows with O only when the end
        // lies right of the start; otherwise the stops are read backwards so that Xs stays
        // ascending for RampRow.
        const bool Rising = E.X > S.X;
        for (int J = 0; J < N; ++J) {
            const TColor32GradientStop& Stop = G.GradientEntry(Rising ? J : N - 1 - J);
            const float O = Stop.Offset;
            // (1 - O) * S.X + O * E.X + ((1 - O) * (S.Y - Fy) + O * (E.Y - Fy)) * FIncline
            const float Rest = SubDown(1.0f, O);
            const float Along = AddDown(MulDown(Rest, S.X), MulDown(O, E.X));
            const float Across = AddDown(MulDown(Rest, SubDown(S.Y, Fy)), MulDown(O, SubDown(E.Y, Fy)));
            Xs[static_cast<size_t>(J)] = AddDown(Along, MulDown(Across, FIncline));
            Cs[static_cast<size_t>(J)] = Stop.Color32;
        }
        RampRow(Xs, Cs, X0, Count, Out);
    } else if (E.Y != S.Y) {
        // A vertical axis gives one colour per row, at offset (Y - S.Y)/dy through FIncline.
        std::fill_n(Out, Count, G.GetColorAt(MulDown(SubDown(static_cast<float>(Y), S.Y), FIncline)));
    } else {
        // Coincident points: rows above the point take the start colour and all other rows take
        // the end colour.
        std::fill_n(Out, Count, S.Y > static_cast<float>(Y) ? G.StartColor() : G.EndColor());
    }
}

void TLinearGradientPolygonFiller::TableRowColors(int X0, int Y, int Count, TColor32* Out) const {
    const TColor32LookupTable& T = *FGradientLUT;
    // Each pixel's offset is ((x - S.X)·dx + (y - S.Y)·dy) / (dx² + dy²), its projection onto the
    // axis, which is then scaled by the last index.
    const float Dx = SubDown(FEndPoint.X, FStartPoint.X), Dy = SubDown(FEndPoint.Y, FStartPoint.Y);
    const float Len2 = AddDown(MulDown(Dx, Dx), MulDown(Dy, Dy));
    const float Across = MulDown(SubDown(static_cast<float>(Y), FStartPoint.Y), Dy);
    const int Last = T.Size() - 1;
    for (int I = 0; I < Count; ++I) {
        // The offset of the pixel along the axis, scaled to the table.
        const float O =
            Len2 > 0
                ? DivDown(AddDown(MulDown(SubDown(static_cast<float>(X0 + I), FStartPoint.X), Dx), Across),
                          Len2)
                : (FStartPoint.Y > static_cast<float>(Y) ? 0.0f : 1.0f);
        // Example with 512 entries: offset 0.5 gives floor(255.5) = 255.
        int Index = FloorToInt(static_cast<double>(O) * Last);
        switch (FWrapMode) {
            case wmClamp:
                Index = std::clamp(Index, 0, Last);
                break;
            case wmRepeat:
                // Repeat keeps only the bits in the table's Mask.
                Index &= T.Mask();
                break;
            case wmMirror: {
                const int Period = 2 * T.Size();
                // Mirror folds with period 2·Size: with 512 entries, index 600 becomes 1023 - 600
                // = 423, and -1 becomes 1023 and then 0.
                Index = ((Index % Period) + Period) % Period;
                if (Index > Last) Index = Period - 1 - Index;
                break;
            }
        }
        Out[I] = T.Color32(Index);
    }
}

TFillLineEvent TLinearGradientPolygonFiller::FillLine() {
    // An empty event tells the caller there is nothing to fill; with the table on, a missing or
    // empty gradient still draws the table's contents.
    if (!FUseLookUpTable && (FGradient == nullptr || FGradient->GradientCount() == 0)) return {};
    return [this](TColor32* Dst, int DstX, int DstY, int Length, const uint32_t* AlphaValues) {
        // The row buffer only grows, and it is shared by every call of this event.
        if (FRow.size() < static_cast<size_t>(Length)) FRow.resize(static_cast<size_t>(Length));
        if (FUseLookUpTable)
            TableRowColors(DstX, DstY, Length, FRow.data());
        else
            RowColors(DstX, DstY, Length, FRow.data());
        // Each pixel's colour is blended into the destination with that pixel's coverage from
        // AlphaValues.
        for (int I = 0; I < Length; ++I)
            BlendIntoMaster(FRow[static_cast<size_t>(I)], Dst[I], AlphaValues[I]);
    };
}
