#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
}

// A named sound with its full volume (0 to 1). A lookup that finds nothing gives an
// empty clip: no name, no sound, volume 0.
struct Clip {
    std::string clipName;
    std::shared_ptr<engine::AudioClip> clip;
    float maxVolume = 0.0f;
};

// A designer's list of clips, looked up by name (exactly, letter case included).
class SoundKeeper {
public:
    std::vector<Clip> clips;
    // The clips' names, rebuilt whenever their count differs from the clips'.
    std::vector<std::string> clipNames;

    const std::vector<std::string>& ClipNames();
    // The first clip with this name, or an empty clip.
    Clip GetClip(std::string_view clipName) const;
    // A clip chosen uniformly at random; an empty clip when the list is empty.
    Clip GetRandomClipFromList() const;

    // The keeper resource at `path` ("Sounds/InterfaceSounds"): {"clips": [{"clipName",
    // "clip" (the sound's resource path), "maxVolume"}]}, each sound read once per engine.
    // A missing or malformed resource is logged and gives an empty keeper; a missing sound
    // a silent clip. Keepers are shared: the same path gives the same keeper.
    static std::shared_ptr<SoundKeeper> Load(const std::string& path);
};
