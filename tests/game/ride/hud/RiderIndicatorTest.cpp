#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiFactory.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "game/core/data/FbClientActions.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/RemoteConfigRecords.h"
#include "game/ride/camera/CameraController.h"
#include "game/ride/hud/HudTexts.h"
#include "game/ride/hud/InGamePlayerIndicator.h"
#include "game/ride/hud/RaceHudSources.h"
#include "game/services/localization/LocalizationManager.h"
#include "tests/game/ride/RideTestSupport.h"
#include "tests/game/ride/hud/HudTestSupport.h"
#include "tests/support/CaseNames.h"

using engine::Vector2;
using engine::Vector3;
using QEL::Localization::LocalizationManager;

namespace {

// Both members are public so a test can fill them in after the source is installed. An empty
// `opponent` means the duel has no card to show.
class TestDuel : public DuelCardSource {
public:
    std::optional<RiderCardInfo> opponent;
    std::shared_ptr<engine::Sprite> avatar;
    std::optional<RiderCardInfo> Opponent() const override { return opponent; }
    std::shared_ptr<engine::Sprite> PlayerAvatar() const override { return avatar; }
};

// Both riders' indicators on a 1000 x 500 overlay, with the race camera at (0, 1, -10)
// looking along z; the bikes are held where a test puts them.
class RiderIndicator : public ride_test::RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        engine::Screen::SetResolution(1000, 500);
        FlatRoad();
        engine::GameObject& eye = engine::GameObject::Create("RaceCamera");
        eye.transform().SetPosition({0.0f, 1.0f, -10.0f});
        camera = eye.AddComponent<engine::Camera>();
        // The object is off while the controller is added, so whatever runs on activation already
        // finds `cam` set.
        eye.SetActive(false);
        auto* race = eye.AddComponent<CameraController>();
        race->cam = camera;
        eye.SetActive(true);
        overlay = &engine::ui::CreateCanvas("Overlay");
        boosters = AssetLoader::Load<BoostersDataSO>("Tuning/BoostersData");
        // Registers the icons under the names the cards look up. The booster with id 2 used
        // further down is expected to show "booster_buy_2", and a card without a booster shows
        // "booster_empty".
        for (const char* name : {"booster_buy_2", "booster_empty"})
            engine::Assets::Register(name, engine::Sprite::Named(name));
        // The player's own card is filled from these saved values, so its test expects "Ann" and
        // 321.
        QEL::Firebase::Prefs::Set("playerName", std::string("Ann"));
        QEL::Firebase::Prefs::data->rankPoints = 321;
    }
    InGamePlayerIndicator& Indicator(bool isOpponent) {
        // The size of 100 x 50 matters to the marker tests: half the width comes off the canvas at
        // each side, giving a limit of 500 - 50 = 450.
        engine::RectTransform& marker =
            engine::ui::CreateRect(isOpponent ? "Opponent" : "Player", overlay->transform(), {100.0f, 50.0f});
        engine::GameObject& o = marker.gameObject();
        // As with the camera, the object stays off until every reference below is set, so the
        // indicator's first code doesn't meet null fields. New references belong before the
        // SetActive(true) at the end.
        o.SetActive(false);
        auto* card = o.AddComponent<InGamePlayerIndicator>();
        card->isOpponent = isOpponent;
        card->canvas = overlay;
        // The cast is unchecked and relies on a canvas having a RectTransform as its transform.
        card->canvasRect = &static_cast<engine::RectTransform&>(overlay->transform());
        // The marker and the card hang side by side under the object that carries the indicator.
        // Hiding either one leaves that object active, so the indicator can go on updating and
        // show it again.
        card->child = &hud_test::Child("Marker", o);
        card->imageAvatar = hud_test::Child("Avatar", o).AddComponent<engine::Image>();
        card->imagePosition = hud_test::Child("Badge", o).AddComponent<engine::Image>();
        card->textDistance = &hud_test::Label("Distance", o);
        engine::GameObject& hud = hud_test::Child("Card", o);
        card->hudMainObject = &hud;
        card->imageAvatarHud = hud_test::Child("Face", hud).AddComponent<engine::Image>();
        card->textName = &hud_test::PlainText("Name", hud);
        card->textPosition = &hud_test::PlainText("Place", hud);
        card->textRankPoints = &hud_test::PlainText("RankPoints", hud);
        card->textBooster = &hud_test::Label("Booster", hud);
        card->boosterIcon = hud_test::Child("BoosterIcon", hud).AddComponent<engine::Image>();
        card->boosterActive = &hud_test::Child("BoosterActive", hud);
        card->boosterDataSo = boosters;
        o.SetActive(true);
        return *card;
    }
    PlayerController& HeldBike(Vector3 at) {
        PlayerController& bike = Bike(at);
        bike.playerRigidbody->SetIsKinematic(true);
        return bike;
    }
    // Puts the source in the global slot and returns a shared handle to it, so a test can still
    // set the opponent or the avatar before Initialize() reads them.
    std::shared_ptr<TestDuel> InstallDuel() {
        auto duel = std::make_shared<TestDuel>();
        RaceHudSources::Duel() = duel;
        return duel;
    }
    static Vector2 At(const InGamePlayerIndicator& card) {
        const Vector3 p = card.indicatorRect->localPosition();
        return {p.x, p.y};
    }
    static std::string BoosterText(const InGamePlayerIndicator& card) { return card.textBooster->text(); }

    engine::Camera* camera = nullptr;
    engine::Canvas* overlay = nullptr;
    std::shared_ptr<BoostersDataSO> boosters;
};

// Indicator() has already activated the object, so this is the state before Initialize() and
// before any booster event.
TEST_F(RiderIndicator, AtCreationTheMarkerAndTheCardAreHiddenWithNoBooster) {
    InGamePlayerIndicator& card = Indicator(false);
    EXPECT_FALSE(card.isActive);
    EXPECT_FALSE(card.child->activeSelf());
    EXPECT_FALSE(card.hudMainObject->activeSelf());
    EXPECT_FALSE(card.boosterActive->activeSelf());
    EXPECT_EQ(card.boosterIcon->spriteName(), "booster_empty");
    EXPECT_EQ(BoosterText(card), LocalizationManager::GetText(hud::kNoBoosterText));
}

TEST_F(RiderIndicator, ThePlayersCardShowsTheOwnNameAvatarAndRankPoints) {
    auto duel = InstallDuel();
    duel->avatar = engine::Sprite::Named("own_face");
    InGamePlayerIndicator& card = Indicator(false);
    PlayerController& bike = HeldBike({0.0f, 1.0f, 10.0f});
    card.Initialize(bike);
    EXPECT_EQ(card.playerController.Get(), &bike);
    EXPECT_EQ(card.textName->text(), "Ann");
    EXPECT_EQ(card.textRankPoints->text(), "<sprite=3>321");
    EXPECT_EQ(card.imageAvatarHud->sprite(), duel->avatar);
    EXPECT_TRUE(card.hudMainObject->activeSelf());
    // The card is shown at once, but the place badge waits for the first UpdatePosition().
    EXPECT_FALSE(card.imagePosition->gameObject().activeSelf());
    EXPECT_TRUE(card.child->activeSelf());
}

TEST_F(RiderIndicator, TheOpponentsCardShowsItsNameAsPlainText) {
    auto duel = InstallDuel();
    // The name carries markup that would colour and enlarge it if the label took it as rich text.
    // The card has to escape it, while its own sprite tag before the rank points must keep
    // working.
    const std::string name = "<color=red>Bo</color><size=90>b";
    duel->opponent = RiderCardInfo{name, engine::Sprite::Named("bot_face"), 1234};
    InGamePlayerIndicator& card = Indicator(true);
    // Old text is put in first, so the empty string expected below proves that Initialize() clears
    // the label.
    card.textDistance->RefreshExplicit("old");
    card.Initialize(HeldBike({0.0f, 1.0f, 10.0f}));
    EXPECT_EQ(card.textName->text(), engine::ui::EscapeRichText(name));
    EXPECT_EQ(card.textName->plainText(), name) << "shown exactly as given";
    EXPECT_EQ(card.textRankPoints->text(), "<sprite=3>1234");
    EXPECT_EQ(card.imageAvatar->sprite(), duel->opponent->avatar);
    EXPECT_EQ(card.imageAvatarHud->sprite(), duel->opponent->avatar);
    EXPECT_EQ(card.textDistance->text(), "");
    EXPECT_TRUE(card.hudMainObject->activeSelf());
}

// A missing duel costs the opponent only the card. The bike must still be stored, because the
// marker depends on it and not on the duel.
TEST_F(RiderIndicator, WithoutADuelThereIsNoOpponentCardButTheBikeIsFollowed) {
    engine::LogCapture log;
    InGamePlayerIndicator& card = Indicator(true);
    PlayerController& bike = HeldBike({0.0f, 1.0f, 10.0f});
    card.Initialize(bike);
    EXPECT_TRUE(log.Contains("no opponent card"));
    EXPECT_FALSE(card.hudMainObject->activeSelf());
    EXPECT_EQ(card.playerController.Get(), &bike);
}

TEST_F(RiderIndicator, APlaceSetsTheBadgeAndTheText) {
    InGamePlayerIndicator& card = Indicator(false);
    card.Initialize(HeldBike({0.0f, 1.0f, 10.0f}));
    auto first = engine::Sprite::Named("first");
    card.UpdatePosition(0, first, "1st");
    EXPECT_EQ(card.position, 0);
    EXPECT_EQ(card.imagePosition->sprite(), first);
    // The badge was hidden after Initialize(), so giving a place has to switch it on as well as
    // set its sprite.
    EXPECT_TRUE(card.imagePosition->gameObject().activeSelf());
    EXPECT_EQ(card.textPosition->text(), "1st");
}

struct DistanceCase {
    std::string name;
    int opponentPlace;
    // The argument put into the localized distance text, not the whole label. The distance of
    // 12.34 is cut to one decimal, and a leading opponent adds the plus sign: " + 12.3".
    std::string parameter;
    engine::Color color;
};
void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class OpponentDistance : public RiderIndicator, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(OpponentDistance, IsRedWithAPlusWhileTheOpponentLeadsElseGreen) {
    InGamePlayerIndicator& card = Indicator(true);
    // The place goes in first because the colour and the sign of the distance depend on it. The
    // sprite and the text play no part here, so they are left empty.
    card.UpdatePosition(GetParam().opponentPlace, nullptr, "");
    card.UpdateDistance(12.34f);
    EXPECT_FLOAT_EQ(card.distance, 12.34f);
    // Without this check a missing text could make both sides of the next comparison the same
    // placeholder.
    ASSERT_TRUE(LocalizationManager::Has(hud::kDistanceText));
    EXPECT_EQ(card.textDistance->text(),
              LocalizationManager::GetText(hud::kDistanceText, {GetParam().parameter}));
    EXPECT_EQ(card.textDistance->display->color(), GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(Table, OpponentDistance,
                         ::testing::Values(DistanceCase{"opponent leads", 0, " + 12.3", {1, 0, 0, 1}},
                                           DistanceCase{"player leads", 1, "12.3", {0, 1, 0, 1}}),
                         testing_support::CaseName());

struct BoosterCase {
    std::string name;
    bool opponentsEvent;
    bool withBooster;
    // What the player's and the opponent's cards then show.
    bool playerActive, opponentActive;
    std::string playerIcon, opponentIcon;
};
void PrintTo(const BoosterCase& c, std::ostream* os) { *os << c.name; }

class BoosterOnTheCard : public RiderIndicator, public ::testing::WithParamInterface<BoosterCase> {};

// Both cards exist in every case and only one of the two events is raised, so a card that listened
// to the other rider's event would fail. The card left out must still show no booster.
TEST_P(BoosterOnTheCard, ShowsTheRidersOwnBoosterOrNone) {
    const BoosterCase& c = GetParam();
    InGamePlayerIndicator& player = Indicator(false);
    InGamePlayerIndicator& opponent = Indicator(true);
    Booster grip;
    grip.id = 2;
    grip.translationId = "booster_grip";
    // A null pointer is how the event says that the rider drew no booster, and the cards have to
    // accept it.
    const Booster* booster = c.withBooster ? &grip : nullptr;
    (c.opponentsEvent ? FbClientActions::OnBotUseBooster : FbClientActions::OnUseBooster).Raise(booster);
    const std::string gripText = LocalizationManager::GetText("booster_grip");
    const std::string none = LocalizationManager::GetText(hud::kNoBoosterText);
    EXPECT_EQ(player.boosterActive->activeSelf(), c.playerActive);
    EXPECT_EQ(opponent.boosterActive->activeSelf(), c.opponentActive);
    EXPECT_EQ(player.boosterIcon->spriteName(), c.playerIcon);
    EXPECT_EQ(opponent.boosterIcon->spriteName(), c.opponentIcon);
    EXPECT_EQ(BoosterText(player), c.playerActive ? gripText : none);
    EXPECT_EQ(BoosterText(opponent), c.opponentActive ? gripText : none);
}

INSTANTIATE_TEST_SUITE_P(Table, BoosterOnTheCard,
                         ::testing::Values(BoosterCase{"the player's booster", false, true, true, false,
                                                       "booster_buy_2", "booster_empty"},
                                           BoosterCase{"the opponent's booster", true, true, false, true,
                                                       "booster_empty", "booster_buy_2"},
                                           BoosterCase{"the opponent draws none", true, false, false, false,
                                                       "booster_empty", "booster_empty"}),
                         testing_support::CaseName());

// The same unknown key is raised twice: the card shows the missing-text placeholder, and the
// second event must not add another log line.
TEST_F(RiderIndicator, AnUnknownBoosterTextIsLoggedOnce) {
    engine::LogCapture log;
    InGamePlayerIndicator& player = Indicator(false);
    Booster odd;
    odd.translationId = "booster_unheard_of";
    FbClientActions::OnUseBooster.Raise(&odd);
    FbClientActions::OnUseBooster.Raise(&odd);
    EXPECT_EQ(BoosterText(player), LocalizationManager::kMissing);
    int lines = 0;
    // Each entry that names the key adds one, since the comparison yields true or false; unrelated
    // log lines don't disturb the count.
    for (const auto& entry : log.entries())
        lines += entry.message.find("booster_unheard_of") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// ---- the marker

struct MarkerCase {
    std::string name;
    bool isOpponent;
    int place;
    Vector3 bikeAt;
    // Expected marker place; a NaN component is checked by `beyondX` instead.
    Vector2 at;
};
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class Marker : public RiderIndicator, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(Marker, FollowsTheBikeOnTheCanvas) {
    const MarkerCase& c = GetParam();
    InGamePlayerIndicator& card = Indicator(c.isOpponent);
    PlayerController& bike = HeldBike(c.bikeAt);
    card.Initialize(bike);
    // The place has to be known before the marker moves, because an opponent in second place is
    // held to the bottom edge whatever the bike's height.
    card.UpdatePosition(c.place, nullptr, "");
    // The marker closes only a share of the gap each frame, so it needs many frames to come within
    // a hundredth of its target.
    Step(120);
    const Vector2 at = At(card);
    // An x of NaN stands for the player's marker, which may leave the canvas: any value beyond the
    // opponent's limit of 450 will do.
    if (std::isnan(c.at.x)) {
        EXPECT_GT(at.x, 450.0f) << "the player's marker is not held to the sides";
    } else {
        EXPECT_NEAR(at.x, c.at.x, 1e-2f);
    }
    if (!std::isnan(c.at.y)) {
        EXPECT_NEAR(at.y, c.at.y, 1e-2f);
    }
    EXPECT_EQ(card.indicatorRect->localPosition().z, 0.0f);
}

// Marks a component without an exact expected value. NaN is unequal even to itself, so it has to
// be tested with std::isnan and not with ==.
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();

// The camera stands 20 units behind these bikes, so 60 to the side is about 72 degrees off its
// axis and 39 above it about 63, both far outside the view. The second-placed opponent is high up
// as well, yet ends at the bottom edge.
INSTANTIATE_TEST_SUITE_P(
    Table, Marker,
    ::testing::Values(
        MarkerCase{"opponent far right stops at the side", true, 0, {60, 1, 10}, {450, kAny}},
        MarkerCase{"opponent far left stops at the side", true, 0, {-60, 1, 10}, {-450, kAny}},
        MarkerCase{"opponent second sits on the bottom edge", true, 1, {0, 30, 10}, {0, -250}},
        MarkerCase{"opponent leading high up stops below the top", true, 0, {0, 40, 10}, {0, 200}},
        MarkerCase{"opponent leading far below stops at the bottom", true, 0, {0, -40, 10}, {0, -250}},
        MarkerCase{"the player's marker is not held", false, 1, {60, 1, 10}, {kAny, kAny}}),
    testing_support::CaseName());

TEST_F(RiderIndicator, TheMarkerCoversATenthOfTheWayPerTenthOfASecond) {
    InGamePlayerIndicator& card = Indicator(true);
    PlayerController& bike = HeldBike({60.0f, 1.0f, 10.0f});
    card.Initialize(bike);
    // The first steps let the follow begin, and the next one is measured against wherever the
    // marker then stands.
    Step(2);
    const float start = At(card).x;
    Step();
    const float share = engine::Time::deltaTime() * InGamePlayerIndicator::kFollowRate;
    // One frame covers a share of what is left, not a fixed length. With a share of 0.1 and a
    // start of 0, the marker would go to 45 and then to 85.5, slowing as it nears 450.
    EXPECT_NEAR(At(card).x, start + (450.0f - start) * share, 1e-3f);
}

TEST_F(RiderIndicator, ANonFinitePositionLeavesTheMarkerWhereItWas) {
    InGamePlayerIndicator& card = Indicator(true);
    PlayerController& bike = HeldBike({60.0f, 1.0f, 10.0f});
    card.Initialize(bike);
    Step(30);
    const Vector3 before = card.indicatorRect->localPosition();
    // Transforms refuse a non-finite pose, but a finite one can still overflow on its way
    // to the world.
    bike.avatarPositionTr->SetLocalPosition({std::numeric_limits<float>::max(), 0.0f, 0.0f});
    // Scaling the largest float by 4 overflows to infinity in the world position. The assert makes
    // sure of that, since otherwise the test would only show a marker following a normal bike.
    bike.transform().SetLocalScale({4.0f, 4.0f, 4.0f});
    ASSERT_FALSE(bike.avatarPositionTr->position().IsFinite());
    Step(10);
    const Vector3 after = card.indicatorRect->localPosition();
    EXPECT_TRUE(after.IsFinite());
    // Compared exactly, because the ten frames with a bad position must be skipped altogether and
    // not merely move the marker a little.
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
}

TEST_F(RiderIndicator, AMarkerWhoseBikeIsGoneIsHiddenAndShownAgainForANewOne) {
    InGamePlayerIndicator& card = Indicator(true);
    PlayerController& bike = HeldBike({0.0f, 1.0f, 10.0f});
    card.Initialize(bike);
    Step();
    EXPECT_TRUE(card.isActive);
    // The card is not told that the bike is gone; it has to notice on its next step.
    engine::DestroyImmediate(&bike.gameObject());
    Step();
    EXPECT_FALSE(card.isActive);
    EXPECT_FALSE(card.child->activeSelf());
    // Assigned directly, without Initialize(), so the marker's return depends on having a live
    // bike and not on the card being filled in again.
    card.playerController = &HeldBike({0.0f, 1.0f, 10.0f});
    Step();
    EXPECT_TRUE(card.isActive);
    EXPECT_TRUE(card.child->activeSelf());
}

struct ClampCase {
    std::string name;
    Vector2 point;
    bool second;
    Vector2 clamped;
};
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class OpponentClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(OpponentClamp, KeepsTheMarkerOnTheCanvas) {
    // The canvas size comes before the marker size. Coordinates are measured from the canvas
    // centre, so a canvas of 1000 x 500 runs from -500 to 500 and from -250 to 250.
    const Vector2 got = ClampOpponentMarker(GetParam().point, {1000, 500}, {100, 50}, GetParam().second);
    EXPECT_EQ(got.x, GetParam().clamped.x);
    EXPECT_EQ(got.y, GetParam().clamped.y);
}

// The limits differ by side: x stops at 500 - 100 / 2 = 450 either way, the top at 250 - 50 = 200,
// and the bottom at -250 with nothing taken off. In second place y is replaced even for a point
// well inside, while x is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, OpponentClamp,
    ::testing::Values(ClampCase{"inside stays", {100, 50}, false, {100, 50}},
                      ClampCase{"right edge", {451, 0}, false, {450, 0}},
                      ClampCase{"left edge", {-9999, 0}, false, {-450, 0}},
                      ClampCase{"top less the marker", {0, 240}, false, {0, 200}},
                      ClampCase{"bottom edge", {0, -260}, false, {0, -250}},
                      ClampCase{"second is pinned to the bottom", {30, 100}, true, {30, -250}}),
    testing_support::CaseName());

}  // namespace
