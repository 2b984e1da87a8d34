#include "draw/uQvRoundDown.h"

#include <cmath>
#include <limits>

namespace {

template <typename T>
T Below(T V) {
    return std::nextafter(V, -std::numeric_limits<T>::infinity());
}

// A result that overflowed to +infinity from finite operands is the largest finite value
// when rounding down.
template <typename T>
bool OverflowedUp(T R, T A, T B) {
    return R == std::numeric_limits<T>::infinity() && std::isfinite(A) && std::isfinite(B);
}

// An error too small for a double comes out as -0 when it is negative.
bool Negative(double E) {
    return E < 0 || (E == 0 && std::signbit(E));
}

}  // namespace

// Floats: the exact sum is S + E (two-sum in double), the exact product and the divisor's
// residual fit a double, so each comparison is exact.

float AddDown(float A, float B) {
    const double X = A, Y = B;
    const double S = X + Y;
    const double Bv = S - X;
    const double E = (X - (S - Bv)) + (Y - Bv);
    const float R = static_cast<float>(S);
    if (static_cast<double>(R) > S || (static_cast<double>(R) == S && E < 0)) return Below(R);
    return R;
}

float SubDown(float A, float B) {
    return AddDown(A, -B);
}

float MulDown(float A, float B) {
    const double Exact = static_cast<double>(A) * static_cast<double>(B);
    const float R = static_cast<float>(Exact);
    return static_cast<double>(R) > Exact ? Below(R) : R;
}

float DivDown(float A, float B) {
    const float Q = A / B;
    if (B == 0) return Q;  // an exact infinity, or NaN
    if (OverflowedUp(Q, A, B)) return std::numeric_limits<float>::max();
    if (!std::isfinite(Q)) return Q;
    // A = Q * B + Residual exactly; Q lies above A / B when Residual / B < 0.
    const double Residual = static_cast<double>(A) - static_cast<double>(Q) * static_cast<double>(B);
    return Residual != 0 && (Residual < 0) != (B < 0) ? Below(Q) : Q;
}

// Doubles: two-sum and the fused multiply-add give the exact error of each operation.

double AddDown(double A, double B) {
    const double S = A + B;
    if (OverflowedUp(S, A, B)) return std::numeric_limits<double>::max();
    const double Bv = S - A;
    const double E = (A - (S - Bv)) + (B - Bv);
    return E < 0 ? Below(S) : S;
}

double SubDown(double A, double B) {
    return AddDown(A, -B);
}

double MulDown(double A, double B) {
    const double P = A * B;
    return Negative(std::fma(A, B, -P)) ? Below(P) : P;
}

double DivDown(double A, double B) {
    const double Q = A / B;
    if (B == 0) return Q;
    if (OverflowedUp(Q, A, B)) return std::numeric_limits<double>::max();
    if (!std::isfinite(Q)) return Q;
    // A - Q * B, exact: near the bottom of the range both are first scaled up, so the
    // residual does not fall below the smallest double.
    const bool Tiny = std::fabs(A) < 0x1p-900 && std::fabs(Q) < 0x1p900;
    const double Residual = Tiny ? std::fma(-Q * 0x1p110, B, A * 0x1p110) : std::fma(-Q, B, A);
    const bool Zero = Residual == 0 && !std::signbit(Residual);
    return !Zero && Negative(Residual) != (B < 0) ? Below(Q) : Q;
}
