#include "waveform/FftCalc.h"

#include <cmath>
#include <utility>

int CFftCalc::Log2(int n)
{
    int halvings = 0;
    while (n > 0) {
        n /= 2;
        ++halvings;
    }
    return halvings - 1;
}

int CFftCalc::PowerOfTwo(int m) { return m <= 0 ? 1 : 1 << (m > 30 ? 30 : m); }

void CFftCalc::CopyInput(double* re, const double* samples, int n)
{
    for (int i = 0; i < n; ++i)
        re[i] = samples[i];
}

void CFftCalc::ClearImag(double* im, int n)
{
    for (int i = 0; i < n; ++i)
        im[i] = 0.0;
}

void CFftCalc::Transform(double* re, double* im, int m, int sign)
{
    if (m < 1 || m > 30)
        return;
    const int n = PowerOfTwo(m);
    const double s = sign < 0 ? -1.0 : 1.0;
    for (int g = n / 2; g >= 1; g /= 2) {
        int t = 0;
        for (int block = 0; block < n; block += 2 * g) {
            const double c = std::cos(2.0 * kPi * t / n);
            const double w = std::sin(2.0 * kPi * s * t / n);
            for (int k = block; k < block + g; ++k) {
                const double d = re[k + g] * c - im[k + g] * w;
                const double e = re[k + g] * w + im[k + g] * c;
                re[k + g] = re[k] - d;
                im[k + g] = im[k] - e;
                re[k] += d;
                im[k] += e;
            }
            // Next twiddle index: a counter whose bits run backwards from N/4.
            int bit = n / 4;
            while (bit > 0 && (t & bit) != 0) {
                t &= ~bit;
                bit /= 2;
            }
            t |= bit;
        }
    }
    if (sign < 0) {
        for (int i = 0; i < n; ++i) {
            re[i] /= n;
            im[i] /= n;
        }
    }
    // Bit reversal of the indices.
    for (int i = 0, j = 0; i < n - 1; ++i) {
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        int bit = n / 2;
        while (bit >= 1 && (j & bit) != 0) {
            j &= ~bit;
            bit /= 2;
        }
        j |= bit;
    }
}

void CFftCalc::Magnitude(const double* re, const double* im, int n, double* out)
{
    for (int k = 0; k < n / 2; ++k)
        out[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]);
}

void CFftCalc::PhaseDeg(const double* re, const double* im, int n, double* out)
{
    for (int k = 0; k < n / 2; ++k)
        out[k] = std::atan2(im[k], re[k]) * 180.0 / kPi;
}

double CFftCalc::BinFrequency(int k, int pointCount)
{
    // Bin k is labelled one bin above its centre, (k + 1) x P / 256 Hz. The
    // drivers' filter frequencies have always been read off this scale, so a
    // notch placed from it sits where the driver's own tools would put it.
    return (k + 1) * pointCount / 256.0;
}
