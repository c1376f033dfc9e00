#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/gl/ImageFiles.h"
#include "tests/e2e/DevicePreferences.h"
#include "tests/e2e/KordavinRun.h"
#include "tests/render/WindowTest.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace {

using testing_support::Pixel;

// A screenshot read back, rows from the bottom as the engine counts them.
struct Shot {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    Pixel At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
            4u;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

bool Load(const std::filesystem::path& file, Shot& shot) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::gl::DecodeImage(std::as_bytes(std::span<const char>(bytes)), shot.rgba, shot.width,
                                   shot.height);
}

bool DisplayAvailable() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

const engine::Color kSky(0.56f, 0.74f, 0.92f);
const engine::Color kCaption(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f);

// The login popup's Guest button at 960 x 540: 320 x 80 pixels, 120 above the centre.
constexpr int kGuestX = 480, kGuestY = 270 + 120;

class RunnerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DisplayAvailable()) {
            if (std::getenv("KORDAVIN_RENDER_TESTS_REQUIRED")) FAIL() << "no display";
            GTEST_SKIP() << "no display";
        }
    }
    testing_support::TempDir dir;
};

// The boot scene with the login popup up: the sky around it, the Guest button white with
// its dark caption across its middle.
TEST_F(RunnerWindow, ScreenshotOfTheBootSceneShowsTheLoginPopup) {
    const auto file = dir.path() / "boot.png";
    const auto run = e2e::Kordavin("--window --size 960x540 --frames 60 --seed 7 --data " +
                                   (dir.path() / "data").string() + " --screenshot " + file.string());
    EXPECT_EQ(run.status, 3) << run.output;  // nobody signed in
    EXPECT_TRUE(e2e::Has(run, "login popup shown")) << run.output;
    Shot shot;
    ASSERT_TRUE(Load(file, shot)) << run.output;
    ASSERT_EQ(shot.width, 960);
    ASSERT_EQ(shot.height, 540);
    EXPECT_TRUE(shot.At(10, 10).Near(kSky, 3));
    EXPECT_TRUE(shot.At(950, 530).Near(kSky, 3));
    EXPECT_TRUE(shot.At(kGuestX - 155, kGuestY + 35).Near(engine::Color::white(), 3));
    int caption = 0;
    for (int x = kGuestX - 150; x < kGuestX + 150; ++x)
        for (int y = kGuestY - 20; y < kGuestY + 20; ++y)
            if (shot.At(x, y).Near(kCaption, 30)) ++caption;
    EXPECT_GT(caption, 100) << "no caption on the Guest button";
}

// A press of Guest signs in: the popup is gone from the last frame.
TEST_F(RunnerWindow, ScreenshotAfterSigningInAsGuestHasNoPopup) {
    const auto file = dir.path() / "menu.png";
    const auto run = e2e::Kordavin(
        "--window --size 960x540 --frames 300 --seed 7 --press LoginPopup/Panel/GuestButton --data " +
        (dir.path() / "data").string() + " --screenshot " + file.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(e2e::Has(run, "scene loaded: MainMenu")) << run.output;
    Shot shot;
    ASSERT_TRUE(Load(file, shot)) << run.output;
    EXPECT_TRUE(shot.At(kGuestX, kGuestY).Near(kSky, 3));
    EXPECT_TRUE(shot.At(10, 10).Near(kSky, 3));
}

// A player whose counters reach the rating configuration: the main menu asks its question,
// the window's white sheet over the whole screen, the question and the three answers'
// orange buttons down its middle, each with its dark caption.
TEST_F(RunnerWindow, ScreenshotOfTheRatingQuestion) {
    const auto data = dir.path() / "data";
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(e2e::Kordavin("--frames 600 --away 1s --data " + data.string()).status, 0);
    e2e::PlaySixDuels(data);
    const auto file = dir.path() / "rater.png";
    const auto run = e2e::Kordavin("--window --size 960x540 --frames 600 --seed 7 --away 1s --data " +
                                   data.string() + " --screenshot " + file.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(e2e::Has(run, "rater: prompt shown")) << run.output;
    Shot shot;
    ASSERT_TRUE(Load(file, shot)) << run.output;
    EXPECT_TRUE(shot.At(10, 10).Near(engine::Color::white(), 3)) << "the sheet covers the menu";
    EXPECT_TRUE(shot.At(950, 530).Near(engine::Color::white(), 3));
    // The answers' orange buttons, 280 pixels wide, at 40, -60 and -160 from the centre.
    const engine::Color button(0.98f, 0.66f, 0.22f);
    for (int offset : {40, -60, -160}) {
        EXPECT_TRUE(shot.At(480 - 135, 270 + offset + 35).Near(button, 3)) << "button at " << offset;
        EXPECT_TRUE(shot.At(480 - 150, 270 + offset).Near(engine::Color::white(), 3));
    }
    // The captions of the answers and of the question, at 160.
    for (int offset : {160, 40, -60, -160}) {
        int caption = 0;
        for (int x = 380; x < 580; ++x)
            for (int y = 270 + offset - 20; y < 270 + offset + 20; ++y)
                if (shot.At(x, y).Near(kCaption, 60)) ++caption;
        EXPECT_GT(caption, 30) << "no caption " << offset << " from the centre";
    }
}

// Two seconds into map 0's race under the race camera: the sky above the horizon, the
// grass at the bottom left, the asphalt ahead of the bike, the slider of the controls (an
// image without a picture, so drawn white) across the lower middle and the bike below it. The speed blur over
// the whole screen is a screen effect, which the window leaves out.
TEST_F(RunnerWindow, ScreenshotOfARideShowsTheRoadUnderTheRaceCamera) {
    const auto file = dir.path() / "ride.png";
    const auto run =
        e2e::Kordavin("--ride 0 --controls 5 --window --size 480x270 --frames 400 --seed 7 --data " +
                      (dir.path() / "data").string() + " --screenshot " + file.string());
    EXPECT_EQ(run.status, 3) << run.output;  // no finish within the frames
    EXPECT_TRUE(e2e::Has(run, "camera on\n")) << run.output;
    EXPECT_TRUE(e2e::Has(run, "race started\n")) << run.output;
    Shot shot;
    ASSERT_TRUE(Load(file, shot)) << run.output;
    ASSERT_EQ(shot.width, 480);
    ASSERT_EQ(shot.height, 270);
    EXPECT_TRUE(shot.At(10, 259).Near(kSky, 3));
    EXPECT_TRUE(shot.At(470, 259).Near(kSky, 3));
    const Pixel road = shot.At(300, 10);
    EXPECT_TRUE(std::abs(road.r - road.b) < 12 && road.r > 40 && road.r < 110)
        << "asphalt " << road.r << "," << road.g << "," << road.b;
    const Pixel grass = shot.At(20, 15);
    EXPECT_TRUE(grass.g > grass.r + 30 && grass.g > grass.b + 30)
        << "grass " << grass.r << "," << grass.g << "," << grass.b;
    EXPECT_TRUE(shot.At(240, 120).Near(engine::Color::white(), 3));
    // The bike's red frame below the slider, in the middle.
    int frame = 0;
    for (int x = 200; x < 280; ++x)
        for (int y = 0; y < 40; ++y)
            if (const Pixel p = shot.At(x, y); p.r > 150 && p.g < 90 && p.b < 90) ++frame;
    EXPECT_GT(frame, 10) << "no bike frame below the slider";
}

TEST(RunnerWithoutDisplay, WindowExitsFourWithOneLine) {
    testing_support::TempDir dir;
    const auto run = e2e::Kordavin("--window --frames 5 --seed 1 --data " + (dir.path() / "data").string(),
                                   "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.status, 4) << run.output;
    EXPECT_TRUE(e2e::Has(run, "kordavin: --window: cannot open a window: no display")) << run.output;
}

struct BadOption {
    const char* name;
    const char* arguments;
    const char* says;
};
void PrintTo(const BadOption& c, std::ostream* os) { *os << c.name; }

class RunnerWindowOptions : public ::testing::TestWithParam<BadOption> {};

TEST_P(RunnerWindowOptions, AreRefusedAsBadArguments) {
    const auto run = e2e::Kordavin(GetParam().arguments, "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_TRUE(e2e::Has(run, GetParam().says)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerWindowOptions,
    ::testing::Values(
        BadOption{"size too small", "--window --size 10x10", "--size needs WIDTHxHEIGHT"},
        BadOption{"size not a size", "--window --size big", "--size needs WIDTHxHEIGHT"},
        BadOption{"size without a value", "--window --size", "--size needs WIDTHxHEIGHT"},
        BadOption{"screenshot without a file", "--window --screenshot", "--screenshot needs a file"},
        BadOption{"screenshot without the window", "--screenshot a.png", "--screenshot belongs to --window"},
        BadOption{"size without the window", "--size 800x600", "--size belongs to --window"}),
    testing_support::CaseName{});

}  // namespace

// The main menu at its reference size after signing in as a guest: the top bar's coin and gem
// icons at the top right, the championship button under the bike, the bike on its turntable
// in the middle, and no door along the bottom while their screens do not exist.
TEST(RunnerWindowMainMenu, ScreenshotOfTheMainMenuShowsTheTopBarTheButtonAndTheBike) {
    if (!DisplayAvailable()) {
        if (std::getenv("KORDAVIN_RENDER_TESTS_REQUIRED")) FAIL() << "no display";
        GTEST_SKIP() << "no display";
    }
    testing_support::TempDir dir;
    const auto file = dir.path() / "menu.png";
    const auto run = e2e::Kordavin("--window --size 1280x720 --frames 120 --seed 7 --data " +
                                   (dir.path() / "data").string() +
                                   " --press LoginPopup/Panel/GuestButton --screenshot " + file.string());
    EXPECT_TRUE(e2e::Has(run, "main menu: Guest")) << run.output;
    Shot shot;
    ASSERT_TRUE(Load(file, shot)) << run.output;
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // Rows from the bottom: the top bar's icons 40 pixels below the top edge.
    EXPECT_TRUE(shot.At(870, 680).Near(engine::Color::white(), 3)) << "the coin icon";
    EXPECT_TRUE(shot.At(1090, 680).Near(engine::Color::white(), 3)) << "the gem icon";
    EXPECT_TRUE(shot.At(490, 200).Near(engine::Color::white(), 3)) << "the championship button";
    // Where the garage door stands once the garage exists.
    EXPECT_TRUE(shot.At(130, 60).Near(kSky, 3)) << "no door drawn";
    EXPECT_TRUE(shot.At(20, 400).Near(kSky, 3));
    EXPECT_FALSE(shot.At(490, 280).Near(kSky, 20)) << "the bike's rear wheel";
}
