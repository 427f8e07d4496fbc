#pragma once
// The radix-2 transform of the FFT page and the AI filter tuning: in place on
// natural-order input, twiddle factors taken in bit-reversed order, then a
// bit-reversal permutation, so the result comes out in natural order. The
// forward transform (sign -1) is scaled by 1/N:
//     X[k] = (1/N) sum x[n] e^(-2 pi i k n / N).
// Arrays are the caller's; the class keeps nothing.
class CFftCalc {
public:
    static constexpr double kPi = 3.141592653589793;

    // The number of halvings until n is 0, minus one: floor(log2 n) for n >= 1
    // (1000 gives 9), -1 for n <= 0.
    static int Log2(int n);
    // 2 to the power m (m from 0 to 30).
    static int PowerOfTwo(int m);
    static void CopyInput(double* re, const double* samples, int n);
    static void ClearImag(double* im, int n);
    // In place on 2^m points (m from 1 to 30); sign -1 forward (scaled), +1 inverse.
    static void Transform(double* re, double* im, int m, int sign);
    // out[k] for k below n/2.
    static void Magnitude(const double* re, const double* im, int n, double* out);
    static void PhaseDeg(const double* re, const double* im, int n, double* out);

    // The frequency bin k is shown and tuned at, for a wave of the given
    // point count (1000, or 500 for the older driver types).
    static double BinFrequency(int k, int pointCount);
};
