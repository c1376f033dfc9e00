/*
 * Shared base of the sound tests: it builds clips, keepers and sources in code, so no asset files
 * are needed, and reads back what the audio system has started.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/sound/SoundKeeper.h"
#include "tests/support/EngineTest.h"

namespace testing_support {

class SoundTest : public EngineTest {
protected:
    // The default of 30 seconds outlasts the seven-second music fades, so a track does not run out
    // in the middle of one.
    static Clip MakeClip(const std::string& name, float maxVolume, float seconds = 30.0f) {
        return {name, engine::AudioClip::Create(name, seconds), maxVolume};
    }
    static std::shared_ptr<SoundKeeper> Keeper(std::vector<Clip> clips) {
        auto keeper = std::make_shared<SoundKeeper>();
        keeper->clips = std::move(clips);
        return keeper;
    }
    // An object with its own audio source.
    static engine::AudioSource& Source(const std::string& name) {
        auto* source = engine::GameObject::Create(name).AddComponent<engine::AudioSource>();
        // Leaves the source silent until something starts it explicitly.
        source->SetPlayOnAwake(false);
        return *source;
    }
    engine::AudioSystem& Audio() { return engine().GetSystem<engine::AudioSystem>(); }
    // The clips started since the test began, in order.
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const auto& p : Audio().played()) out.push_back(p.clip);
        return out;
    }
    // Steps until `done` or `limit` frames; the frames it took.
    template <class F>
    int FramesUntil(F done, int limit = 2000) {
        // The condition is checked before each step, so one already true gives 0. Giving up
        // returns `limit` without failing, so callers must check the count or the state
        // afterwards.
        int frames = 0;
        while (!done() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
};

}  // namespace testing_support
