// Recorded rides: reading a 10-minute tilt recording (an input change in every step, a pose
// every second step) with the recording reader, and one physics step of the own bike's
// recorder beside the opponent's replay on a 3-minute tilt recording, near its start and
// near its end, against the ride's two-bike step. Prints the read time and the memory the
// read recording holds, and the recorder plus replay step as a share of the two-bike step.
#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchCollector.h"
#include "bench/RideRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/format/NumberFormat.h"
#include "engine/json/Json.h"
#include "engine/physics/Rigidbody.h"
#include "game/backend/FbManager.h"
#include "game/core/data/RecordingReader.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/PlayerData.h"
#include "game/duel/SavePlayerRide.h"
#include "game/duel/match/NetworkClient.h"
#include "game/duel/match/NetworkIdentity.h"

// The bytes the program holds on the heap, for the memory a read recording takes.
namespace {
std::atomic<long long> heapBytes{0};
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    heapBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    heapBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace bench_rig;

constexpr int kStepsPerSecond = 50;

// A tilt ride of `seconds`: the steering changes in every step, the throttle now and
// then; a pose every second step along a winding descent.
BotRecordingData TiltRide(int seconds) {
    BotRecordingData ride(4, 1, 1200);
    const int steps = seconds * kStepsPerSecond;
    ride.inputData.reserve(static_cast<std::size_t>(steps));
    ride.playerPosData.reserve(static_cast<std::size_t>(steps / 2));
    RecordingData update;
    for (int i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i) * kDt;
        update.inputData.h = 0.6f * std::sin(t * 0.7f) + 0.05f * std::sin(t * 13.0f);
        update.inputData.v = i % 400 < 350 ? 1.0f : 0.35f;
        ride.AddPlayerData(update, t);
        if (i % 2 == 1) {
            PlayerPosAndRot pose;
            const Quaternion q = Quaternion::Euler(4.0f + std::sin(t), std::fmod(t * 9.0f, 360.0f), 0.0f);
            pose.d = {NumberFormat::ToString(120.0f * std::sin(t * 0.05f), "0.##"),
                      NumberFormat::ToString(300.0f - t * 0.9f, "0.##"),
                      NumberFormat::ToString(-t * 11.0f, "0.##"),
                      NumberFormat::ToString(q.x, "0.##"),
                      NumberFormat::ToString(q.y, "0.##"),
                      NumberFormat::ToString(q.z, "0.##"),
                      NumberFormat::ToString(q.w, "0.##")};
            ride.AddPlayerPos(std::move(pose));
        }
    }
    ride.spawnPoint = 1;
    ride.botId = 77;
    return ride;
}

const std::string& TenMinuteText() {
    static const std::string text = JsonUtility::ToJson(TiltRide(600));
    return text;
}

void BM_ReadTenMinuteRecording(benchmark::State& state) {
    const std::string& text = TenMinuteText();
    for (auto _ : state) {
        RecordingReader::Result read = RecordingReader::Read(text, RecordingReader::Request{1, 4});
        if (!read.ride) state.SkipWithError("the recording was refused");
        benchmark::DoNotOptimize(read);
    }
}

// The own bike's record and recorder, and the opponent's record replaying a 3-minute
// recording, stepped by hand as the engine's physics step runs them.
struct DuelRig {
    std::unique_ptr<Engine> engine;
    PlayerData* own = nullptr;
    SavePlayerRide* recorder = nullptr;
    PlayerInput* ownInput = nullptr;
    PlayerData* bot = nullptr;
    float startTime = 0.0f;
    int steps = 0;

    explicit DuelRig(float replayFrom) : startTime(replayFrom) {
        engine = std::make_unique<Engine>(EngineConfig{}, std::make_shared<TestClock>());
        engine->Step();
        NetworkClient::IsOnlineGame = true;
        EnterChampionshipResult entry;
        entry.record = true;
        entry.championshipId = 1;
        entry.mapId = 4;
        QEL::Firebase::FbManager::enterChampionshipResult = entry;
        auto* controller = GameObject::Create("OnlineGameController").AddComponent<OnlineGameController>();
        controller->botData = RecordingReader::Read(JsonUtility::ToJson(TiltRide(180))).ride;

        GameObject& ownBike = GameObject::Create("own");
        ownInput = ownBike.AddComponent<PlayerInput>();
        auto* ownId = ownBike.AddComponent<NetworkIdentity>();
        ownId->isControlling = true;
        recorder = ownBike.AddComponent<SavePlayerRide>();
        own = ownBike.AddComponent<PlayerData>();
        own->networkIdentity = ownId;
        own->playerInput = ownInput;
        own->savePlayerRide = recorder;
        own->Initialize(Player("me", "Me", 0), false);

        GameObject& botBike = GameObject::Create("bot");
        auto* body = botBike.AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        bot = botBike.AddComponent<PlayerData>();
        bot->networkIdentity = botBike.AddComponent<NetworkIdentity>();
        bot->playerInput = botBike.AddComponent<PlayerInput>();
        bot->rb = body;
        bot->Initialize(Player("bot", "Rival", 1), true);

        engine->RunFrames(2);
        own->SetEnabled(false);
        bot->SetEnabled(false);
        recorder->SetEnabled(false);
        own->GameStarted();
        bot->GameStarted();
        bot->GameTimerTick(0.0f);
        recorder->GameStarted();
        Rewind();
    }
    ~DuelRig() { engine.reset(); }

    // Back to `startTime` of the replay, and an empty recording of the own ride.
    void Rewind() {
        bot->botTimer = startTime;
        bot->currentPosIndex = static_cast<int>(startTime / PlayerData::PoseStepInterval(kDt));
        recorder->botRecordingData->inputData.clear();
        recorder->botRecordingData->playerPosData.clear();
    }

    void Step() {
        // Every 5 s of replay time the rig goes back, so that the replay stays where it was put.
        if (++steps % (5 * kStepsPerSecond) == 0) Rewind();
        ownInput->Horizontal = 0.5f * std::sin(static_cast<float>(steps) * 0.01f);
        own->FixedUpdate();
        recorder->FixedUpdate();
        bot->FixedUpdate();
    }
};

void BM_RecorderAndReplayStepAtStart(benchmark::State& state) {
    DuelRig rig(1.0f);
    for (auto _ : state) rig.Step();
}

void BM_RecorderAndReplayStepAtEnd(benchmark::State& state) {
    DuelRig rig(170.0f);
    for (auto _ : state) rig.Step();
}

void BM_TwoBikeStep(benchmark::State& state) {
    RideRig rig(kBikes);
    for (int i = 0; i < 50; ++i) rig.Step();
    for (auto _ : state) rig.Step();
}

BENCHMARK(BM_ReadTenMinuteRecording)->Name("ReadTenMinuteRecording")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecorderAndReplayStepAtStart)
    ->Name("RecorderAndReplayStepAtStart")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecorderAndReplayStepAtEnd)->Name("RecorderAndReplayStepAtEnd")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwoBikeStep)->Name("RideTwoBikeStep")->Unit(benchmark::kMicrosecond);

void PrintMemory() {
    const std::string& text = TenMinuteText();
    const long long before = heapBytes.load();
    RecordingReader::Result read = RecordingReader::Read(text, RecordingReader::Request{1, 4});
    const long long held = heapBytes.load() - before;
    std::printf(
        "10-minute tilt recording: %zu input changes, %zu poses, %.2f MB of text; the read "
        "recording holds %.2f MB\n",
        read.ride ? read.ride->inputData.size() : 0, read.ride ? read.ride->playerPosData.size() : 0,
        static_cast<double>(text.size()) / 1e6, static_cast<double>(held) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    // A count of instructions per step that does not depend on the machine's load:
    //   valgrind --tool=callgrind --toggle-collect='*StepLoop*'
    //       build/bench/bench/recording_bench --steps=2000 --rig=duel
    // (--rig=ride for the two-bike step), then divide the "Collected" Ir by 2000.
    int steps = 0;
    std::string rigName = "duel";
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--steps=", 8) == 0)
            steps = std::atoi(argv[i] + 8);
        else if (std::strncmp(argv[i], "--rig=", 6) == 0)
            rigName = argv[i] + 6;
        else
            rest.push_back(argv[i]);
    }
    if (steps > 0) {
        if (rigName == "ride") {
            RideRig rig(kBikes);
            StepLoop(rig, steps);
        } else {
            DuelRig rig(170.0f);
            StepLoop(rig, steps);
        }
        std::printf("%d steps of the %s rig done\n", steps, rigName.c_str());
        return 0;
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    PrintMemory();
    const double read = collector.microseconds["ReadTenMinuteRecording"];
    const double atStart = collector.microseconds["RecorderAndReplayStepAtStart"];
    const double atEnd = collector.microseconds["RecorderAndReplayStepAtEnd"];
    const double ride = collector.microseconds["RideTwoBikeStep"];
    if (read > 0) std::printf("reading it: %.2f ms (goal < 20 ms)\n", read);
    if (atEnd > 0 && ride > 0)
        std::printf(
            "recorder plus replay step: %.3f us near the recording's start, %.3f us near its end; "
            "%.2f %% of the two-bike step of %.2f us (goal < 10 %%)\n",
            atStart, atEnd, atEnd / ride * 100.0, ride);
    benchmark::Shutdown();
    return 0;
}
