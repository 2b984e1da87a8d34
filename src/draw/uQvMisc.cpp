/*
 * Holds drawing helpers built on the polygon code: conversion between float and 16.16 fixed
 * points, a one-call antialiased polygon draw, rotation of integer points, elliptic arcs flattened
 * into fixed points, a stroked circular arc outline, and a multi-colour linear gradient fill. The
 * arc path turns degrees into the ellipse's own parameter, splits the sweep into Bezier pieces of
 * at most 90 degrees and halves each piece until it is flat. The gradient fill first paints
 * colours into a scratch surface over the contours' bounds, then fills the contours with that
 * surface as a pattern.
 */
#include "draw/uQvMisc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "draw/uQvPolygons.h"

namespace {

constexpr double Pi = std::numbers::pi;

// Scales by 65536 into 16.16 fixed point, so 1.5 becomes 98304, and clamps the result to the int32
// range.
TFixed ToFixed(float V) {
    return static_cast<TFixed>(
        std::clamp<int64_t>(RoundHalfEven64(static_cast<double>(V) * 65536.0), INT32_MIN, INT32_MAX));
}

}  // namespace

TArrayOfFixedPoint FloatToFixedPoints(const TArrayOfFloatPoint& Points) {
    TArrayOfFixedPoint Out;
    Out.reserve(Points.size());
    for (const TFloatPoint& P : Points) Out.push_back({ToFixed(P.X), ToFixed(P.Y)});
    return Out;
}

// Example: 98304 becomes 1.5.
TArrayOfFloatPoint FixedToFloatPoints(const TArrayOfFixedPoint& Points) {
    TArrayOfFloatPoint Out;
    Out.reserve(Points.size());
    for (const TFixedPoint& P : Points)
        Out.push_back({static_cast<float>(P.X / 65536.0), static_cast<float>(P.Y / 65536.0)});
    return Out;
}

void DrawPolygon(TCustomSurface32* Surface, const TFloatPoint* Points, int Count, TPolyFillMode FillMode,
                 TColor32 FillColor, TColor32 OutlineColor) {
    // Nothing is drawn without a surface, points or a positive count.
    if (Surface == nullptr || Points == nullptr || Count <= 0) return;
    const TArrayOfFixedPoint Fixed = FloatToFixedPoints(TArrayOfFloatPoint(Points, Points + Count));
    TPolygonEx Polygon;
    Polygon.AddPoints(Fixed.data(), Count);
    Polygon.SetClosed(true);
    Polygon.SetAntialiased(true);
    Polygon.SetFillMode(FillMode);
    // Outline and fill use the given colours, and FillMode decides which regions count as inside.
    Polygon.Draw(Surface, OutlineColor, FillColor);
}

void RotatePoints(const TPoint* Points, int Count, const TPoint& Centre, double Angle,
                  std::vector<TPoint>& Result) {
    // A count below zero gives an empty result; angle 0 returns the points unrounded and
    // unchanged.
    Result.assign(Points, Points + std::max(Count, 0));
    if (Angle == 0) return;
    const double C = std::cos(Angle), S = std::sin(Angle);
    for (TPoint& P : Result) {
        const double X = P.X - Centre.X, Y = P.Y - Centre.Y;
        // Each point turns about Centre by Angle radians and is rounded to integers. Example:
        // centre (0,0), point (10,0) and angle π/2 give (0,-10), which is up on a surface whose y
        // grows downward.
        P = {RoundHalfEven(X * C + Y * S + Centre.X), RoundHalfEven(Y * C - X * S + Centre.Y)};
    }
}

// --- arcs -----------------------------------------------------------------------------------

namespace {

// Halvings of one Bezier piece at most; any piece within a surface is flat long before.
constexpr int MaxArcDepth = 16;

void FlattenArcPiece(const TFloatPoint (&C)[4], int Depth, TArrayOfFixedPoint& Out) {
    // Flatness sums the second differences of the control polygon in x and y. Under 0.5, or after
    // 16 halvings, the piece counts as a line and only its end point is added, since its start is
    // already in Out.
    const float Flatness = std::fabs(C[0].X + C[2].X - 2 * C[1].X) + std::fabs(C[1].X + C[3].X - 2 * C[2].X) +
                           std::fabs(C[0].Y + C[2].Y - 2 * C[1].Y) + std::fabs(C[1].Y + C[3].Y - 2 * C[2].Y);
    if (Flatness < 0.5f || Depth >= MaxArcDepth) {
        Out.push_back({ToFixed(C[3].X), ToFixed(C[3].Y)});
        return;
    }
    auto Mid = [](const TFloatPoint& A, const TFloatPoint& B) {
        return FloatPoint((A.X + B.X) * 0.5f, (A.Y + B.Y) * 0.5f);
    };
    // Halving at t = 1/2: M lies on the curve, and the first half is flattened before the second
    // so the points stay in order.
    const TFloatPoint A = Mid(C[0], C[1]), B = Mid(C[1], C[2]), D = Mid(C[2], C[3]);
    const TFloatPoint E = Mid(A, B), F = Mid(B, D), M = Mid(E, F);
    FlattenArcPiece({C[0], A, E, M}, Depth + 1, Out);
    FlattenArcPiece({M, F, D, C[3]}, Depth + 1, Out);
}

// The ellipse's own parameter of the angle Degrees: atan(|rx tan a / ry|) mirrored into
// the quadrant of a.
double EllipseParameter(double Degrees, double Rx, double Ry) {
    // A zero radius or a non-finite angle gives parameter 0.
    if (Rx == 0 || Ry == 0 || !std::isfinite(Degrees)) return 0;
    double A = std::fmod(Degrees * Pi / 180, 2 * Pi);
    if (A < 0) A += 2 * Pi;
    // Example: Rx 2, Ry 1 and 45 degrees give atan(2) ≈ 1.107, the t at which (2 cos t, sin t)
    // lies at 45 degrees from the centre.
    const double T = std::atan(std::fabs(Rx * std::tan(A) / Ry));
    // min(…, 3) keeps an angle that rounded up to 2π in the last quadrant.
    switch (std::min(static_cast<int>(A / (Pi / 2)), 3)) {
        case 0:
            return T;
        case 1:
            return Pi - T;
        case 2:
            return Pi + T;
        default:
            return 2 * Pi - T;
    }
}

}  // namespace

void GetArcPoints(const TFloatRect& Rect, double StartDegrees, double EndDegrees,
                  TArrayOfFixedPoint& Points) {
    // The result is always rebuilt from empty; a non-finite centre leaves it empty.
    Points.clear();
    const double W = Rect.Width(), H = Rect.Height();
    const double Rx = W / 2, Ry = H / 2, Cx = Rect.Left + Rx, Cy = Rect.Top + Ry;
    if (!std::isfinite(Cx) || !std::isfinite(Cy)) return;
    const double Start = EllipseParameter(StartDegrees, Rx, Ry), End = EllipseParameter(EndDegrees, Rx, Ry);
    // Sweep is the parameter distance from End forward to Start; equal angles or a zero sweep draw
    // the whole ellipse.
    double Sweep = std::fmod(Start - End, 2 * Pi);
    if (Sweep < 0) Sweep += 2 * Pi;
    if (StartDegrees == EndDegrees || Sweep == 0) Sweep = 2 * Pi;
    // y is negated, so increasing angles turn counter-clockwise on a surface whose y grows
    // downward.
    auto At = [&](double T) {
        return FloatPoint(static_cast<float>(Cx + Rx * std::cos(T)),
                          static_cast<float>(Cy - Ry * std::sin(T)));
    };
    // The arc is traced from the end angle forward to the start angle; only the first point is
    // added here, and FlattenArcPiece adds each piece's end.
    double T0 = End;
    Points.push_back({ToFixed(At(T0).X), ToFixed(At(T0).Y)});
    // The 1e-12 threshold stops rounding left over after whole quarters from making a tiny extra
    // piece; a full ellipse takes four pieces.
    for (double Left = Sweep; Left > 1e-12;) {
        const double Piece = std::min(Left, Pi / 2);
        // Control points along the tangents; a last piece under 90 degrees gets the factor
        // of its own angle.
        const double K = Piece < Pi / 2 ? 2.0 / 3.0 * std::tan(Piece / 4) : 0.276142375;
        const double T1 = T0 + Piece;
        const TFloatPoint P0 = At(T0), P3 = At(T1);
        // The inner control points lie along the tangent, the derivative of (Rx cos t, -Ry sin t),
        // at each end of the piece.
        const TFloatPoint C[4] = {P0,
                                  FloatPoint(static_cast<float>(P0.X - K * W * std::sin(T0)),
                                             static_cast<float>(P0.Y - K * H * std::cos(T0))),
                                  FloatPoint(static_cast<float>(P3.X + K * W * std::sin(T1)),
                                             static_cast<float>(P3.Y + K * H * std::cos(T1))),
                                  P3};
        FlattenArcPiece(C, 0, Points);
        T0 = T1;
        Left -= Piece;
    }
}

TArrayOfFloatPoint ArcStrokeOutline(const TFloatPoint& Centre, float Radius, double StartDegrees,
                                    double EndDegrees, float Width, TEndStyle EndStyle) {
    // A non-positive or NaN radius or width, or equal angles, give an empty outline.
    if (!(Radius > 0) || !(Width > 0) || !(EndDegrees != StartDegrees)) return {};
    const TArrayOfFloatPoint Arc = CircularArcPoints(Centre, Radius, static_cast<float>(StartDegrees * Pi / 180),
                                                     static_cast<float>(EndDegrees * Pi / 180));
    // Miter joins connect the arc's segments, and EndStyle shapes both ends.
    return BuildStrokeOutline(Arc, Width, jsMiter, EndStyle);
}

// --- gradient fill --------------------------------------------------------------------------

namespace {

// The colour at T in [0, 1] of Colors spread evenly, each channel interpolated linearly
// and rounded.
TColor32 ColorAlong(const std::vector<TColor32>& Colors, double T) {
    // A single colour is the whole ramp; returning early also keeps Colors.size() - 2 from
    // wrapping below zero (Colors must not be empty).
    if (Colors.size() == 1) return Colors[0];
    const double Pos = std::clamp(T, 0.0, 1.0) * static_cast<double>(Colors.size() - 1);
    const size_t I = std::min(static_cast<size_t>(Pos), Colors.size() - 2);
    const double F = Pos - static_cast<double>(I);
    TColor32 Out = 0;
    // Each of the four bytes, alpha included, is interpolated on its own.
    for (int Shift = 0; Shift < 32; Shift += 8) {
        const double A = (Colors[I] >> Shift) & 0xFF, B = (Colors[I + 1] >> Shift) & 0xFF;
        Out |= static_cast<TColor32>(RoundHalfEven(A + (B - A) * F)) << Shift;
    }
    return Out;
}

}  // namespace

void GradientFillPolygons(TCustomSurface32* Surface, const TArrayOfArrayOfFloatPoint& Contours,
                          TPolyFillMode FillMode, double AngleDegrees, const std::vector<TColor32>& Colors) {
    // Nothing is drawn on a missing or empty surface, with no colours, or with a non-finite angle.
    if (Surface == nullptr || Surface->Empty() || Colors.empty() || !std::isfinite(AngleDegrees)) return;
    double A = std::fmod(AngleDegrees * Pi / 180, 2 * Pi);
    if (A < 0) A += 2 * Pi;
    // Angles within 0.0873 rad (about 5 degrees) of an axis snap to it exactly, and Axis 4 catches
    // angles just under 360 degrees. Dy is -sin because y grows downward, so 90 degrees points up.
    constexpr double Snap = 0.08726646;
    double Dx = std::cos(A), Dy = -std::sin(A);
    for (int Axis = 0; Axis <= 4; ++Axis)
        if (std::fabs(A - Axis * Pi / 2) < Snap) {
            const int Q = Axis % 4;
            Dx = Q == 0 ? 1 : (Q == 2 ? -1 : 0);
            Dy = Q == 3 ? 1 : (Q == 1 ? -1 : 0);
        }
    // The extent of the contours along the direction.
    // The extent of the contours along the direction, and the pixels they may cover.
    double Lo = INFINITY, Hi = -INFINITY;
    float Left = INFINITY, Top = INFINITY, Right = -INFINITY, Bottom = -INFINITY;
    for (const TArrayOfFloatPoint& C : Contours)
        for (const TFloatPoint& P : SanitizedPoints(C)) {
            const double T = P.X * Dx + P.Y * Dy;
            Lo = std::min(Lo, T);
            Hi = std::max(Hi, T);
            Left = std::min(Left, P.X);
            Top = std::min(Top, P.Y);
            Right = std::max(Right, P.X);
            Bottom = std::max(Bottom, P.Y);
        }
    // When no point is usable, Lo stays above Hi and nothing is drawn.
    if (!(Hi >= Lo)) return;
    auto Column = [](float V, int Size) {
        return static_cast<int>(std::clamp(V, 0.0f, static_cast<float>(Size)));
    };
    // Span 1 avoids dividing by zero when every point projects to the same value.
    const double Span = Hi > Lo ? Hi - Lo : 1;
    TSurface32 Scratch;
    Scratch.SetSize(Surface->Width(), Surface->Height());
    Scratch.SetDrawMode(dmBlend);
    Scratch.SetCombineMode(cmMerge);
    // Only the bounding box, one pixel wider at the right and bottom and clamped to the surface,
    // is painted. Example: Right 99.3 on a 100-wide surface gives X2 = min(101, 100) = 100.
    const int X1 = Column(std::floor(Left), Scratch.Width()),
              X2 = Column(std::ceil(Right) + 1, Scratch.Width());
    const int Y1 = Column(std::floor(Top), Scratch.Height()),
              Y2 = Column(std::ceil(Bottom) + 1, Scratch.Height());
    for (int Y = Y1; Y < Y2; ++Y) {
        TColor32* Row = Scratch.ScanLine(Y);
        for (int X = X1; X < X2; ++X)
            Row[X] = ColorAlong(Colors, ((X + 0.5) * Dx + (Y + 0.5) * Dy - Lo) / Span);
    }
    TBitmapPolygonFiller Filler;
    Filler.SetPattern(&Scratch);
    // The contours are filled with the scratch surface as their pattern, so only pixels inside
    // them receive the gradient.
    FillPolyPolygonFS(Surface, Contours, &Filler, FillMode);
}
