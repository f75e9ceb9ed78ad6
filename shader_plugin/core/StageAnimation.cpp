// Time-driven values of the preview stages: texture frames, texture-coordinate
// rotation, scroll, stretch and turbulence, and the colour wave.
#include <cmath>

#include "PreviewShader.h"

namespace {

// Fractional part, truncated toward zero: in (-1, 1); 0 for a value that is
// not finite.
double Fraction(double d) {
    if (!std::isfinite(d)) return 0.0;
    return d - std::trunc(d);
}

// t / (1 / rate), with a rate of 0 giving 0.
double Cycles(double t, float rate) {
    if (rate == 0.0f) return 0.0;
    return t / (1.0 / static_cast<double>(rate));
}

// Whole steps made by time t, wrapped into 0 to count - 1. Frequency 2 at t 2.6 with 3 frames
// gives 5.2, cut to 5, so frame 2; a step of -1 wraps to frame 2 as well.
int FrameIndex(float frequency, double t, size_t count) {
    // Also keeps a count of 0 away from fmod, which would give NaN.
    if (count <= 1) return 0;
    double v = static_cast<double>(frequency) * t;
    if (!std::isfinite(v)) return 0;
    double m = std::fmod(std::trunc(v), static_cast<double>(count));
    if (m < 0.0) m += static_cast<double>(count);
    if (!(m >= 0.0) || m >= static_cast<double>(count)) return 0;
    return static_cast<int>(m);
}

}  // namespace

double Wave(int type, float frequency, float phase, double t) {
    // The phase counts in cycles: 0.25 starts the wave a quarter of the way in.
    double x = Fraction(Cycles(t, frequency) + static_cast<double>(phase));
    switch (type) {
    case kWaveSin: return std::sin(x * 6.28);
    // Three straight pieces, then halved and raised by 0.5: x of 0 gives 0.5, 0.25 gives 1 and
    // 0.75 gives 0.
    case kWaveTriangle: {
        double e;
        if (x < 0.25)
            e = 4.0 * x;
        else if (x < 0.75)
            e = (0.5 - x) * 4.0;
        else
            e = (x - 0.75) * 4.0 - 1.0;
        return e * 0.5 + 0.5;
    }
    case kWaveSquare: return x >= 0.5 ? -1.0 : 1.0;
    case kWaveSawtooth: return x;
    case kWaveInverseSawtooth: return 1.0 - x;
    default: return 0.0;
    }
}

void UpdateStage(PreviewStage& stage, double t) {
    stage.currentFrame = FrameIndex(stage.frequency, t, stage.frames.size());

    // Results are assigned, not added up, so of two modifiers of one type the last wins.
    for (const PreviewRecord& mod : stage.tcMods) {
        const float* s = mod.slot;
        switch (mod.type) {
        case kTcModRotate: stage.rotation = SaturatedFloat(static_cast<double>(s[1]) * t); break;
        case kTcModScroll:
            // Only the part beyond whole cycles is kept: rate 0.5 at t 3 makes 1.5 cycles, so the
            // offset is 0.5.
            stage.scrollS = static_cast<float>(Fraction(Cycles(t, s[1])));
            stage.scrollT = static_cast<float>(Fraction(Cycles(t, s[2])));
            break;
        case kTcModStretch:
            if (mod.wave != 0) stage.stretch = SaturatedFloat(s[2] - s[3] * Wave(mod.wave, s[5], s[4], t));
            break;
        case kTcModTurb:
            stage.turbS = 1.0f + s[2] * static_cast<float>(Wave(kWaveSin, s[4], s[3], t));
            // T uses the same wave as S, a quarter cycle ahead.
            stage.turbT = 1.0f + s[2] * static_cast<float>(Wave(kWaveSin, s[4], s[3] + 0.25f, t));
            break;
        default: break;
        }
    }

    // Set again on each update, so a stage without a colour wave stays at 1.
    stage.colour = 1.0f;
    const PreviewRecord& c = stage.colourGen;
    if (c.type == kColourWave && c.wave != 0)
        stage.colour = SaturatedFloat(c.slot[1] + c.slot[2] * Wave(c.wave, c.slot[4], c.slot[3], t));
}

void PreviewShader::UpdateAt(double t) {
    for (PreviewStage& stage : m_stages) UpdateStage(stage, t);
}

void PreviewShader::Update(uint32_t nowTick) {
    // Unsigned subtraction holds when the tick count wraps: start 0xFFFFFF00 and now 0x100 give
    // 0x200, which is 512 ticks or 0.512 seconds.
    const uint32_t elapsed = nowTick - m_startTick;
    UpdateAt(static_cast<double>(elapsed) * 0.001);
}
