/*
 * Checks two ways to get a font: by name from the operating system's list, which the fixture fills
 * through the engine configuration, and by path from a mounted resource directory.
 */
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Font.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Font;

class FontTest : public testing_support::EngineTest {
protected:
    void Configure(engine::EngineConfig& config) override { config.installedFontNames = {"Noto Sans", "SF"}; }
};

TEST_F(FontTest, OsFontsAreTheInstalledOnesFirstMatchWins) {
    Restart();
    EXPECT_EQ(Font::GetOSInstalledFontNames(), (std::vector<std::string>{"Noto Sans", "SF"}));
    // Roboto is not installed, so the next name is tried. SF comes before Noto Sans here but after
    // it in the installed list, so getting SF shows that the order of the request decides.
    auto font = Font::CreateDynamicFontFromOSFont({"Roboto", "SF", "Noto Sans"}, 60);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name(), "SF");
    EXPECT_EQ(font->size(), 60);
    ASSERT_TRUE(font->material());
    EXPECT_TRUE(font->material()->mainTexture());
    EXPECT_FALSE(Font::CreateDynamicFontFromOSFont("Roboto", 60));
}

TEST_F(FontTest, AKitFontAssetIsANamedResource) {
    testing_support::TempDir mount;
    std::filesystem::create_directories(mount.path() / "Fonts");
    // The stream is a temporary, closed when the statement ends, so the text is on disk before the
    // asset is loaded.
    std::ofstream(mount.path() / "Fonts" / "Kordavin SDF.txt") << "font";
    engine::Resources::Mount(mount.path());
    auto asset = engine::FontAsset::Load("Fonts/Kordavin SDF");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->name(), "Kordavin SDF");
    engine::LogCapture log;
    EXPECT_FALSE(engine::FontAsset::Load("Fonts/Missing SDF"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Fonts/Missing SDF"));
}

}  // namespace
