/*
 * Runs the version gate on an engine configured as version 1.2 with code 42. The remote config
 * supplies the accepted versions, CheckVersion turns them into a static verdict, and the gate
 * component acts on that verdict from frame to frame by showing its popup and stopping time. The
 * config is static too, so a test writes its values there before calling the code that reads them.
 * The popup's button is covered separately: a remote link is opened, replaced by the build's store
 * page or, with no usable store page, dropped with an error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/SnuaController.h"
#include "game/core/util/VersionChecker.h"
#include "sdk/android/VersionCodePlugin.h"
#include "tests/support/EngineTest.h"

namespace {

class VersionGateTest : public testing_support::EngineTest {
protected:
    void Configure(engine::EngineConfig& config) override {
        config.version = "1.2";
        config.versionCode = 42;
    }

    // The popup is already hidden when this returns, with no frame run in between. So `popup` has
    // to be assigned while the construction scope is still open: AddComponent itself runs before
    // the gate knows its popup.
    SnuaController& MakeGate(engine::GameObject*& popupOut) {
        engine::Engine::ConstructionScope scope(engine());
        auto& popup = engine::GameObject::Create("UpdatePopup");
        auto& host = engine::GameObject::Create("Snua");
        auto* gate = host.AddComponent<SnuaController>();
        gate->popup = &popup;
        popupOut = &popup;
        return *gate;
    }

    // Returned by reference: an assignment to the result changes the list that the next
    // CheckVersion reads.
    static std::vector<std::string>& Versions() {
        return FbRemoteConfig::snuaConfig.snua.platforms.android.validApplicationVersions;
    }
};

TEST_F(VersionGateTest, VersionCodeComesFromThePluginBoundOnFirstUse) {
    // Has to come before the first GetBundleVersionCode, since that call does the binding.
    EXPECT_FALSE(VersionChecker::initialized());
    EXPECT_EQ(VersionChecker::GetBundleVersionCode(), 42);
    EXPECT_TRUE(VersionChecker::initialized());
    sdk::android::VersionCodePlugin::SetVersionCode(43);
    EXPECT_EQ(VersionChecker::GetBundleVersionCode(), 43) << "asked again, not cached";
    // Two reads make exactly two plugin calls, so the binding step itself does not ask for the
    // code.
    EXPECT_EQ(sdk::android::VersionCodePlugin::getVersionCodeCalls(), 2);
}

TEST_F(VersionGateTest, CheckVersionTable) {
    const struct {
        std::vector<std::string> versions;
        bool valid;
    } cases[] = {
        {{"1.1", "1.2"}, true}, {{"1.2.0"}, false},                   // compared exactly
        {{" 1.2"}, false},      {{"1.3", "1.4"}, false}, {{}, true},  // no list names no version to refuse
    };
    // Each row replaces the previous list. " 1.2" is refused because entries are not trimmed, and
    // the last, empty row follows refused ones, so it also shows the static flag going back to
    // true.
    for (const auto& c : cases) {
        Versions() = c.versions;
        EXPECT_EQ(SnuaController::CheckVersion(), c.valid) << ::testing::PrintToString(c.versions);
        EXPECT_EQ(SnuaController::isVersionValid, c.valid);
    }
}

TEST_F(VersionGateTest, TheGateStaysOpenUntilACheckFailsThenHoldsTheGameEveryFrame) {
    engine::GameObject* popup = nullptr;
    MakeGate(popup);
    EXPECT_FALSE(popup->activeSelf()) << "hidden at creation";
    Step(3);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    Versions() = {"1.3"};
    // The verdict is static, so the gate made above picks it up on its next frame without being
    // told.
    ASSERT_FALSE(SnuaController::CheckVersion());
    Step();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // Another screen closing resets the scale; the gate takes it back the next frame.
    engine::Time::SetTimeScale(1.0f);
    // Hidden by hand as well, so that one frame has to restore both the popup and the scale.
    popup->SetActive(false);
    Step();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);

    Versions() = {"1.2"};
    ASSERT_TRUE(SnuaController::CheckVersion());
    Restart();
    EXPECT_TRUE(SnuaController::isVersionValid) << "a fresh run starts open";
}

TEST_F(VersionGateTest, OnlyHttpsAndStoreLinksAreOpened) {
    engine::GameObject* popup = nullptr;
    auto& gate = MakeGate(popup);
    // Has to match the store page in the build's parameters. It differs from the accepted market
    // link below, so a fallback cannot pass for the remote link.
    const std::string storePage = "market://details?id=com.kordavin.game";
    const std::pair<std::string, bool> links[] = {
        {"https://play.example.com/store/apps/details?id=com.qel.kordavin", true},
        {"market://details?id=com.qel.kordavin", true},
        {"HTTPS://play.example.com/x", true},
        {"http://play.example.com/x", false},
        {"javascript:alert(1)", false},
        {"file:///data/data/app", false},
        {"intent://x#Intent;end", false},
        {"https://", false},
        {"https://a b", false},
        {"", false},
    };
    // The opened links pile up over the loop, so each press must add exactly one. After the fourth
    // link, plain http, the size is 4 and the last entry is the store page.
    std::size_t opened = 0;
    engine::LogCapture log;
    for (const auto& [url, allowed] : links) {
        FbRemoteConfig::snuaConfig.snua.platforms.android.url = url;
        gate.UpdateGameButton();
        ++opened;
        ASSERT_EQ(engine::Application::openedUrls().size(), opened) << url << ": the button is never dead";
        EXPECT_EQ(engine::Application::openedUrls().back(), allowed ? url : storePage);
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the build's store page is opened instead"));
}

// Builds whose parameters name no usable store page: a bad remote link still opens nothing.
class VersionGateWithoutStorePageTest : public VersionGateTest,
                                        public testing::WithParamInterface<const char*> {
protected:
    // The file written first holds the word android, and the second, with android in its name,
    // holds the case's parameters. Both streams are temporaries, so each file is closed before the
    // next statement runs.
    void SetUp() override {
        VersionGateTest::SetUp();
        engine::Resources::Mount(resources.path());
        std::ofstream(resources.path() / "project-plugin-params-current.txt") << "android";
        std::ofstream(resources.path() / "project-plugin-params-config-android.json") << GetParam();
    }
    // A member and not a local of SetUp, so that it lives through the test body.
    testing_support::TempDir resources;
};

TEST_P(VersionGateWithoutStorePageTest, ABadLinkOpensNothing) {
    engine::GameObject* popup = nullptr;
    auto& gate = MakeGate(popup);
    FbRemoteConfig::snuaConfig.snua.platforms.android.url = "http://play.example.com/x";
    engine::LogCapture log;
    gate.UpdateGameButton();
    EXPECT_TRUE(engine::Application::openedUrls().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not opened"));
}

// Names are picked by index, so they must stay in the order of the JSON values below, and an added
// value needs a name at the same position.
std::string ParametersName(const testing::TestParamInfo<const char*>& info) {
    static const char* const names[] = {"NoStorePage", "StorePageNotHttps", "EmptyStorePage"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, VersionGateWithoutStorePageTest,
    testing::Values(R"({"parameters": {"esrb": "T"}})",
                    R"({"parameters": {"store_page_url": "http://play.example.com/x?id=1"}})",
                    R"({"parameters": {"store_page_url": ""}})"),
    ParametersName);

}  // namespace
