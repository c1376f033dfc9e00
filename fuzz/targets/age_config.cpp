// The age gate's configuration, downloaded or read from the device's cache: read by its
// reader, which must refuse what cannot be used and never let a text switch the gate off
// without saying so.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/format/AsciiText.h"
#include "fuzz/support/FuzzSupport.h"
#include "game/ads/mediation/AgeTagConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::BeginInput();
    const std::string text(fuzz_support::Text(data, size));
    std::vector<std::string> notes;
    std::string error;
    const auto config = QEL::Ads::AgeTagConfig::Parse(text, &notes, &error);
    if (!config) {
        FUZZ_CHECK(!error.empty(), "a refusal without a reason");
        return 0;
    }
    // The key read by another reader of JSON, escapes and all.
    const auto document = nlohmann::json::parse(engine::ascii::ToLower(text), nullptr, false);
    FUZZ_CHECK(
        document.is_object() && document.contains("systemenabled") && document["systemenabled"].is_boolean(),
        "a configuration taken without its gate switch");
    FUZZ_CHECK(config->ESRB == engine::ascii::ToUpper(config->ESRB), "a rating that is not upper-cased");
    for (const char* key : {"age<rating", "age=rating", "age>rating"})
        FUZZ_CHECK(config->Scenarios.count(key) == 1, std::string("no scenario for ") + key);
    (void)config->ToDebug();
    return 0;
}
