#pragma once
// Single and double precision arithmetic rounded toward minus infinity, one rounding per
// operation, as inside the polygon rasteriser. The processor's rounding mode is never
// changed: each operation is taken to nearest, its exact error found, and the result
// stepped down one place when it came out above the exact value.

float AddDown(float A, float B);
float SubDown(float A, float B);
float MulDown(float A, float B);
float DivDown(float A, float B);

double AddDown(double A, double B);
double SubDown(double A, double B);
double MulDown(double A, double B);
double DivDown(double A, double B);
