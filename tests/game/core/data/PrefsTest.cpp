/*
 * Checks the typed layer over engine::Preferences and the in-memory player profile kept beside it.
 * Values set through Prefs are written to disk at once and survive a restart, whereas the profile
 * lives only as long as the engine. Several tests write through one layer and read through the
 * other, which fixes the stored format as well as the round trip. Restart stands for closing and
 * reopening the game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/storage/Preferences.h"
#include "game/core/data/PrefKeys.h"
#include "game/core/data/Prefs.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Firebase::Prefs;

class PrefsTest : public testing_support::EngineTest {};

TEST_F(PrefsTest, BooleansAreStoredAsTextsAndReadInAnyCase) {
    // A boolean has no type of its own in the store: it is kept as the text "True" or "False", so
    // the exact spelling matters to whoever reads the key directly.
    Prefs::Set("flag", true);
    EXPECT_EQ(engine::Preferences::GetString("flag", "-"), "True");
    EXPECT_TRUE(Prefs::Get("flag", false));
    Prefs::Set("flag", false);
    EXPECT_EQ(engine::Preferences::GetString("flag", "-"), "False");
    EXPECT_FALSE(Prefs::Get("flag", true));

    struct Case {
        const char* stored;
        bool defaultValue;
        bool expected;
    };
    // Case and surrounding blanks are ignored, so " tRuE\t" reads as true. Text that is neither
    // word gives the default, which is why "yes" appears with both defaults and gives a different
    // answer for each. "1" is not a spelling of true.
    const Case cases[] = {
        {"TRUE", false, true},  {"true", false, true},   {" tRuE\t", false, true}, {"FALSE", true, false},
        {"false", true, false}, {"yes", false, false},   {"yes", true, true},      {"1", false, false},
        {"", true, true},       {"Truex", false, false},
    };
    for (const Case& c : cases) {
        // Written past Prefs, because Prefs itself would store only its own two spellings.
        engine::Preferences::SetString("stored", c.stored);
        EXPECT_EQ(Prefs::Get("stored", c.defaultValue), c.expected) << '"' << c.stored << '"';
    }
    // A missing key reads as its default; a number under the key is no boolean text.
    EXPECT_TRUE(Prefs::Get("missing", true));
    EXPECT_FALSE(Prefs::Get("missing", false));
    engine::Preferences::SetInt("number", 1);
    // Asked with both defaults, since a single question could not tell a default from a number
    // that was converted.
    EXPECT_TRUE(Prefs::Get("number", true));
    EXPECT_FALSE(Prefs::Get("number", false));
}

TEST_F(PrefsTest, TypedValuesAndTheirDefaults) {
    EXPECT_EQ(Prefs::Get("i", 7), 7);
    EXPECT_EQ(Prefs::Get("f", 2.5f), 2.5f);
    // Literals and std::string are both accepted as defaults and as values, and both give a text.
    EXPECT_EQ(Prefs::Get("s", "dflt"), "dflt");
    EXPECT_EQ(Prefs::Get("s", std::string("d2")), "d2");
    Prefs::Set("i", -3);
    Prefs::Set("f", 0.1f);
    Prefs::Set("s", "text");
    Prefs::Set("s2", std::string("other"));
    EXPECT_EQ(Prefs::Get("i", 7), -3);
    EXPECT_EQ(Prefs::Get("f", 2.5f), 0.1f);
    EXPECT_EQ(Prefs::Get("s", "dflt"), "text");
    EXPECT_EQ(Prefs::Get("s2", ""), "other");
    // A text literal is a text, never a boolean.
    EXPECT_EQ(engine::Preferences::GetString("s", ""), "text");
}

TEST_F(PrefsTest, EverySetIsOnDiskWhenItReturns) {
    Prefs::SetPersonalBest(3, 62.5f);
    // The setter saves by itself; callers need no separate save step.
    EXPECT_FALSE(engine::Preferences::hasUnsavedChanges());
    EXPECT_EQ(engine::Preferences::GetFloat("bestTime_3", 0.0f), 62.5f);
    Prefs::Set("i", 4);
    Prefs::Set("f", 1.5f);
    Prefs::Set("s", "x");
    Prefs::Set("b", true);
    EXPECT_FALSE(engine::Preferences::hasUnsavedChanges());

    // Changes never saved would die with the engine; these come back from the file.
    Restart();
    // The defaults differ from the stored values, so a lost value could not pass unnoticed. Id 4
    // was never written and shows the default of 99.
    EXPECT_EQ(Prefs::GetPersonalBest(3, 99.0f), 62.5f);
    EXPECT_EQ(Prefs::GetPersonalBest(4, 99.0f), 99.0f);
    EXPECT_EQ(Prefs::Get("i", 0), 4);
    EXPECT_EQ(Prefs::Get("f", 0.0f), 1.5f);
    EXPECT_EQ(Prefs::Get("s", ""), "x");
    EXPECT_TRUE(Prefs::Get("b", false));
}

TEST_F(PrefsTest, PersonalBestKeysAndKeyFamilies) {
    Prefs::SetPersonalBest(0, 1.0f);
    Prefs::SetPersonalBest(12, 2.0f);
    // The id is put into the key as it is, without a range check, so -1 has a key of its own,
    // "bestTime_-1".
    Prefs::SetPersonalBest(-1, 3.0f);
    EXPECT_EQ(engine::Preferences::GetFloat("bestTime_0", 0), 1.0f);
    EXPECT_EQ(engine::Preferences::GetFloat("bestTime_12", 0), 2.0f);
    EXPECT_EQ(engine::Preferences::GetFloat("bestTime_-1", 0), 3.0f);

    EXPECT_EQ(PrefKeys::JumpEventBest(2), "jumpEventBest_2");
    EXPECT_EQ(PrefKeys::UnlockAnimation("unlock_champ", "3"), "unlock_champ_3");
    // The separator stays even when the id is empty. These names address data already stored on
    // devices, so changing their form would orphan it.
    EXPECT_EQ(PrefKeys::UnlockAnimation("unlock_event", ""), "unlock_event_");
    EXPECT_EQ(PrefKeys::PacksBought(5), "packs_bought_5");
    EXPECT_EQ(PrefKeys::PackActive(5), "pack_active_5");
    EXPECT_EQ(PrefKeys::PackActivated(5), "pack_activated_5");
    EXPECT_EQ(PrefKeys::PackEnd(5), "pack_end_5");
}

TEST_F(PrefsTest, KnownKeysReadTheirDefaultsWhenAbsent) {
    // A known key carries both its name and its default, so the caller passes no default. These
    // three start at 1, unlike the counters below.
    EXPECT_EQ(Prefs::Get(PrefKeys::Session), 1);
    EXPECT_EQ(Prefs::Get(PrefKeys::CurrentRetentionDay), 1);
    EXPECT_EQ(Prefs::Get(PrefKeys::QualitySettings), 1);
    // The list holds pointers so that the key objects are not copied.
    for (const auto* key :
         {&PrefKeys::GameCounter, &PrefKeys::GameBalance, &PrefKeys::WonInARow, &PrefKeys::WonDuels,
          &PrefKeys::LostDuels, &PrefKeys::IapCount, &PrefKeys::AdCountStreak, &PrefKeys::AdCountCrate,
          &PrefKeys::AdCountDailyRewards, &PrefKeys::PlayerRealtime, &PrefKeys::PlayerLifetime,
          &PrefKeys::DuelWinCount, &PrefKeys::DuelLoseCount, &PrefKeys::LoseInRow, &PrefKeys::WinInRow,
          &PrefKeys::RetentionDaysCount, &PrefKeys::AaSettings})
        EXPECT_EQ(Prefs::Get(*key), 0) << key->name;
    for (const auto* key :
         {&PrefKeys::HardSpent, &PrefKeys::HardGame, &PrefKeys::SoftSpent, &PrefKeys::SoftGame,
          &PrefKeys::AdHard, &PrefKeys::AdSoft, &PrefKeys::IapHard, &PrefKeys::IapSoft})
        EXPECT_EQ(Prefs::Get(*key), 0.0f) << key->name;
    EXPECT_FALSE(Prefs::Get(PrefKeys::FirstIap));
    EXPECT_FALSE(Prefs::Get(PrefKeys::RetentionStartedReporting));
    EXPECT_FALSE(Prefs::Get(PrefKeys::UserNameSaved));
    // The one boolean here that starts as true, so an absent key means the tutorial is switched
    // on.
    EXPECT_TRUE(Prefs::Get(PrefKeys::JumpEventTutorial));
    // The default is the text "0", not an empty text as for the next key.
    EXPECT_EQ(Prefs::Get(PrefKeys::SettingsIndicatorDate), "0");
    EXPECT_EQ(Prefs::Get(PrefKeys::UnlockEventMenuResetDate), "");

    // Writing goes through the plain name. Reading back through the key object shows that both
    // reach the same entry and that a stored value wins over the key's default.
    Prefs::Set(PrefKeys::Session.name, 4);
    Prefs::Set(PrefKeys::JumpEventTutorial.name, false);
    EXPECT_EQ(Prefs::Get(PrefKeys::Session), 4);
    EXPECT_FALSE(Prefs::Get(PrefKeys::JumpEventTutorial));
}

TEST_F(PrefsTest, TheProfileIsAbsentUntilInstalledAndBelongsToOneRun) {
    EXPECT_FALSE(Prefs::HasData());
    EXPECT_FALSE(Prefs::initialized);
    // Without a profile the callback is not run and the result is false, so callers can tell that
    // their change was not made.
    EXPECT_FALSE(Prefs::WithData([](PrefsData&) { ADD_FAILURE() << "no profile to use"; }));
    // Installing nothing leaves the store as it was.
    Prefs::Init(nullptr);
    EXPECT_FALSE(Prefs::HasData());
    EXPECT_FALSE(Prefs::initialized);

    auto profile = std::make_shared<PrefsData>();
    profile->soft = 5;
    Prefs::Init(profile);
    EXPECT_EQ(Prefs::data, profile);  // the very record, not a copy
    EXPECT_TRUE(Prefs::initialized);
    // The callback gets the record by reference, so the change shows through the pointer the test
    // kept.
    EXPECT_TRUE(Prefs::WithData([](PrefsData& p) { p.soft = 6; }));
    EXPECT_EQ(profile->soft, 6);

    // A later install replaces the profile whole; everybody reads the new one.
    auto next = std::make_shared<PrefsData>();
    // Assigning the pointer swaps the record without going through Init.
    Prefs::data = next;
    EXPECT_EQ(Prefs::data, next);

    // Nothing of the profile is persisted or survives the engine.
    Restart();
    EXPECT_FALSE(Prefs::HasData());
    EXPECT_FALSE(Prefs::initialized);
}

}  // namespace
