// Static calls on Android classes by name, the locale plugin and the library's log.
#include <gtest/gtest.h>

#include "engine/log/ClassLog.h"
#include "game/ads/mediation/AndroidJavaClassCustom.h"
#include "game/ads/mediation/LocaleGetter.h"
#include "game/ads/mediation/Logger.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Ads::Internal::AndroidJavaClassCustom;
using QEL::Ads::Internal::InvalidCastError;
using QEL::Ads::Internal::LocaleGetter;
using QEL::Ads::Internal::Logger;

class InteropTest : public testing_support::EngineTest {
protected:
    void Configure(engine::EngineConfig& config) override {
        config.platform = platform;
        config.deviceCulture = "pt-BR";
    }
    // Read by Configure, so a derived fixture has to change it in its constructor, before the
    // engine is set up.
    engine::RuntimePlatform platform = engine::RuntimePlatform::Android;
};

TEST_F(InteropTest, TheLocalePluginAnswersTheDeviceCulture) {
    // The first GetLocale sets the plugin up, so this check has to come before it.
    EXPECT_FALSE(LocaleGetter::initialized());
    EXPECT_EQ(LocaleGetter::GetLocale(), "pt-BR");
    EXPECT_TRUE(LocaleGetter::initialized());
}

TEST_F(InteropTest, AnAnswerOfAnotherTypeIsAnInvalidCast) {
    AndroidJavaClassCustom locale(LocaleGetter::kPluginClass);
    EXPECT_TRUE(locale.bound());
    // The method answers a string, and asking for an int throws rather than converting.
    EXPECT_THROW((void)locale.CallStatic<int>("getCurrentLocaleString"), InvalidCastError);
    AndroidJavaClassCustom versions("com.qelworks.versioncodechecker.VelmoPlugin");
    // Here the answer is an int, which shows that the refusal above is about the mismatch and not
    // about int itself.
    EXPECT_EQ(versions.CallStatic<int>("getVersionCode"), 1);
}

class NoInteropTest : public InteropTest {
protected:
    NoInteropTest() { platform = engine::RuntimePlatform::LinuxPlayer; }
};

TEST_F(NoInteropTest, WithoutInteropCallsDoNothingAndGiveDefaults) {
    engine::ClassLogCapture log;
    AndroidJavaClassCustom locale(LocaleGetter::kPluginClass);
    // Building the wrapper doesn't throw without interop. bound() is what tells a default from a
    // real answer, since a 0 could be either.
    EXPECT_FALSE(locale.bound());
    locale.CallStatic("getCurrentLocaleString");
    EXPECT_EQ(locale.CallStatic<std::string>("getCurrentLocaleString"), "");
    EXPECT_EQ(locale.CallStatic<int>("getVersionCode"), 0);
    EXPECT_EQ(LocaleGetter::GetLocale(), "");
    EXPECT_TRUE(log.Contains("AndroidJavaClassCustom", "no interop")) << "an error, then warnings only";
}

TEST_F(InteropTest, TheLibrarysLogGoesToTheClassLogUnderTheClassName) {
    engine::ClassLogCapture log;
    Logger::Log("[AgeTagManager] ", "downloaded");
    Logger::LogWarning("[AgeTagManager] ", "cached");
    Logger::LogError("[MockAdSetter] ", "broken");
    // The tag "[AgeTagManager] " becomes the class name without its brackets and space. The level
    // goes into the message, and plain Log adds nothing.
    EXPECT_EQ(log.Messages("AgeTagManager"), (std::vector<std::string>{"downloaded", "warning: cached"}));
    EXPECT_EQ(log.Messages("MockAdSetter"), std::vector<std::string>{"error: broken"});
    // The capture received the lines although the class is off, so capturing doesn't depend on
    // printing.
    EXPECT_FALSE(engine::ClassLog::IsEnabled("AgeTagManager")) << "it prints nothing";
}

}  // namespace
