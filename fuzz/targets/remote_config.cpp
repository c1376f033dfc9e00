// Every remote-configuration key. The input's first line names the key
// ("league_config\n{...}"); its value is made the active one and the whole configuration
// is loaded, the other keys holding an empty object. Then the records' derived reads.
#include <array>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "game/core/remote/Encryption.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace {

// The one key whose filler is "1" instead of an empty object when the input names another key.
constexpr std::string_view kLoginPopupKey = "login_popup";

// The keys and their shipped defaults, as the start-up sets them.
struct Keys {
    std::map<std::string, FbRemoteConfig::DefaultValue> shipped;
    std::vector<std::string> names;
    // Views into the strings of `names`, which must therefore stay unchanged for as long as the
    // views are used.
    std::vector<std::string_view> views;
};

// Built on the first call and kept for the whole process, so the defaults are copied before any
// input's values are loaded.
const Keys& TheKeys() {
    static const Keys keys = [] {
        Keys k;
        FbRemoteConfig::LoadDefaults();
        k.shipped = FbRemoteConfig::defaults;
        for (const auto& entry : k.shipped) k.names.push_back(entry.first);
        // A second loop, because growing `names` may move its strings and leave earlier views
        // dangling. Both lists keep the map's sorted order, so one index fits both.
        for (const auto& name : k.names) k.views.emplace_back(name);
        return k;
    }();
    return keys;
}

// Gives a default as text, a number in decimal: 5 becomes "5". The key must be among the shipped
// ones, since `at` throws for an unknown key.
std::string ShippedText(const std::string& key) {
    const auto& value = TheKeys().shipped.at(key);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::to_string(std::get<std::int64_t>(value));
}

// A section's cipher text decrypts to the text its record was read from.
void CheckSection(const std::string& section, const std::string& key, const std::string& chosen,
                  const std::string& value) {
    // An empty section is not decrypted and passes the check below.
    const std::string text = section.empty() ? std::string() : Encryption::DecryptStringAES(section);
    // With "boosters_config" chosen, its section must hold the input's value, while
    // "daily_rewards" must hold "{}". The shipped text is accepted for either, as a load may keep
    // the default.
    const std::string expected = key == chosen ? value : "{}";
    FUZZ_CHECK(section.empty() || text == expected || text == ShippedText(key),
               "the cipher of \"" + key + "\" is of neither its value nor its default");
}

void UseRecords() {
    (void)FbRemoteConfig::longestJumpConfig.startDateTime();
    // Converted before the range check, so the conversion itself also runs on whatever id the load
    // left; the two checks then require an id from 0 to 7 and a scheme of the same number.
    const ControlsType controls = FbRemoteConfig::controlsConfig.controlsType();
    FUZZ_CHECK(
        FbRemoteConfig::controlsConfig.controls_id >= 0 && FbRemoteConfig::controlsConfig.controls_id <= 7,
        "a controls_id outside the schemes was taken");
    FUZZ_CHECK(static_cast<int>(controls) == FbRemoteConfig::controlsConfig.controls_id, "another scheme");

    // The pointer is checked before the loops read through it; the booster and special pack
    // records below follow the same order.
    FUZZ_CHECK(FbRemoteConfig::lootboxOpenTime != nullptr, "no crate opening times");
    for (auto minutes : FbRemoteConfig::lootboxOpenTime->time)
        FUZZ_CHECK(minutes >= 0, "a negative crate opening time was taken");
    // Both int limits and small ids on either side of zero: a lookup has to give a time of zero or
    // more for an id it does not know, too.
    for (std::int32_t id : std::array{INT_MIN, -4, -1, 0, 1, 2, 3, 5, INT_MAX})
        FUZZ_CHECK(FbRemoteConfig::lootboxOpenTime->GetTime(id) >= 0, "a negative opening time");

    FUZZ_CHECK(FbRemoteConfig::boostersConfig != nullptr, "no booster configuration");
    const BoostersData& boosters = *FbRemoteConfig::boostersConfig;
    for (const auto& effect : boosters.boosterEffects) (void)effect.effectEnum();
    for (const Booster& booster : boosters.boosters) {
        for (const auto& level : booster.effects) (void)level.effectEnum();
        // Each booster is asked for effect types 0 to 4, whether or not its own effects include
        // them.
        for (int e = 0; e <= 4; ++e) (void)boosters.GetBonus(booster, static_cast<BoosterEffectType>(e));
    }

    FUZZ_CHECK(FbRemoteConfig::specialPacksConfig != nullptr, "no special packs");
    for (const auto& pack : FbRemoteConfig::specialPacksConfig->special_packs)
        for (auto trigger : pack.triggers)
            FUZZ_CHECK(static_cast<int>(trigger) >= 0 && static_cast<int>(trigger) <= 4,
                       "a trigger of no kind");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::BeginInput();
    const Keys& keys = TheKeys();
    // The returned index refers to `keys.views` and is used on `keys.names`, which has the same
    // order; the body becomes the value of that key.
    const auto selected = fuzz_support::Select(fuzz_support::Text(data, size), keys.views);
    const std::string& chosen = keys.names[selected.index];
    const std::string value(selected.body);

    std::map<std::string, std::string> active;
    // Every key gets its filler first and the chosen one is overwritten afterwards; the other
    // order would lose the input's value.
    for (const auto& name : keys.names) active[name] = name == kLoginPopupKey ? "1" : "{}";
    active[chosen] = value;
    // Set again for each input, so that nothing an earlier run left in this static carries over.
    // Both the defaults and the active values must be in place before LoadValues reads them.
    FbRemoteConfig::defaults = keys.shipped;
    sdk::remoteconfig::FirebaseRemoteConfig::DefaultInstance().SetActiveValues(std::move(active));
    FbRemoteConfig::LoadValues();

    // The records are used first, then each encrypted section is compared with the text it should
    // have come from.
    UseRecords();
    CheckSection(FbRemoteConfig::dailyRewardsData, "daily_rewards", chosen, value);
    CheckSection(FbRemoteConfig::adStreakData, "ad_streak_config", chosen, value);
    CheckSection(FbRemoteConfig::longestJumpData, "event_longest_jump_config_new", chosen, value);
    CheckSection(FbRemoteConfig::longestJumpDifficultiesData, "event_longest_jump_difficulties", chosen,
                 value);
    CheckSection(FbRemoteConfig::lootboxOpenTimeData, "lootbox_open_time", chosen, value);
    CheckSection(FbRemoteConfig::boostersConfigData, "boosters_config", chosen, value);
    CheckSection(FbRemoteConfig::divisionsGeoConfigData, "divisions_geo_config", chosen, value);
    return 0;
}
