/*
 * Draws a sound as one image with two bands: the waveform in the top kWaveHeight rows and the
 * spectrogram below. drawSound() creates the image and hands it to the three drawing helpers,
 * which share the image width as their time axis. The spectrogram runs fft() on a windowed slice
 * per column and turns levels into colours with heat().
 */
#include "sound_picture.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace sound_review {

namespace {

constexpr int kWaveHeight = 180;
constexpr int kSpectrumHeight = 180;
constexpr int kFftSize = 512;

// In-place radix-2 transform; the size must be a power of two, as kFftSize is. The first loop
// reorders the input by bit-reversed index, and the second merges blocks of 2, 4, 8 and so on up
// to n.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        // Adds one to j from its top bit downwards: for n = 8, j runs 4, 2, 6 while i runs 1, 2,
        // 3. Swapping just when i < j keeps a pair from being swapped back.
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * M_PI / double(len);
        const std::complex<double> w(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk(1);
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Dark blue through red to yellow for -90 .. 0 dB.
std::uint32_t heat(double db) {
    // Levels outside the range take the end colours. At -45 dB t is 0.5, which gives red about
    // 0.6, no green and blue about 0.85.
    const double t = std::clamp((db + 90.0) / 90.0, 0.0, 1.0);
    const int r = int(255 * std::clamp(t * 2.0 - 0.4, 0.0, 1.0));
    const int g = int(255 * std::clamp(t * 2.0 - 1.1, 0.0, 1.0));
    const int b = int(255 * std::clamp(0.25 + t * 1.2 - std::max(0.0, t - 0.5) * 2.4, 0.0, 1.0));
    return std::uint32_t(r << 16 | g << 8 | b);
}

void drawWave(RgbImage& img, const rt::PcmSound& pcm) {
    const int w = img.width, mid = kWaveHeight / 2;
    // Leaves four rows of margin: with mid at 90, full scale lands on row 4 and negative full
    // scale on row 176.
    const auto yOf = [mid](double v) { return mid - int(std::lround(v * (mid - 4))); };
    const double limit = std::pow(10.0, -1.0 / 20.0);
    for (int x = 0; x < w; ++x) {
        img.set(x, yOf(1.0), 0x606060);
        img.set(x, yOf(-1.0), 0x606060);
        img.set(x, yOf(limit), 0xA04040);
        img.set(x, yOf(-limit), 0xA04040);
        img.set(x, mid, 0x404040);
    }
    const std::size_t n = pcm.samples.size();
    for (int x = 0; x < w && n > 0; ++x) {
        const std::size_t a = n * std::size_t(x) / std::size_t(w);
        // Each column takes at least one sample, so a sound with fewer samples than columns
        // repeats them instead of leaving gaps. With 90000 samples and 900 columns each one spans
        // 100.
        const std::size_t b = std::max(a + 1, n * std::size_t(x + 1) / std::size_t(w));
        int lo = 32767, hi = -32768;
        for (std::size_t i = a; i < b && i < n; ++i) {
            lo = std::min<int>(lo, pcm.samples[i]);
            hi = std::max<int>(hi, pcm.samples[i]);
        }
        // Rows grow downwards, so the loop starts at the highest sample and ends at the lowest.
        for (int y = yOf(hi / 32767.0); y <= yOf(lo / 32767.0); ++y) img.set(x, y, 0x7FD0FF);
    }
}

void drawSpectrum(RgbImage& img, const rt::PcmSound& pcm) {
    const int w = img.width, top = kWaveHeight;
    const std::size_t n = pcm.samples.size();
    const double nyquist = pcm.sampleRate / 2.0, lowest = 40.0;
    std::vector<std::complex<double>> frame(kFftSize);
    std::vector<double> db(kFftSize / 2);
    for (int x = 0; x < w; ++x) {
        const std::size_t centre = n * std::size_t(x) / std::size_t(w) + n / std::size_t(2 * w);
        for (int i = 0; i < kFftSize; ++i) {
            // Windows that reach past either end of the sound are padded with silence.
            const std::ptrdiff_t at = std::ptrdiff_t(centre) - kFftSize / 2 + i;
            const double s = (at >= 0 && std::size_t(at) < n) ? pcm.samples[std::size_t(at)] / 32767.0 : 0.0;
            const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * i / (kFftSize - 1));
            frame[std::size_t(i)] = s * hann;
        }
        fft(frame);
        // The input is real, so the upper half of the bins mirrors the lower and is skipped. A
        // full-scale sine peaks near kFftSize / 4 after the Hann window, and the factor 4 /
        // kFftSize brings that to about 0 dB. The 1e-9 keeps the logarithm finite for silence, at
        // -180 dB.
        for (int k = 0; k < kFftSize / 2; ++k)
            db[std::size_t(k)] = 20 * std::log10(std::abs(frame[std::size_t(k)]) * 4.0 / kFftSize + 1e-9);
        for (int row = 0; row < kSpectrumHeight; ++row) {
            // Row 0 is the top (Nyquist); each row covers a slice of log frequency.
            const double f0 = lowest * std::pow(nyquist / lowest, double(kSpectrumHeight - row - 1) / kSpectrumHeight);
            const double f1 = lowest * std::pow(nyquist / lowest, double(kSpectrumHeight - row) / kSpectrumHeight);
            int k0 = int(f0 / nyquist * (kFftSize / 2)), k1 = int(f1 / nyquist * (kFftSize / 2));
            k0 = std::clamp(k0, 0, kFftSize / 2 - 1);
            // Low rows are narrower than a bin, so k1 is held at k0 or above and neighbouring rows
            // may show the same bin. The top row reaches Nyquist, index 256, and is clamped to
            // 255.
            k1 = std::clamp(std::max(k1, k0), 0, kFftSize / 2 - 1);
            double best = -200;
            // Takes the loudest bin, so a narrow tone isn't averaged away where a row spans many.
            for (int k = k0; k <= k1; ++k) best = std::max(best, db[std::size_t(k)]);
            img.set(x, top + row, heat(best));
        }
    }
}

// Ticks along the bottom of the waveform: every 0.1 s, or every second for long sounds.
void drawTimeTicks(RgbImage& img, const rt::PcmSound& pcm) {
    const double seconds = double(pcm.samples.size()) / pcm.sampleRate;
    // An empty sound would otherwise divide by zero below.
    if (seconds <= 0) return;
    const double step = seconds > 4 ? 1.0 : 0.1;
    for (double t = 0; t <= seconds; t += step) {
        const int x = int(t / seconds * (img.width - 1));
        for (int y = kWaveHeight - 8; y < kWaveHeight; ++y) img.set(x, y, 0xFFFFFF);
    }
}

}  // namespace

RgbImage drawSound(const rt::PcmSound& pcm, int width) {
    RgbImage img(width, kWaveHeight + kSpectrumHeight, 0x101418);
    drawWave(img, pcm);
    // Has to follow drawWave(), whose columns would otherwise paint over the ticks.
    drawTimeTicks(img, pcm);
    drawSpectrum(img, pcm);
    return img;
}

}  // namespace sound_review
