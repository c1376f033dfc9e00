/*
 * Tests the dependency check and the sign-ins, which return tasks that finish on later frames. A
 * script queued on each operation decides whether a call succeeds, faults, is canceled, waits or
 * is held, and calls take the queued steps in order. Stepping the engine moves the calls forward,
 * while the completion itself runs on a worker. The default Auth keeps the current user between
 * calls and across a restart, so the order of sign-ins within a test matters.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Executor.h"
#include "sdk/auth/App.h"
#include "sdk/auth/Auth.h"
#include "tests/support/EngineTest.h"

namespace {

using sdk::ScriptStep;
using sdk::auth::App;
using sdk::auth::Auth;
using sdk::auth::DependencyStatus;
using sdk::auth::User;

class AuthTest : public testing_support::EngineTest {
protected:
    // Steps frame by frame until the task ends in any way, success or not, and gives up with false
    // after maxFrames. A task that is already complete costs no frame. At 60 frames a second the
    // default limit is ten seconds.
    template <class T>
    bool StepUntilDone(const engine::Task<T>& task, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) Step();
        return task.IsCompleted();
    }
};

TEST_F(AuthTest, DependencyStatusNamesArePrintable) {
    EXPECT_EQ(sdk::auth::DependencyStatusName(DependencyStatus::Available), "Available");
    EXPECT_EQ(sdk::auth::DependencyStatusName(DependencyStatus::UnavailableDisabled), "UnavailableDisabled");
    EXPECT_EQ(sdk::auth::DependencyStatusName(DependencyStatus::UnavailableUpdateRequired),
              "UnavailableUpdateRequired");
}

TEST_F(AuthTest, DependencyCheckEndsOnAWorkerOnALaterFrameWithTheScriptedStatus) {
    App::DefaultInstance().SetStatus(DependencyStatus::UnavailableMissing);
    auto task = App::CheckAndFixDependenciesAsync();
    EXPECT_FALSE(task.IsCompleted()) << "never inside the call";
    std::thread::id completedOn;
    const auto mainThread = std::this_thread::get_id();
    engine::InlineExecutor inlineExec;
    // The inline executor runs the continuation on whichever thread completes the task, so the
    // recorded id tells where the completion took place.
    task.ContinueWith([&](const auto&) { completedOn = std::this_thread::get_id(); }, inlineExec);
    ASSERT_TRUE(StepUntilDone(task));
    EXPECT_EQ(task.Result(), DependencyStatus::UnavailableMissing);
    EXPECT_NE(completedOn, mainThread);
    EXPECT_EQ(App::DefaultInstance().checkCount(), 1);
}

TEST_F(AuthTest, DependencyCheckFaultsCancelsAndWaitsAsScripted) {
    auto& check = App::DefaultInstance().check();
    // Three steps for the three calls below, matched in call order. The delay holds back only the
    // third, so the first two end while it still waits.
    check.Push(ScriptStep::Refuse());
    check.Push(ScriptStep::Cancel());
    check.Push(ScriptStep::Succeed().After(2.0));
    auto faulted = App::CheckAndFixDependenciesAsync();
    auto canceled = App::CheckAndFixDependenciesAsync();
    auto late = App::CheckAndFixDependenciesAsync();
    Step(2);
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_FALSE(late.IsCompleted());
    Step(60);  // one second
    EXPECT_FALSE(late.IsCompleted());
    // 62 frames have passed of the 120 that two seconds take, so about 58 remain and the limit of
    // 90 leaves some room.
    ASSERT_TRUE(StepUntilDone(late, 90));
    EXPECT_EQ(late.Result(), DependencyStatus::Available);
}

TEST_F(AuthTest, AnonymousSignInWhileAnonymousIsCurrentReturnsTheSameUser) {
    auto& auth = Auth::DefaultInstance();
    auto first = auth.SignInAnonymouslyAsync();
    ASSERT_TRUE(StepUntilDone(first));
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(first.Result().isAnonymous);
    auto second = auth.SignInAnonymouslyAsync();
    ASSERT_TRUE(StepUntilDone(second));
    EXPECT_EQ(second.Result(), first.Result());

    // A provider sign-in replaces the anonymous user; a new anonymous sign-in then
    // makes a new user, and only making the old one current again brings it back.
    auto credential = sdk::auth::SocialAuthProvider::GetCredential("token-abc");
    ASSERT_TRUE(credential);
    auto social = auth.SignInWithCredentialAsync(*credential);
    ASSERT_TRUE(StepUntilDone(social));
    EXPECT_FALSE(social.Result().isAnonymous);
    EXPECT_EQ(auth.CurrentUser(), social.Result());

    // Takes the whole user as returned by the first sign-in; the anonymous user is still known
    // although another one replaced it.
    auto restored = auth.UpdateCurrentUserAsync(first.Result());
    ASSERT_TRUE(StepUntilDone(restored));
    EXPECT_EQ(auth.CurrentUser(), first.Result());

    // With nobody signed in there is no anonymous user to reuse, so the next sign-in has to make
    // one with a new id.
    auth.SignOut();
    auto fresh = auth.SignInAnonymouslyAsync();
    ASSERT_TRUE(StepUntilDone(fresh));
    EXPECT_NE(fresh.Result().userId, first.Result().userId);
}

TEST_F(AuthTest, FailedSignInsLeaveTheCurrentUserAndUnknownUsersCannotBeRestored) {
    auto& auth = Auth::DefaultInstance();
    auto guest = auth.SignInAnonymouslyAsync();
    ASSERT_TRUE(StepUntilDone(guest));
    // Queued on the credential sign-in alone, so the guest's sign-in above was not affected by
    // them.
    auth.credentialSignIn().Push(ScriptStep::Refuse());
    auth.credentialSignIn().Push(ScriptStep::Cancel());
    auto credential = *sdk::auth::PlayGamesAuthProvider::GetCredential("code");
    auto faulted = auth.SignInWithCredentialAsync(credential);
    auto canceled = auth.SignInWithCredentialAsync(credential);
    ASSERT_TRUE(StepUntilDone(faulted));
    ASSERT_TRUE(StepUntilDone(canceled));
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_EQ(auth.CurrentUser(), guest.Result());

    // This id was never signed in here, so the task faults instead of creating the user, and the
    // guest stays current.
    auto stranger = auth.UpdateCurrentUserAsync(User{"someone-else", true, "anonymous"});
    ASSERT_TRUE(StepUntilDone(stranger));
    EXPECT_TRUE(stranger.IsFaulted());
    EXPECT_EQ(auth.CurrentUser(), guest.Result());

    // An empty token gives no credential at all. Callers have to check the result before
    // dereferencing it, as the tests with fixed non-empty tokens can skip doing.
    EXPECT_FALSE(sdk::auth::PlayGamesAuthProvider::GetCredential(""));
    EXPECT_FALSE(sdk::auth::SocialAuthProvider::GetCredential(""));
}

TEST_F(AuthTest, TheSameProviderAccountIsTheSameUserAndTheUserSurvivesARestart) {
    auto credential = *sdk::auth::PlayGamesAuthProvider::GetCredential("authcode-player-7");
    auto a = Auth::DefaultInstance().SignInWithCredentialAsync(credential);
    ASSERT_TRUE(StepUntilDone(a));
    // Copied by value before the restart, as the comparison below needs it after the engine that
    // made it is gone.
    const User signedIn = a.Result();
    EXPECT_EQ(signedIn.userId.find("authcode"), std::string::npos) << "the secret is not in the user id";

    Restart();
    // Nobody has signed in on the new engine yet, so this user can only come from what was stored.
    EXPECT_EQ(Auth::DefaultInstance().CurrentUser(), signedIn);
    auto b = Auth::DefaultInstance().SignInWithCredentialAsync(credential);
    ASSERT_TRUE(StepUntilDone(b));
    EXPECT_EQ(b.Result(), signedIn);
}

TEST_F(AuthTest, HeldSignInsWaitForRelease) {
    auto& auth = Auth::DefaultInstance();
    auto manual = std::make_shared<engine::ManualExecutor>();
    // Replaces the worker threads with a queue that runs when told to, which makes the hand-over
    // between frame and worker visible step by step.
    auth.SetWorkers(manual);
    auth.anonymousSignIn().Push(ScriptStep::Succeed().Held());
    auto task = auth.SignInAnonymouslyAsync();
    Step(30);
    EXPECT_EQ(sdk::StandInPump::HeldCount(), 1u);
    // While the call is held nothing has been queued for the worker, so 30 frames bring it no
    // closer to its end.
    EXPECT_EQ(manual->pending(), 0u);
    EXPECT_EQ(sdk::StandInPump::ReleaseHeld(), 1);
    // Releasing does not complete the task; a frame has to pass before its completion goes to the
    // worker, and RunAll then carries it out.
    Step();
    EXPECT_FALSE(task.IsCompleted()) << "the completion waits for the worker";
    manual->RunAll();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

}  // namespace
