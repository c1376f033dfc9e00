/*
 * Checks the lookups that turn an index, id, name or type into a map, picture, colour or avatar,
 * above all what they return when nothing fits. The fallback differs by asset: some give their
 * first entry, others nothing or a fixed colour, and callers see that difference. Most cases fill
 * an asset's public lists and query it directly. The avatar case also seeds the random generator
 * and installs a name generator before it draws.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/core/config/PresentationAssets.h"
#include "tests/support/EngineTest.h"

namespace {

// The two start positions differ in the sign of x, so x alone tells which one a lookup returned.
MapData TwoPointMap(int id) {
    MapData map;
    map.mapId = id;
    map.sceneName = "Map_" + std::to_string(id);
    map.playerStartPositions = {{-1, 0, 0}, {1, 0, 0}};
    return map;
}

TEST(PresentationAssets, MapLookups) {
    MapDataSO maps;
    // Id 3 appears twice on purpose, and the later one is renamed below to tell them apart.
    maps.maps = {TwoPointMap(0), TwoPointMap(3), TwoPointMap(3)};
    maps.maps[2].sceneName = "second";
    ASSERT_NE(maps.GetMap(3), nullptr);
    EXPECT_EQ(maps.GetMap(3)->sceneName, "Map_3");  // the first with the id
    EXPECT_EQ(maps.GetMap(7), nullptr);
    EXPECT_EQ(maps.GetMap(-1), nullptr);

    const MapData& map = maps.maps[0];
    // Index 5 and both negative ones give the first start position, x = -1.
    for (auto [index, x] : {std::pair{0, -1.0f}, {1, 1.0f}, {5, -1.0f}, {-1, -1.0f}, {-1000000, -1.0f}})
        EXPECT_FLOAT_EQ(map.GetSpawnPoint(index).x, x) << index;
    // A map without start positions has no first one to fall back on, and x is 0.
    EXPECT_FLOAT_EQ(MapData{}.GetSpawnPoint(1).x, 0);
}

TEST(PresentationAssets, IndexedLookupsFallBackWithinTheirList) {
    BoostersDataSO boosters;
    boosters.BoostersBuyIcons = {"buy0", "buy1"};
    boosters.boostersShopIcons = {"shop0"};
    EXPECT_EQ(boosters.GetBoosterBuyIcon(1), "buy1");
    EXPECT_EQ(boosters.GetBoosterBuyIcon(2), "buy0");
    EXPECT_EQ(boosters.GetBoosterBuyIcon(-1), "buy0");
    EXPECT_EQ(boosters.GetBoosterShopIcon(3), "shop0");
    EXPECT_EQ(boosters.GetBoosterInGameIcon(0), "");  // empty list: none

    DivisionsDataSO divisions;
    // The fallback to the first division needs a filled list; an empty one gives null, so callers
    // must check for it.
    EXPECT_EQ(divisions.GetData(0), nullptr);
    divisions.divisionsData = {{"d0", "i0"}, {"d1", "i1"}};
    EXPECT_EQ(divisions.GetData(1)->translationId, "d1");
    EXPECT_EQ(divisions.GetData(-2)->translationId, "d0");
    EXPECT_EQ(divisions.GetData(9)->translationId, "d0");

    // This list has no fallback to its first picture: an index outside it gives none.
    SpritesSO sprites;
    sprites.sprites = {"a", "b"};
    EXPECT_EQ(sprites.GetSprite(1), "b");
    EXPECT_EQ(sprites.GetSprite(2), "");
    EXPECT_EQ(sprites.GetSprite(-1), "");
    EXPECT_EQ(sprites.GetSpritesCount(), 2);
}

TEST(PresentationAssets, EffectIconsFallBackToTheFirstEntrysFirstPicture) {
    BoostersDataSO boosters;
    ASSERT_EQ(boosters.effectsIcons.size(), 5u);  // a new asset: one entry per effect, three empty slots
    EXPECT_EQ(boosters.effectsIcons[3].effect, BoosterEffectType::Braking);
    EXPECT_EQ(boosters.effectsIcons[3].sprites.size(), 3u);

    // The lookup takes the first entry that has both the right effect and enough pictures. For
    // Turning, picture 0 comes from the second entry, while picture 2 skips that one-picture entry
    // and comes from the third. Picture 3 fits neither, so the result is the first entry's first
    // picture, even though that belongs to Acceleration.
    boosters.effectsIcons = {{BoosterEffectType::Acceleration, {"acc0"}},
                             {BoosterEffectType::Turning, {"turn0"}},
                             {BoosterEffectType::Turning, {"turnA", "turnB", "turnC"}}};
    EXPECT_EQ(boosters.GetEffectIcon(BoosterEffectType::Turning, 0), "turn0");
    EXPECT_EQ(boosters.GetEffectIcon(BoosterEffectType::Turning, 2), "turnC");  // the first entry long enough
    EXPECT_EQ(boosters.GetEffectIcon(BoosterEffectType::Turning, 3), "acc0");
    EXPECT_EQ(boosters.GetEffectIcon(BoosterEffectType::Turning, -1), "acc0");
    EXPECT_EQ(boosters.GetEffectIcon(BoosterEffectType::Braking, 0), "acc0");
    boosters.effectsIcons.clear();
    EXPECT_EQ(boosters.GetEffectIcon(BoosterEffectType::Braking, 0), "");
}

TEST(PresentationAssets, NamedSpritesMatchExactly) {
    NamedSpritesSO named;
    // A different case or a trailing space is no match, and of the two exact matches the earlier
    // one wins.
    named.sprites = {
        {"Gold_crate", "wrong"}, {"gold_crate ", "wrong"}, {"gold_crate", "gold"}, {"gold_crate", "late"}};
    EXPECT_EQ(named.GetSprite("gold_crate"), "gold");
    EXPECT_EQ(named.GetSprite("silver_crate"), "");
}

TEST(PresentationAssets, PartIconsGiveNoneForMissingTypesOrRarities) {
    PartIconsSO icons;
    icons.partIcons = {{PartType::fork, {"fork0", "fork1"}}};
    icons.rarityColors = {engine::Color::red()};
    // The rarity serves as an index, so common reads the second icon. Epic lies past the end of
    // the two, and frame has no entry at all.
    EXPECT_EQ(icons.GetIcon(PartType::fork, Rarity::common), "fork1");
    EXPECT_EQ(icons.GetIcon(PartType::fork, Rarity::epic), "");
    EXPECT_EQ(icons.GetIcon(PartType::frame, Rarity::stock), "");
    EXPECT_EQ(icons.GetRarityBackground(Rarity::rare), "");
    EXPECT_EQ(icons.GetRarityColor(Rarity::stock), engine::Color::red());
    // A missing colour gives white, while a missing icon or background gives none.
    EXPECT_EQ(icons.GetRarityColor(Rarity::epic), engine::Color::white());
}

class Avatars : public testing_support::EngineTest {};

TEST_F(Avatars, ChanceZeroGivesTheEmptyAvatarWithAFreshNameAndChanceOneAListedOne) {
    engine::Random::InitState(7);
    int generated = 0;
    // The counter in the name shows how often the generator ran, which the last check relies on.
    NamedAvatarsSO::NameGenerator() = [&generated] { return "Guest" + std::to_string(++generated); };
    NamedAvatarsSO avatars;
    avatars.emptyAvatar = {"", "empty"};
    avatars.avatars = {{"Ann", "ann"}, {"Bo", "bo"}};

    avatars.namedAvatarChance = 0;
    // Each draw writes a new name into emptyAvatar and returns a copy, so the asset ends up with
    // the latest name, Guest2.
    NamedAvatar first = avatars.GetRandomAvatar();
    NamedAvatar second = avatars.GetRandomAvatar();
    EXPECT_EQ(first.name, "Guest1");
    EXPECT_EQ(second.name, "Guest2");  // a copy: the first avatar keeps its name
    EXPECT_EQ(second.sprite, "empty");
    EXPECT_EQ(avatars.emptyAvatar.name, "Guest2");
    EXPECT_EQ(avatars.GetEmptyAvatarSprite(), "empty");

    avatars.namedAvatarChance = 1;
    // At chance 1 all fifty draws must give a listed avatar. The count staying at 2 shows that
    // these draws ask for no generated name.
    for (int i = 0; i < 50; ++i) EXPECT_NE(avatars.GetRandomAvatar().sprite, "empty");
    EXPECT_EQ(generated, 2);
}

}  // namespace
