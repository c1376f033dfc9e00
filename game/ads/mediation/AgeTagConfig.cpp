/*
 * Turns the age gate's JSON text into a usable AgeTagConfig and supplies the built-in one. Parse
 * reads into AgeTagConfigText, then either refuses the text or copies the fields over, fills
 * missing scenarios from Default() and reports the gaps as notes. It changes no shared state, so
 * the caller decides whether the result comes into force.
 */
#include "game/ads/mediation/AgeTagConfig.h"

#include <tuple>

#include "engine/format/AsciiText.h"
#include "engine/json/Json.h"

namespace QEL::Ads {

namespace {

// The text as read: the keys that decide whether the configuration can be used are
// optional here, so that their absence can be told from a zero value.
struct AgeTagConfigText {
    std::optional<bool> SystemEnabled;
    bool AutoComplete = false;
    int TagForChildDirectedTreatment = 0;
    int tag_for_under_age_of_consent = 0;
    std::string DefaultDate;
    int DefaultAge = 0;
    std::optional<std::string> ESRB;
    std::optional<std::map<std::string, std::string>> Scenarios;
};

[[maybe_unused]] inline constexpr auto EngineJsonFields(const AgeTagConfigText*) {
    using T = AgeTagConfigText;
    // The keys are spelt as they look after Parse has lower-cased the text, so a new field needs a
    // lower-case key even when its member has capitals.
    return std::tuple{engine::JsonField("systemenabled", &T::SystemEnabled),
                      engine::JsonField("autocomplete", &T::AutoComplete),
                      engine::JsonField("tagforchilddirectedtreatment", &T::TagForChildDirectedTreatment),
                      engine::JsonField("tag_for_under_age_of_consent", &T::tag_for_under_age_of_consent),
                      engine::JsonField("defaultdate", &T::DefaultDate),
                      engine::JsonField("defaultage", &T::DefaultAge),
                      engine::JsonField("esrb", &T::ESRB),
                      engine::JsonField("scenarios", &T::Scenarios)};
}

// Each key here must also be in Default().Scenarios: Parse fetches the replacement with at(),
// which throws for a missing key.
constexpr const char* kScenarioKeys[] = {"age<rating", "age=rating", "age>rating"};

}  // namespace

AgeTagConfig AgeTagConfig::Default() {
    AgeTagConfig config;
    config.SystemEnabled = false;
    config.AutoComplete = true;
    config.TagForChildDirectedTreatment = 13;
    config.tag_for_under_age_of_consent = 13;
    config.DefaultDate = "24.05.1998";
    config.DefaultAge = 21;
    config.ESRB = "E";
    config.Scenarios = {
        {"age<rating", "user_age"}, {"age=rating", "user_age"}, {"age>rating", "content_rating"}};
    return config;
}

std::optional<AgeTagConfig> AgeTagConfig::Parse(std::string_view text, std::vector<std::string>* notes,
                                                std::string* error) {
    auto note = [&](std::string line) {
        if (notes) notes->push_back(std::move(line));
    };
    // Lower-casing reaches the values as well as the keys: a scenario value "User_Age" is read as
    // "user_age" and a rating "M17+" as "m17+". Only the rating is turned back, further down.
    auto read = engine::JsonMapper::Deserialize<AgeTagConfigText>(engine::ascii::ToLower(text));
    if (!read) {
        if (error) *error = read.error();
        return std::nullopt;
    }
    if (!read->SystemEnabled) {
        if (error) *error = "no \"systemenabled\"";
        return std::nullopt;
    }
    AgeTagConfig config;
    config.SystemEnabled = *read->SystemEnabled;
    config.AutoComplete = read->AutoComplete;
    config.TagForChildDirectedTreatment = read->TagForChildDirectedTreatment;
    config.tag_for_under_age_of_consent = read->tag_for_under_age_of_consent;
    config.DefaultDate = read->DefaultDate;
    config.DefaultAge = read->DefaultAge;
    // An empty string counts as no rating, the same as an absent key. Upper-casing restores the
    // form of the rating keys: "e10+" becomes "E10+".
    if (read->ESRB && !read->ESRB->empty()) {
        config.ESRB = engine::ascii::ToUpper(*read->ESRB);
    } else {
        note("no rating: the application's own rating stays");
    }
    const AgeTagConfig builtIn = Default();
    if (read->Scenarios) config.Scenarios = *read->Scenarios;
    for (const char* key : kScenarioKeys) {
        // Only gaps are filled; an entry that is present stays, whatever its value. If the text
        // gives just "age=rating" as "custom_age", that is kept, "age<rating" becomes "user_age",
        // "age>rating" becomes "content_rating", and two notes are made.
        if (config.Scenarios.count(key)) continue;
        config.Scenarios[key] = builtIn.Scenarios.at(key);
        note(std::string("no scenario \"") + key + "\": the built-in one is used");
    }
    return config;
}

std::string AgeTagConfig::ToDebug() const {
    auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
    std::string out;
    out += "SystemEnabled: " + flag(SystemEnabled) + "\n";
    out += "AutoComplete: " + flag(AutoComplete) + "\n";
    out += "TagForChildDirectedTreatment: " + std::to_string(TagForChildDirectedTreatment) + "\n";
    out += "tag_for_under_age_of_consent: " + std::to_string(tag_for_under_age_of_consent) + "\n";
    out += "DefaultDate: " + DefaultDate + "\n";
    out += "DefaultAge: " + std::to_string(DefaultAge) + "\n";
    out += "ESRB: " + ESRB + "\n";
    out += "Scenarios:\n";
    // The map is sorted by key, and '<', '=' and '>' follow one another in ASCII, so the built-in
    // scenarios print in the order below, at and above the rating.
    for (const auto& [key, value] : Scenarios) out += key + "=" + value + ";\n";
    return out;
}

}  // namespace QEL::Ads
