/*
 * Checks what materials, quality and render settings, post-process volumes and textures do through
 * their public calls. The first test shares one Material between three renderers and sees which
 * edits travel through the shared pointer and which stay on a renderer's own copy. The settings
 * are static state, so the second test depends on its order: later checks build on earlier calls
 * until Restart() brings the defaults back. The last test loads hand-made image headers into one
 * texture and reads its size after each attempt.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Settings.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class MaterialTest : public testing_support::EngineTest {};

TEST_F(MaterialTest, InstanceEditsStayOnOneRendererSharedEditsReachAll) {
    auto body = Material::Create("Standard", "BikeBody");
    body->SetColor(Color::red());
    auto* race = GameObject::Create("RaceBike").AddComponent<MeshRenderer>();
    auto* menu = GameObject::Create("MenuBike").AddComponent<MeshRenderer>();
    auto* other = GameObject::Create("Opponent").AddComponent<MeshRenderer>();
    for (auto* r : {race, menu, other}) r->SetSharedMaterial(body);

    // The first material() call copies the shared material and puts the copy in the renderer's
    // slot, so from here on sharedMaterial() returns the copy as well.
    std::shared_ptr<Material> own = race->material();
    EXPECT_NE(own, body);
    EXPECT_EQ(own->name(), "BikeBody (Instance)");
    EXPECT_EQ(own->color(), Color::red());
    EXPECT_EQ(race->material(), own) << "one copy, made on first access";
    EXPECT_EQ(race->sharedMaterial(), own);

    own->SetColor(Color::blue());
    own->SetTexture("_MainTex", Texture2D::Create(4, 4, "wheel"));
    EXPECT_EQ(body->color(), Color::red());
    EXPECT_EQ(body->GetTexture("_MainTex"), nullptr);

    // menu and other still point at body, so this edit shows on both. The copy held by race was
    // made earlier and stays blue.
    menu->sharedMaterial()->SetColor(Color::green());
    menu->sharedMaterial()->SetFloat("_LandingAlpha", 0.5f);
    EXPECT_EQ(other->sharedMaterial()->color(), Color::green());
    EXPECT_FLOAT_EQ(body->GetFloat("_LandingAlpha"), 0.5f);
    EXPECT_EQ(own->color(), Color::blue());

    // Several slots: materials() copies each one.
    auto glass = Material::Create("Standard", "Glass");
    menu->SetSharedMaterials({body, glass});
    auto copies = menu->materials();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[1], glass);
    EXPECT_EQ(menu->sharedMaterials()[1], copies[1]);
    // A plain C++ copy keeps the name as it is; the " (Instance)" suffix comes from the renderer's
    // copy.
    EXPECT_EQ(Material(*glass).name(), "Glass");
    EXPECT_EQ(body->GetColor("_Unset"), Color::white());
}

TEST_F(MaterialTest, QualityLevelResetsAntiAliasingAndFogAndVolumesKeepValues) {
    QualitySettings::SetAntiAliasing(8);
    // Choosing a level overwrites the 8 set just before, so an anti-aliasing override has to come
    // after the level.
    QualitySettings::SetQualityLevel(2);
    EXPECT_EQ(QualitySettings::antiAliasing(), 4) << "a level brings its own anti-aliasing";
    QualitySettings::SetAntiAliasing(8);
    EXPECT_EQ(QualitySettings::antiAliasing(), 8);
    QualitySettings::SetAntiAliasing(3);
    EXPECT_EQ(QualitySettings::antiAliasing(), 2);
    // Levels outside the range land inside it: 7 leaves level 2 in place, and -1 gives level 0,
    // which brings anti-aliasing 0.
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::antiAliasing(), 0);

    EXPECT_FALSE(RenderSettings::fog());
    RenderSettings::SetFog(true);
    EXPECT_TRUE(RenderSettings::fog());

    auto* volume = GameObject::Create("PostProcess").AddComponent<PostProcessVolume>();
    volume->SetFloat("ChromaticAberration.intensity", 0.4f);
    volume->SetEffectEnabled("ChromaticAberration", true);
    EXPECT_FLOAT_EQ(volume->GetFloat("ChromaticAberration.intensity"), 0.4f);
    EXPECT_TRUE(volume->IsEffectEnabled("ChromaticAberration"));
    EXPECT_FALSE(volume->IsEffectEnabled("Bloom"));

    // A fresh engine starts from the defaults again.
    Restart();
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}

TEST_F(MaterialTest, TexturesReadTheirSizeFromPngAndJpegHeaders) {
    // The bytes stop after the image header and hold no pixel data, so the load succeeds on the
    // header alone.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                     0, 0, 0x01, 0x00, 0, 0, 0, 0x80, 8, 6, 0, 0, 0};
    auto t = Texture2D::Create(2, 2, "avatar");
    ASSERT_TRUE(t->LoadImage(png));
    EXPECT_EQ(t->width(), 256);
    EXPECT_EQ(t->height(), 128);

    std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x4A, 0x46, 0xFF, 0xC0, 0x00, 0x11,
                                      0x08, 0x00, 0x32, 0x00, 0x64, 0x03};
    ASSERT_TRUE(t->LoadImage(jpeg));
    EXPECT_EQ(t->width(), 100);
    EXPECT_EQ(t->height(), 50);

    std::vector<std::uint8_t> junk = {'<', 'h', 't', 'm', 'l', '>'};
    EXPECT_FALSE(t->LoadImage(junk));
    // Cut to 20 bytes, the PNG ends before its height, and a partial header must be refused. The
    // size of the last good load stays: 100, not 256.
    EXPECT_FALSE(t->LoadImage(std::vector<std::uint8_t>(png.begin(), png.begin() + 20)));
    EXPECT_EQ(t->width(), 100);

    // Create is given no name, so the sprite takes the texture's.
    auto sprite = Sprite::Create(t, Rect(0, 0, 50, 50), {0.5f, 0.5f});
    EXPECT_EQ(sprite->name(), "avatar");
    EXPECT_EQ(sprite->rect().size(), Vector2(50, 50));
}

}  // namespace
