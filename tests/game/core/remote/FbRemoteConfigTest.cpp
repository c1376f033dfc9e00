/*
 * Runs the remote configuration's start-up step against scripted services and reads what it leaves
 * in the static members of FbRemoteConfig. A test scripts the service first, then Start runs
 * Initialize as a coroutine, and Step or RunToEnd moves the frames on. The step waits for the
 * dependency check, hands the shipped defaults to the service, starts a fetch and an activation,
 * and loads each key into a record, with a cipher text kept for some of them. The tests cover
 * which value wins, how far a bad value reaches, and how the step ends when a service is slow,
 * refuses or stays silent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "game/core/remote/Encryption.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/core/util/SnuaController.h"
#include "sdk/auth/App.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace std::chrono_literals;
using sdk::ScriptStep;
using sdk::auth::App;
using sdk::auth::DependencyStatus;
using sdk::remoteconfig::FirebaseRemoteConfig;

// Sixteen characters, the key length of AES-128. Without a usable key the cipher texts stay empty
// and the comparisons with them would fail.
constexpr const char* kTestKey = "Kd7#pQ2v!mZ9xR4t";

// Adds nothing of its own: the coroutine needs some behaviour to run on.
struct Host : engine::Behaviour {};

// Keeps what the tests share: the payload key, the object that carries the routine, and the lines
// the configuration reports. The service is a single instance used by test and tested code alike,
// so values set through Service() are the ones Initialize reads.
class FbRemoteConfigTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Encryption::SetPayloadKeySource([] { return std::string(kTestKey); });
        // The hook gets a view, so the line is copied into a string that can be searched after the
        // call.
        FbRemoteConfig::Log = [this](std::string_view line) { logged.emplace_back(line); };
    }

    // Starts the start-up step; true once it has ended within `frames`.
    engine::RoutineHandle Start() {
        // Service values and scripts are set before this call. When it returns, the defaults have
        // not been handed to the service yet; that takes a frame.
        auto& go = engine::GameObject::Create("Loader");
        host = go.AddComponent<Host>();
        return host->StartCoroutine(FbRemoteConfig::Initialize(nullptr));
    }
    // Gives false when the frames run out first, so a step that hangs fails the test instead of
    // blocking it. The tests count 60 frames to a second, which makes 600 frames ten seconds.
    bool RunToEnd(engine::RoutineHandle& routine, int frames = 600) {
        return engine().RunUntil([&] { return !routine.IsRunning(); }, frames);
    }

    // A resource that is not found gives an empty text. EncryptStringAES throws on that, so a
    // misspelt name cannot pass a cipher comparison unnoticed.
    static std::string Shipped(const std::string& name) {
        return engine::Resources::LoadText(std::string("RemoteDefaults/") + name).value_or("");
    }
    int DependencyReports() const {
        int n = 0;
        for (const auto& line : logged) {
            // Searching backwards from position 0 can match just the start of the line, so this is
            // a prefix test.
            if (line.rfind("Remote Config Could not resolve all Firebase dependencies: ", 0) == 0) ++n;
        }
        return n;
    }
    FirebaseRemoteConfig& Service() { return FirebaseRemoteConfig::DefaultInstance(); }

    engine::Handle<Host> host;
    std::vector<std::string> logged;
};

// The shipped defaults alone: what a first run without network plays on.
void ExpectShippedDefaults() {
    EXPECT_TRUE(FbRemoteConfig::tutorialConfig.tutorial_active);
    EXPECT_EQ(FbRemoteConfig::tutorialConfig.Lootbox.box_name, "silver_crate");
    EXPECT_EQ(FbRemoteConfig::snuaConfig.snua.platforms.android.validApplicationVersions,
              std::vector<std::string>{"1.0.0"});
    EXPECT_EQ(FbRemoteConfig::dailyRewardsConfig.rewards.size(), 7u);
    EXPECT_EQ(FbRemoteConfig::adStreakConfig.rewards.size(), 6u);
    EXPECT_EQ(FbRemoteConfig::controlsConfig.controlsType(), ControlsType::SliderOnRight);
    EXPECT_EQ(FbRemoteConfig::longestJumpConfig.startDateTime(),
              *engine::DateTime::FromParts(2026, 1, 5, 10, 0, 0));
    EXPECT_EQ(FbRemoteConfig::longestJumpDifficultiesConfig.difficulties.size(), 3u);
    // The ASSERT lines guard the dereferences after them. In a helper they end the helper alone;
    // the calling test goes on.
    ASSERT_TRUE(FbRemoteConfig::lootboxOpenTime);
    EXPECT_EQ(FbRemoteConfig::lootboxOpenTime->time, (std::vector<std::int32_t>{30, 60, 180}));
    ASSERT_TRUE(FbRemoteConfig::boostersConfig);
    EXPECT_EQ(FbRemoteConfig::boostersConfig->boosters.size(), 3u);
    EXPECT_EQ(FbRemoteConfig::botLeagueChances.bot_league_chances.size(), 5u);
    EXPECT_TRUE(FbRemoteConfig::divisionsGeoConfig.divisions_enabled);
    ASSERT_TRUE(FbRemoteConfig::specialPacksConfig);
    ASSERT_EQ(FbRemoteConfig::specialPacksConfig->special_packs.size(), 3u);
    EXPECT_EQ(FbRemoteConfig::specialPacksConfig->special_packs[2].triggers,
              (std::vector<SpecialPackTriggerType>{SpecialPackTriggerType::LoseDuel,
                                                   SpecialPackTriggerType::EnterGame}));
    EXPECT_NE(FbRemoteConfig::RaterConfig.find("apprater_trigger"), std::string::npos);
    EXPECT_TRUE(FbRemoteConfig::loginPopupEnabled);
}

TEST_F(FbRemoteConfigTest, FirstRunWithoutRemoteValuesPlaysOnTheShippedDefaults) {
    engine::LogCapture log;
    auto routine = Start();
    EXPECT_EQ(Service().setDefaultsCalls(), 0);
    // One frame is enough when the dependency check succeeds at once; the 0.25 s wait comes in
    // only while it has not.
    Step();
    // Available at once: the defaults go to the service after one frame, with no wait.
    EXPECT_EQ(Service().setDefaultsCalls(), 1);
    EXPECT_EQ(DependencyReports(), 0);
    ASSERT_TRUE(RunToEnd(routine));

    ExpectShippedDefaults();
    EXPECT_EQ(Service().fetchCalls(), 1);
    // The expiration goes along with the fetch: fetched values younger than twelve hours count as
    // fresh and are not requested again.
    EXPECT_EQ(Service().lastCacheExpiration(), std::chrono::seconds(12h));
    EXPECT_EQ(Service().activateCalls(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u)
        << "every shipped default reads cleanly";

    // Every key has its default; "login_popup" is the integer 1, and the jump event's
    // key takes the resource without "_new".
    auto defaults = Service().defaults();
    EXPECT_EQ(defaults.size(), 18u);
    // std::get throws if the variant holds another type, so this also proves that the default is
    // stored as an integer and not as text.
    EXPECT_EQ(std::get<std::int64_t>(defaults.at("login_popup")), 1);
    EXPECT_EQ(std::get<std::string>(defaults.at("event_longest_jump_config_new")),
              Shipped("event_longest_jump_config"));

    // The cipher texts are made from exactly the text each record came from.
    EXPECT_EQ(FbRemoteConfig::dailyRewardsData, Encryption::EncryptStringAES(Shipped("daily_rewards")));
    EXPECT_EQ(FbRemoteConfig::adStreakData, Encryption::EncryptStringAES(Shipped("ad_streak_config")));
    EXPECT_EQ(FbRemoteConfig::longestJumpData,
              Encryption::EncryptStringAES(Shipped("event_longest_jump_config")));
    EXPECT_EQ(FbRemoteConfig::longestJumpDifficultiesData,
              Encryption::EncryptStringAES(Shipped("event_longest_jump_difficulties")));
    EXPECT_EQ(FbRemoteConfig::lootboxOpenTimeData,
              Encryption::EncryptStringAES(Shipped("lootbox_open_time")));
    EXPECT_EQ(FbRemoteConfig::boostersConfigData, Encryption::EncryptStringAES(Shipped("boosters_config")));
    EXPECT_EQ(FbRemoteConfig::divisionsGeoConfigData,
              Encryption::EncryptStringAES(Shipped("divisions_geo_config")));
    EXPECT_EQ(Encryption::DecryptStringAES(FbRemoteConfig::boostersConfigData), Shipped("boosters_config"));

    // The shipped list of valid versions holds this build's version.
    EXPECT_TRUE(SnuaController::CheckVersion());

    // Collects over all the lines, since the position of the report among the others does not
    // matter.
    bool reportedRecord = false;
    for (const auto& line : logged)
        reportedRecord |= line.rfind("[LoadValues] controls_config: {\"controls_id\":5}", 0) == 0;
    EXPECT_TRUE(reportedRecord);
}

TEST_F(FbRemoteConfigTest, ActiveRemoteValuesWinAndFetchedOnesWaitForTheNextStart) {
    const std::string jump =
        R"({"start_date":"2026-03-01T08:00:00","ad_attempts_amount":5,"ad_watched_required":1})";
    // Active values are what a read returns now; remote values are what the next fetch brings.
    // league_config has both, 7 and 8, to tell the two apart. login_popup comes as the text false,
    // although its default is an integer.
    Service().SetActiveValues({{"event_longest_jump_config_new", jump},
                               {"league_config", R"({"maps_version":7})"},
                               {"login_popup", "false"}});
    Service().SetRemoteValues({{"league_config", R"({"maps_version":8})"}});
    auto routine = Start();
    ASSERT_TRUE(RunToEnd(routine));

    EXPECT_EQ(FbRemoteConfig::longestJumpConfig.ad_attempts_amount, 5);
    // The cipher text follows the remote text as it was sent, not the shipped default.
    EXPECT_EQ(FbRemoteConfig::longestJumpData, Encryption::EncryptStringAES(jump));
    EXPECT_EQ(FbRemoteConfig::leagueConfig.maps_version, 7) << "the value fetched now is not active yet";
    EXPECT_FALSE(FbRemoteConfig::loginPopupEnabled);
    EXPECT_EQ(FbRemoteConfig::controlsConfig.controls_id, 5)
        << "keys without a remote value keep their default";

    // The activation started by this run makes the fetched value the one a later read sees.
    Step();
    FbRemoteConfig::LoadValues();
    EXPECT_EQ(FbRemoteConfig::leagueConfig.maps_version, 8);
}

TEST_F(FbRemoteConfigTest, OneBadValueCostsOnlyItsOwnKey) {
    // Each entry is bad in another way, from text that is no JSON to a single field of the wrong
    // type. league_config and divisions_geo_config are good, to show that loading goes on past the
    // refused keys.
    Service().SetActiveValues({
        {"controls_config", R"({"controls_id":9})"},  // names no control scheme
        {"lootbox_open_time", "not json at all"},
        {"boosters_config", ""},  // empty
        {"tutorial_config", R"({"tutorial_map":99,"tutorial_active":"yes"})"},
        {"ab_test_config", R"({"jump_version":1,"camera_version":4000000000})"},  // beyond an int
        {"bots_and_matchmaking_config", R"([1,2])"},                              // not an object
        {"special_packs_config",
         R"({"special_packs":[{"id":4,"trigger_type":""},{"id":5,"trigger_type":"3,x"}]})"},
        {"league_config", R"({"maps_version":7})"},
        {"divisions_geo_config", R"({"divisions_enabled":false,"divisions_start_league":4})"},
        {"app_rater_config", "{broken"},
    });
    engine::LogCapture log;
    auto routine = Start();
    ASSERT_TRUE(RunToEnd(routine));

    // A refused section falls back to the shipped default, which is 5 here.
    EXPECT_EQ(FbRemoteConfig::controlsConfig.controls_id, 5);
    EXPECT_EQ(FbRemoteConfig::lootboxOpenTime->time, (std::vector<std::int32_t>{30, 60, 180}));
    // Record and cipher text fall back together, so what is sent to the backend matches what the
    // game plays on.
    EXPECT_EQ(FbRemoteConfig::lootboxOpenTimeData,
              Encryption::EncryptStringAES(Shipped("lootbox_open_time")));
    EXPECT_EQ(FbRemoteConfig::boostersConfig->boosters.size(), 3u);
    // A field of the wrong type keeps its default; the section's other fields load.
    EXPECT_EQ(FbRemoteConfig::tutorialConfig.tutorial_map, 99);
    // The field takes the record's own default, false, and not the shipped value, which is true:
    // the shipped text is used just when the whole section is refused.
    EXPECT_FALSE(FbRemoteConfig::tutorialConfig.tutorial_active);
    // 4000000000 is above the int limit of 2147483647. The field becomes 0; a plain conversion to
    // 32 bits would give -294967296.
    EXPECT_EQ(FbRemoteConfig::abTestConfig.camera_version, 0);
    EXPECT_EQ(FbRemoteConfig::abTestConfig.jump_version, 1);
    // The array is valid JSON, but a section must be an object, so all of it is refused.
    EXPECT_EQ(FbRemoteConfig::botsConfig.bots_version, 1);
    EXPECT_NE(FbRemoteConfig::RaterConfig.find("apprater_trigger"), std::string::npos);
    // Entries: a pack with no readable trigger keeps its place; only the bad entries go.
    ASSERT_EQ(FbRemoteConfig::specialPacksConfig->special_packs.size(), 2u);
    EXPECT_TRUE(FbRemoteConfig::specialPacksConfig->special_packs[0].triggers.empty());
    EXPECT_EQ(FbRemoteConfig::specialPacksConfig->special_packs[1].triggers,
              std::vector<SpecialPackTriggerType>{SpecialPackTriggerType::WinDuel});
    // The good values around them still load.
    EXPECT_EQ(FbRemoteConfig::leagueConfig.maps_version, 7);
    // The shipped value is true, so false can only come from the remote text.
    EXPECT_FALSE(FbRemoteConfig::divisionsGeoConfig.divisions_enabled);
    EXPECT_TRUE(FbRemoteConfig::loginPopupEnabled);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"controls_config\" was refused"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"lootbox_open_time\" was refused"));
}

// One remote section at a time: what the game reads from it, and the text that backend
// calls send back (the remote text when it was read, the shipped default when refused).
struct SectionCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    // The key as the service knows it. The resource below can differ: the jump event's key ends in
    // _new and its file does not.
    const char* key;
    std::string text;
    // The remote text was read (false: the section fell back to the shipped default).
    bool read;
    // Run after the load. As a function it reads the static records then, and not when the list of
    // cases is built.
    std::function<void()> expect;
    // The cipher text kept for this key, if it has one.
    std::string* cipher = nullptr;
    // Must be set wherever cipher is set and read is false, because the expected cipher text is
    // then made from this file.
    const char* resource = nullptr;
};

// GoogleTest finds this by the argument's type. Without it a failure would print the struct as raw
// bytes.
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class RemoteSectionTest : public FbRemoteConfigTest, public testing::WithParamInterface<SectionCase> {};

TEST_P(RemoteSectionTest, AFieldCostsOnlyItselfAndOnlyUnreadableTextFallsBack) {
    const SectionCase& c = GetParam();
    // league_config goes along in each case as a witness: its 7 must arrive whatever happens to
    // the section under test.
    Service().SetActiveValues({{c.key, c.text}, {"league_config", R"({"maps_version":7})"}});
    engine::LogCapture log;
    auto routine = Start();
    ASSERT_TRUE(RunToEnd(routine));
    c.expect();
    if (c.cipher) {
        const std::string sent = c.read ? c.text : Shipped(c.resource);
        EXPECT_EQ(*c.cipher, Encryption::EncryptStringAES(sent));
    }
    // Holds in both directions: a refused text must be reported, and a text that was read with
    // some bad fields must not be.
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, std::string("\"") + c.key + "\" was refused"), !c.read);
    EXPECT_EQ(FbRemoteConfig::leagueConfig.maps_version, 7) << "the other sections load";
}

// One difficulty with these thresholds and `crates` gold crates, on map `mapId`.
std::string JumpDifficulties(const std::string& distances, int crates, int mapId) {
    std::string boxes;
    // The comma goes in front of each crate but the first, so the list stays valid JSON for any
    // count, none included.
    for (int i = 0; i < crates; ++i)
        boxes += std::string(i ? "," : "") + R"({"Id":1,"box_name":"gold_crate"})";
    // The distances are put in as ready JSON text, so a case can pass any list. With [60,30], 2
    // and 1 the result has map_id 1, those two distances and two crates.
    return R"({"map_id":)" + std::to_string(mapId) +
           R"(,"difficulties":[{"difficulty":"easy","eventVersion":1,)" + R"("distances":)" + distances +
           R"(,"boxes":[)" + boxes + "]}]}";
}
// The shipped difficulties: three of four crates each.
void ShippedJumpDifficulties() {
    // The texts built by JumpDifficulties hold one difficulty, so finding three proves that the
    // shipped section is in use.
    const auto& difficulties = FbRemoteConfig::longestJumpDifficultiesConfig.difficulties;
    ASSERT_EQ(difficulties.size(), 3u);
    for (const auto& d : difficulties) EXPECT_EQ(d.boxes.size(), 4u);
}

// GoogleTest builds this list when it registers the tests, before a SetUp has run. It therefore
// holds just texts, functions and addresses of static members, and touches no engine state.
std::vector<SectionCase> SectionCases() {
    using C = FbRemoteConfig;
    return {
        {"NullVersionInDailyRewards", "daily_rewards",
         R"({"daily_rewards_version":null,"daily_rewards_active":true,)"
         R"("rewards":[{"reward_type":"soft","reward_amount":40}]})",
         true,
         [] {
             // A null number reads as 0 and the rest of the section stays: one reward from this
             // text, where the shipped section has seven.
             EXPECT_EQ(C::dailyRewardsConfig.daily_rewards_version, 0);
             EXPECT_TRUE(C::dailyRewardsConfig.daily_rewards_active);
             ASSERT_EQ(C::dailyRewardsConfig.rewards.size(), 1u);
             EXPECT_EQ(C::dailyRewardsConfig.rewards[0].reward_amount, 40);
         },
         &C::dailyRewardsData, "daily_rewards"},
        {"AdLimitWrittenAsText", "boosters_config",
         R"({"boosters_active":true,"daily_booster_ad_limit":"5","boosters":[{"name":"nitro","id":2}]})",
         true,
         [] {
             ASSERT_TRUE(C::boostersConfig);
             // A number in quotes is not converted: the text 5 gives 0, and the section still
             // counts as read.
             EXPECT_EQ(C::boostersConfig->daily_booster_ad_limit, 0);
             EXPECT_TRUE(C::boostersConfig->boosters_active);
             ASSERT_EQ(C::boostersConfig->boosters.size(), 1u);
             EXPECT_EQ(C::boostersConfig->boosters[0].name, "nitro");
         },
         &C::boostersConfigData, "boosters_config"},
        {"NullDateInTheJumpEvent", "event_longest_jump_config_new",
         R"({"start_date":null,"ad_attempts_amount":4,"ad_watched_required":"2"})", true,
         [] {
             // A null text field reads as an empty text, and the quoted 2 as 0, next to an
             // attempts amount that loads.
             EXPECT_EQ(C::longestJumpConfig.start_date, "");
             EXPECT_EQ(C::longestJumpConfig.ad_attempts_amount, 4);
             EXPECT_EQ(C::longestJumpConfig.ad_watched_required, 0);
         },
         &C::longestJumpData, "event_longest_jump_config"},
        {"RefreshTimeAsTextInDivisions", "divisions_geo_config",
         R"({"divisions_enabled":true,"divisions_refresh_time":"60","divisions_start_league":3})", true,
         [] {
             EXPECT_TRUE(C::divisionsGeoConfig.divisions_enabled);
             EXPECT_EQ(C::divisionsGeoConfig.divisions_refresh_time, 0);
             EXPECT_EQ(C::divisionsGeoConfig.divisions_start_league, 3);
         },
         &C::divisionsGeoConfigData, "divisions_geo_config"},
        {"ControlsIdAsText", "controls_config", R"({"controls_id":"3"})", true,
         [] { EXPECT_EQ(C::controlsConfig.controls_id, 0); }},
        {"EmptyText", "daily_rewards", "", false, [] { EXPECT_EQ(C::dailyRewardsConfig.rewards.size(), 7u); },
         &C::dailyRewardsData, "daily_rewards"},
        {"ArrayAtTheTop", "daily_rewards", "[1,2]", false,
         [] { EXPECT_EQ(C::dailyRewardsConfig.rewards.size(), 7u); }, &C::dailyRewardsData, "daily_rewards"},
        {"NotJson", "boosters_config", "boosters: on", false,
         [] { EXPECT_EQ(C::boostersConfig->boosters.size(), 3u); }, &C::boostersConfigData,
         "boosters_config"},
        {"TextAtTheTop", "divisions_geo_config", R"("divisions")", false,
         [] { EXPECT_TRUE(C::divisionsGeoConfig.divisions_enabled); }, &C::divisionsGeoConfigData,
         "divisions_geo_config"},
        {"ControlsIdBeyondTheSchemes", "controls_config", R"({"controls_id":8})", false,
         [] { EXPECT_EQ(C::controlsConfig.controls_id, 5); }},
        {"NegativeControlsId", "controls_config", R"({"controls_id":-1})", false,
         [] { EXPECT_EQ(C::controlsConfig.controls_id, 5); }},
        {"NegativeCrateTime", "lootbox_open_time", R"({"time":[30,-1,60]})", false,
         [] {
             // One negative entry refuses the whole list. Dropping just that entry would leave two
             // times, and the later ones would move up a place.
             EXPECT_EQ(C::lootboxOpenTime->time, (std::vector<std::int32_t>{30, 60, 180}));
         },
         &C::lootboxOpenTimeData, "lootbox_open_time"},
        {"JumpDifficultiesThatHold", "event_longest_jump_difficulties", JumpDifficulties("[0,30,60]", 3, 1),
         true,
         [] {
             // The rules that this case keeps and the next ones break one by one: distances start
             // at 0 or above and rise strictly, there is a crate for each distance, and the map is
             // known. Five crates are refused, while the shipped four are accepted.
             ASSERT_EQ(C::longestJumpDifficultiesConfig.difficulties.size(), 1u);
             EXPECT_EQ(C::longestJumpDifficultiesConfig.difficulties[0].distances,
                       (std::vector<std::int32_t>{0, 30, 60}));
             EXPECT_EQ(C::longestJumpDifficultiesConfig.map_id, 1);
         },
         &C::longestJumpDifficultiesData, "event_longest_jump_difficulties"},
        {"JumpDistanceNegative", "event_longest_jump_difficulties", JumpDifficulties("[-5,30,60]", 3, 1),
         false, ShippedJumpDifficulties, &C::longestJumpDifficultiesData, "event_longest_jump_difficulties"},
        {"JumpDistancesRepeated", "event_longest_jump_difficulties", JumpDifficulties("[30,30,60]", 3, 1),
         false, ShippedJumpDifficulties, &C::longestJumpDifficultiesData, "event_longest_jump_difficulties"},
        {"JumpDistancesFalling", "event_longest_jump_difficulties", JumpDifficulties("[60,30]", 2, 1), false,
         ShippedJumpDifficulties, &C::longestJumpDifficultiesData, "event_longest_jump_difficulties"},
        {"JumpFewerCratesThanDistances", "event_longest_jump_difficulties",
         JumpDifficulties("[10,30,60]", 2, 1), false, ShippedJumpDifficulties,
         &C::longestJumpDifficultiesData, "event_longest_jump_difficulties"},
        {"JumpFiveCrates", "event_longest_jump_difficulties", JumpDifficulties("[10,20,30,40,50]", 5, 1),
         false, ShippedJumpDifficulties, &C::longestJumpDifficultiesData, "event_longest_jump_difficulties"},
        {"JumpUnknownMap", "event_longest_jump_difficulties", JumpDifficulties("[10,20]", 2, 999), false,
         ShippedJumpDifficulties, &C::longestJumpDifficultiesData, "event_longest_jump_difficulties"},
    };
}

// The name function puts the case's name at the end of the test's name in place of a running
// number, so one section can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Sections, RemoteSectionTest, testing::ValuesIn(SectionCases()),
                         [](const testing::TestParamInfo<SectionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FbRemoteConfigTest, RefusedOrCanceledServiceTasksStillEndTheStep) {
    Service().SetActiveValues({{"league_config", R"({"maps_version":3})"}});
    Service().setDefaults().Push(ScriptStep::Cancel());
    // The refusal comes a second late, so the step has to cope with a task that is still open as
    // well as with one that fails.
    Service().fetch().Push(ScriptStep::Refuse().After(1.0));
    auto routine = Start();
    ASSERT_TRUE(RunToEnd(routine));
    EXPECT_EQ(FbRemoteConfig::leagueConfig.maps_version, 3) << "values of an earlier activation";
    EXPECT_EQ(FbRemoteConfig::controlsConfig.controls_id, 5);
}

TEST_F(FbRemoteConfigTest, ASlowDependencyCheckIsWaitedForInGameTime) {
    // The answer falls between two looks at the check: the step looks again every 0.25 s, and 0.6
    // s lies after the second wait.
    App::DefaultInstance().check().Push(ScriptStep::Succeed().After(0.6));
    auto routine = Start();
    Step(30);  // half a second: the check has not answered yet
    EXPECT_EQ(Service().setDefaultsCalls(), 0);
    int reportsBefore = DependencyReports();
    // At least two, for the first look and the one after 0.25 s. A third at half a second may or
    // may not have come within these 30 frames.
    EXPECT_GE(reportsBefore, 2);
    EXPECT_NE(logged.front().find("UnavailableDisabled"), std::string::npos);

    // With the game paused the 0.25 s waits stand still, even once the check has answered.
    engine::Time::SetTimeScale(0.0f);
    // A second of frames at time scale 0. The check has answered by now, but the report count
    // stands still because the step's wait does not end.
    Step(60);
    EXPECT_EQ(Service().setDefaultsCalls(), 0);
    EXPECT_EQ(DependencyReports(), reportsBefore);
    // Needed for the routine to end at all, since its waits run on game time.
    engine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(RunToEnd(routine));
    EXPECT_EQ(Service().setDefaultsCalls(), 1);
    EXPECT_EQ(App::DefaultInstance().checkCount(), 1) << "the check is not started again";
    ExpectShippedDefaults();
}

TEST_F(FbRemoteConfigTest, AnUnavailableOrSilentBackendSdkFallsBackToTheShippedDefaults) {
    // The check answers with a status that will not change: no endless wait.
    App::DefaultInstance().SetStatus(DependencyStatus::UnavailableUpdateRequired);
    auto routine = Start();
    // Ten frames are less than a single 0.25 s wait, so the step must give up at the first look at
    // this status.
    ASSERT_TRUE(RunToEnd(routine, 10));
    EXPECT_EQ(Service().setDefaultsCalls(), 0) << "the unavailable SDK is left alone";
    ExpectShippedDefaults();
    EXPECT_FALSE(FbRemoteConfig::boostersConfigData.empty());

    // A check that never answers ends the wait after the limit, in real time.
    Restart();
    // The second run needs a payload key as well, so the source is set anew after the restart.
    Encryption::SetPayloadKeySource([] { return std::string(kTestKey); });
    App::DefaultInstance().check().Push(ScriptStep::Succeed().Held());
    auto silent = Start();
    // The limit is in seconds, 60 frames each. Half a second before it the step must still be
    // waiting, and the 120 frames after that reach a second and a half past it.
    Step(static_cast<int>(FbRemoteConfig::kDependencyWaitLimit * 60) - 30);
    EXPECT_TRUE(silent.IsRunning());
    ASSERT_TRUE(RunToEnd(silent, 120));
    ExpectShippedDefaults();
    // Lets the held answer through after the fallback, and one more frame delivers it while the
    // fixture still exists.
    sdk::StandInPump::ReleaseHeld();
    Step();
}

TEST_F(FbRemoteConfigTest, AMissingPayloadKeyLeavesTheCipherTextsEmptyButLoadsTheRecords) {
    // Replaces the key from SetUp, and has to come before Start, because the cipher texts are made
    // during the run.
    Encryption::SetPayloadKeySource([] { return std::string(); });
    engine::LogCapture log;
    auto routine = Start();
    ASSERT_TRUE(RunToEnd(routine));
    ExpectShippedDefaults();
    // The records are read from the plain texts, so they are complete; the failed encryption is
    // logged as an error and does not stop the routine.
    EXPECT_TRUE(FbRemoteConfig::boostersConfigData.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be encrypted"));
}

}  // namespace
