// The preview form of one shader: per stage what the drawing needs (texture
// frames, blending, alpha test, texture-coordinate changes, colour), compiled
// from the script model and animated by Update.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "PreviewHost.h"
#include "ShaderScript.h"

// OpenGL enum values used by the compiled stages.
namespace preview_gl {
constexpr int kZero = 0;
constexpr int kOne = 1;
constexpr int kSrcColor = 0x0300;
constexpr int kOneMinusSrcColor = 0x0301;
constexpr int kSrcAlpha = 0x0302;
constexpr int kOneMinusSrcAlpha = 0x0303;
constexpr int kDstColor = 0x0306;
constexpr int kOneMinusDstColor = 0x0307;
constexpr int kLess = 0x0201;
constexpr int kGreater = 0x0204;
constexpr int kGequal = 0x0206;
}  // namespace preview_gl

enum TcModType {
    kTcModOther = 0,
    kTcModRotate = 1,
    kTcModScale = 2,
    kTcModScroll = 3,
    kTcModStretch = 4,
    kTcModTransform = 5,
    kTcModTurb = 6
};
enum TcGenType { kTcGenOther = 0, kTcGenBase = 1, kTcGenLightmap = 2, kTcGenEnvironment = 3, kTcGenVector = 4 };
enum ColourType {
    kColourIdentity = 0,
    kColourWave = 1,
    kColourEntity = 2,
    kColourOneMinusEntity = 3,
    kColourVertex = 4,
    kColourOneMinusVertex = 5,
    kColourLightInDiffuse = 6
};
enum WaveType {
    kWaveNone = 0,
    kWaveSin = 1,
    kWaveTriangle = 2,
    kWaveSquare = 3,
    kWaveSawtooth = 4,
    kWaveInverseSawtooth = 5
};

// A modifier, generator or colour record: a type, the numbers of the
// directive in slots 1 to 10 (0 when not given) and a wave type.
struct PreviewRecord {
    int type = 0;
    float slot[11] = {};  // slot[1] .. slot[10]; slot[0] unused
    int wave = 0;
};

struct PreviewStage {
    std::vector<int> frames;  // GL texture numbers, -1 for a missing frame
    int currentFrame = 0;
    float frequency = 0.0f;
    std::vector<std::pair<float, float>> ratios;  // (s extent, t extent) per frame

    bool disabled = false;

    bool blendEnabled = false;
    int blendSource = 0;
    int blendDest = 0;

    bool alphaEnabled = false;
    int alphaFunction = 0;
    int alphaReference = 0;  // 0 or 128, in 0..255 units

    bool clamp = false;

    std::vector<PreviewRecord> tcMods;
    float rotation = 0.0f;
    float scrollS = 0.0f;
    float scrollT = 0.0f;
    float stretch = 1.0f;
    float turbS = 1.0f;
    float turbT = 1.0f;

    std::vector<PreviewRecord> tcGens;

    PreviewRecord colourGen;  // type identity
    float colour = 1.0f;

    // GL texture number of the current frame; -1 when there is none.
    int CurrentTexture() const;
    // Ratio pair of the current frame; (1, 1) when there is none.
    std::pair<float, float> CurrentRatio() const;
    // The alpha-test reference as OpenGL takes it (0..1).
    float AlphaReferenceGL() const { return static_cast<float>(alphaReference) / 255.0f; }
};

// Ratio pair of a texture: the longer side over the shorter, by integer
// division, along the longer side's axis; (1, 1) for an empty texture.
std::pair<float, float> TextureRatio(int width, int height);

// A double as a float; out-of-range values become infinities rather than
// undefined conversions.
float SaturatedFloat(double d);

// Value of a wave at time t (seconds).
double Wave(int type, float frequency, float phase, double t);

// Interprets one stage directive text ("keyword arg arg ...") into a stage.
// Sets skipWarning when a texture is missing from the host.
void InterpretStageDirective(PreviewStage& stage, const std::string& text, IPreviewHost& host, bool& skipWarning);

class PreviewShader {
  public:
    // startTick: the tick count (milliseconds) at which the preview starts.
    explicit PreviewShader(uint32_t startTick = 0) : m_startTick(startTick) {}

    // Rebuilds the stages from the shader "textures/<textureName>" of the
    // script. False (and no stages) when the script has no such shader.
    bool Compile(const ShaderScript& script, const std::string& textureName, IPreviewHost& host);

    // Advances every stage to the tick count now.
    void Update(uint32_t nowTick);
    // Advances every stage to t seconds after the start.
    void UpdateAt(double t);

    size_t StageCount() const { return m_stages.size(); }
    PreviewStage Stage(size_t index) const { return m_stages.at(index); }
    const std::vector<PreviewStage>& Stages() const { return m_stages; }
    bool SkipWarning() const { return m_skipWarning; }
    uint32_t StartTick() const { return m_startTick; }

  private:
    std::vector<PreviewStage> m_stages;
    uint32_t m_startTick;
    bool m_skipWarning = false;
};

// Advances one stage's animated values to t seconds.
void UpdateStage(PreviewStage& stage, double t);
