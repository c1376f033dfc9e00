// The texts and the sound against one empty engine frame of the same run: 10,000 text
// lookups (goal: under 1 % of a 60 fps frame, 167 us), RefreshLabels over 500 labels
// (under 25 %, 4.2 ms) and a sound manager frame with 100 loops registered (under 0.5 %,
// 83 us, over the empty frame), and the mixer with 32 voices over one frame of sound (under
// 5 % of that frame, 833 us). The shipped settings and German table are used.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/services/localization/LocalizationManager.h"
#include "game/services/localization/LocalizedLabels.h"
#include "game/services/sound/SoundManager.h"

namespace {

using QEL::Localization::LocalizationManager;

std::unique_ptr<engine::Engine> GermanEngine() {
    engine::EngineConfig config;
    config.systemLanguage = engine::SystemLanguage::German;
    config.persistentDataPath = std::filesystem::temp_directory_path() / "kordavin-bench-texts";
    auto e = std::make_unique<engine::Engine>(config, std::make_shared<engine::TestClock>(1.0 / 60.0));
    LocalizationManager::SwitchTo("de");
    return e;
}

// What every frame costs with nothing in the scene: the yardstick of the others.
void BM_EmptyFrame(benchmark::State& state) {
    auto e = GermanEngine();
    e->Step();
    for (auto _ : state) e->Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_GetText10000(benchmark::State& state) {
    auto e = GermanEngine();
    const std::vector<std::string> ids = {"time_hours",   "lootbox_opened", "part_frame",
                                          "frame_name3",  "track_name_2",   "booster_effect_MaxSpeed",
                                          "no_such_text", "currency_soft"};
    std::size_t total = 0;
    for (auto _ : state) {
        // 1,250 rounds of the 8 ids: 10,000 lookups.
        for (int round = 0; round < 1250; ++round)
            for (const auto& id : ids) total += LocalizationManager::GetText(id).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_GetText10000)->Unit(benchmark::kMicrosecond);

void BM_RefreshLabels500(benchmark::State& state) {
    auto e = GermanEngine();
    const std::vector<std::string> ids = {"button_claim", "velocity_metric", "part_upgrade_collect_more",
                                          "lootbox_name_long_gold_crate", "notif_absent_title"};
    auto& root = engine::GameObject::Create("Canvas");
    for (int i = 0; i < 500; ++i) {
        auto& object = engine::GameObject::Create("Label");
        object.transform().SetParent(&root.transform());
        auto* text = object.AddComponent<engine::Text>();
        text->SetKind(engine::Text::Kind::TextKit);
        auto* label = object.AddComponent<QEL::Localization::TMProLocalizedLabel>();
        label->SetDisplay(text);
        label->localizationId = ids[static_cast<std::size_t>(i) % ids.size()];
        label->localizationParams = {"12"};
        label->referenceSize = 40.0f;
    }
    e->Step();
    for (auto _ : state) LocalizationManager::RefreshLabels();
}
BENCHMARK(BM_RefreshLabels500)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSoundManagerAnd100Loops(benchmark::State& state) {
    auto e = GermanEngine();
    SoundManager::Instance();
    const Clip wind{"wind", engine::AudioClip::Create("wind", 3600.0f), 0.5f};
    for (int i = 0; i < 100; ++i) {
        auto* source = engine::GameObject::Create("Loop").AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        SoundManager::PlayLooped(source, wind, 1.0f);
    }
    e->Step();
    for (auto _ : state) e->Step();
}
BENCHMARK(BM_FrameWithSoundManagerAnd100Loops)->Unit(benchmark::kMicrosecond);

// 32 voices of 22.05 kHz mono clips, half of them looping, resampled into 1/60 s of 44.1 kHz
// stereo.
void BM_Mixer32Voices(benchmark::State& state) {
    std::vector<std::int16_t> samples(22050 * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
    auto clip = std::make_shared<engine::AudioClip>("tone", 22050, 1, samples);
    engine::MixState mix;
    mix.deltaTime = 1.0f / 60.0f;
    for (int v = 0; v < 32; ++v) {
        engine::AudioVoice voice;
        voice.clip = "tone";
        voice.source = clip;
        voice.time = 0.5f + 0.01f * static_cast<float>(v);
        voice.advanced = mix.deltaTime;
        voice.volume = 0.1f;
        voice.loop = v % 2 == 0;
        mix.voices.push_back(voice);
    }
    engine::Mixer mixer;
    std::vector<std::int16_t> out;
    for (auto _ : state) {
        out.clear();
        mixer.Mix(mix, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Mixer32Voices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
