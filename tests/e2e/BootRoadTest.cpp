// Runs the real `kordavin` program on a fresh data folder and again on the same folder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/KordavinRun.h"
#include "tests/support/EngineTest.h"

namespace {

using e2e::Has;
using e2e::Kordavin;
using e2e::ProgramRun;

// The first run has to go through the login popup and create the guest. The second must find the
// stored login, skip the popup and sign in as the same guest.
TEST(BootRoadTest, AFreshDeviceBootsAsAGuestAndTheNextRunSignsInAtOnce) {
    testing_support::TempDir data;
    // One string serves both runs, so they differ only in what the first one left in the folder.
    const std::string folder = "--data '" + data.path().string() + "' --frames 1200";

    ProgramRun first = Kordavin(folder);
    SCOPED_TRACE(first.output);
    EXPECT_EQ(first.status, 0);
    EXPECT_TRUE(Has(first, "scene loaded: Loader_Online"));
    EXPECT_TRUE(Has(first, "login popup shown"));
    EXPECT_TRUE(Has(first, "pressed the login popup's Guest button"));
    EXPECT_TRUE(Has(first, "signed in as Guest"));
    EXPECT_TRUE(Has(first, "scene loaded: MainMenu"));
    EXPECT_TRUE(Has(first, "menus: MainMenuScreen"));
    EXPECT_TRUE(Has(first, "profile: soft "));
    // The social SDK's activation is booked, and the log stays in the data folder.
    EXPECT_TRUE(Has(first, "analytics [social] app_activated, 0 parameters"));
    EXPECT_TRUE(Has(first, "analytics log: " + (data.path() / "analytics.jsonl").string()));
    // The first day's retention report is the only count on a fresh device.
    EXPECT_TRUE(Has(first, "analytics counters: player_lifetime 1\n"));
    // The log is read between the two runs, so its first line can only come from the first one.
    std::ifstream log(data.path() / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    // Only this part of the JSON line is compared, which leaves other fields free to vary.
    EXPECT_NE(line.find(R"("sink":"social","name":"app_activated")"), std::string::npos) << line;

    ProgramRun second = Kordavin(folder);
    SCOPED_TRACE(second.output);
    EXPECT_EQ(second.status, 0);
    EXPECT_FALSE(Has(second, "login popup shown"));
    EXPECT_TRUE(Has(second, "signing in with the stored login type Guest"));
    EXPECT_TRUE(Has(second, "scene loaded: MainMenu"));
    // The same guest: the name chosen on the first run.
    const auto at = first.output.find("signed in as ");
    // Asserted because substr throws when its start lies beyond the end of the text, as npos
    // would.
    ASSERT_NE(at, std::string::npos);
    // Cuts the text from "signed in as " up to the line break, so the guest's chosen name is part
    // of what the second run must print.
    const std::string nameLine = first.output.substr(at, first.output.find('\n', at) - at);
    EXPECT_TRUE(Has(second, nameLine));
}

// The fault hits a function needed for loading, so the program keeps retrying and never reaches
// MainMenu. The frame limit is what ends the run, with status 3 and not with a hang.
TEST(BootRoadTest, AFailingBackendShowsTheRetriesAndEndsWithinTheFrames) {
    testing_support::TempDir data;
    ProgramRun run =
        Kordavin("--data '" + data.path().string() + "' --frames 900 --backend-fault OnDownloadContentV5");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(Has(run, "backend load failed, retrying in 5 s"));
    EXPECT_TRUE(Has(run, "finished after 900 frames"));
    EXPECT_FALSE(Has(run, "scene loaded: MainMenu"));
}

TEST(BootRoadTest, BadArgumentsAreRefused) {
    EXPECT_EQ(Kordavin("--backend-fault NoSuchFunction").status, 2);
    EXPECT_EQ(Kordavin("--data").status, 2);
    // One value is a number written with an exponent, one is too long for a 64-bit integer (about
    // 1.8e19 at most) and one is negative. They must all get the range message, not wrap around to
    // some usable count.
    for (const char* frames : {"1e12", "99999999999999999999", "-1"}) {
        ProgramRun run = Kordavin(std::string("--frames ") + frames);
        EXPECT_EQ(run.status, 2) << frames;
        EXPECT_TRUE(Has(run, "is out of range")) << run.output;
    }
    // A word is not a number at all, so it must not be reported as a number outside the range.
    EXPECT_FALSE(Has(Kordavin("--frames ten"), "out of range"));
}

TEST(BootRoadTest, EachInstallDrawsItsOwnNumbersUnlessASeedIsGiven) {
    testing_support::TempDir data;
    // Gives the whole "signed in as" text of a run on its own subfolder, or an empty string if the
    // run never signed in.
    auto NameOf = [&](const std::string& folder, const std::string& seed) {
        ProgramRun run = Kordavin("--data '" + (data.path() / folder).string() + "' --frames 1200 " + seed);
        EXPECT_EQ(run.status, 0) << run.output;
        const auto at = run.output.find("signed in as ");
        return at == std::string::npos ? std::string() : run.output.substr(at, run.output.find('\n', at) - at);
    };
    // Without a seed two new folders must give different guests. With the same seed the draw
    // repeats, so folders c and d get the same one although they are separate installs.
    const std::string a = NameOf("a", ""), b = NameOf("b", "");
    EXPECT_NE(a, b) << "two fresh installs signed in as one guest";
    EXPECT_EQ(NameOf("c", "--seed 7"), NameOf("d", "--seed 7"));
}

// Each folder is unusable for a different reason, and the program must refuse it with status 2 and
// name that reason.
TEST(BootRoadTest, ADataFolderThatCannotBeUsedIsRefusedWithTheReason) {
    testing_support::TempDir data;
    const auto file = data.path() / "a-file";
    // Creates an empty file, which the first two cases then use where a folder would be needed.
    std::fclose(std::fopen(file.c_str(), "w"));
    // `folder` is a std::string because most paths are built at run time from the temporary
    // folder; the other fields point at literals.
    struct Case {
        const char* label;
        std::string folder;
        const char* reason;
    };
    // A name of 300 characters exceeds the 255 that common file systems allow for one path
    // component, hence the system's own error text. /etc/kordavin is refused for where it lies,
    // not for being a system folder itself.
    const Case cases[] = {
        {"a file", file.string(), "is a file, not a folder"},
        {"below a file", (file / "inside").string(), "cannot"},
        {"a name too long", (data.path() / std::string(300, 'x')).string(), "File name too long"},
        {"the root", "/", "is a system folder"},
        {"a system folder", "/etc/kordavin", "lies in the system folder /etc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProgramRun run = Kordavin("--data '" + c.folder + "'");
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_TRUE(Has(run, "the data folder cannot be used")) << run.output;
        EXPECT_TRUE(Has(run, c.reason)) << run.output;
    }
}

// Two first starts fail in different ways: one because the login call faults, the other because
// the named button does not exist. Each has its own folder, so the second also begins without a
// stored login.
TEST(BootRoadTest, AFirstStartThatCannotSignInSaysSoAndNamesAPressThatNeverLanded) {
    testing_support::TempDir data;
    ProgramRun failing = Kordavin("--data '" + (data.path() / "a").string() +
                                  "' --frames 400 --backend-fault OnPlayerLoginV3");
    SCOPED_TRACE(failing.output);
    EXPECT_EQ(failing.status, 3);
    EXPECT_TRUE(Has(failing, "sign-in failed: "));
    EXPECT_TRUE(Has(failing, "the login popup is still up: signing in did not succeed"));

    ProgramRun pressing =
        Kordavin("--data '" + (data.path() / "b").string() + "' --frames 300 --press Nowhere/Button");
    SCOPED_TRACE(pressing.output);
    EXPECT_EQ(pressing.status, 3);
    EXPECT_TRUE(Has(pressing, "could not press 'Nowhere/Button'"));
}

// Starting directly in MainMenu skips the loader scene. The run should say that there is no
// start-up and end with status 0, without also complaining that a scene did not load.
TEST(BootRoadTest, ASceneWithoutStartUpRunsWithoutContradictingItself) {
    testing_support::TempDir data;
    ProgramRun run = Kordavin("--data '" + data.path().string() + "' --scene MainMenu");
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run, "no start-up in MainMenu"));
    EXPECT_FALSE(Has(run, "did not load"));
}

// The first run takes German from the system language and stores it. The second gets French from
// the system on the same folder and must still report German, now as the saved choice.
TEST(BootRoadTest, TheFirstRunsLanguageStaysTheSavedChoiceAndSoundsAndMusicPlay) {
    testing_support::TempDir data;
    const std::string folder = "--data '" + data.path().string() + "' --frames 1200";

    ProgramRun first = Kordavin(folder + " --language de");
    SCOPED_TRACE(first.output);
    EXPECT_EQ(first.status, 0);
    EXPECT_TRUE(Has(first, "language: de (system language), langres-de, "));
    // The quoted label shows that the translation reached the button itself and was not only
    // reported as chosen.
    EXPECT_TRUE(Has(first, "pressed the login popup's Guest button (\"Als Gast spielen\")"));
    EXPECT_TRUE(Has(first, "sound: menu_click"));
    EXPECT_TRUE(Has(first, "music: menu_theme"));

    // The device changed its language; the player's choice stays.
    ProgramRun second = Kordavin(folder + " --language fr");
    SCOPED_TRACE(second.output);
    EXPECT_EQ(second.status, 0);
    EXPECT_TRUE(Has(second, "language: de (saved choice), langres-de, "));
    EXPECT_TRUE(Has(second, "music: menu_theme"));

    EXPECT_EQ(Kordavin("--language klingon").status, 2);
}

// Equal bytes in two files show that the sound depends on the frames run and not on the speed of
// the machine.
TEST(BootRoadTest, AHeadlessRunsSoundGoesIntoTheSameWavFileEveryTime) {
    testing_support::TempDir place;
    // Each call makes a new data folder that goes away on return, while `place` outlives both
    // calls and holds the files. The file's bytes are returned for comparison.
    auto run = [&](const std::string& name) {
        testing_support::TempDir data;
        const auto file = place.path() / name;
        ProgramRun r = Kordavin("--data '" + data.path().string() + "' --frames 120 --language de --audio-out '" +
                                file.string() + "'");
        EXPECT_EQ(r.status, 0) << r.output;
        std::ifstream in(file, std::ios::binary);
        // istreambuf_iterator reads raw characters. The formatted istream_iterator would skip
        // bytes that happen to be whitespace.
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string first = run("first.wav");
    // 44 bytes is the size of a plain WAV header. Asserting it keeps the substr calls below within
    // the text.
    ASSERT_GE(first.size(), 44u);
    EXPECT_EQ(first.substr(0, 4), "RIFF");
    EXPECT_EQ(first.substr(8, 4), "WAVE");
    // 2 seconds times 44100 samples, 2 channels and 2 bytes make 352800 bytes, and the header
    // brings the file to 352844.
    EXPECT_EQ(first.size(), 44u + 2u * 44100u * 2u * 2u);  // 120 frames: two seconds of 16-bit stereo
    EXPECT_EQ(run("second.wav"), first);
    // The folder `no` does not exist, so the file cannot be created. That has its own status, 4,
    // apart from the 2 of a bad argument.
    EXPECT_EQ(Kordavin("--audio-out '" + (place.path() / "no" / "folder.wav").string() + "'").status, 4);
}

}  // namespace
