/*
 * Holds the process-wide ad settings and derives the age-dependent ones. Three settings live in
 * preferences with a static copy beside each: the getters read the preference and refresh the
 * copy, the setters write both. SetAgeFilter is the main path: it turns a birth date into an age,
 * compares that with the age of the application's rating, lets the matching scenario pick the age
 * that counts, and stores the resulting content filter. The tag getters depend on the age stored
 * on that path, and the connection, age and consent tests are passed on to functions in
 * AdParameters::current.
 */
#include "game/ads/mediation/AdHelper.h"

#include <charconv>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/StaticReset.h"
#include "engine/format/AsciiText.h"
#include "engine/storage/Preferences.h"
#include "game/ads/mediation/AdParameters.h"
#include "game/ads/mediation/AgeTagManager.h"
#include "game/ads/mediation/Logger.h"

namespace QEL::Ads {

namespace {

constexpr std::string_view kTag = "[AdHelper] ";
constexpr const char* kMediationKey = "mediationSource";
constexpr const char* kFilteringKey = "adContentFiltering";
constexpr const char* kNoAdsKey = "appVersionNoAds";

// Our own test-device ids: the stand-in networks know no others.
const std::vector<std::string> kTestDevices = {"KORDAVIN-TEST-DEVICE-01", "KORDAVIN-TEST-DEVICE-02"};

// The reset repeats the initial values of the definitions below, so a new static needs its value
// in both places. kTestDevices stands above both because statics in one source file are
// initialised in order of definition.
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    AdHelper::testModeEnabled = false;
    AdHelper::testDevices = kTestDevices;
    AdHelper::currentAppVersionNoAds = false;
    AdHelper::mediationSource = AdHelper::MediationSource::adMob;
    AdHelper::adContentFiltering = AdHelper::AdContentFiltering::None;
    AdHelper::appVersionNoAds.clear();
});

// A limit of -1 means that the configuration sets none. With a limit of 12, a stored age of 12
// gives true and 13 gives false; no value is a third answer, different from false.
std::optional<bool> Tag(int limit) {
    const AgeTagConfig& config = AgeTagManager::currentConfig;
    if (limit == -1 || !config.SystemEnabled) return std::nullopt;
    return AgeTagManager::GetAge() <= limit;
}

// Saves at once, so a setting does not wait for some later save.
void Store(const char* key, std::string_view value) {
    engine::Preferences::SetString(key, value);
    engine::Preferences::Save();
}

}  // namespace

bool AdHelper::testModeEnabled = false;
std::vector<std::string> AdHelper::testDevices = kTestDevices;
bool AdHelper::currentAppVersionNoAds = false;
AdHelper::MediationSource AdHelper::mediationSource = AdHelper::MediationSource::adMob;
AdHelper::AdContentFiltering AdHelper::adContentFiltering = AdHelper::AdContentFiltering::None;
std::vector<int> AdHelper::appVersionNoAds;

const char* AdHelper::Name(MediationSource source) {
    switch (source) {
        case MediationSource::heyzap:
            return "heyzap";
        case MediationSource::ironsource:
            return "ironsource";
        case MediationSource::adMob:
            break;
    }
    // Reached for adMob and for a value outside the enum, so the function returns a name on every
    // path.
    return "adMob";
}

const char* AdHelper::Name(AdContentFiltering filtering) {
    switch (filtering) {
        case AdContentFiltering::G:
            return "G";
        case AdContentFiltering::PG:
            return "PG";
        case AdContentFiltering::T:
            return "T";
        case AdContentFiltering::MA:
            return "MA";
        case AdContentFiltering::None:
            break;
    }
    return "None";
}

std::optional<bool> AdHelper::GetTagForChildDirectedTreatmentVal() {
    return Tag(AgeTagManager::currentConfig.TagForChildDirectedTreatment);
}

std::optional<bool> AdHelper::Gettag_for_under_age_of_consentVal() {
    return Tag(AgeTagManager::currentConfig.tag_for_under_age_of_consent);
}

// The comparison is exact because SetMediationSrc writes the text from Name. A missing preference
// reads as empty and gives adMob.
AdHelper::MediationSource AdHelper::MediationSrc() {
    const std::string stored = engine::Preferences::GetString(kMediationKey, "");
    if (stored == "heyzap")
        mediationSource = MediationSource::heyzap;
    else if (stored == "ironsource")
        mediationSource = MediationSource::ironsource;
    else
        mediationSource = MediationSource::adMob;
    return mediationSource;
}

void AdHelper::SetMediationSrc(MediationSource source) {
    mediationSource = source;
    Store(kMediationKey, Name(source));
}

AdHelper::AdContentFiltering AdHelper::AdContentFilteringVal() {
    const std::string stored = engine::Preferences::GetString(kFilteringKey, "");
    for (AdContentFiltering f : {AdContentFiltering::None, AdContentFiltering::G, AdContentFiltering::PG,
                                 AdContentFiltering::T, AdContentFiltering::MA}) {
        // "pg" matches PG. When no name matches, as with a preference not yet written, the static
        // keeps its value and is returned. None is stored as a word of its own, so it can be told
        // from unset.
        if (engine::ascii::EqualsIgnoreCase(stored, Name(f))) {
            adContentFiltering = f;
            break;
        }
    }
    return adContentFiltering;
}

void AdHelper::SetAdContentFilteringVal(AdContentFiltering filtering) {
    adContentFiltering = filtering;
    Store(kFilteringKey, Name(filtering));
}

// A list of 12 and 15 is stored as "12,15,": the text after the last comma is an empty piece, so
// it reads back as 12, 15, 0. A missing preference gives a single 0.
std::vector<int> AdHelper::AppVersionNoAds() {
    const std::string stored = engine::Preferences::GetString(kNoAdsKey, "");
    std::vector<int> versions;
    std::string_view rest = stored;
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        int version = 0;
        if (!piece.empty()) {
            auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), version);
            // The whole piece must be a number: "12a" stops early and " 12" does not start, so
            // both are read as 0. The entry is kept rather than dropped, which leaves the
            // positions of the others unchanged.
            if (ec != std::errc() || end != piece.data() + piece.size()) {
                Internal::Logger::LogWarning(
                    kTag, "unreadable excluded version '" + std::string(piece) + "' read as 0");
                version = 0;
            }
        }
        versions.push_back(version);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    appVersionNoAds = versions;
    return versions;
}

void AdHelper::SetAppVersionNoAds(const std::vector<int>& versions) {
    appVersionNoAds = versions;
    std::string text;
    for (int v : versions) text += std::to_string(v) + ",";
    Store(kNoAdsKey, text);
}

int AdHelper::DateToAge(const engine::DateTime& date) {
    const engine::DateTime today = engine::DateTime::Today();
    int age = today.year() - date.year();
    // The year difference is one too high until the birthday: a difference of 14 gives 13 on the
    // day before it and 14 on the day itself.
    if (today.month() < date.month() || (today.month() == date.month() && today.day() < date.day())) --age;
    return age;
}

// An unknown scenario gives 3, which AgeToAdmobFilter turns into G, the strictest filter it
// returns.
int AdHelper::AgeSelector(std::string_view scenario, int age) {
    if (scenario == "user_age") return age;
    if (scenario == "content_rating") {
        const auto& table = AgeTagManager::esrbToAge;
        auto it = table.find(AdParameters::current.applicationContentRating);
        // SetAgeFilter comes here with a rating it has already found in the table, so the fallback
        // to the user's age serves other callers.
        return it == table.end() ? age : it->second;
    }
    if (scenario == "custom_age") return AgeTagManager::currentConfig.DefaultAge;
    return 3;
}

// In whole years: 16 and up is MA, 12 to 15 is T, 7 to 11 is PG, and anything lower, negative ages
// included, is G. None is not a possible result.
AdHelper::AdContentFiltering AdHelper::AgeToAdmobFilter(int age) {
    if (age > 15) return AdContentFiltering::MA;
    if (age > 11) return AdContentFiltering::T;
    if (age >= 7) return AdContentFiltering::PG;
    return AdContentFiltering::G;
}

void AdHelper::SetAgeFilter(const engine::DateTime& birthDate) {
    const int age = DateToAge(birthDate);
    // The user's real age is stored whatever the scenario picks; the picked age affects the
    // content filter and not the tags.
    AgeTagManager::SetAge(age);
    const std::string& rating = AdParameters::current.applicationContentRating;
    const auto& table = AgeTagManager::esrbToAge;
    auto ratingAge = table.find(rating);
    int filterAge = age;
    if (ratingAge == table.end()) {
        // No age to compare with: the user's own age decides, which never shows a child more
        // than its age allows.
        Internal::Logger::LogWarning(kTag, "rating '" + rating + "' has no age: the user's age filters");
    } else {
        // The key names how the user's age compares with the rating's. With a rating age of 13, an
        // 11-year-old looks up "age<rating"; if that scenario is "content_rating", the filter age
        // becomes 13 and the filter T.
        const char* key = age < ratingAge->second    ? "age<rating"
                          : age == ratingAge->second ? "age=rating"
                                                     : "age>rating";
        const auto& scenarios = AgeTagManager::currentConfig.Scenarios;
        auto scenario = scenarios.find(key);
        if (scenario == scenarios.end()) {
            // Static because `scenario` then points into this map and is still used after the
            // block ends.
            static const AgeTagConfig builtIn = AgeTagConfig::Default();
            scenario = builtIn.Scenarios.find(key);
            Internal::Logger::LogWarning(
                kTag, std::string("no scenario \"") + key + "\": the built-in one is used");
        }
        filterAge = AgeSelector(scenario->second, age);
    }
    SetAdContentFilteringVal(AgeToAdmobFilter(filterAge));
}

// Calling an empty std::function throws, hence the test first. Without a function there is no
// connection.
bool AdHelper::IsConnected() {
    const auto& test = AdParameters::current.isConnected;
    return test ? test() : false;
}

bool AdHelper::AgeTagFinished() {
    const auto& test = AdParameters::current.ageTagFinished;
    // False without a test keeps the manager's set-up routine waiting for the age.
    return test ? test() : false;
}

bool AdHelper::ConsentFinished() {
    const auto& test = AdParameters::current.consentFinished;
    // True without a test, so a game that has no consent step goes straight on to the network
    // module.
    return test ? test() : true;
}

float AdHelper::GetScreenInchSize() {
    float dpi = engine::Screen::dpi();
    // Replaces an unknown density, which would otherwise divide by zero. For comparison, 1600 by
    // 2560 pixels at 320 dpi is 5 by 8 inches, about 9.4 across.
    if (dpi == 0.0f) dpi = 170.0f;
    const float w = static_cast<float>(engine::Screen::width()) / dpi;
    const float h = static_cast<float>(engine::Screen::height()) / dpi;
    return std::sqrt(w * w + h * h);
}

// Both tests are needed: a phone of 1080 by 1920 pixels at 400 dpi is wide enough for the banner
// but measures about 5.5 inches.
bool AdHelper::IsTablet() { return GetScreenInchSize() > 6.0f && CanFitTabletBanner(); }

bool AdHelper::CanFitTabletBanner() { return engine::Screen::width() > 728; }

}  // namespace QEL::Ads
