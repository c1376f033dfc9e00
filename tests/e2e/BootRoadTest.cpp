// Runs the real `kordavin` program on a fresh data folder and again on the same folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/EngineTest.h"

namespace {

struct ProgramRun {
    int status = -1;
    std::string output;
};

ProgramRun Kordavin(const std::string& arguments) {
    const std::string command = std::string(KORDAVIN_BINARY) + " " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.output += buffer.data();
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

bool Has(const ProgramRun& run, const std::string& line) {
    return run.output.find(line) != std::string::npos;
}

TEST(BootRoadTest, AFreshDeviceBootsAsAGuestAndTheNextRunSignsInAtOnce) {
    testing_support::TempDir data;
    const std::string folder = "--data '" + data.path().string() + "' --frames 1200";

    ProgramRun first = Kordavin(folder);
    SCOPED_TRACE(first.output);
    EXPECT_EQ(first.status, 0);
    EXPECT_TRUE(Has(first, "scene loaded: Loader_Online"));
    EXPECT_TRUE(Has(first, "login popup shown"));
    EXPECT_TRUE(Has(first, "pressed the login popup's Guest button"));
    EXPECT_TRUE(Has(first, "signed in as Guest"));
    EXPECT_TRUE(Has(first, "scene loaded: MainMenu"));
    EXPECT_TRUE(Has(first, "profile: soft "));

    ProgramRun second = Kordavin(folder);
    SCOPED_TRACE(second.output);
    EXPECT_EQ(second.status, 0);
    EXPECT_FALSE(Has(second, "login popup shown"));
    EXPECT_TRUE(Has(second, "signing in with the stored login type Guest"));
    EXPECT_TRUE(Has(second, "scene loaded: MainMenu"));
    // The same guest: the name chosen on the first run.
    const auto at = first.output.find("signed in as ");
    ASSERT_NE(at, std::string::npos);
    const std::string nameLine = first.output.substr(at, first.output.find('\n', at) - at);
    EXPECT_TRUE(Has(second, nameLine));
}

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
}

TEST(BootRoadTest, TheFirstRunsLanguageStaysTheSavedChoiceAndSoundsAndMusicPlay) {
    testing_support::TempDir data;
    const std::string folder = "--data '" + data.path().string() + "' --frames 1200";

    ProgramRun first = Kordavin(folder + " --language de");
    SCOPED_TRACE(first.output);
    EXPECT_EQ(first.status, 0);
    EXPECT_TRUE(Has(first, "language: de (system language), langres-de, "));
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

TEST(BootRoadTest, AHeadlessRunsSoundGoesIntoTheSameWavFileEveryTime) {
    testing_support::TempDir place;
    auto run = [&](const std::string& name) {
        testing_support::TempDir data;
        const auto file = place.path() / name;
        ProgramRun r = Kordavin("--data '" + data.path().string() + "' --frames 120 --language de --audio-out '" +
                                file.string() + "'");
        EXPECT_EQ(r.status, 0) << r.output;
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string first = run("first.wav");
    ASSERT_GE(first.size(), 44u);
    EXPECT_EQ(first.substr(0, 4), "RIFF");
    EXPECT_EQ(first.substr(8, 4), "WAVE");
    EXPECT_EQ(first.size(), 44u + 2u * 44100u * 2u * 2u);  // 120 frames: two seconds of 16-bit stereo
    EXPECT_EQ(run("second.wav"), first);
    EXPECT_EQ(Kordavin("--audio-out '" + (place.path() / "no" / "folder.wav").string() + "'").status, 4);
}

}  // namespace
