/*
 * Reads clip lists from JSON resources and serves clips by name or at random. Load goes through a
 * cache of keepers by path and fills a new keeper through a second cache of sounds, so keepers
 * that name the same sound share one audio clip. Both caches live until the engine's static reset.
 */
#include "game/services/sound/SoundKeeper.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/json/Json.h"
#include "engine/math/Mathf.h"
#include "game/core/config/AssetLoader.h"

namespace {

struct StoredClip {
    std::string clipName;
    std::string clip;
    float maxVolume = 1.0f;
};
ENGINE_JSON_FIELDS(StoredClip, clipName, clip, maxVolume)

struct StoredKeeper {
    std::vector<StoredClip> clips;
};
ENGINE_JSON_FIELDS(StoredKeeper, clips)

struct Cache {
    std::map<std::string, std::shared_ptr<SoundKeeper>> keepers;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> sounds;
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}
[[maybe_unused]] const bool registered = engine::RegisterStaticReset([] { TheCache() = Cache{}; });

// The load's result is kept whatever it is, so a path is loaded once until the reset.
std::shared_ptr<engine::AudioClip> Sound(const std::string& path) {
    auto& sounds = TheCache().sounds;
    auto it = sounds.find(path);
    if (it == sounds.end()) it = sounds.emplace(path, engine::AudioClip::Load(path)).first;
    return it->second;
}

}  // namespace

const std::vector<std::string>& SoundKeeper::ClipNames() {
    if (clipNames.size() != clips.size()) {
        clipNames.clear();
        for (const auto& c : clips) clipNames.push_back(c.clipName);
    }
    return clipNames;
}

Clip SoundKeeper::GetClip(std::string_view clipName) const {
    auto it = std::find_if(clips.begin(), clips.end(), [&](const Clip& c) { return c.clipName == clipName; });
    return it == clips.end() ? Clip{} : *it;
}

Clip SoundKeeper::GetRandomClipFromList() const {
    if (clips.empty()) return {};
    // Range must leave out its upper end here: with 3 clips it is given 0 and 3, and the valid
    // indices are 0 to 2.
    return clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

std::shared_ptr<SoundKeeper> SoundKeeper::Load(const std::string& path) {
    auto& keepers = TheCache().keepers;
    if (auto it = keepers.find(path); it != keepers.end()) return it->second;
    auto keeper = std::make_shared<SoundKeeper>();
    // Cached before it is filled; a keeper that stays empty is kept too, and its path is not read
    // again.
    keepers[path] = keeper;
    const auto list = AssetLoader::Load<StoredKeeper>(path);
    for (const auto& stored : list->clips) {
        // A volume of 1.7 becomes 1, -0.5 becomes 0, and NaN or infinity becomes 1.
        const float volume =
            std::isfinite(stored.maxVolume) ? engine::Mathf::Clamp01(stored.maxVolume) : 1.0f;
        keeper->clips.push_back({stored.clipName, Sound(stored.clip), volume});
    }
    return keeper;
}
