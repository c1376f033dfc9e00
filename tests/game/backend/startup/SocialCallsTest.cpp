/*
 * Checks single backend calls of FbFunctions: how often they are sent, what payload they carry and
 * how a reply becomes a callback or a failure text. The fixture calls FbFunctions::Init before a
 * test begins. Rules on backend_ hold, fault or answer a call by its name, and those marked Once
 * apply to a single call.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/backend/FbFunctions.h"
#include "game/core/data/FbClientActions.h"
#include "tests/game/backend/startup/StartupFixture.h"

namespace {

using QEL::Firebase::Core::FbFunctions;

class SocialCallsTest : public startup_test::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        FbFunctions::Init();
    }
};

TEST_F(SocialCallsTest, ATutorialStepGoesOutThreeTimesEachAfterThePreviousEnded) {
    backend_->On("OnSetTutorialStep").Hold();
    FbFunctions::SetTutorialStep(5);
    Step(3);
    ASSERT_EQ(backend_->CallsTo("OnSetTutorialStep").size(), 1u) << "the next waits for this one";
    backend_->ReleaseAll();
    Step(3);
    ASSERT_EQ(backend_->CallsTo("OnSetTutorialStep").size(), 2u);
    // The hold is dropped before the second send is released, so the third is not held but faults.
    // Ten frames then leave room for a fourth, which must not come.
    backend_->ClearRules();
    backend_->On("OnSetTutorialStep").Fault();
    backend_->ReleaseAll();
    Step(10);
    auto calls = backend_->CallsTo("OnSetTutorialStep");
    ASSERT_EQ(calls.size(), 3u) << "a failed send still leads to the next, and there are only three";
    for (const auto& c : calls) EXPECT_EQ(c.payload, std::string("5"));
}

TEST_F(SocialCallsTest, TheNameEscapeOfTheSocialIdCall) {
    struct Case {
        std::string name;
        std::string escaped;
    };
    // A space becomes +, and other escaped characters become % with two lower-case hex digits per
    // UTF-8 byte, so the Cyrillic letter takes two: %d0%96. ASCII letters and - . _ ~ * ( ) pass
    // unchanged.
    const std::vector<Case> cases = {
        {"Ana B&B", "Ana+B%26B"},
        {"", ""},
        {"a@b;c:d<e>f=g?h\"i'j/k\\l!m#n%o+p$q,r{s}t|u^v[w]x`y",
         "a%40b%3bc%3ad%3ce%3ef%3dg%3fh%22i%27j%2fk%5cl%21m%23n%25o%2bp%24q%2cr%7bs%7dt%7cu%5ev%5bw%5dx%60y"},
        {"Ж", "%d0%96"},
        {"tab\there", "tab%09here"},
        {"keep-._~*()", "keep-._~*()"},
    };
    for (const auto& c : cases) EXPECT_EQ(FbFunctions::EscapeName(c.name), c.escaped) << c.name;
}

TEST_F(SocialCallsTest, ThePresetCallbackRunsBeforeItsEventAndNonNumbersFail) {
    std::vector<std::string> order;
    auto sub = FbClientActions::OnSetCurrentPreset.Subscribe(
        [&](int v) { order.push_back("event " + std::to_string(v)); });
    // Spaces around the number are accepted: " 2 " arrives as 2.
    backend_->On("OnSetCurrentPreset").Reply(" 2 ").Once();
    FbFunctions::SetCurrentPreset(
        2, [&](int v) { order.push_back("callback " + std::to_string(v)); },
        [&](const std::string& t) { order.push_back("fail " + t); });
    Step(3);
    EXPECT_EQ(order, (std::vector<std::string>{"callback 2", "event 2"}));
    EXPECT_EQ(backend_->CallsTo("OnSetCurrentPreset")[0].payload, std::string("2"));

    // None of these is a whole number that fits: a word, a value beyond a 32-bit int, nothing at
    // all and a fraction. The failure carries the reply unchanged, and the event, still
    // subscribed, must stay silent.
    for (const char* reply : {"two", "99999999999", "", "2.5"}) {
        order.clear();
        backend_->On("OnSetCurrentPreset").Reply(reply).Once();
        FbFunctions::SetCurrentPreset(
            1, [&](int) { order.push_back("callback"); },
            [&](const std::string& t) { order.push_back("fail " + t); });
        Step(3);
        EXPECT_EQ(order, std::vector<std::string>{std::string("fail ") + reply});
    }
}

TEST_F(SocialCallsTest, FinishedAndNamesCalls) {
    FbFunctions::SetTutorialFinished();
    std::optional<std::string> names;
    backend_->On("OnGetAllFacebookNames").Reply("whatever the backend says").Once();
    FbFunctions::GetFacebookNames([&](const std::string& t) { names = t; }, [](const std::string&) {});
    Step(3);
    auto finished = backend_->CallsTo("OnSetTutorialFinished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_FALSE(finished[0].payload.has_value()) << "no data, not an empty text";
    EXPECT_EQ(names, std::string("whatever the backend says"));

    std::optional<std::string> failure;
    // A canceled call ends in the failure callback with a fixed text, so a caller is not left
    // waiting.
    backend_->On("OnGetAllFacebookNames").Cancel().Once();
    FbFunctions::GetFacebookNames([](const std::string&) {}, [&](const std::string& t) { failure = t; });
    Step(3);
    EXPECT_EQ(failure, std::string("task canceled"));
}

}  // namespace
