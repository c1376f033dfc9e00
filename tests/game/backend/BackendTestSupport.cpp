/*
 * Builds a profile from the login fixture; a parse failure fails the test but still returns a
 * default PrefsData, so the pointer is never null.
 */
#include "tests/game/backend/BackendTestSupport.h"

#include "engine/json/Json.h"
#include "sdk/localbackend/LocalBackend.h"

namespace testing_support {

std::shared_ptr<PrefsData> BackendTest::ShippedProfile() {
    auto parsed =
        engine::JsonMapper::Deserialize<PrefsData>(sdk::backend::ShippedFixtures().at("OnPlayerLoginV3"));
    EXPECT_TRUE(parsed.ok()) << parsed.error();
    return std::make_shared<PrefsData>(parsed.ok() ? parsed.take() : PrefsData{});
}

}  // namespace testing_support
