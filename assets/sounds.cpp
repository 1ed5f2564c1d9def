#include "assets/sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kPeak = 0.708; // -3 dBFS

// Samples in [-1, 1], scaled so that the loudest one reaches kPeak, with the first and last
// `fade` seconds faded in and out.
std::vector<int16_t> finish(std::vector<double> signal, double fadeIn, double fadeOut) {
    const size_t n = signal.size();
    const size_t in = size_t(fadeIn * kSampleRate);
    const size_t out = size_t(fadeOut * kSampleRate);
    for (size_t i = 0; i < in && i < n; ++i)
        signal[i] *= double(i) / double(in);
    for (size_t i = 0; i < out && i < n; ++i)
        signal[n - 1 - i] *= double(i) / double(out);
    double peak = 0;
    for (double s : signal)
        peak = std::max(peak, std::abs(s));
    const double gain = peak > 0 ? kPeak / peak : 0;
    std::vector<int16_t> samples(n);
    for (size_t i = 0; i < n; ++i)
        samples[i] = int16_t(std::lround(std::clamp(signal[i] * gain, -1.0, 1.0) * 32767.0));
    return samples;
}

// A fixed-seed noise source, so that every build writes the same file.
class Noise {
public:
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return double(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_ = 0x2545f491u;
};

// A band-pass biquad (constant skirt gain).
class BandPass {
public:
    BandPass(double centre, double q) {
        const double w = 2 * kPi * centre / kSampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

} // namespace

std::vector<int16_t> SynthesiseHit() {
    const size_t n = size_t(0.09 * kSampleRate);
    std::vector<double> signal(n);
    Noise noise;
    BandPass crack(3200, 0.9);
    BandPass body(900, 1.4);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kSampleRate;
        const double white = noise.Next();
        const double snap = crack(white) * std::exp(-t / 0.009);
        const double paper = body(white) * 0.6 * std::exp(-t / 0.018);
        const double thump = 0.35 * std::sin(2 * kPi * 170 * t) * std::exp(-t / 0.012);
        signal[i] = snap + paper + thump;
    }
    return finish(std::move(signal), 0.001, 0.015);
}

std::vector<int16_t> SynthesiseWin() {
    struct Note {
        double start, frequency, decay;
    };
    // E5, G5, C6: a major chord rising into its octave.
    const Note notes[] = {{0.00, 659.26, 0.22}, {0.13, 783.99, 0.22}, {0.26, 1046.50, 0.32}};
    const double partials[][2] = {{1, 1.0}, {2, 0.45}, {3, 0.22}, {4, 0.12}, {6, 0.05}};
    const size_t n = size_t(0.85 * kSampleRate);
    std::vector<double> signal(n, 0.0);
    for (const Note& note : notes) {
        for (size_t i = size_t(note.start * kSampleRate); i < n; ++i) {
            const double t = double(i) / kSampleRate - note.start;
            const double attack = std::min(1.0, t / 0.004);
            double v = 0;
            for (const auto& [k, amplitude] : partials) {
                // Higher partials fade sooner, as on a struck bar.
                v += amplitude * std::sin(2 * kPi * note.frequency * k * t) *
                     std::exp(-t * k / note.decay);
            }
            signal[i] += attack * v * 0.5;
        }
    }
    return finish(std::move(signal), 0.002, 0.06);
}

std::vector<int16_t> SynthesiseLose() {
    const double length = 0.6;
    const size_t n = size_t(length * kSampleRate);
    std::vector<double> signal(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kSampleRate;
        // From G4 down an octave, slowing towards the end, with a slight waver.
        const double glide = 392.0 * std::pow(0.5, std::pow(t / length, 0.8));
        const double frequency = glide * (1 + 0.012 * std::sin(2 * kPi * 7 * t));
        phase += 2 * kPi * frequency / kSampleRate;
        const double tone = std::sin(phase) + 0.35 * std::sin(2 * phase) +
                            0.18 * std::sin(3 * phase) + 0.08 * std::sin(5 * phase);
        const double envelope = std::min(1.0, t / 0.015) * (1.0 - 0.45 * t / length);
        signal[i] = tone * envelope;
    }
    return finish(std::move(signal), 0.0, 0.12);
}
