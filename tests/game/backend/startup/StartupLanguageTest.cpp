/*
 * Boots the loader scene on a device set to German and checks that popup captions and countdown
 * units come out in German. The texts are read only once the progress line for the login popup has
 * been raised.
 */
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFind.h"
#include "game/core/util/EditorFix.h"
#include "game/services/localization/LocalizationManager.h"
#include "game/services/sound/SoundsController.h"
#include "tests/game/backend/startup/StartupFixture.h"

namespace {

using QEL::Localization::LocalizationManager;

class StartupLanguageTest : public startup_test::StartupTest {
protected:
    void Configure(engine::EngineConfig& config) override {
        config.systemLanguage = engine::SystemLanguage::German;
    }
    std::string Caption(const std::string& button) {
        auto* text = engine::FindWidget<engine::Text>("LoginPopup/Panel/" + button + "/Caption");
        // A missing caption gives a readable mismatch instead of a null access.
        return text ? text->text() : "(none)";
    }
};

TEST_F(StartupLanguageTest, TheBootSceneSpeaksTheDevicesLanguageAndCountdownsToo) {
    // 125 minutes split into 2 hours and 5 minutes; the unit keys stand in the text until the
    // loader has brought a language.
    const engine::TimeSpan span = engine::TimeSpan::FromMinutes(125);
    EXPECT_EQ(EditorFix::ToTimeString(span), "2time_hours 5time_minutes");  // before the loader's start
    Boot();
    ASSERT_TRUE(StepUntil([this] { return Said("login popup shown"); }));
    EXPECT_EQ(LocalizationManager::CurrentLangId(), "de");
    EXPECT_EQ(EditorFix::ToTimeString(span), "2Std 5Min");
    EXPECT_EQ(Caption("GuestButton"), "Als Gast spielen");
    EXPECT_EQ(Caption("FacebookButton"), "Weiter mit Facebook");
    ASSERT_NE(SoundsController::instance(), nullptr);
    EXPECT_EQ(SoundsController::instance()->fxList->ClipNames(),
              (std::vector<std::string>{"menu_click", "Countdown", "show_item", "upgrade_part"}));
}

}  // namespace
