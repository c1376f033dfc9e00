/*
 * Writes small JSON keepers into a temporary directory mounted as the resource root, loads them
 * through SoundKeeper::Load and checks caching, volume limits and the handling of bad input. Files
 * have to be Put before the Load that reads them.
 */
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/services/sound/SoundKeeper.h"
#include "tests/support/EngineTest.h"

namespace {

class SoundKeeperTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::Mount(mount_.path());
    }
    // `rel` carries folder and extension, while Load is given the same path without ".json".
    void Put(const std::string& rel, const std::string& text) {
        auto p = mount_.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    testing_support::TempDir mount_;
};

TEST_F(SoundKeeperTest, AKeeperReadsItsClipsOnceAndKeepsVolumesInRange) {
    Put("Sounds/Ui.json", R"({"clips": [{"clipName": "click", "clip": "Audio/absent", "maxVolume": 3},
                                        {"clipName": "Click", "clip": "Audio/absent", "maxVolume": -1},
                                        {"clipName": "quiet"}]})");
    engine::LogCapture log;
    auto keeper = SoundKeeper::Load("Sounds/Ui");
    ASSERT_EQ(keeper->clips.size(), 3u);
    // Compares pointers: the second Load returns the same keeper object.
    EXPECT_EQ(keeper, SoundKeeper::Load("Sounds/Ui"));
    EXPECT_EQ(keeper->ClipNames(), (std::vector<std::string>{"click", "Click", "quiet"}));
    // Volumes are limited to 0 to 1: 3 becomes 1, -1 becomes 0, and a missing value counts as 1.
    EXPECT_FLOAT_EQ(keeper->GetClip("click").maxVolume, 1.0f);
    EXPECT_FLOAT_EQ(keeper->GetClip("Click").maxVolume, 0.0f);
    EXPECT_FLOAT_EQ(keeper->GetClip("quiet").maxVolume, 1.0f);
    // A sound that cannot be read is a silent clip of its name, read (and logged) once.
    ASSERT_TRUE(keeper->GetClip("click").clip);
    // Two names with the same path share one clip object.
    EXPECT_EQ(keeper->GetClip("click").clip, keeper->GetClip("Click").clip);
    EXPECT_EQ(keeper->GetClip("click").clip->length(), 0.0f);
    // Unlike an unreadable sound, an unknown name has no clip at all.
    EXPECT_EQ(keeper->GetClip("nothing").clip, nullptr);
}

TEST_F(SoundKeeperTest, AMissingOrMalformedKeeperIsEmptyAndLogged) {
    // Cut off inside the array, so parsing fails; the result is an empty keeper, never null.
    Put("Sounds/Broken.json", R"({"clips": [)");
    engine::LogCapture log;
    EXPECT_TRUE(SoundKeeper::Load("Sounds/Broken")->clips.empty());
    EXPECT_TRUE(SoundKeeper::Load("Sounds/Absent")->clips.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unreadable asset Sounds/Broken"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Sounds/Absent"));
}

}  // namespace
