/*
 * Rides the bike test from start to finish: it writes the parts into the in-memory profile, loads
 * the course, creates the driver, the bike and the jump reporter in that order, then steps frames
 * until the driver is done. The driver does the riding and keeps the results; this code polls
 * done() after each frame and reads the figures, the digest and the failure text at the end. The
 * frame counter is the caller's, so loading and riding draw on one budget.
 */
#include "app/kordavin/BikeTestMode.h"

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "app/kordavin/BikeTestDriver.h"
#include "app/kordavin/RideJumpReport.h"
#include "content/prefabs/BikePrefab.h"
#include "content/scenes/BikeTestCourse.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/format/NumberFormat.h"
#include "game/core/config/PlayerParameters.h"
#include "game/core/data/PartType.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/tables/PartsData.h"
#include "game/ride/bike/PlayerController.h"
#include "game/ride/bike/bicycle_code.h"

namespace {

// EquipParts casts every number below this count to PartType, so crankset has to stay the highest
// value of the enum.
constexpr int kPartTypeCount = static_cast<int>(PartType::crankset) + 1;

// The part of each type the bike rides: the stock part at level 1, or the best part (the
// highest rarity, then the highest id) at its top level. The profile is changed in
// memory only; nothing reaches the backend.
void EquipParts(bool best) {
    // A reference, so that a profile created on the next line becomes the one later readers of
    // Prefs::data get.
    auto& profile = QEL::Firebase::Prefs::data;
    if (!profile) profile = std::make_shared<PrefsData>();
    auto table = PlayerParameters::PartsTable();
    for (int type = 0; type < kPartTypeCount; ++type) {
        // Part 0 at level 1 is the stock choice; it also stands when the table is absent or has no
        // row of this type.
        int id = 0, level = 1;
        if (best && table) {
            const PartData* top = nullptr;
            for (const auto& row : table->parts) {
                if (row.partType != static_cast<PartType>(type)) continue;
                // Rows compare by rarity, then id, then level. Of (rarity 2, id 5, level 1), (2,
                // 5, 3) and (1, 9, 4) the second wins: rarity beats the higher id of the third,
                // and level decides between the first two.
                if (!top || row.rarity > top->rarity || (row.rarity == top->rarity && row.id > top->id) ||
                    (row.rarity == top->rarity && row.id == top->id && row.level > top->level))
                    top = &row;
            }
            if (top) {
                id = top->id;
                level = top->level;
            }
        }
        BikeParts* entry = nullptr;
        for (auto& e : profile->bikeParts)
            if (e.partType == static_cast<PartType>(type)) entry = &e;
        if (!entry) {
            profile->bikeParts.push_back({});
            // Taken after the push_back, which may move the vector's elements and leave an earlier
            // pointer dangling.
            entry = &profile->bikeParts.back();
            entry->partType = static_cast<PartType>(type);
        }
        entry->currentEquipped = id;
        entry->SetCurrentEquipped(id);
        // partLevels is indexed by part id, so it must hold at least id + 1 entries. With id 7 and
        // three levels held it grows to eight, the new ones at level 1, and entry 7 then gets the
        // chosen level.
        if (entry->partLevels.size() <= static_cast<std::size_t>(id))
            entry->partLevels.resize(static_cast<std::size_t>(id) + 1, 1);
        entry->partLevels[static_cast<std::size_t>(id)] = level;
    }
}

std::string F(float v, int decimals) { return engine::NumberFormat::Fixed(v, decimals); }

std::string Statistics(const PlayerParametersSO& s) {
    return "drive " + F(s.legsPower, 1) + ", top speed " + F(s.maxSpeed, 2) + " km/h, brakes " +
           F(s.brakesPower, 1) + ", steer " + F(s.maxSteeringAngle, 1) + " degrees, steering loss " +
           F(s.speedLossOnTurn, 3) + ", damper " + F(s.damper, 1) + ", parts mass " + F(s.mass, 1) + " kg";
}

// to_chars writes neither leading zeros nor a terminator, so the zeros are added here: 0xabc gives
// 0000000000000abc. Sixteen characters hold the largest 64-bit value, so the conversion cannot run
// out of room.
std::string Hex(std::uint64_t v) {
    char text[16];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v, 16);
    std::string digits(text, end);
    return std::string(16 - digits.size(), '0') + digits;
}

}  // namespace

int RunBikeTest(engine::Engine& game, const RunnerMode& mode, int& frame, int lastFrame,
                const std::function<void(const std::string&)>& say) {
    EquipParts(mode.parts == "best");
    engine::SceneManager::LoadScene("BikeTest");
    // The loop ends either on the loaded scene or on the last frame, so the name is tested again
    // below to tell the two apart.
    while (frame < lastFrame && engine::SceneManager::GetActiveScene().name() != "BikeTest") {
        game.Step();
        ++frame;
    }
    if (engine::SceneManager::GetActiveScene().name() != "BikeTest") {
        say("the bike test course did not load within the frames");
        return 3;
    }

    // The hands first, so that they act before the bike in every physics step.
    auto* driver = engine::GameObject::Create("BikeTestDriver").AddComponent<BikeTestDriver>();
    PlayerController& bike =
        content::SpawnBike(content::bike_test::kLevel.start, engine::Quaternion::identity());
    // No frame has run since the driver was made, so its first physics step already finds the
    // bike.
    driver->bike = &bike;
    bike.bicycleCode->SetEnabled(true);
    // The jump cycles and pedalling, told after the figures.
    auto rideLines = std::make_shared<std::vector<std::string>>();
    auto* jumps = engine::GameObject::Create("RideJumpReport").AddComponent<RideJumpReport>();
    jumps->bike = &bike;
    // The lambda shares ownership of the list, so the list lives as long as the reporter keeps the
    // callback, even after this function returns.
    jumps->say = [rideLines](const std::string& line) { rideLines->push_back(line); };
    say("bike test with the " + mode.parts + " parts: " + Statistics(*PlayerParameters::GetConfig(true)));

    while (frame < lastFrame && !driver->done()) {
        game.Step();
        ++frame;
    }
    // Printed however the loop ended, so a run that failed or ran out of frames still shows what
    // it had measured.
    for (const auto& figure : driver->figures()) say(figure.text + (figure.inBand ? "" : "  [OUT OF BAND]"));
    say("pose digest " + Hex(driver->digest()) + " over " + std::to_string(driver->steps()) +
        " physics steps");
    for (const auto& line : *rideLines) say(line);
    // done() is true for a failed run too, so failure needs its own test; without it such a run
    // would return 0.
    if (driver->failed()) {
        say("the bike test stopped: " + driver->failure());
        return 3;
    }
    if (!driver->done()) {
        say("the bike test did not finish within the frames");
        return 3;
    }
    // A figure outside its band is only marked in its printed line and does not change the exit
    // status.
    return 0;
}
