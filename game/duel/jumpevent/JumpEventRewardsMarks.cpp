/*
 * Rebuilds the event road for the difficulty the controller has selected. RespawnMarks clears the
 * old bands, coroutines and marks, writes the bands of the crates still available into the road's
 * shared material, then starts a PlaceMark coroutine for each of those crates. That coroutine
 * finds the ground over several frames, turns the mark and finally shows its crate. The landing
 * line and the personal best line both go through SetLandLine into the same material, so the later
 * call wins, and a respawn hides either one.
 */
#include "game/duel/jumpevent/JumpEventRewardsMarks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/format/NumberFormat.h"
#include "engine/physics/Physics.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/duel/jumpevent/EventLongestJumpController.h"
#include "game/duel/jumpevent/JumpCrateReward.h"
#include "game/duel/jumpevent/JumpGroundSearch.h"

namespace {

constexpr const char* kLog = "[JumpEventRewardsMarks] ";
// The band of the last crate still to win runs this far past the difficulty's last threshold.
constexpr float kLastBandLength = 5.0f;
// The band's end is probed from this high above the mark's foot: a ray from the foot itself
// starts on the ground's surface and would miss level ground.
constexpr float kEndProbeLift = 0.5f;

const JumpEventSO& Tuning(const std::shared_ptr<const JumpEventSO>& so) {
    static const JumpEventSO fallback;
    return so ? *so : fallback;
}

std::string Metres(float v) { return engine::NumberFormat::Fixed(v, 1) + " m"; }

}  // namespace

std::string JumpEventRewardsMarks::BandName(int index) {
    return std::string(1, static_cast<char>('A' + index));
}

void JumpEventRewardsMarks::Awake() {
    if (engine::GameObject* t = crateTemplate.Get()) t->SetActive(false);
}

std::shared_ptr<engine::Material> JumpEventRewardsMarks::RoadMaterial() {
    engine::Renderer* road = roadRenderer.Get();
    return road ? road->sharedMaterial() : nullptr;
}

void JumpEventRewardsMarks::RespawnMarks() { RespawnMarks({}); }

void JumpEventRewardsMarks::RespawnMarks(const std::vector<engine::Handle<JumpCrateReward>>& crateRewards) {
    const JumpEventSO& so = Tuning(jumpEventSO);
    roadMat = RoadMaterial();
    if (!roadMat)
        engine::Debug::LogWarning(std::string(kLog) + "the road has no material: no bands are painted");
    auto setFloat = [this](const std::string& name, float v) {
        if (roadMat) roadMat->SetFloat(name, v);
    };
    // The bands are zeroed first because the loop below writes only those of crates still to be
    // won; a band left out would keep its old width.
    for (int band = 0; band < kMaxBands; ++band) setFloat("_LandPoint" + BandName(band) + "Size", 0.0f);
    setFloat("_LandingAlpha", so.GetMarkColor(0).a);
    setFloat("_LandingLineSize", 0.0f);

    for (const auto& label : crateRewards)
        if (JumpCrateReward* live = label.Get()) live->SetShown(false);
    // Old placements are stopped before their marks are destroyed, so none resumes for a mark of
    // the previous build.
    for (engine::RoutineHandle& routine : placing_) StopCoroutine(routine);
    placing_.clear();
    for (const auto& spawned : marks)
        if (JumpEventMark* m = spawned.Get()) engine::Destroy(&m->gameObject());
    marks.clear();

    const auto& config = FbRemoteConfig::longestJumpDifficultiesConfig;
    const int id = EventLongestJumpController::currentDifficultyId;
    if (id < 0 || static_cast<std::size_t>(id) >= config.difficulties.size()) {
        engine::Debug::LogWarning(std::string(kLog) + "no difficulty " + std::to_string(id) + ": no marks");
        if (roadRenderer) roadRenderer->SetSharedMaterial(roadMat);
        return;
    }
    // CheckIsBoxAvailable takes an index that runs through all difficulties, so the boxes of the
    // earlier ones are added up. With 3 and 4 boxes before difficulty 2, sum is 7 and its crate 1
    // is asked for as 8.
    int sum = 0;
    for (int before = 0; before < id; ++before)
        sum += static_cast<int>(config.difficulties[static_cast<std::size_t>(before)].boxes.size());
    const LongestJumpDifficulty& difficulty = config.difficulties[static_cast<std::size_t>(id)];
    const auto& distances = difficulty.distances;
    int count = static_cast<int>(distances.size());
    if (count > kMaxBands) {
        engine::Debug::LogWarning(std::string(kLog) + "difficulty " + difficulty.difficulty + " has " +
                                  std::to_string(count) + " crates; the road shows the first " +
                                  std::to_string(kMaxBands));
        count = kMaxBands;
    }
    auto available = [sum](int i) { return EventLongestJumpController::CheckIsBoxAvailable(sum + i); };

    int placed = 0;
    for (int i = 0; i < count; ++i) {
        if (!available(i)) continue;
        // Skips unavailable crates, so that this band runs on to the next one still to be won.
        // With distances 40, 50 and 60 and crate 1 gone, crate 0 spans 40 to 60 and crate 2 spans
        // 60 to 65.
        int next = i + 1;
        while (next < count && !available(next)) ++next;
        const float start = static_cast<float>(distances[static_cast<std::size_t>(i)]);
        const float distanceMax =
            next < count
                ? static_cast<float>(distances[static_cast<std::size_t>(next)])
                : static_cast<float>(distances[static_cast<std::size_t>(count - 1)]) + kLastBandLength;
        // Only the first crate still to be won sets the offset; with landingStartOffsetDiff at 36,
        // a threshold of 40 gives 4.
        if (placed == 0) setFloat("_LandingOffset", start - landingStartOffsetDiff);
        // Colour and band letter follow the crate's own index, so they stay the same when earlier
        // crates have been won.
        const engine::Color colour = so.GetMarkColor(i);
        if (roadMat) roadMat->SetColor("_Color" + BandName(i), colour);
        setFloat("_LandPoint" + BandName(i) + "Size", distanceMax - start);
        ++placed;
        const std::string boxName = static_cast<std::size_t>(i) < difficulty.boxes.size()
                                        ? difficulty.boxes[static_cast<std::size_t>(i)].box_name
                                        : std::string();
        engine::Handle<JumpCrateReward> label;
        if (static_cast<std::size_t>(i) < crateRewards.size())
            label = crateRewards[static_cast<std::size_t>(i)];
        placing_.push_back(
            StartCoroutine(PlaceMark({i, start, distanceMax, colour, boxName, placed, label})));
    }
    if (engine::Renderer* road = roadRenderer.Get()) road->SetSharedMaterial(roadMat);
}

// Places one mark in three stages: ground under the threshold, ground at the band's end, then the
// crate after its delay. The plan is taken by value because the coroutine outlives the loop turn
// that built it.
engine::Routine JumpEventRewardsMarks::PlaceMark(MarkPlan plan) {
    if (!mark) {
        engine::Debug::LogError(std::string(kLog) + "no mark template: crate " + std::to_string(plan.index) +
                                " has no mark");
        co_return;
    }
    const engine::Transform* lip = startJumpPlace.Get();
    if (!lip) {
        engine::Debug::LogError(std::string(kLog) + "no lip to measure from: crate " +
                                std::to_string(plan.index) + " has no mark");
        co_return;
    }
    engine::Prefab held = *mark;
    held.active = false;
    engine::GameObject& copy = engine::Instantiate(held, marksParent.Get());
    engine::Handle<JumpEventMark> markHandle(copy.GetComponent<JumpEventMark>());
    if (!markHandle) {
        engine::Debug::LogError(std::string(kLog) + "the mark template has no mark component");
        engine::Destroy(&copy);
        co_return;
    }
    markHandle->Initialize(plan.colour, plan.index);
    // Registered before the first wait, so that a respawn during the search finds the mark and
    // destroys it.
    marks.push_back(markHandle);
    engine::Transform& at = copy.transform();
    const engine::Vector3 scale = at.localScale();
    // The z scale is half the band's length: a band from 40 to 60 gives 10.
    at.SetLocalScale({scale.x, scale.y, (plan.end - plan.start) * 0.5f});

    const engine::Vector3 lipPosition = lip->position();
    const engine::Vector3 ahead = lip->forward();
    const float minStep = std::max(step, JumpGroundSearch::kMinStep);
    const float length = plan.end - plan.start;
    // Mark and end point start as projections along the lip's direction, and stay there if no
    // probe meets the ground.
    at.SetPosition(lipPosition + ahead * plan.start);
    engine::Vector3 endPoint = at.position() + ahead * length;
    engine::RaycastHit hit;

    JumpGroundSearch search(lipPosition, ahead, plan.start, step, groundLayer);
    while (search.Next()) {
        if (search.hitGround()) at.SetPosition(search.point());
        co_await engine::NextFrame{};
        // The mark can be destroyed during the wait, and the references copy and at would then
        // point to a dead object.
        if (!markHandle) co_return;
    }
    // Also true when the search gave up after a hit; the band's end is then searched from the last
    // ground point found.
    const bool ground = search.hitGround();
    if (search.outcome() == JumpGroundSearch::Outcome::NoGround)
        engine::Debug::LogWarning(std::string(kLog) + "no ground below the mark of crate " +
                                  std::to_string(plan.index) + " at " + Metres(plan.start) +
                                  ": it stays at the lip's projection");
    else if (search.outcome() == JumpGroundSearch::Outcome::GaveUp)
        engine::Debug::LogWarning(
            std::string(kLog) + "the ground search of crate " + std::to_string(plan.index) + " stopped at " +
            Metres(engine::Vector3::Distance(lipPosition, at.position())) + " from the lip");
    const float lipDistance = search.lipDistance();

    // Then the band's end: shortens the probe ahead of the mark until the ground point's
    // straight distance from the mark falls to the band's length.
    if (ground) {
        const engine::Vector3 from = at.position();
        float q = length;
        // Seeded with the mark's distance from the lip, so the loop starts only when the band is
        // shorter than that. The first hit replaces it with a distance from the mark.
        float markDistance = lipDistance;
        bool endGround = false;
        // With a level direction, a length of 20 and ground 15 lower at that point, the first hit
        // is 25 away, so q shrinks by minStep until a hit lies within 20.
        for (int probes = 0; length < markDistance; ++probes) {
            if (probes >= JumpGroundSearch::kMaxProbes || q < 0.0f) {
                engine::Debug::LogWarning(std::string(kLog) + "the band end search of crate " +
                                          std::to_string(plan.index) + " stopped");
                break;
            }
            if (engine::Physics::Raycast(from + ahead * q + engine::Vector3::up() * kEndProbeLift,
                                         engine::Vector3::down(), hit, JumpGroundSearch::kProbeLength,
                                         groundLayer)) {
                endPoint = hit.point;
                markDistance = engine::Vector3::Distance(from, hit.point);
                endGround = true;
            } else if (!endGround) {
                engine::Debug::LogWarning(std::string(kLog) + "no ground at the band end of crate " +
                                          std::to_string(plan.index) + ": it stays at its projection");
                break;
            }
            // A miss after an earlier hit also gets here, and keeps the last end point.
            q -= minStep;
            co_await engine::NextFrame{};
            if (!markHandle) co_return;
        }
    }

    // Forward points from the band's end back to the mark, so the stretched z axis follows the
    // slope between the two points.
    at.SetRotation(engine::Quaternion::LookRotation(at.position() - endPoint));
    copy.SetActive(true);
    if (JumpCrateReward* label = plan.label.Get()) label->SetLineTarget(*markHandle, cam.Get(), plan.index);

    // The plan's placed counts from 1, so with a show delay of 0.2 the crates wait 0.2, 0.4 and
    // 0.6 seconds after their own marks stand.
    co_await engine::WaitForSeconds{Tuning(jumpEventSO).GetCrateShowDelay() *
                                    static_cast<float>(plan.placed)};
    if (JumpEventMark* m = markHandle.Get()) m->ShowCrate(plan.boxName);
}

void JumpEventRewardsMarks::SetLandLine(float distance, float size) {
    auto material = RoadMaterial();
    if (!material) return;
    // NaN or infinity hides the line instead of reaching the material.
    if (!std::isfinite(distance)) {
        material->SetFloat("_LandingLineSize", 0.0f);
        return;
    }
    material->SetFloat("_LandingLinePosition", distance - landingStartOffsetDiff);
    material->SetFloat("_LandingLineSize", size);
}

void JumpEventRewardsMarks::ShowLandLine(float distance) {
    SetLandLine(distance, Tuning(jumpEventSO).GetLandLineSize());
}

void JumpEventRewardsMarks::ShowLandLineUi(float distance) {
    SetLandLine(distance, Tuning(jumpEventSO).GetPersonalBestLineSize());
}

void JumpEventRewardsMarks::HideLandLine() {
    if (auto material = RoadMaterial()) material->SetFloat("_LandingLineSize", 0.0f);
}

engine::Transform* JumpEventRewardsMarks::GetMarkTransform(int index) const {
    // Searched by the crate's index, not by position in the list, since crates already won have no
    // mark.
    for (const auto& spawned : marks)
        if (JumpEventMark* m = spawned.Get(); m && m->index() == index) return m->GetLineTarget();
    return nullptr;
}

void JumpEventRewardsMarks::TriggerMarkCrateAnimation(int markIndex, float delay) {
    for (const auto& spawned : marks)
        if (JumpEventMark* m = spawned.Get(); m && m->index() == markIndex) {
            m->TriggerAnimation(delay);
            return;
        }
}
