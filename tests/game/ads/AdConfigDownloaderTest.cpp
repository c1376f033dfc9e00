// Finding a run's ad configuration: the stored copy, the shipped copy, the one download, its
// time-out (counted from the download's start, in game time), the 60 s limit and storing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Preferences.h"
#include "game/ads/mediation/AdConfigDownloader.h"
#include "game/ads/mediation/AdParameters.h"
#include "sdk/adhost/AdHost.h"
#include "tests/game/ads/AdsTestSupport.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Ads::AdParameters;
using QEL::Ads::Internal::AdConfigDownloader;
using QEL::Ads::Internal::ConfigSource;
using sdk::adhost::AdHost;
using sdk::adhost::Mode;

// Its time-out of 4 s differs from the 5 s that apply to the shipped copy, so a test can tell
// whose time-out is in force.
constexpr const char* kStoredText = R"({"id": "stored", "remoteTimeout": 4})";
constexpr const char* kShippedText = R"({"id": "shipped"})";
// JSON that breaks off before its value, so it cannot be parsed.
constexpr const char* kGarbage = "{\"id\": ";

// Runs the downloader inside the test engine against a local host that counts requests and can
// fail, hold or replace its answers. Tests set the stored text, the host's mode and connected
// first, since Init loads a configuration and StartDownloader acts on them; after that they step
// frames and read the outcome.
class DownloaderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Parameters();
    }
    // The parameters of a game that gives the address itself.
    void Parameters() {
        // The parameters are static and outlive a test, so the whole object is replaced before
        // single fields are set.
        AdParameters::current = AdParameters{};
        AdParameters::current.waitForConfigUrl = true;
        // The function reads the fixture's member when it is called, so a test may change
        // connected after this without setting the parameters again.
        AdParameters::current.isConnected = [this] { return connected; };
    }
    AdConfigDownloader& Loaded() {
        // The pointer is kept for tests that look at the downloader after this call; a further
        // call makes a new one and moves the pointer to it.
        downloader = AdConfigDownloader::Create(nullptr);
        downloader->Init();
        return *downloader;
    }
    AdConfigDownloader& Downloading(const std::string& url) {
        AdConfigDownloader& d = Loaded();
        // The address has to be in place before the start, because a start without one ends the
        // search at once.
        d.SetConfigUrl(url);
        d.StartDownloader();
        return d;
    }
    void Steps(int frames) {
        // Each step is given the host too, as real requests are answered outside the engine's
        // frames and need to keep up with them.
        for (int i = 0; i < frames; ++i) ads_test::PacedStep(engine(), &host);
    }
    // Gives up after 600 frames, ten seconds of game time at 60 frames a second, so a search that
    // never ends fails the test instead of hanging it.
    bool StepUntil(const std::function<bool()>& done, int frames = 600) {
        return ads_test::StepUntil(engine(), &host, done, frames);
    }
    std::string Url() const { return host.Url(AdHost::kAdConfigPath); }

    bool connected = true;
    AdHost host;
    AdConfigDownloader* downloader = nullptr;
};

// ---- loading at Init

enum class Stored { Empty, Valid, Garbage };
enum class Shipped { Missing, Valid, Garbage };
// The expected source and id are written out for every pairing of a stored and a shipped state,
// nine in all.
struct LoadCase {
    const char* name;
    Stored stored;
    Shipped shipped;
    ConfigSource source;
    const char* id;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
// The fixture already is a gtest test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class LoadTable : public DownloaderTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTable, TakesTheStoredCopyElseTheShippedOne) {
    // Has to outlive the whole test body, since the mounted path points into it.
    testing_support::TempDir resources;
    if (GetParam().shipped != Shipped::Missing)
        std::ofstream(resources.path() / "AdConfig.json")
            << (GetParam().shipped == Shipped::Valid ? kShippedText : kGarbage);
    // Mounting this directory takes the place of the game's own resources, so with nothing written
    // into it there is truly no shipped copy. It must come before Loaded, which reads the files.
    engine::Resources::Mount(resources.path());
    // An empty state writes no key at all, which differs from a key holding text that cannot be
    // read.
    if (GetParam().stored != Stored::Empty)
        engine::Preferences::SetString("AdConfig",
                                       GetParam().stored == Stored::Valid ? kStoredText : kGarbage);
    AdConfigDownloader& d = Loaded();
    EXPECT_EQ(d.currentConfigSource(), GetParam().source);
    // A configuration is valid exactly when some source supplied it; without one the id stays
    // empty.
    EXPECT_EQ(d.IsConfigValid(), GetParam().source != ConfigSource::Unspecified);
    EXPECT_EQ(d.currentConfig.id, GetParam().id);
    EXPECT_FALSE(d.IsFinished()) << "the download waits for its address";
}

INSTANTIATE_TEST_SUITE_P(Table, LoadTable,
                         ::testing::Values(LoadCase{"nothing stored nothing shipped", Stored::Empty,
                                                    Shipped::Missing, ConfigSource::Unspecified, ""},
                                           LoadCase{"nothing stored a shipped copy", Stored::Empty,
                                                    Shipped::Valid, ConfigSource::Local, "shipped"},
                                           LoadCase{"nothing stored garbage shipped", Stored::Empty,
                                                    Shipped::Garbage, ConfigSource::Unspecified, ""},
                                           LoadCase{"stored nothing shipped", Stored::Valid, Shipped::Missing,
                                                    ConfigSource::Saved, "stored"},
                                           LoadCase{"stored and shipped", Stored::Valid, Shipped::Valid,
                                                    ConfigSource::Saved, "stored"},
                                           LoadCase{"stored garbage shipped", Stored::Valid, Shipped::Garbage,
                                                    ConfigSource::Saved, "stored"},
                                           // An unreadable stored copy is not replaced by the shipped one.
                                           LoadCase{"garbage stored nothing shipped", Stored::Garbage,
                                                    Shipped::Missing, ConfigSource::Unspecified, ""},
                                           LoadCase{"garbage stored a shipped copy", Stored::Garbage,
                                                    Shipped::Valid, ConfigSource::Unspecified, ""},
                                           LoadCase{"garbage stored garbage shipped", Stored::Garbage,
                                                    Shipped::Garbage, ConfigSource::Unspecified, ""}),
                         testing_support::CaseName{});

TEST_F(DownloaderTest, TheShippedCopyIsTheGamesOwn) {
    // No directory is mounted and nothing is stored here, so the copy found is the one that comes
    // with the game.
    EXPECT_EQ(Loaded().currentConfigSource(), ConfigSource::Local);
    EXPECT_EQ(downloader->currentConfig.id, "kordavin-shipped-1");
}

TEST_F(DownloaderTest, WithoutWaitingForAnAddressInitStartsTheDownloadFromTheConfigurationsOwn) {
    AdParameters::current.waitForConfigUrl = false;
    // The host's address is put into the stored configuration, as nobody calls SetConfigUrl in
    // this test and the downloader has to take it from there.
    engine::Preferences::SetString("AdConfig", R"({"id": "stored", "remoteConfigUrl": ")" + Url() + "\"}");
    AdConfigDownloader& d = Loaded();
    ASSERT_TRUE(StepUntil([&] { return d.IsFinished(); }));
    EXPECT_EQ(host.Requests(AdHost::kAdConfigPath), 1);
    EXPECT_EQ(d.currentConfigSource(), ConfigSource::Remote);
    // A second start after the search is over must not ask again; the five frames give a wrong
    // request time to show in the host's count.
    d.StartDownloader();
    Steps(5);
    EXPECT_EQ(host.Requests(AdHost::kAdConfigPath), 1) << "one download a run";
}

// ---- one download's outcomes

enum class Outcome { Offline, NoAddress, RefusedAddress, HttpError, Empty, Garbage, Good };
// Here stored tells whether the answer was written to the preferences, and requests how many times
// the host was asked.
struct DownloadCase {
    const char* name;
    Outcome setup;
    ConfigSource source;
    bool stored;
    bool timedOutFlag;
    int requests;
};
void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.name; }
class DownloadTable : public DownloaderTest, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(DownloadTable, EndsTheSearchAndTakesOnlyAGoodAnswer) {
    const Outcome setup = GetParam().setup;
    // Set before the download starts, for the connection is looked at then.
    connected = setup != Outcome::Offline;
    if (setup == Outcome::HttpError) host.SetMode(AdHost::kAdConfigPath, Mode::Fail);
    if (setup == Outcome::Empty) host.SetMode(AdHost::kAdConfigPath, Mode::Empty);
    if (setup == Outcome::Garbage) host.SetMode(AdHost::kAdConfigPath, Mode::Garbage);
    // The refused one is a plain http address on a host other than the test's. It must be turned
    // down before anything is sent, which the table checks with a count of 0 requests.
    const std::string url = setup == Outcome::NoAddress ? std::string()
                            : setup == Outcome::RefusedAddress
                                ? std::string("http://ads.example/ad_config.json")
                                : Url();
    AdConfigDownloader& d = Downloading(url);
    ASSERT_TRUE(StepUntil([&] { return d.IsFinished(); }));
    // A few frames beyond the end, so that a late change of source or a second request would be
    // seen.
    Steps(3);
    EXPECT_EQ(d.currentConfigSource(), GetParam().source);
    EXPECT_EQ(d.currentConfig.id,
              GetParam().source == ConfigSource::Remote ? "kordavin-host-1" : "kordavin-shipped-1");
    EXPECT_EQ(engine::Preferences::HasKey("AdConfig"), GetParam().stored);
    // The flag is also set when no request could be made at all: offline, without an address or
    // with a refused one. An answer that came but was unusable leaves it false.
    EXPECT_EQ(d.configDownloadTimedOut(), GetParam().timedOutFlag);
    EXPECT_EQ(host.Requests(AdHost::kAdConfigPath), GetParam().requests);
    EXPECT_FALSE(d.isDownloadingConfig());
    // Each ending leaves a reason in words, the failures as well as the success.
    EXPECT_FALSE(d.downloadOutcome().empty());
}

// Whatever goes wrong, the shipped configuration stays in use and nothing is stored, so a bad
// answer cannot spoil the next run. Only the good answer changes the source and writes the key.
INSTANTIATE_TEST_SUITE_P(
    Table, DownloadTable,
    ::testing::Values(
        DownloadCase{"no connection", Outcome::Offline, ConfigSource::Local, false, true, 0},
        DownloadCase{"no address", Outcome::NoAddress, ConfigSource::Local, false, true, 0},
        DownloadCase{"a refused address", Outcome::RefusedAddress, ConfigSource::Local, false, true, 0},
        DownloadCase{"an HTTP error", Outcome::HttpError, ConfigSource::Local, false, false, 1},
        DownloadCase{"an empty answer", Outcome::Empty, ConfigSource::Local, false, false, 1},
        DownloadCase{"a page that is no configuration", Outcome::Garbage, ConfigSource::Local, false, false,
                     1},
        DownloadCase{"a good answer in time", Outcome::Good, ConfigSource::Remote, true, false, 1}),
    testing_support::CaseName{});

TEST_F(DownloaderTest, ADownloadedAddressFollowsTheAddressRule) {
    engine::Preferences::SetString("AdConfig",
                                   R"({"id": "stored", "remoteConfigUrl": "http://ads.example/c.json"})");
    AdConfigDownloader& d = Loaded();
    // The parameters wait for an address, so Init did not start the download. This start, with
    // none given, falls back on the address in the stored configuration and puts it through the
    // same check as a given one.
    d.StartDownloader();
    ASSERT_TRUE(StepUntil([&] { return d.IsFinished(); }));
    EXPECT_EQ(d.downloadOutcome(), "address refused");
    EXPECT_EQ(d.currentConfig.id, "stored");
}

TEST_F(DownloaderTest, AnAnswerOverTheCapIsNotTaken) {
    std::string big = R"({"id": ")";
    // The answer would be well-formed JSON with a string id of 307200 letters, so its size is what
    // rules it out, not its form.
    big.append(300 * 1024, 'x');
    host.ServeText(AdHost::kAdConfigPath, big + "\"}");
    AdConfigDownloader& d = Downloading(Url());
    ASSERT_TRUE(StepUntil([&] { return d.IsFinished(); }));
    EXPECT_EQ(d.currentConfigSource(), ConfigSource::Local);
    EXPECT_FALSE(engine::Preferences::HasKey("AdConfig"));
}

TEST_F(DownloaderTest, AGoodAnswerIsStoredWithoutAFlush) {
    // Clears the mark for unsaved changes, so that the one seen at the end can only come from
    // storing the answer.
    engine::Preferences::Save();
    AdConfigDownloader& d = Downloading(Url());
    ASSERT_TRUE(StepUntil([&] { return d.IsFinished(); }));
    // The text is in the preferences but has not been written out; it reaches the disk with the
    // next Save, whoever calls it.
    EXPECT_NE(engine::Preferences::GetString("AdConfig").find("kordavin-host-1"), std::string::npos);
    EXPECT_TRUE(engine::Preferences::hasUnsavedChanges());
}

// ---- the time-out

TEST_F(DownloaderTest, TheTimeOutCountsFromTheDownloadsStartAndALateAnswerIsTheNextRunsCopy) {
    // The host takes the request but keeps its answer until Release, which lets the test choose on
    // which side of the time-out it arrives.
    host.SetMode(AdHost::kAdConfigPath, Mode::Hold);
    AdConfigDownloader& d = Downloading(Url());
    // Waits until the request has really reached the host; otherwise the frames could run out
    // before there is anything to be late.
    ASSERT_TRUE(host.WaitForRequests(AdHost::kAdConfigPath, 1, 10.0));
    // With the default of 5 s, 300 frames at 60 a second use the time-out up. These 290 stop just
    // short of it and the next 20 go just past.
    Steps(60 * 5 - 10);
    EXPECT_FALSE(d.IsFinished()) << "no scene has loaded, and still the time-out counts";
    EXPECT_GT(d.RemoteTimeoutLeft(), 0.0f);
    Steps(20);
    EXPECT_TRUE(d.IsFinished());
    EXPECT_TRUE(d.configDownloadTimedOut());
    EXPECT_TRUE(d.isDownloadingConfig()) << "the request goes on";
    // Once the time-out is used up, a later call does not start it anew, so a finished search
    // stays finished.
    d.StartRemoteTimeout();
    EXPECT_LE(d.RemoteTimeoutLeft(), 0.0f) << "a scene mark changes nothing";
    // Brings the request to about 7 s, late for this run but far from the 60 s at which it would
    // be dropped.
    Steps(60 * 2);
    host.Release();
    ASSERT_TRUE(StepUntil([&] { return !d.isDownloadingConfig(); }));
    EXPECT_EQ(d.currentConfigSource(), ConfigSource::Local) << "too late for this run";
    EXPECT_EQ(d.currentConfig.id, "kordavin-shipped-1");
    // The late answer changes nothing in this run but is still stored, so the download is not
    // wasted.
    EXPECT_NE(engine::Preferences::GetString("AdConfig").find("kordavin-host-1"), std::string::npos);

    engine::Preferences::Save();  // as the application does when it quits
    Restart();
    // A new run needs its parameters again, before Loaded creates the downloader that reads them.
    Parameters();
    EXPECT_EQ(Loaded().currentConfigSource(), ConfigSource::Saved) << "the next run";
    EXPECT_EQ(downloader->currentConfig.id, "kordavin-host-1");
}

TEST_F(DownloaderTest, TheTimeOutIsTheLoadedConfigurationsAndStandsStillAtTimeScaleZero) {
    engine::Preferences::SetString("AdConfig", kStoredText);
    host.SetMode(AdHost::kAdConfigPath, Mode::Hold);
    // Time stands still before the download starts, so not one frame of the time-out is used
    // before the check.
    engine::Time::SetTimeScale(0.0f);
    AdConfigDownloader& d = Downloading(Url());
    // Ten seconds of frames, well over the 4 s allowed, pass without any game time.
    Steps(60 * 10);
    EXPECT_FALSE(d.IsFinished()) << "a paused game does not use the time-out up";
    EXPECT_FLOAT_EQ(d.RemoteTimeoutLeft(), 4.0f) << "the stored copy's 4 s";
    engine::Time::SetTimeScale(1.0f);
    // 245 frames are 4 s and a few frames to spare; with the time-out untouched at 4.0 until now,
    // that is enough to end it.
    Steps(60 * 4 + 5);
    EXPECT_TRUE(d.IsFinished());
    // Lets the held request go before the fixture is taken down.
    host.Release();
}

TEST_F(DownloaderTest, AnUnansweredRequestIsGivenUpAfterSixtySeconds) {
    // Quarter-second frames make four frames a second, so a minute takes 240 steps instead of
    // 3600.
    clock().SetFrameDelta(0.25);
    host.SetMode(AdHost::kAdConfigPath, Mode::Hold);
    AdConfigDownloader& d = Downloading(Url());
    // At 59 s the 5 s time-out has long ended the search, yet the request is still open. Eight
    // more frames bring it to 61 s, past the limit.
    Steps(4 * 59);
    EXPECT_TRUE(d.IsFinished());
    EXPECT_TRUE(d.isDownloadingConfig());
    Steps(4 * 2);
    EXPECT_FALSE(d.isDownloadingConfig());
    EXPECT_EQ(d.downloadOutcome(), "timed out");
    // The answer comes after the request was given up; the frames that follow would show it being
    // stored if anything still listened.
    host.Release();
    Steps(5);
    EXPECT_FALSE(engine::Preferences::HasKey("AdConfig")) << "an abandoned request stores nothing";
}

TEST_F(DownloaderTest, TheStatusTextSaysTheSourceAndTheFlags) {
    AdConfigDownloader& d = Downloading(Url());
    ASSERT_TRUE(StepUntil([&] { return d.IsFinished(); }));
    const std::string text = d.GetDebugString(false);
    // The parts are looked up one by one, so the text may gain further entries or change their
    // order without failing the test.
    for (const char* part : {"config downloader: finished, source Remote, valid", "waits for an address yes",
                             "downloaded yes", "timed out no", "id kordavin-host-1"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // With true the text also holds the configuration itself, recognised here by one of its keys.
    EXPECT_NE(d.GetDebugString(true).find("\"countryGroups\""), std::string::npos);
}

}  // namespace
