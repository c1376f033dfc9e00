#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QEL::Ads {

// The age gate's configuration. In its JSON every key is lower-case ("systemenabled",
// "tag_for_under_age_of_consent", …), since the whole text is lower-cased before it is read.
struct AgeTagConfig {
    bool SystemEnabled = false;
    bool AutoComplete = false;
    // Highest age (inclusive) that gets the tag; -1: the tag is not set.
    int TagForChildDirectedTreatment = 0;
    int tag_for_under_age_of_consent = 0;
    // The birth date the age window shows first, "dd.MM.yyyy".
    std::string DefaultDate;
    // The age of the scenario value "custom_age".
    int DefaultAge = 0;
    // The application's content rating, one of the rating keys; empty when the text gave none.
    std::string ESRB;
    // "age<rating", "age=rating", "age>rating" -> "user_age", "content_rating", "custom_age".
    std::map<std::string, std::string> Scenarios;

    // The built-in configuration: the gate off, tags up to 13, "24.05.1998", 21, "E", the
    // user's age below and at the rating, the rating's age above it.
    static AgeTagConfig Default();

    // Reads a downloaded or cached text: lower-cased, then read by the object mapper (a value
    // of the wrong type fails); keys that are absent leave their field at zero, and the rating
    // is upper-cased. A text without "systemenabled" ({}, a cut or foreign page) counts as
    // unreadable, so that it cannot switch the gate off. No rating leaves ESRB empty (the
    // application's own rating stays); missing scenarios take the built-in ones. `notes`
    // receives what was filled in, `error` why the text was refused.
    static std::optional<AgeTagConfig> Parse(std::string_view text, std::vector<std::string>* notes = nullptr,
                                             std::string* error = nullptr);

    // Every field a line; the scenarios as key=value, each followed by ";" and a line break.
    std::string ToDebug() const;
};

}  // namespace QEL::Ads
