// The bike's and the rider's looks: part materials by rarity on the race bike's own copies,
// the shared menu materials, the jump-event textures and the rider's texture.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "game/core/config/BikeTexturesSO.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/core/data/content/Content.h"
#include "game/ride/materials/BikeMaterialsController.h"
#include "game/ride/materials/BikePartTypeTexture.h"
#include "game/ride/materials/BikeTexturesSetter.h"
#include "game/ride/rider/BikerTextureSetter.h"
#include "tests/game/ride/RideTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using engine::Material;

// The tests further down also write this count as a plain 8, in the lengths of their part-id lists
// and in the sizes they expect, so both have to change together.
constexpr int kTypes = 8;
// The order has to follow the PartType values. TestTextures casts an index to PartType while
// InstallRarities writes the name at the same index, so a swapped pair would give one part the
// rarity row of another.
const char* const kTypeNames[kTypes] = {"frame",  "wheels",    "fork",   "suspension",
                                        "brakes", "handlebar", "cogset", "crankset"};

// Common textures "parts_<rarity>"; the wheels have their own list, the frame normal maps.
std::shared_ptr<BikeTexturesSO> TestTextures() {
    auto so = std::make_shared<BikeTexturesSO>();
    so->rarityTextures = {"parts_0", "parts_1", "parts_2", "parts_3"};
    for (int t = 0; t < kTypes; ++t) {
        PartMaterial m;
        m.partType = static_cast<PartType>(t);
        m.menuMaterial = std::string("menu_") + kTypeNames[t];
        m.material = std::string("race_") + kTypeNames[t];
        // The jump-event entry names the same menu and race materials as the rarity entry, so
        // either look can be read back through the same material.
        PartSingleTexture e;
        e.partType = m.partType;
        e.menuMaterial = m.menuMaterial;
        e.material = m.material;
        // The wheels override the colour in both entries. A lookup that skipped the override would
        // show as "parts_2" where "wheels_2" is expected.
        if (t == 1) {
            m.overrideRarityTextures = {"wheels_0", "wheels_1", "wheels_2", "wheels_3"};
            e.overrideRarityTexture = "wheels_event";
        }
        // The frame overrides only its normals and still takes its colour from the common list: at
        // rarity 2 it wears "parts_2" with "frame_n2".
        if (t == 0) {
            m.overrideRarityNormals = {"frame_n0", "frame_n1", "frame_n2", "frame_n3"};
            e.overrideRarityNormal = "frame_event_n";
        }
        so->partsMaterials.push_back(m);
        so->jumpEventPartTextures.push_back(e);
    }
    so->playerBikerTexture = "biker_player";
    // The seeded-draw test indexes this list with Range(0, 3), so its length has to stay three.
    so->opponentBikerTextures = {"biker_a", "biker_b", "biker_c"};
    so->jumpEventTexture = "parts_event";
    return so;
}

// Every part type's part id i has rarity rarities[i].
void InstallRarities(const std::vector<int>& rarities) {
    Content::data = std::make_shared<ContentData>();
    Content::data->rarity = std::make_shared<PartsRarity>();
    for (int t = 0; t < kTypes; ++t) {
        PartRarity row;
        row.partType = kTypeNames[t];
        row.rarity = rarities;
        Content::data->rarity->partsRarity.push_back(row);
    }
}

// Gives "-" for an empty slot, so a missing texture fails as a readable string mismatch and no
// null pointer is followed.
std::string Tex(const Material& m, const char* slot) {
    auto t = m.GetTexture(slot);
    return t ? t->name() : std::string("-");
}

// Each test gets a fresh texture set and rarity table. The bikes take the set from `textures`, so
// a test that wants other lists changes it before it dresses the bike.
class BikeMaterialsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Ids 0 to 3 map to the rarity of the same number. Id 4 has rarity 7, which lies past the
        // four-entry texture lists, and ids from 5 up have no entry at all.
        InstallRarities({0, 1, 2, 3, 7});
        textures = TestTextures();
    }
    void TearDown() override {
        // Both are statics that outlive the fixture, so a table or profile left here would reach
        // the next test. Only the menu tests set the profile; resetting an empty one does nothing.
        Content::data.reset();
        QEL::Firebase::Prefs::data.reset();
        EngineTest::TearDown();
    }

    // A bare race bike: one renderer whose slots are `slots`, each starting on `own`.
    BikeTexturesSetter& Bike(std::vector<PartTypeMat> slots) {
        auto& root = engine::GameObject::Create("Bike");
        auto& child = engine::GameObject::Create("mesh");
        child.transform().SetParent(&root.transform());
        auto* renderer = child.AddComponent<engine::MeshRenderer>();
        // Has to come before `slots` is moved from below, because its size is read here. The slots
        // all point to the one `own` object, so a slot that was left alone can be recognised by
        // pointer.
        renderer->SetSharedMaterials(std::vector<std::shared_ptr<Material>>(slots.size(), own));
        auto* part = child.AddComponent<BikePartTypeTexture>();
        part->partTypeMats = std::move(slots);
        part->rend = renderer;
        auto* setter = root.AddComponent<BikeTexturesSetter>();
        setter->bikeTextures = textures;
        setter->playerObject = &root;
        // Comes last, when the mesh already hangs under the root and its part is filled in.
        // RendererOf relies on bikeParts holding that part afterwards.
        setter->RefreshParts();
        return *setter;
    }
    static engine::Renderer& RendererOf(BikeTexturesSetter& s) { return *s.bikeParts.at(0)->rend; }

    std::shared_ptr<BikeTexturesSO> textures;
    // Shared by all bikes of one test, which is why a kept slot is compared with it by pointer and
    // not by name.
    std::shared_ptr<Material> own = Material::Create("Standard", "own");
};

struct RarityCase {
    const char* name;
    std::vector<int> parts;                            // part id by part type
    // Only the types listed here have their colour checked; the remaining parts of a case are
    // filler.
    std::vector<std::pair<int, std::string>> mainTex;  // part type, expected colour texture
    std::string frameNormal;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const RarityCase& c, std::ostream* os) { *os << c.name; }

class RaceBikeRarity : public BikeMaterialsTest, public ::testing::WithParamInterface<RarityCase> {};

TEST_P(RaceBikeRarity, TexturesEachCopyForItsPartsRarity) {
    const auto& c = GetParam();
    // Without slots the renderer's list is empty, so this test looks at the bike's copies alone;
    // putting them into slots is tested separately.
    BikeTexturesSetter& bike = Bike({});
    bike.SetMaterials(c.parts);
    // One copy is expected per part id. The check is fatal because the lines below index into the
    // list.
    ASSERT_EQ(bike.materials.size(), c.parts.size());
    for (const auto& [type, expected] : c.mainTex) {
        const Material& m = *bike.materials.at(static_cast<std::size_t>(type));
        EXPECT_EQ(Tex(m, "_MainTex"), expected) << kTypeNames[type];
        // The emission slot takes the same texture as the colour slot, so both are held to one
        // expected name.
        EXPECT_EQ(Tex(m, "_EmissionMap"), expected) << kTypeNames[type];
    }
    EXPECT_EQ(Tex(*bike.materials[0], "_BumpMap"), c.frameNormal);
    // The fork entry lists no normals, so its copy has none even in the case where the fork is
    // epic.
    EXPECT_EQ(Tex(*bike.materials[2], "_BumpMap"), "-");
    // Copies: the race templates stay untextured.
    EXPECT_EQ(Tex(*NamedMaterial("race_frame"), "_MainTex"), "-");
}

// In the third case the frame's id 2 gives rarity 2, so "parts_2" and "frame_n2", while the fork's
// id 3 gives "parts_3". Stock is reached in three ways: id 99 is past the table, -1 is before it,
// and id 4 is in it but its rarity 7 has no texture, so index 0 is used.
INSTANTIATE_TEST_SUITE_P(
    Materials, RaceBikeRarity,
    ::testing::Values(
        RarityCase{
            "common list for a type without its own", {0, 0, 1, 0, 0, 0, 0, 0}, {{2, "parts_1"}}, "frame_n0"},
        RarityCase{"override list of its own",
                   {0, 2, 0, 0, 0, 0, 0, 0},
                   {{1, "wheels_2"}, {2, "parts_0"}},
                   "frame_n0"},
        RarityCase{"rare frame and epic fork on one bike",
                   {2, 0, 3, 0, 0, 0, 0, 0},
                   {{0, "parts_2"}, {2, "parts_3"}, {7, "parts_0"}},
                   "frame_n2"},
        RarityCase{"part id beyond the table gives stock",
                   {99, 0, 0, 0, 0, 0, 0, 3},
                   {{0, "parts_0"}, {7, "parts_3"}},
                   "frame_n0"},
        RarityCase{"negative part id gives stock", {-1, 0, 0, 0, 0, 0, 0, 0}, {{0, "parts_0"}}, "frame_n0"},
        RarityCase{"downloaded rarity that is no rarity gives stock",
                   {4, 4, 0, 0, 0, 0, 0, 0},
                   {{0, "parts_0"}, {1, "wheels_0"}},
                   "frame_n0"}),
    testing_support::CaseName{});

TEST_F(BikeMaterialsTest, AnOutOfRangePartIdIsLoggedOnce) {
    // Opened before the bike is built. The count below covers every warning in the capture, so an
    // unrelated one would fail the test too.
    engine::LogCapture log;
    BikeTexturesSetter& bike = Bike({});
    for (int i = 0; i < 3; ++i) bike.SetMaterials({99, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("part id 99"));
}

TEST_F(BikeMaterialsTest, WithoutContentEveryPartIsStock) {
    Content::data.reset();
    BikeTexturesSetter& bike = Bike({});
    // With the table in place id 3 would give "parts_3", so "parts_0" can only come from the
    // fallback.
    bike.SetMaterials({3, 3, 3, 3, 3, 3, 3, 3});
    EXPECT_EQ(Tex(*bike.materials[0], "_MainTex"), "parts_0");
    EXPECT_EQ(Tex(*bike.materials[1], "_MainTex"), "wheels_0");
}

TEST_F(BikeMaterialsTest, StockTextureWhenTheRarityListIsShort) {
    // Rarity 3 now lies past the end of a two-entry list. The expected result is entry 0, not the
    // last entry "parts_1".
    textures->rarityTextures = {"parts_0", "parts_1"};
    BikeTexturesSetter& bike = Bike({});
    bike.SetMaterials({0, 0, 3, 0, 0, 0, 0, 0});
    EXPECT_EQ(Tex(*bike.materials[2], "_MainTex"), "parts_0");
}

TEST_F(BikeMaterialsTest, SlotsTakeThisBikesCopiesAndACLearedSlotKeepsItsOwn) {
    BikeTexturesSetter& bike =
        Bike({{PartType::frame, true}, {PartType::frame, false}, {PartType::fork, true}});
    BikeTexturesSetter& other =
        Bike({{PartType::frame, true}, {PartType::frame, false}, {PartType::fork, true}});
    bike.SetMaterials({2, 0, 3, 0, 0, 0, 0, 0});
    // The second bike is dressed in stock after the first. If the two shared their copies, the
    // first bike's frame would now read "parts_0" and not "parts_2".
    other.SetMaterials({0, 0, 0, 0, 0, 0, 0, 0});
    const auto& slots = RendererOf(bike).sharedMaterials();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0], bike.materials[0]);
    // This slot names the frame too, but its flag is false, so it has to keep the material it
    // started on.
    EXPECT_EQ(slots[1], own);
    EXPECT_EQ(slots[2], bike.materials[2]);
    EXPECT_EQ(Tex(*slots[0], "_MainTex"), "parts_2");
    EXPECT_EQ(Tex(*RendererOf(other).sharedMaterials()[0], "_MainTex"), "parts_0");
}

TEST_F(BikeMaterialsTest, ASlotOfAPartTypeWithoutACopyKeepsItsOwn) {
    // With three ids there are copies for types 0 to 2 only. The crankset is 7, and 12 is outside
    // the eight types, so both slots would index past the copies.
    BikeTexturesSetter& bike = Bike({{PartType::crankset, true}, {static_cast<PartType>(12), true}});
    bike.SetMaterials({0, 0, 0});  // three part types only
    const auto& slots = RendererOf(bike).sharedMaterials();
    EXPECT_EQ(slots[0], own);
    EXPECT_EQ(slots[1], own);
}

TEST_F(BikeMaterialsTest, JumpEventTexturesOnEveryPartType) {
    BikeTexturesSetter& bike = Bike({{PartType::wheels, true}});
    // No SetMaterials call comes first: the event look has to make all eight copies and fill the
    // slots by itself.
    bike.SetJumpEventTextures();
    ASSERT_EQ(bike.materials.size(), 8u);
    EXPECT_EQ(Tex(*bike.materials[1], "_MainTex"), "wheels_event");
    EXPECT_EQ(Tex(*bike.materials[3], "_EmissionMap"), "parts_event");
    EXPECT_EQ(Tex(*bike.materials[0], "_BumpMap"), "frame_event_n");
    EXPECT_EQ(RendererOf(bike).sharedMaterials()[0], bike.materials[1]);
    // The texture set's own call writes to the shared menu materials, which are looked up by name,
    // and not to a bike's copies.
    textures->SetJumpEventTexture();
    EXPECT_EQ(Tex(*NamedMaterial("menu_wheels"), "_MainTex"), "wheels_event");
    EXPECT_EQ(Tex(*NamedMaterial("menu_crankset"), "_MainTex"), "parts_event");
}

// The menu bike's shared materials.
class MenuBikeTest : public BikeMaterialsTest {
protected:
    void SetUp() override {
        BikeMaterialsTest::SetUp();
        QEL::Firebase::Prefs::data = ride_test::StockProfile();
        // The frame is equipped before the controller becomes active, because the creation test
        // expects this part without raising an event.
        Equip(PartType::frame, 2);
        auto& go = engine::GameObject::Create("GarageBike");
        // Set before its hooks run, as the template holds it.
        go.SetActive(false);
        controller = go.AddComponent<BikeMaterialsController>();
        controller->bikeTextures = textures;
        go.SetActive(true);
    }
    // Changes the profile only and raises no event, so the controller learns of it when the test
    // raises one.
    static void Equip(PartType type, int id) {
        for (auto& e : QEL::Firebase::Prefs::data->bikeParts)
            if (e.partType == type) e.currentEquipped = id;
    }
    // Marks every menu material, so that a rewrite shows.
    static void Mark() {
        for (int t = 0; t < kTypes; ++t)
            NamedMaterial(std::string("menu_") + kTypeNames[t])->SetTexture("_MainTex", NamedTexture("mark"));
    }
    // Meaningful only after Mark. A material counts as soon as its colour is no longer the mark,
    // even if it was written with the texture it had before.
    static int Rewritten() {
        int n = 0;
        for (int t = 0; t < kTypes; ++t)
            n += Tex(*NamedMaterial(std::string("menu_") + kTypeNames[t]), "_MainTex") != "mark";
        return n;
    }
    // Owned by the "GarageBike" object, so the pointer dangles once a test has destroyed that
    // object.
    BikeMaterialsController* controller = nullptr;
};

TEST_F(MenuBikeTest, CreationWritesTheEquippedPartsIntoTheSharedMaterials) {
    EXPECT_EQ(Tex(*NamedMaterial("menu_frame"), "_MainTex"), "parts_2");
    EXPECT_EQ(Tex(*NamedMaterial("menu_frame"), "_BumpMap"), "frame_n2");
    EXPECT_EQ(Tex(*NamedMaterial("menu_fork"), "_MainTex"), "parts_0");
}

TEST_F(MenuBikeTest, AnEquipRewritesOneMaterialAPresetAllEight) {
    Mark();
    // The profile is brought in line before the event, so the result is the same whether the part
    // is taken from the event or from the profile.
    Equip(PartType::fork, 3);
    FbClientActions::OnEquipBikePartSuccess.Raise(BikePart{PartType::fork, 3});
    EXPECT_EQ(Rewritten(), 1);
    EXPECT_EQ(Tex(*NamedMaterial("menu_fork"), "_MainTex"), "parts_3");
    // The fork lost its mark in the equip step. Without fresh marks it would count as rewritten
    // even if the preset skipped it.
    Mark();
    FbClientActions::OnSetCurrentPreset.Raise(1);
    EXPECT_EQ(Rewritten(), 8);
    Mark();
    FbClientActions::OnDownloadUserData.Raise(QEL::Firebase::Prefs::data);
    EXPECT_EQ(Rewritten(), 8);
}

TEST_F(MenuBikeTest, StopsListeningWhenDestroyed) {
    engine::DestroyImmediate(&controller->gameObject());
    // Marked after the destruction, so that only a write caused by the event can be counted.
    Mark();
    FbClientActions::OnSetCurrentPreset.Raise(1);
    EXPECT_EQ(Rewritten(), 0);
}

// The rider.
class RiderLookTest : public BikeMaterialsTest {
protected:
    BikerTextureSetter& Rider() {
        auto& go = engine::GameObject::Create("Rider");
        auto* skin = go.AddComponent<engine::SkinnedMeshRenderer>();
        // No texture is set on this material, so a name read back later comes from SetTexture.
        skin->SetSharedMaterial(Material::Create("Standard", "biker"));
        auto* look = go.AddComponent<BikerTextureSetter>();
        look->bikeTexturesSO = textures;
        look->bikerMesh = skin;
        return *look;
    }
    static std::string Worn(BikerTextureSetter& r) { return Tex(*r.bikerMesh->material(), "_MainTex"); }
};

TEST_F(RiderLookTest, ThePlayersRiderAlwaysWearsThePlayerTexture) {
    BikerTextureSetter& rider = Rider();
    // "biker_player" is not in the opponents' list, so a draw from that list would fail in
    // whichever round it happened.
    for (int i = 0; i < 6; ++i) {
        rider.SetTexture(true);
        EXPECT_EQ(Worn(rider), "biker_player");
        EXPECT_EQ(Tex(*rider.bikerMesh->material(), "_EmissionMap"), "biker_player");
    }
    EXPECT_TRUE(rider.ownLook);
}

TEST_F(RiderLookTest, AnOpponentWearsASeededDrawFromTheList) {
    std::vector<std::string> expected;
    // The expected names are drawn first from the same seed. They match only if SetTexture makes
    // exactly one such draw per call, since an extra draw would shift all the later ones.
    engine::Random::InitState(1234);
    for (int i = 0; i < 8; ++i)
        expected.push_back(textures->opponentBikerTextures[engine::Random::Range(0, 3)]);
    BikerTextureSetter& rider = Rider();
    // Seeded again only after the rider exists, so that draws made during its creation could not
    // shift the sequence.
    engine::Random::InitState(1234);
    std::vector<std::string> worn;
    for (int i = 0; i < 8; ++i) {
        rider.SetTexture(false);
        worn.push_back(Worn(rider));
    }
    EXPECT_EQ(worn, expected);
    EXPECT_FALSE(rider.ownLook);
    // The shared rider material is not touched: the rider wears its own copy.
    EXPECT_EQ(rider.bikerMesh->sharedMaterials().size(), 1u);
}

TEST_F(RiderLookTest, AnEmptyOpponentListGivesThePlayersTexture) {
    textures->opponentBikerTextures.clear();
    BikerTextureSetter& rider = Rider();
    rider.SetTexture(false);
    EXPECT_EQ(Worn(rider), "biker_player");
}

TEST_F(RiderLookTest, WithoutARendererOnlyTheLookIsKept) {
    auto& go = engine::GameObject::Create("Bare");
    // Neither the renderer nor the texture set is assigned, so this also covers a call with
    // nothing to paint and nothing to take a texture from.
    auto* look = go.AddComponent<BikerTextureSetter>();
    look->SetTexture(true);
    EXPECT_TRUE(look->ownLook);
}

// The bike template.
class TemplateLookTest : public ride_test::RideTest {
protected:
    void TearDown() override {
        Content::data.reset();
        RideTest::TearDown();
    }
};

TEST_F(TemplateLookTest, TheControlledBikeWearsItsPartsFromCreation) {
    // The table and the equipped fork have to be in place before Bike() is called, because no
    // later call in this test dresses the bike.
    InstallRarities({0, 1, 2, 3});
    for (auto& e : QEL::Firebase::Prefs::data->bikeParts)
        if (e.partType == PartType::fork) e.currentEquipped = 3;
    PlayerController& hub = Bike();
    BikeTexturesSetter* look = hub.bikeTexturesSetter.Get();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->bikeParts.size(), 6u);
    ASSERT_EQ(look->materials.size(), 8u);
    for (const auto& part : look->bikeParts) {
        const auto& slots = part->rend->sharedMaterials();
        // The loop indexes both lists with j, so a difference in length has to end the test here.
        ASSERT_EQ(slots.size(), part->partTypeMats.size()) << part->gameObject().name();
        for (std::size_t j = 0; j < slots.size(); ++j) {
            const PartTypeMat& slot = part->partTypeMats[j];
            if (slot.changeMaterial)
                EXPECT_EQ(slots[j], look->materials[static_cast<std::size_t>(slot.partType)]);
            else
                EXPECT_EQ(slots[j]->name(), "bike_decals");
        }
    }
    // Fork id 3 has rarity 3, the epic texture. These names come from the template's own texture
    // set, not from TestTextures.
    EXPECT_EQ(Tex(*look->materials[2], "_MainTex"), "bike_parts_epic");
    EXPECT_EQ(Tex(*look->materials[0], "_MainTex"), "bike_parts_stock");
    EXPECT_TRUE(hub.avatarPositionTr);
    EXPECT_TRUE(hub.cameraLookAt);
}

}  // namespace
