/*
 * Turns vector paths into polygons and fills or strokes them onto a 32-bit surface. Curves are
 * flattened into point lists by recursive midpoint subdivision. TCustomPath tracks the current
 * point and the last control point, so smooth curve commands can reflect that point.
 * TFlattenedPath gathers points into closed contours plus one pending open contour, with a cap on
 * the total number of points. TSurfaceCanvas ties its path's OnEndPath to DrawPath, which hands
 * both kinds of contour to each visible brush in turn: solid brushes fill them, and stroke brushes
 * first build an outline and then fill that.
 */
#include "draw/uQvCanvas.h"

#include <cmath>
#include <string>

// --- flattening ------------------------------------------------------------------------------

namespace {

// Halving each coordinate first keeps the sum of two huge coordinates finite; the result
// is the rounded mean either way.
TFloatPoint Mid(const TFloatPoint& A, const TFloatPoint& B) {
    return {A.X * 0.5f + B.X * 0.5f, A.Y * 0.5f + B.Y * 0.5f};
}

// Deviation sums how far each inner control point strays from the midpoint of its neighbours.
// Below a quarter unit, or at MaxFlattenDepth, the span counts as straight and only its start is
// written, so the end point is left to the caller. Otherwise the curve is halved at t = 0.5, and
// the left half recurses before the right to keep the points in order.
void Cubic(const TFloatPoint& P0, const TFloatPoint& P1, const TFloatPoint& P2, const TFloatPoint& P3,
           TArrayOfFloatPoint& Out, int Depth) {
    const float Deviation = std::fabs(P0.X + P2.X - 2 * P1.X) + std::fabs(P0.Y + P2.Y - 2 * P1.Y) +
                            std::fabs(P1.X + P3.X - 2 * P2.X) + std::fabs(P1.Y + P3.Y - 2 * P2.Y);
    // Collinear, evenly spaced points such as (0,0), (1,0), (2,0), (3,0) give zero deviation and
    // emit just (0,0).
    if (Deviation < 0.25f || Depth >= MaxFlattenDepth) {
        Out.push_back(P0);
        return;
    }
    const TFloatPoint P01 = Mid(P0, P1), P12 = Mid(P1, P2), P23 = Mid(P2, P3);
    const TFloatPoint P012 = Mid(P01, P12), P123 = Mid(P12, P23);
    const TFloatPoint P0123 = Mid(P012, P123);
    Cubic(P0, P01, P012, P0123, Out, Depth + 1);
    Cubic(P0123, P123, P23, P3, Out, Depth + 1);
}

// The quadratic form of Cubic: one second difference, the same threshold and depth cap, and only
// the start written for each straight span.
void Conic(const TFloatPoint& P0, const TFloatPoint& P1, const TFloatPoint& P2, TArrayOfFloatPoint& Out,
           int Depth) {
    const float Deviation = std::fabs(P0.X + P2.X - 2 * P1.X) + std::fabs(P0.Y + P2.Y - 2 * P1.Y);
    if (Deviation < 0.25f || Depth >= MaxFlattenDepth) {
        Out.push_back(P0);
        return;
    }
    const TFloatPoint P01 = Mid(P0, P1), P12 = Mid(P1, P2);
    const TFloatPoint P012 = Mid(P01, P12);
    Conic(P0, P01, P012, Out, Depth + 1);
    Conic(P012, P12, P2, Out, Depth + 1);
}

// The reflection of Control about Centre.
TFloatPoint Reflect(const TFloatPoint& Control, const TFloatPoint& Centre) {
    // Control (3,4) about centre (5,5) gives (7,6).
    return {2 * Centre.X - Control.X, 2 * Centre.Y - Control.Y};
}

}  // namespace

void FlattenCubic(const TFloatPoint& P0, const TFloatPoint& P1, const TFloatPoint& P2, const TFloatPoint& P3,
                  TArrayOfFloatPoint& Out) {
    // A curve with a point that is not finite has no shape to follow.
    if (!IsFinitePoint(P0) || !IsFinitePoint(P1) || !IsFinitePoint(P2) || !IsFinitePoint(P3)) return;
    // Flattening never writes P3, so the caller has to add it.
    Cubic(P0, P1, P2, P3, Out, 0);
}

void FlattenConic(const TFloatPoint& P0, const TFloatPoint& P1, const TFloatPoint& P2,
                  TArrayOfFloatPoint& Out) {
    if (!IsFinitePoint(P0) || !IsFinitePoint(P1) || !IsFinitePoint(P2)) return;
    Conic(P0, P1, P2, Out, 0);
}

// --- TCustomPath --------------------------------------------------------------------------------

void TCustomPath::MoveTo(const TFloatPoint& P) {
    // Clears the control point origin, so a smooth curve that follows starts from the current
    // point instead of a reflection.
    FCurrentPoint = P;
    FControlPointOrigin = cpNone;
}

void TCustomPath::LineTo(const TFloatPoint& P) {
    AddPoint(P);
    FCurrentPoint = P;
    FControlPointOrigin = cpNone;
}

void TCustomPath::CurveTo(const TFloatPoint& C1, const TFloatPoint& C2, const TFloatPoint& P) {
    TArrayOfFloatPoint Points;
    FlattenCubic(FCurrentPoint, C1, C2, P, Points);
    for (const TFloatPoint& Q : Points) AddPoint(Q);
    // The flattened points start with the current point and never reach P, so P is added here.
    AddPoint(P);
    FCurrentPoint = P;
    // C2 is kept so that a smooth cubic that follows can reflect it.
    FLastControlPoint = C2;
    FControlPointOrigin = cpCubic;
}

void TCustomPath::CurveTo(const TFloatPoint& C2, const TFloatPoint& P) {
    // A smooth cubic reflects the previous cubic's second control point about the current point.
    // After a line, a move or a conic, the current point itself is used.
    const TFloatPoint C1 =
        FControlPointOrigin == cpCubic ? Reflect(FLastControlPoint, FCurrentPoint) : FCurrentPoint;
    CurveTo(C1, C2, P);
}

void TCustomPath::ConicTo(const TFloatPoint& P1, const TFloatPoint& P) {
    TArrayOfFloatPoint Points;
    FlattenConic(FCurrentPoint, P1, P, Points);
    for (const TFloatPoint& Q : Points) AddPoint(Q);
    AddPoint(P);
    FCurrentPoint = P;
    FLastControlPoint = P1;
    FControlPointOrigin = cpConic;
}

void TCustomPath::ConicTo(const TFloatPoint& P) {
    // Only a conic before it gives a reflected control point; otherwise the current point is used.
    const TFloatPoint P1 =
        FControlPointOrigin == cpConic ? Reflect(FLastControlPoint, FCurrentPoint) : FCurrentPoint;
    ConicTo(P1, P);
}

void TCustomPath::Polygon(const TArrayOfFloatPoint& Points) {
    BeginPath();
    for (const TFloatPoint& P : Points) AddPoint(P);
    // With TFlattenedPath, BeginPath drops the earlier contours. ClosePath stores these points as
    // one contour before EndPath sets off the drawing.
    if (!Points.empty()) FCurrentPoint = Points.back();
    ClosePath();
    EndPath();
}

// --- TFlattenedPath -------------------------------------------------------------------------------

EQvPathTooComplex::EQvPathTooComplex()
    : EQvError("Path too complex: more than " + std::to_string(MaxPathPoints) + " points") {}

// Resets the contours and the point count; FCurrentPoint is left as it was.
void TFlattenedPath::BeginPath() {
    FContours.clear();
    FPending.clear();
    FClosedPoints = 0;
}

void TFlattenedPath::EndPath() {
    if (OnEndPath) OnEndPath(this);
}

// Moves the pending points into the closed contours and counts them toward the limit. The current
// point goes back to the contour's start. With nothing pending, this does nothing.
void TFlattenedPath::ClosePath() {
    if (FPending.empty()) return;
    FCurrentPoint = FPending.front();
    FClosedPoints += FPending.size();
    FContours.push_back(std::move(FPending));
    FPending.clear();
}

void TFlattenedPath::MoveTo(const TFloatPoint& P) {
    // A new MoveTo closes the open contour first, so only the last contour can stay pending. P
    // becomes the first point of the next contour.
    if (!FPending.empty()) ClosePath();
    AddPoint(P);
    TCustomPath::MoveTo(P);
}

void TFlattenedPath::AddPoint(const TFloatPoint& P) {
    if (!IsFinitePoint(P)) return;
    // Non-finite points are dropped quietly. The cap counts closed and pending points together and
    // is checked before pushing, so MaxPathPoints points can be stored and the next one throws.
    if (FClosedPoints + FPending.size() >= MaxPathPoints) throw EQvPathTooComplex();
    FPending.push_back(P);
}

// --- brushes ----------------------------------------------------------------------------------------

void TCustomBrush::SetVisible(bool Value) {
    // This setter and the ones below raise Changed only when the value really changes.
    if (FVisible == Value) return;
    FVisible = Value;
    Changed();
}

void TSolidBrush::SetFillColor(TColor32 Value) {
    if (FFillColor == Value) return;
    FFillColor = Value;
    Changed();
}

void TSolidBrush::SetFillMode(TPolyFillMode Value) {
    if (FFillMode == Value) return;
    FFillMode = Value;
    Changed();
}

void TSolidBrush::SetFiller(TCustomPolygonFiller* Value) {
    if (FFiller == Value) return;
    FFiller = Value;
    Changed();
}

void TSolidBrush::Fill(TPolygonRenderer& Renderer, const TArrayOfArrayOfFloatPoint& Contours,
                       const TFloatRect& ClipRect) {
    // All brushes share one renderer, so colour, fill mode and filler are set again for every
    // fill.
    Renderer.SetColor(FFillColor);
    Renderer.SetFillMode(FFillMode);
    Renderer.SetFiller(FFiller);
    Renderer.PolyPolygonFS(Contours, ClipRect);
}

// The Closed flag does not matter to a fill: every contour is filled as closed, open ones
// included.
void TSolidBrush::RenderPolyPolygon(TPolygonRenderer& Renderer, const TArrayOfArrayOfFloatPoint& Contours,
                                    const TFloatRect& ClipRect, bool) {
    Fill(Renderer, Contours, ClipRect);
}

void TStrokeBrush::SetStrokeWidth(float Value) {
    if (FStrokeWidth == Value) return;
    FStrokeWidth = Value;
    Changed();
}

void TStrokeBrush::SetJoinStyle(TJoinStyle Value) {
    if (FJoinStyle == Value) return;
    FJoinStyle = Value;
    Changed();
}

void TStrokeBrush::SetEndStyle(TEndStyle Value) {
    if (FEndStyle == Value) return;
    FEndStyle = Value;
    Changed();
}

void TStrokeBrush::SetMiterLimit(float Value) {
    if (FMiterLimit == Value) return;
    FMiterLimit = Value;
    Changed();
}

void TStrokeBrush::RenderPolyPolygon(TPolygonRenderer& Renderer, const TArrayOfArrayOfFloatPoint& Contours,
                                     const TFloatRect& ClipRect, bool Closed) {
    // The outline is built from the contours with this brush's width, joins, ends and miter limit,
    // with Closed passed on, and is then filled by the solid-brush path.
    Fill(Renderer, BuildPolyStrokeOutline(Contours, Closed, FStrokeWidth, FJoinStyle, FEndStyle, FMiterLimit),
         ClipRect);
}

TCustomBrush* TBrushCollection::Items(int Index) const {
    // An index outside 0 to Count-1 goes to RaiseListIndexError before FItems is touched.
    if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
    return FItems[static_cast<size_t>(Index)].get();
}

void TBrushCollection::Delete(int Index) {
    if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
    // The items after Index move down by one.
    FItems.erase(FItems.begin() + Index);
}

// --- TSurfaceCanvas ------------------------------------------------------------------------------------

TSurfaceCanvas::TSurfaceCanvas(TCustomSurface32* Bitmap) : FBitmap(Bitmap) {
    FRenderer.SetBitmap(Bitmap);
    // Every EndPath on FPath draws at once onto the bitmap.
    FPath.OnEndPath = [this](TObject*) { DrawPath(); };
}

void TSurfaceCanvas::DrawPath() {
    if (FBitmap == nullptr) return;
    // The bitmap is bound again on each draw, and drawing is clipped to its ClipRect.
    FRenderer.SetBitmap(FBitmap);
    const TFloatRect Clip = FloatRect(FBitmap->ClipRect());
    const TArrayOfArrayOfFloatPoint& Closed = FPath.Contours();
    // Brushes run in collection order, so later ones paint over earlier ones. Each brush gets the
    // closed contours as closed and the pending one as open, so a stroke leaves the open contour
    // unjoined.
    for (int I = 0; I < FBrushes.Count(); ++I) {
        TCustomBrush* Brush = FBrushes.Items(I);
        if (!Brush->Visible()) continue;
        if (!Closed.empty()) Brush->RenderPolyPolygon(FRenderer, Closed, Clip, true);
        // The pending contour is wrapped as a list of one contour.
        if (!FPath.Pending().empty())
            Brush->RenderPolyPolygon(FRenderer, TArrayOfArrayOfFloatPoint{FPath.Pending()}, Clip, false);
    }
}
