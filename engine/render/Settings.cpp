/*
 * Reads and writes the quality and scene settings held by the current engine's RenderSystem, so
 * the static calls keep no values of their own and need a current engine. The post-processing
 * lookups instead read the maps inside their own volume.
 */
#include "engine/render/Settings.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {
RenderSystem& R() { return Engine::Current().GetSystem<RenderSystem>(); }
constexpr int kLevelAntiAliasing[] = {0, 2, 4};
}  // namespace

int QualitySettings::GetQualityLevel() { return R().qualityLevel; }

void QualitySettings::SetQualityLevel(int level, bool) {
    int count = static_cast<int>(names().size());
    // Keeps the index inside kLevelAntiAliasing, which must have one entry for each name: level 7
    // becomes 2 and gives 4 samples.
    level = Mathf::Clamp(level, 0, count - 1);
    R().qualityLevel = level;
    R().antiAliasing = kLevelAntiAliasing[level];
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> kNames = {"Low", "Medium", "High"};
    return kNames;
}

int QualitySettings::antiAliasing() { return R().antiAliasing; }

void QualitySettings::SetAntiAliasing(int samples) {
    // Tested from the highest count down, so 7 gives 4, 3 gives 2, and 1 or a negative count gives
    // 0.
    R().antiAliasing = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

bool RenderSettings::fog() { return R().fog; }
void RenderSettings::SetFog(bool on) { R().fog = on; }
Color RenderSettings::fogColor() { return R().fogColor; }
void RenderSettings::SetFogColor(Color c) { R().fogColor = c; }
float RenderSettings::fogDensity() { return R().fogDensity; }
void RenderSettings::SetFogDensity(float d) { R().fogDensity = d; }
FogMode RenderSettings::fogMode() { return R().fogMode; }
void RenderSettings::SetFogMode(FogMode m) { R().fogMode = m; }

float PostProcessVolume::GetFloat(std::string_view parameter) const {
    auto it = floats_.find(parameter);
    return it == floats_.end() ? 0.0f : it->second;
}

bool PostProcessVolume::IsEffectEnabled(std::string_view effect) const {
    auto it = effects_.find(effect);
    return it != effects_.end() && it->second;
}

}  // namespace engine
