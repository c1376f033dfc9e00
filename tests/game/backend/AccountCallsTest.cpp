/*
 * Runs the account, player name and content calls of FbFunctions against the local backend. A test
 * sets a rule or leaves the default reply, starts a call and inspects the payload recorded for it,
 * which is there before any answer. Deliver then brings the answer back on a later frame. Event
 * listeners and callbacks append to one shared list, seq, so a single comparison checks what ran
 * and in which order.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/storage/Preferences.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/FbManager.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "tests/game/backend/BackendTestSupport.h"

namespace {

using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;

class AccountCallsTest : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // Both listeners write to the list the callbacks use, which is how a test can tell that
        // the event came before the callback.
        subs += FbClientActions::OnDownloadUserData.Subscribe([this](std::shared_ptr<PrefsData> p) {
            seq.push_back("OnDownloadUserData");
            fromEvent = p;
        });
        subs += FbClientActions::OnDownloadUserDataFail.Subscribe(
            [this](const std::string& t) { seq.push_back("OnDownloadUserDataFail " + t); });
    }

    std::function<void(std::shared_ptr<PrefsData>)> ProfileSuccess() {
        return [this](std::shared_ptr<PrefsData> p) {
            seq.push_back("OnSuccess");
            fromCallback = p;
        };
    }
    std::function<void(const std::string&)> Fail() {
        return [this](const std::string& t) { seq.push_back("OnFail " + t); };
    }

    engine::SubscriptionBag subs;
    std::vector<std::string> seq;
    std::shared_ptr<PrefsData> fromEvent, fromCallback;
};

TEST_F(AccountCallsTest, LoginSendsTheEncryptedJumpConfigurationAsItWasWhenCalled) {
    FbRemoteConfig::longestJumpData = "q83vEj+eXgB5aGQ=";
    FbFunctions::PlayerLogin(ProfileSuccess(), Fail());
    // Changing the setting after the call, but before the reply, shows that the payload was fixed
    // when the call began.
    FbRemoteConfig::longestJumpData = "changed later";
    ASSERT_EQ(Calls("OnPlayerLoginV3").size(), 1u);
    EXPECT_EQ(Calls("OnPlayerLoginV3")[0].payload, std::optional<std::string>("q83vEj+eXgB5aGQ="));
    EXPECT_TRUE(seq.empty());

    Deliver();
    EXPECT_EQ(seq, (std::vector<std::string>{"OnDownloadUserData", "OnSuccess"}));
    ASSERT_TRUE(fromCallback);
    // Comparing shared_ptr values compares addresses, so two equal copies of the profile would
    // fail here.
    EXPECT_EQ(fromEvent, fromCallback) << "the event and the callback hold the same profile";
    EXPECT_FLOAT_EQ(fromCallback->soft, 500.0f);
    EXPECT_EQ(fromCallback->bikeParts.size(), 8u);
}

TEST_F(AccountCallsTest, TheProfileCallsFailOnTheirEventThenOnFailAndInstallNothing) {
    QEL::Firebase::FbManager::Instance();  // the mirror, which would install a profile
    auto before = ShippedProfile();
    before->soft = 77;
    Prefs::data = before;
    struct Case {
        const char* label;
        std::function<void(sdk::backend::LocalBackend::Rule&)> rule;
        std::string text;
    };
    // A reply that doesn't parse comes back as its own text, while a fault and a cancel have fixed
    // texts. The case with "frame" is valid JSON with a usable soft of 900, yet one bad field in a
    // nested part rejects the whole reply. A missing reply gives empty text, so its expected
    // entries end in a space.
    const std::vector<Case> cases = {
        {"fault", [](auto& r) { r.Fault(); }, "task faulted"},
        {"cancel", [](auto& r) { r.Cancel(); }, "task canceled"},
        {"not JSON", [](auto& r) { r.Raw("<html>502</html>"); }, "<html>502</html>"},
        {"wrong type deep inside",
         [](auto& r) { r.Raw(R"({"soft":900,"bikeParts":[{"partType":"frame"}]})"); },
         R"({"soft":900,"bikeParts":[{"partType":"frame"}]})"},
        {"null", [](auto& r) { r.Raw("null"); }, "null"},
        {"no data", [](auto& r) { r.NoData(); }, ""},
    };
    for (const char* function : {"OnPlayerLoginV3", "OnSecureAccount"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(function) + " / " + c.label);
            seq.clear();
            rig->backend->ClearRules();
            c.rule(rig->backend->On(function));
            if (std::string(function) == "OnPlayerLoginV3") {
                FbFunctions::PlayerLogin(ProfileSuccess(), Fail());
            } else {
                FbFunctions::SecureAccount("old-uid", ProfileSuccess(), Fail());
            }
            Deliver();
            EXPECT_EQ(seq,
                      (std::vector<std::string>{"OnDownloadUserDataFail " + c.text, "OnFail " + c.text}));
            // The pointer check catches a replaced profile, and the 77 catches one changed in
            // place.
            EXPECT_EQ(Prefs::data, before);
            EXPECT_FLOAT_EQ(Prefs::data->soft, 77.0f);
        }
    }
}

// An empty id must arrive as an empty string, which differs from nullopt, a call without a
// payload. Both calls wait for one Deliver, and the event and callback of the first reply run
// before those of the second.
TEST_F(AccountCallsTest, SecureAccountSendsTheOldUserIdAsPlainTextAndAnEmptyOneAsEmptyText) {
    FbFunctions::SecureAccount("Xy7-old-user", ProfileSuccess(), Fail());
    FbFunctions::SecureAccount("", ProfileSuccess(), Fail());
    auto calls = Calls("OnSecureAccount");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].payload, std::optional<std::string>("Xy7-old-user"));
    EXPECT_EQ(calls[1].payload, std::optional<std::string>(""));
    Deliver();
    EXPECT_EQ(seq, (std::vector<std::string>{"OnDownloadUserData", "OnSuccess", "OnDownloadUserData",
                                             "OnSuccess"}));
}

TEST_F(AccountCallsTest, LoginCanBeStartedFromTheSignInsWorkerThread) {
    std::thread signIn([&] { FbFunctions::PlayerLogin(ProfileSuccess(), Fail()); });
    // Joining first means the call has been made before Deliver runs the workers, and that the two
    // threads don't use the fixture at the same time.
    signIn.join();
    Deliver();
    EXPECT_EQ(seq, (std::vector<std::string>{"OnDownloadUserData", "OnSuccess"}));
}

TEST_F(AccountCallsTest, SetPlayerNameSendsANameOnceUntilItChanges) {
    std::vector<std::string> log;
    FbFunctions::SetLogSink([&](const std::string& line) { log.push_back(line); });
    struct Case {
        const char* label;
        std::string stored;
        bool saved;
        std::string name;
        bool sends;
    };
    // A name is sent when it differs from the stored one or when the flag is unset. The second row
    // has equal names but a false flag, so it sends; the last compares empty with empty under a
    // set flag, so it doesn't.
    const std::vector<Case> cases = {
        {"same name, already sent", "Guest12345678", true, "Guest12345678", false},
        {"same name, first login on this device", "Guest12345678", false, "Guest12345678", true},
        {"new name, flag set", "Guest12345678", true, "Ann & Bo", true},
        {"no stored name, empty name, flag set", "", true, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        rig->backend->ClearCalls();
        Prefs::Set("playerName", c.stored);
        Prefs::Set("UserNameSaved", c.saved);
        FbFunctions::SetPlayerName(c.name);
        auto calls = Calls("OnSetPlayerName");
        ASSERT_EQ(calls.size(), c.sends ? 1u : 0u);
        if (c.sends) {
            EXPECT_EQ(calls[0].payload, std::optional<std::string>(c.name));
        }
        // The flag is already set before any reply is delivered, and it stays set in the rows that
        // send nothing.
        EXPECT_TRUE(Prefs::Get("UserNameSaved", false));
        EXPECT_EQ(engine::Preferences::GetString("UserNameSaved"), "True");
    }
    // ClearCalls empties the record but leaves replies pending: the two rows that sent still log a
    // line each here.
    Deliver();
    EXPECT_EQ(log, (std::vector<std::string>{"OnSetPlayerName success. ok", "OnSetPlayerName success. ok"}));
}

TEST_F(AccountCallsTest, AFailedNameUploadIsNotReportedAndTheFlagStays) {
    Prefs::Set("playerName", std::string("Ann"));
    rig->backend->On("OnSetPlayerName").Fault();
    std::vector<std::string> log;
    FbFunctions::SetLogSink([&](const std::string& line) { log.push_back(line); });
    FbFunctions::SetPlayerName("Ann");
    Deliver();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(seq.empty());
    EXPECT_TRUE(Prefs::Get("UserNameSaved", false));
    // The failed upload left the flag set and the name is unchanged, so this second call sends
    // nothing and the count stays at 1.
    FbFunctions::SetPlayerName("Ann");
    EXPECT_EQ(Calls("OnSetPlayerName").size(), 1u);
}

TEST_F(AccountCallsTest, DownloadContentSendsTheVersionRecordAndHandsTheReplyOnUnread) {
    FbRemoteConfig::leagueConfig.maps_version = 3;
    std::vector<std::string> got;
    auto success = [&](const std::string& t) { got.push_back("OnSuccess '" + t + "'"); };
    auto fail = [&](const std::string& t) { got.push_back("OnFail " + t); };

    // Once ties the empty reply to a single call, so each later call gets a rule of its own.
    rig->backend->On("OnDownloadContentV5").Reply("").Once();
    FbFunctions::DownloadContent(true, 12, success, fail);
    FbRemoteConfig::leagueConfig.maps_version = 4;
    ASSERT_EQ(Calls("OnDownloadContentV5").size(), 1u);
    EXPECT_EQ(Calls("OnDownloadContentV5")[0].payload,
              std::optional<std::string>(R"({"mapsVersion":3,"version":12,"isLocalValid":true})"));
    Deliver();

    rig->backend->On("OnDownloadContentV5").NoData().Once();
    FbFunctions::DownloadContent(false, -1, success, fail);
    // Index 1 is the second call, as the record is not cleared in between; it carries the 4 set
    // after the first call.
    EXPECT_EQ(Calls("OnDownloadContentV5")[1].payload,
              std::optional<std::string>(R"({"mapsVersion":4,"version":-1,"isLocalValid":false})"));
    Deliver();
    rig->backend->On("OnDownloadContentV5").Raw("{not json").Once();
    FbFunctions::DownloadContent(true, 1, success, fail);
    Deliver();
    rig->backend->On("OnDownloadContentV5").Fault().Once();
    FbFunctions::DownloadContent(true, 1, success, fail);
    rig->backend->On("OnDownloadContentV5").Cancel().Once();
    FbFunctions::DownloadContent(true, 1, success, fail);
    Deliver();
    EXPECT_EQ(got, (std::vector<std::string>{"OnSuccess ''", "OnSuccess ''", "OnSuccess '{not json'",
                                             "OnFail task faulted", "OnFail task canceled"}));
    EXPECT_TRUE(seq.empty()) << "the content check raises no event";
}

}  // namespace
