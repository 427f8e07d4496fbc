// The 512-point transform of the FFT page and its bin frequencies.
#include "waveform/FftCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Reference DFT with the same 1/n scaling that the forward transform is expected to apply, summed
// in long double so that its own rounding stays well below the tolerance of the comparison.
std::vector<std::complex<double>> DirectDft(const std::vector<double>& re, const std::vector<double>& im)
{
    const size_t n = re.size();
    std::vector<std::complex<double>> out(n);
    for (size_t k = 0; k < n; ++k) {
        std::complex<long double> sum = 0;
        for (size_t t = 0; t < n; ++t) {
            // Reducing k*t modulo n keeps the angle below 2π, so large products such as 511*511
            // lose no precision in cos and sin.
            const long double a = -2.0L * kPi * static_cast<long double>(k * t % n) / n;
            sum += std::complex<long double>(re[t], im[t]) * std::complex<long double>(std::cos(a), std::sin(a));
        }
        out[k] = std::complex<double>(static_cast<double>(sum.real() / n), static_cast<double>(sum.imag() / n));
    }
    return out;
}

// Gain and phase of bins 0..255 of the first 512 of 1000 samples, as the page computes them.
void Spectrum(const std::vector<double>& samples, std::vector<double>& gain, std::vector<double>& phase)
{
    // Log2 rounds down, so 1000 samples give m = 9 and n = 512; the buffers keep all 1000 entries,
    // but only the first n are copied and transformed.
    const int m = CFftCalc::Log2(static_cast<int>(samples.size()));
    const int n = CFftCalc::PowerOfTwo(m);
    std::vector<double> re(samples.size()), im(samples.size());
    CFftCalc::CopyInput(re.data(), samples.data(), n);
    CFftCalc::ClearImag(im.data(), n);
    CFftCalc::Transform(re.data(), im.data(), m, -1);
    // Only bins 0 to n/2 - 1 are kept; for a real input the upper half mirrors them.
    gain.assign(static_cast<size_t>(n / 2), 0.0);
    phase.assign(static_cast<size_t>(n / 2), 0.0);
    CFftCalc::Magnitude(re.data(), im.data(), n, gain.data());
    CFftCalc::PhaseDeg(re.data(), im.data(), n, phase.data());
}

} // namespace

TEST(FftCalc, ForwardTransformEqualsTheScaledDirectDft)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> value(-3000.0, 3000.0);
    // Sizes from 2 to 512 points; the error limit scales with the largest expected bin, so it is
    // relative to the size of the spectrum.
    for (int m = 1; m <= 9; ++m) {
        SCOPED_TRACE(m);
        const size_t n = static_cast<size_t>(1) << m;
        std::vector<double> re(n), im(n);
        for (size_t i = 0; i < n; ++i) {
            re[i] = value(rng);
            im[i] = m % 2 ? value(rng) : 0.0;   // complex input as well as real
        }
        const auto expected = DirectDft(re, im);
        CFftCalc::Transform(re.data(), im.data(), m, -1);
        // Largest expected magnitude, used to scale the 1e-9 error limit for every bin.
        double largest = 0.0;
        for (const auto& x : expected)
            largest = std::max(largest, std::abs(x));
        for (size_t k = 0; k < n; ++k)
            EXPECT_LE(std::abs(std::complex<double>(re[k], im[k]) - expected[k]), 1e-9 * largest) << "bin " << k;
    }
}

TEST(FftCalc, InverseUndoesForward)
{
    std::vector<double> re(512), im(512, 0.0);
    for (int i = 0; i < 512; ++i)
        re[static_cast<size_t>(i)] = std::sin(i * 0.37) * 100 + i % 7;
    const std::vector<double> original = re;
    CFftCalc::Transform(re.data(), im.data(), 9, -1);
    // The forward pass already divides by n (see the first test), so the inverse pass must rebuild
    // the original without scaling.
    CFftCalc::Transform(re.data(), im.data(), 9, +1);
    for (size_t i = 0; i < 512; ++i) {
        EXPECT_NEAR(re[i], original[i], 1e-9);
        EXPECT_NEAR(im[i], 0.0, 1e-9);
    }
}

TEST(FftCalc, KnownWavesGiveTheirBins)
{
    // A cosine on bin 8: half its amplitude there, nothing elsewhere, phase 0.
    std::vector<double> wave(1000);
    for (int n = 0; n < 1000; ++n)
        wave[static_cast<size_t>(n)] = std::cos(2 * kPi * 8 * n / 512);
    std::vector<double> gain, phase;
    Spectrum(wave, gain, phase);
    ASSERT_EQ(gain.size(), 256u);
    for (int k = 0; k < 256; ++k)
        EXPECT_NEAR(gain[static_cast<size_t>(k)], k == 8 ? 0.5 : 0.0, 1e-12) << k;
    // With the 1/n scaling, a unit cosine puts 0.5 into bin 8 and 0.5 into its mirror bin 504,
    // which is cut off; gain is not doubled.
    EXPECT_NEAR(phase[8], 0.0, 1e-9);

    // A constant: its value in bin 0 only. Samples 512 to 999 do not count.
    std::vector<double> flat(1000, 7.5);
    // These large values would swamp bin 0 if samples past 512 took part in the transform.
    for (size_t n = 512; n < 1000; ++n)
        flat[n] = -1e6;
    Spectrum(flat, gain, phase);
    EXPECT_NEAR(gain[0], 7.5, 1e-12);
    // The imaginary part of bin 0 stays exactly zero for real input, so an exact comparison holds.
    EXPECT_EQ(phase[0], 0.0);
    for (int k = 1; k < 256; ++k)
        EXPECT_NEAR(gain[static_cast<size_t>(k)], 0.0, 1e-12) << k;
}

TEST(FftCalc, PointCountsAndBinFrequencies)
{
    const struct {
        int n, log2;
    } logs[] = {{1000, 9}, {512, 9}, {511, 8}, {2, 1}, {1, 0}, {0, -1}};
    for (const auto& c : logs)
        EXPECT_EQ(CFftCalc::Log2(c.n), c.log2) << c.n;
    EXPECT_EQ(CFftCalc::PowerOfTwo(9), 512);

    // Bin k is shown at (k + 1) P / 256 Hz: bin 0 holds the mean but sits at P / 256.
    const struct {
        int k, points;
        double hz;
    } bins[] = {{0, 1000, 3.90625}, {24, 1000, 97.65625}, {127, 1000, 500.0}, {255, 1000, 1000.0},
                {0, 500, 1.953125}, {255, 500, 500.0}};
    // Every expected value is a multiple of 1/256, such as 25 * 1000 / 256 = 97.65625, so the
    // doubles are exact and EXPECT_EQ is valid.
    for (const auto& b : bins)
        EXPECT_EQ(CFftCalc::BinFrequency(b.k, b.points), b.hz) << b.k << " " << b.points;
}
