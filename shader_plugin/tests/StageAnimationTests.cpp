/*
 * Checks the values that animate a preview: waves, the current frame, texture coordinate changes
 * and colour. Most tests fill a PreviewStage by hand, call UpdateStage with a time in seconds and
 * read the results from the stage. The last test takes the whole path instead, from script text
 * through Compile to Update with a millisecond tick count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FakeHost.h"
#include "PreviewShader.h"
#include "ScriptText.h"

namespace {

// Slots are filled from index 1 and slot 0 keeps its default, so the first value in the braces is
// slot 1.
PreviewRecord Record(int type, int wave, std::initializer_list<float> slots) {
    PreviewRecord r;
    r.type = type;
    r.wave = wave;
    int i = 1;
    for (float v : slots) r.slot[i++] = v;
    return r;
}

// The wave position is frequency times t plus phase. The triangle starts at 0.5, peaks at 0.25 and
// reaches 0 at 0.75. The square is -1 in the second half, as at 2 * 0.3 = 0.6. A negative position
// keeps its sign in the sawtooth, and an infinite frequency gives 0 instead of a NaN.
TEST(ShaderAnimation, WaveValues) {
    struct Case {
        int type;
        float frequency;
        float phase;
        double t;
        double value;
    } cases[] = {
        {kWaveSin, 1, 0, 0, 0},
        {kWaveTriangle, 1, 0, 0, 0.5},
        {kWaveSquare, 1, 0, 0, 1},
        {kWaveSawtooth, 1, 0, 0, 0},
        {kWaveInverseSawtooth, 1, 0, 0, 1},
        {kWaveTriangle, 1, 0.5f, 0, 0.5},
        {kWaveTriangle, 1, 0.25f, 0, 1},
        {kWaveTriangle, 1, 0.75f, 0, 0},
        {kWaveSin, 1, 0.25f, 0, std::sin(1.57)},
        {kWaveSquare, 2, 0, 0.3, -1},        // x = 0.6
        {kWaveSawtooth, 0, 0.4f, 100, 0.4},  // frequency 0: the phase alone
        {kWaveSawtooth, 1, -0.25f, 0, -0.25},
        {kWaveNone, 1, 0.3f, 0.2, 0},
        {kWaveSin, std::numeric_limits<float>::infinity(), 0, 1, 0},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(Wave(k.type, k.frequency, k.phase, k.t), k.value, 1e-6)
            << k.type << " f=" << k.frequency << " p=" << k.phase << " t=" << k.t;
}

TEST(ShaderAnimation, FramesStayInside) {
    PreviewStage s;
    s.frames = {1, 2, 3, 4};
    s.ratios.assign(4, {1.0f, 1.0f});
    s.frequency = 2;
    // 2 * 1.6 = 3.2, cut to frame 3. At 2.0 seconds the product is 4, which wraps to frame 0 of
    // four.
    UpdateStage(s, 1.6);
    EXPECT_EQ(s.currentFrame, 3);
    UpdateStage(s, 2.0);
    EXPECT_EQ(s.currentFrame, 0);

    const float inf = std::numeric_limits<float>::infinity();
    // Products here can be negative, infinite, NaN or far beyond the range of an int. The frame is
    // used as an index, so it has to stay within 0 to 3 for each of them.
    const float frequencies[] = {-3.0f, 0.0f, 1e30f, -1e30f, inf, -inf, std::nanf(""), 7.5f};
    const double times[] = {0.0, 0.37, 1e9, 4294967.295};
    for (float f : frequencies)
        for (double t : times) {
            s.frequency = f;
            UpdateStage(s, t);
            EXPECT_GE(s.currentFrame, 0) << f << " " << t;
            EXPECT_LT(s.currentFrame, 4) << f << " " << t;
        }
    s.frequency = -3.0f;
    UpdateStage(s, 0.5);  // -1.5 -> -1 -> frame 3
    EXPECT_EQ(s.currentFrame, 3);

    PreviewStage one;
    one.frames = {7};
    one.frequency = 10;
    UpdateStage(one, 3.3);
    EXPECT_EQ(one.currentFrame, 0);
    EXPECT_EQ(one.CurrentTexture(), 7);
    // A stage without frames answers -1 instead of reading an empty list.
    EXPECT_EQ(PreviewStage().CurrentTexture(), -1);
}

TEST(ShaderAnimation, TextureCoordinateModifiers) {
    PreviewStage s;
    // Scroll and rotation are rates per second: after half a second 0.5 gives 0.25, -0.75 gives
    // -0.375 and 30 gives 15.
    s.tcMods = {Record(kTcModScroll, 0, {0.5f, -0.75f}), Record(kTcModRotate, 0, {30})};
    UpdateStage(s, 0.5);
    EXPECT_FLOAT_EQ(s.scrollS, 0.25f);
    EXPECT_FLOAT_EQ(s.scrollT, -0.375f);
    EXPECT_FLOAT_EQ(s.rotation, 15.0f);
    // Whole turns are dropped: 0.5 * 2 = 1 becomes 0. The other direction makes -1.5, and its
    // remainder keeps the sign, hence the range above -1 up to 0.
    UpdateStage(s, 2.0);
    EXPECT_FLOAT_EQ(s.scrollS, 0.0f);
    EXPECT_LE(s.scrollT, 0.0f);
    EXPECT_GT(s.scrollT, -1.0f);

    PreviewStage still;
    still.tcMods = {Record(kTcModScroll, 0, {0, 0})};
    UpdateStage(still, 12.3);
    EXPECT_EQ(still.scrollS, 0.0f);
    EXPECT_EQ(still.scrollT, 0.0f);

    // Stretch: base minus amplitude times the wave; without a wave name the
    // scale keeps its value.
    PreviewStage stretch;
    // Base 1 and amplitude 0.2; the square wave is 1 at time 0, so the scale is 1 - 0.2 * 1 = 0.8.
    stretch.tcMods = {Record(kTcModStretch, kWaveSquare, {0, 1, 0.2f, 0, 0.5f})};
    UpdateStage(stretch, 0.0);
    EXPECT_FLOAT_EQ(stretch.stretch, 0.8f);
    PreviewStage plain;
    plain.tcMods = {Record(kTcModStretch, 0, {1, 0.2f, 0, 0.5f})};
    UpdateStage(plain, 0.7);
    EXPECT_EQ(plain.stretch, 1.0f);

    PreviewStage turb;
    turb.tcMods = {Record(kTcModTurb, 0, {0, 0.5f, 0, 1})};
    UpdateStage(turb, 0.0);
    EXPECT_FLOAT_EQ(turb.turbS, 1.0f);
    // At time 0, T is a quarter cycle ahead of S: S stays at 1 while T is close to 1.5.
    EXPECT_FLOAT_EQ(turb.turbT, 1.0f + 0.5f * static_cast<float>(std::sin(0.25 * 6.28)));

    // The later record of one type wins.
    PreviewStage twice;
    twice.tcMods = {Record(kTcModRotate, 0, {10}), Record(kTcModRotate, 0, {20})};
    UpdateStage(twice, 1.0);
    EXPECT_FLOAT_EQ(twice.rotation, 20.0f);
}

TEST(ShaderAnimation, Colour) {
    PreviewStage s;
    // The wave is added to the base here, whereas stretch subtracts it. The phase of 0.25 puts the
    // sine near its peak, so the colour comes close to 1, whatever it was before.
    s.colourGen = Record(kColourWave, kWaveSin, {0.5f, 0.5f, 0.25f, 1});
    s.colour = 0.2f;
    UpdateStage(s, 0.0);
    EXPECT_NEAR(s.colour, 0.5 + 0.5 * std::sin(1.57), 1e-6);

    PreviewStage unknown;
    // Without a known wave the colour becomes full, neither the base of 0.5 nor the 0.3 set
    // before. A generator of another type gives the same, even if its record names a wave.
    unknown.colourGen = Record(kColourWave, 0, {0.5f, 0.5f, 0, 1});
    unknown.colour = 0.3f;
    UpdateStage(unknown, 0.4);
    EXPECT_EQ(unknown.colour, 1.0f);

    PreviewStage vertex;
    vertex.colourGen = Record(kColourVertex, kWaveSin, {0.5f, 0.5f, 0, 1});
    UpdateStage(vertex, 0.1);
    EXPECT_EQ(vertex.colour, 1.0f);
}

TEST(ShaderAnimation, UpdateUsesElapsedTicks) {
    ShaderScript script;
    ScriptParseError error;
    ASSERT_TRUE(ParseScriptText("textures/a\n{\n{\nmap a\ntcMod rotate 1000\n}\n{\nmap a\n}\n}\n", script, error));
    FakeHost host;
    host.Add("a", 3, 16, 16);
    // The start is 296 ticks before the 32-bit wrap, so tick 500 is 296 + 500 = 796 ms later.
    // Unsigned subtraction gives that without a special case. At 1000 degrees per second the angle
    // is 796, not reduced to one turn.
    PreviewShader preview(4294967000u);  // the tick count wraps during the preview
    ASSERT_TRUE(preview.Compile(script, "a", host));
    preview.Update(500u);  // 796 ms after the start
    EXPECT_FLOAT_EQ(preview.Stage(0).rotation, 796.0f);
    EXPECT_EQ(preview.Stage(1).rotation, 0.0f);
    // A recompile keeps the start tick and restarts the values.
    ASSERT_TRUE(preview.Compile(script, "a", host));
    EXPECT_EQ(preview.Stage(0).rotation, 0.0f);
    EXPECT_EQ(preview.StartTick(), 4294967000u);
}

}  // namespace
