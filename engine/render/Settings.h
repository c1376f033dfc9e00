#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/math/Color.h"

namespace engine {

// Graphics quality: the levels "Low", "Medium" and "High" (0..2) and the anti-aliasing
// sample count (0, 2, 4 or 8). Choosing a level puts anti-aliasing back to that level's
// own setting (0, 2 and 4), so a chosen sample count must be set again after it.
class QualitySettings {
public:
    static int GetQualityLevel();
    // Clamped to the levels.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& names();
    static int antiAliasing();
    // Rounded down to a supported count (0, 2, 4, 8).
    static void SetAntiAliasing(int samples);
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide drawing settings.
class RenderSettings {
public:
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(Color c);
    static float fogDensity();
    static void SetFogDensity(float d);
    static FogMode fogMode();
    static void SetFogMode(FogMode m);
};

// Post-processing effects and their parameters by name ("ChromaticAberration.intensity").
// The values are kept for a renderer (and tests) to read.
class PostProcessVolume : public Behaviour {
public:
    bool isGlobal = true;
    float weight = 1.0f;
    float priority = 0.0f;

    void SetFloat(std::string_view parameter, float value) { floats_[std::string(parameter)] = value; }
    // 0 when unset.
    float GetFloat(std::string_view parameter) const;
    bool HasParameter(std::string_view parameter) const { return floats_.contains(parameter); }
    // Switches an effect of the profile on or off.
    void SetEffectEnabled(std::string_view effect, bool on) { effects_[std::string(effect)] = on; }
    bool IsEffectEnabled(std::string_view effect) const;

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> effects_;
};

class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(Engine& engine) : EngineSystem(engine) {}
    int qualityLevel = 2;
    int antiAliasing = 4;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    FogMode fogMode = FogMode::ExponentialSquared;
};

}  // namespace engine
