/*
 * Checks the app rater's settings from two sources: the shipped text resource and the project
 * parameters used as the fallback. Each must hold the keys that DefaultRequiredKeys lists and
 * yield a store link and a plain mail address, so the rater has what it needs from either.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/Resources.h"
#include "game/core/base/ParameterManager.h"
#include "game/services/rater/AppRaterController.h"
#include "game/services/rater/RaterConfig.h"
#include "game/services/rater/RaterLinks.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::ProjectPluginParameters::ParameterManager;
using QEL::Rater::AppRaterController;

class RaterDataTest : public testing_support::EngineTest {};

TEST_F(RaterDataTest, TheShippedTextHoldsEveryRequiredKeyAndIsInForce) {
    const auto text = engine::Resources::LoadText("RemoteDefaults/app_rater_config");
    ASSERT_TRUE(text);
    const auto entries = QEL::Rater::ParseConfigEntries(*text);
    ASSERT_TRUE(entries);
    // No value means that no key is missing; otherwise the failure prints the first one that is.
    EXPECT_EQ(QEL::Rater::FirstMissingRequiredKey(*entries, AppRaterController::DefaultRequiredKeys()),
              std::nullopt);
    AppRaterController::SetConfigOverride(*text, "firebase_remote");
    // Comparing with a filled optional makes an empty one fail as well as false.
    EXPECT_EQ(AppRaterController::DebugConfigValid(), std::optional<bool>(true));
    EXPECT_EQ(AppRaterController::RaterTrigger(), "show_apprater_1");
    EXPECT_TRUE(AppRaterController::RaterEnabled());
    EXPECT_TRUE(QEL::Rater::IsStoreLink(AppRaterController::ReviewUrl()));
    EXPECT_TRUE(QEL::Rater::IsPlainMailAddress(AppRaterController::RaterFeedbackMail()));
}

TEST_F(RaterDataTest, TheProjectParametersHoldEveryRequiredKeySoTheFallbackNeverThrows) {
    for (const std::string& key : AppRaterController::DefaultRequiredKeys()) {
        // Fatal, so Get is not reached with a key that is absent.
        ASSERT_TRUE(ParameterManager::Instance().Has(key)) << key;
        EXPECT_FALSE(ParameterManager::Instance().Get(key).empty()) << key;
    }
    // Runs before the two checks below so that they read the values it loads.
    EXPECT_NO_THROW(AppRaterController::LoadInitialValues());
    EXPECT_TRUE(QEL::Rater::IsStoreLink(AppRaterController::ReviewUrl()));
    EXPECT_TRUE(QEL::Rater::IsPlainMailAddress(AppRaterController::RaterFeedbackMail()));
}

}  // namespace
