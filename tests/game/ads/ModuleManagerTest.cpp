// The module loader: modules made by class name, handlers bound to listener events by name
// (and the four ways a binding fails), methods run by name.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "game/ads/mediation/AdSetupError.h"
#include "game/ads/mediation/ModuleManager.h"
#include "tests/game/ads/FakeAdModules.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Ads::Internal::AdSetupError;
using QEL::Ads::Internal::ModuleManager;

// Nothing is registered beforehand: each test registers the modules, listeners and methods it
// needs.
class ModuleManagerTest : public testing_support::EngineTest {};

TEST_F(ModuleManagerTest, ANameNobodyRegisteredNamesNoClass) {
    EXPECT_FALSE(ModuleManager::InitModule("QEL.Ads.Internal.HeyzapManager"));
    EXPECT_EQ(ModuleManager::adSetter(), nullptr);
    // A plausible name isn't enough: a class name leads to a module just when a factory was
    // registered under it.
    EXPECT_FALSE(ModuleManager::InitModule("QEL.Ads.Internal.AdMobManager"))
        << "no module is part of this build";
}

TEST_F(ModuleManagerTest, OneModuleARunAndTheFirstRegistrationStays) {
    // Made outside the factory, so that the instance the loader holds can be compared with it by
    // identity.
    auto first = std::make_shared<ads_test::FakeModule>();
    int made = 0;
    ModuleManager::RegisterModule("Test.First", [&] {
        ++made;
        return first;
    });
    // Ignored without an error, because the name is taken. Had it replaced the first factory, the
    // loader would hold another instance and made would stay at 0.
    ModuleManager::RegisterModule("Test.First", [] { return std::make_shared<ads_test::FakeModule>(); });
    ModuleManager::RegisterModule("Test.Second", [] { return std::make_shared<ads_test::FakeModule>(); });
    // Shows that the refusal of this name below comes from the module already made and not from a
    // missing registration.
    EXPECT_TRUE(ModuleManager::IsModuleRegistered("Test.Second"));
    EXPECT_TRUE(ModuleManager::InitModule("Test.First"));
    EXPECT_EQ(ModuleManager::adSetter(), first);
    EXPECT_EQ(ModuleManager::GetModuleIAdSetter(), first);
    EXPECT_EQ(ModuleManager::moduleClassName(), "Test.First");
    EXPECT_FALSE(ModuleManager::InitModule("Test.Second")) << "a module exists";
    EXPECT_FALSE(ModuleManager::InitModule("Test.First"));
    // The refused calls don't even run the factory, so no second module is built and thrown away.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ModuleManager::adSetter(), first);
}

TEST_F(ModuleManagerTest, AFreshEngineStartsWithEmptyRegistries) {
    ModuleManager::RegisterModule("Test.First", [] { return std::make_shared<ads_test::FakeModule>(); });
    ASSERT_TRUE(ModuleManager::InitModule("Test.First"));
    // The registries are static, so without this clearing a module from one run would block
    // InitModule in the next.
    Restart();
    EXPECT_FALSE(ModuleManager::IsModuleRegistered("Test.First"));
    EXPECT_EQ(ModuleManager::adSetter(), nullptr);
}

TEST_F(ModuleManagerTest, BoundHandlersHearTheListenersEvents) {
    ads_test::FakeListener listener;
    // Enters the listener's events under a class name. It has to come before the binding, which
    // looks up class and event by name and throws when either is missing.
    listener.Register("Test.Listener");
    std::vector<std::string> heard;
    // The handler is wrapped explicitly because its kind must fit the event: a VoidHandler for
    // events without an argument, a TextHandler for those that carry a string.
    ModuleManager::HookUpDelegate("Test.Listener", "onInterstitialReceivedEvent",
                                  ModuleManager::VoidHandler([&] { heard.push_back("received"); }));
    ModuleManager::HookUpDelegate(
        "Test.Listener", "onRewardedVideoDismissedEvent",
        ModuleManager::TextHandler([&](const std::string& id) { heard.push_back(id); }));
    // Handlers run inside Raise, so the list is complete without a step of the engine.
    listener.onInterstitialReceivedEvent.Raise();
    listener.onRewardedVideoDismissedEvent.Raise("unit-2");
    EXPECT_EQ(heard, (std::vector<std::string>{"received", "unit-2"}));
}

// The names to bind, the kind of handler to offer, and the exact text of the error, since that
// text is what tells the maintainer which name or type is at fault.
struct BindingCase {
    const char* name;
    const char* className;
    const char* eventName;
    bool textHandler;
    const char* message;
};
void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }
class FailedBinding : public ModuleManagerTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(FailedBinding, IsASetUpErrorAndSubscribesNothing) {
    ads_test::FakeListener listener;
    listener.Register("Test.Listener");
    // Two extra entries beside the real events: a member that isn't an event and an event that
    // returns a value. Both names are found, so their rows fail for the kind of member and not for
    // a missing name.
    ModuleManager::RegisterListenerEvent("Test.Listener", "aField", ModuleManager::NotAnEvent{});
    ModuleManager::RegisterListenerEvent("Test.Listener", "onCount", ModuleManager::ReturningEvent{});
    try {
        if (GetParam().textHandler)
            ModuleManager::HookUpDelegate(GetParam().className, GetParam().eventName,
                                          ModuleManager::TextHandler([](const std::string&) {}));
        else
            ModuleManager::HookUpDelegate(GetParam().className, GetParam().eventName,
                                          ModuleManager::VoidHandler([] {}));
        // Reached when the binding didn't throw. An error of another type isn't caught below and
        // fails the test too.
        FAIL() << "bound";
    } catch (const AdSetupError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    // These are the events the two mismatched rows aim at; the type check must come before the
    // subscription, or a handler would be left behind.
    EXPECT_FALSE(listener.onInterstitialReceivedEvent.HasSubscribers());
    EXPECT_FALSE(listener.onRewardedVideoReceivedEvent.HasSubscribers());
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedBinding,
    ::testing::Values(
        BindingCase{"a missing class", "Test.Nobody", "onInterstitialReceivedEvent", false,
                    "Class not found: Test.Nobody"},
        BindingCase{"a missing event", "Test.Listener", "onNothing", false,
                    "Event not found: Test.Listener.onNothing"},
        BindingCase{"a member that is no event", "Test.Listener", "aField", false, "Not a delegate."},
        BindingCase{"an event that returns a value", "Test.Listener", "onCount", true,
                    "Delegate has a return type."},
        BindingCase{
            "a text handler on a plain event", "Test.Listener", "onInterstitialReceivedEvent", true,
            "Handler does not match the event: Test.Listener.onInterstitialReceivedEvent takes no argument"},
        BindingCase{
            "a plain handler on a text event", "Test.Listener", "onRewardedVideoReceivedEvent", false,
            "Handler does not match the event: Test.Listener.onRewardedVideoReceivedEvent takes a text"}),
    testing_support::CaseName{});

TEST_F(ModuleManagerTest, AMethodRunsOnlyWhenRegisteredAndAModuleExists) {
    std::vector<int> ran;
    // Accepted before a module exists. The arguments arrive as std::any, and the any_cast has to
    // name the stored type exactly: an int here, or it throws.
    ModuleManager::RegisterMethod("Test.First", "SetLogs", [&](std::span<const std::any> parameters) {
        ran.push_back(std::any_cast<int>(parameters[0]));
    });
    const std::vector<std::any> parameters{std::any(7)};
    // Without a module the call is dropped and not kept for later: the list at the end holds a
    // single 7, although InitModule succeeds afterwards.
    ModuleManager::RunMethod("Test.First", "SetLogs", parameters);
    EXPECT_TRUE(ran.empty()) << "no module yet";
    ModuleManager::RegisterModule("Test.First", [] { return std::make_shared<ads_test::FakeModule>(); });
    ASSERT_TRUE(ModuleManager::InitModule("Test.First"));
    // An unknown method and an unknown class are both passed over without an exception, unlike a
    // failed binding, which is a set-up error.
    ModuleManager::RunMethod("Test.First", "Other", parameters);
    ModuleManager::RunMethod("Test.Nobody", "SetLogs", parameters);
    ModuleManager::RunMethod("Test.First", "SetLogs", parameters);
    EXPECT_EQ(ran, std::vector<int>{7});
}

}  // namespace
