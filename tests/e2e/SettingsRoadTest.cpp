/*
 * Drives the real program through scripted button presses and judges it by the text it prints.
 * Each run is a new process, so whatever one run knows of another has to come through the shared
 * data folder. The first test chains three such runs and tells the accounts apart by their
 * balances, which makes the order of the runs essential. The second makes the backend fail while
 * an account is being secured and expects the guest to be signed in again.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Has;
using e2e::Kordavin;
using e2e::ProgramRun;

// A plain C string, so it has to be turned into a `std::string` before a button name can be added
// with `+`.
constexpr const char* kScreen = "SettingsScreen/Panel/";

// The trailing space lets presses be chained; the order of the chain is the order of the options
// on the command line.
std::string Press(const std::string& path) { return "--press " + path + " "; }

// A guest buys a booster pack (hard goes down), opens the settings, chooses graphics and
// secures the account with play games. The next run signs in with play games and recovers the
// social network's account, a new one; the run after it signs in with the social network and
// recovers play games: the first account's balances come back.
TEST(SettingsRoadTest, AGuestSecuresWithGpgRecoversFacebookAndBackToGpgWithEachAccountsBalances) {
    testing_support::TempDir data;
    const std::string screen = kScreen;
    // The purchase is what makes the accounts distinguishable: it takes the guest's hard balance
    // away from the one a new account starts with. Anti-aliasing is chosen before quality, so the
    // output first shows medium with 8x and then high with 8x.
    ProgramRun first = Kordavin(e2e::DataOption(data.path()) + "--seed 7 --frames 3000 " +
                                Press("LoginPopup/Panel/GuestButton") + "--call BuyBooster:0,0 " +
                                Press("SettingsDoor/SettingsButton") + Press(screen + "AaDropdown:3") +
                                Press(screen + "QualityDropdown:2") + Press(screen + "SecureAccountButton") +
                                Press("SecureAccountPopup/Panel/GpgButton"));
    SCOPED_TRACE(first.output);
    EXPECT_EQ(first.status, 0);
    EXPECT_TRUE(Has(first,
                    "settings: music 1.00, in-ride 1.00, effects 1.00; quality medium, "
                    "anti-aliasing disabled; account: guest, id anon-"));
    EXPECT_TRUE(Has(first, "version 1.0.0"));
    EXPECT_TRUE(Has(first, "graphics: quality medium, anti-aliasing 8x"));
    EXPECT_TRUE(Has(first, "graphics: quality high, anti-aliasing 8x"));
    const auto hard = e2e::Said(first, "balances: soft 500, hard ");
    ASSERT_TRUE(hard);
    // The cast drops the fraction, so the text reads like `15` and not `15.000000`, as the top bar
    // prints it.
    const std::string firstAccount = "top bar: soft 500, hard " + std::to_string(static_cast<int>(*hard));
    EXPECT_TRUE(Has(first, "account: secured with Gpg\n" + firstAccount)) << "the guest's balances";

    // Neither later run presses a login button; each relies on the login type the run before it
    // stored.
    const std::string recover = Press("SettingsDoor/SettingsButton") + Press(screen + "RecoverAccountButton");
    ProgramRun second = Kordavin(e2e::DataOption(data.path()) + "--seed 7 --frames 3000 " + recover +
                                 Press("RecoverAccountPopup/Panel/FacebookButton"));
    SCOPED_TRACE(second.output);
    EXPECT_EQ(second.status, 0);
    EXPECT_TRUE(Has(second, "signing in with the stored login type Gpg"));
    // The graphics chosen in the first run must have been stored in the folder, since this run
    // sets none.
    EXPECT_TRUE(Has(second, "quality high, anti-aliasing 8x; account: gpg"));
    // Soft 500 and hard 20 are the balances of an untouched account, without the first account's
    // purchase.
    EXPECT_TRUE(Has(second, "account: recovered with Facebook\ntop bar: soft 500, hard 20"))
        << "a new account";

    ProgramRun third = Kordavin(e2e::DataOption(data.path()) + "--seed 7 --frames 3000 " + recover +
                                Press("RecoverAccountPopup/Panel/GpgButton"));
    SCOPED_TRACE(third.output);
    EXPECT_EQ(third.status, 0);
    EXPECT_TRUE(Has(third, "signing in with the stored login type Facebook"));
    EXPECT_TRUE(Has(third, "account: recovered with Gpg\n" + firstAccount)) << "the first account's balances";
}

TEST(SettingsRoadTest, AFaultedSecuringFallsBackToTheSameGuest) {
    testing_support::TempDir data;
    ProgramRun run =
        Kordavin(e2e::DataOption(data.path()) + "--seed 7 --frames 3000 --backend-fault OnSecureAccount " +
                 Press("LoginPopup/Panel/GuestButton") + Press("SettingsDoor/SettingsButton") +
                 Press(std::string(kScreen) + "PrivacyButton") + Press(std::string(kScreen) + "TermsButton") +
                 Press(std::string(kScreen) + "AchievementsButton") +
                 Press(std::string(kScreen) + "SecureAccountButton") +
                 Press("SecureAccountPopup/Panel/FacebookButton"));
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "account: not secured, signed in again as Guest"));
    // The privacy and terms buttons open the same page, hence two matches from two presses.
    EXPECT_EQ(e2e::Count(run, "opened: https://kordavin.example/privacy-policy.txt"), 2u);
    EXPECT_TRUE(Has(run, "achievements shown"));
}

}  // namespace
