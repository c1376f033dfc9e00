/*
 * Checks the small shared pieces of the menu framework on a running engine: a registry of menus, a
 * one-button popup, a tooltip and a loading wheel. Objects are built in code and their handles
 * wired by hand, then driven through direct calls, button clicks and frame steps. The wheel tests
 * replace the purchase service with one that keeps its two callbacks, so the test itself decides
 * when and how an exchange ends. The registry, the back button lock and the purchase service are
 * reached through statics, so their state is shared beyond one object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/data/Records.h"
#include "game/core/data/tables/IapData.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/framework/MenuController.h"
#include "game/menus/framework/OneButtonPopup.h"
#include "game/menus/framework/TooltipPopup.h"
#include "game/menus/framework/UiManager.h"
#include "tests/game/menus/framework/MenuTestSupport.h"

namespace {

using menus_test::BuiltMenu;

class CommonPopups : public menus_test::MenuTest {};

// ---- the registry

TEST_F(CommonPopups, TheRegistryAnswersOnlyWhileItsSceneIsLoaded) {
    // The builder runs when the scene is loaded, not when it is registered. The registry gets its
    // handles here, so the lookups further down depend on this scene's objects being alive.
    engine::SceneManager::RegisterScene("RegistryHome", [this](engine::Scene&) {
        BuiltMenu shop = Make("Shop");
        auto* tooltip = shop.menu->gameObject().AddComponent<TooltipPopup>();
        auto* registry = engine::GameObject::Create("UiManager").AddComponent<UiManager>();
        registry->shopMenu = engine::Handle<MenuBase>(shop.menu);
        registry->tooltipPopup = engine::Handle<TooltipPopup>(tooltip);
    });
    engine::SceneManager::RegisterScene("RegistryRide",
                                        [](engine::Scene&) { engine::GameObject::Create("Track"); });
    // No scene has been loaded yet, so the static lookups must answer null with no registry behind
    // them.
    EXPECT_EQ(UiManager::instance(), nullptr);
    EXPECT_EQ(UiManager::GetShopMenu(), nullptr);
    EXPECT_EQ(UiManager::GetTooltipPopup(), nullptr);

    engine::SceneManager::LoadScene("RegistryHome");
    Step();
    ASSERT_NE(UiManager::GetShopMenu(), nullptr);
    EXPECT_EQ(UiManager::GetShopMenu()->gameObject().name(), "Shop");
    EXPECT_NE(UiManager::GetTooltipPopup(), nullptr);

    // The second scene has no registry in it. Loading it removes the first scene's objects, and
    // the lookups must go back to null instead of returning the old shop or tooltip.
    engine::SceneManager::LoadScene("RegistryRide");
    Step();
    EXPECT_EQ(UiManager::instance(), nullptr);
    EXPECT_EQ(UiManager::GetShopMenu(), nullptr);
    EXPECT_EQ(UiManager::GetTooltipPopup(), nullptr);
}

TEST_F(CommonPopups, TheBoosterAdEventStartsEmpty) {
    EXPECT_FALSE(UiManager::OnShowBoosterAdPopup().HasSubscribers());
    // Raising with no subscriber has to be harmless. This raise is not replayed to later
    // subscribers, which is why the count ends at 1 and not 2.
    UiManager::OnShowBoosterAdPopup().Raise();
    int shown = 0;
    // The subscription is held in a local so that it outlasts the next raise.
    auto s = UiManager::OnShowBoosterAdPopup().Subscribe([&] { ++shown; });
    UiManager::OnShowBoosterAdPopup().Raise();
    EXPECT_EQ(shown, 1);
}

// ---- the one-button popup

class OneButton : public CommonPopups {
protected:
    void SetUp() override {
        // The base set-up goes first because the lines below use the engine it prepares.
        CommonPopups::SetUp();
        // Holds back the component's creation until the scope closes, so the popup starts with its
        // handles already set.
        engine::Engine::ConstructionScope scope(engine());
        engine::Canvas& canvas = engine::ui::CreateCanvas("MessageCanvas");
        engine::RectTransform& root = engine::ui::CreateStretched("Popup", canvas.transform());
        engine::Button& button = engine::ui::CreateButton("Button", root);
        popup = canvas.gameObject().AddComponent<OneButtonPopup>();
        // The panel is a child of the canvas, while the component sits on the canvas itself.
        // Hiding the panel therefore leaves the component's own object active.
        popup->popup = engine::Handle<engine::GameObject>(&root.gameObject());
        popup->button = engine::Handle<engine::Button>(&button);
        popup->message = engine::Handle<engine::Text>(&engine::ui::CreateText("Message", root));
        popup->buttonText =
            engine::Handle<engine::Text>(&engine::ui::CreateText("Caption", button.transform()));
        this->button = &button;
    }
    // Plain pointers into the scene, which owns both objects; the fixture does not delete them.
    OneButtonPopup* popup = nullptr;
    engine::Button* button = nullptr;
};

TEST_F(OneButton, ShownTwiceOneClickRunsOnlyTheLatestActionOnce) {
    EXPECT_FALSE(popup->isShown());
    std::vector<std::string> ran;
    popup->Show("disconnected\n\nfirst", "Close", [&] { ran.push_back("first"); });
    // A second Show without a click in between must replace the first action. If listeners piled
    // up, one click would run both and the listener count would be 2.
    popup->Show("disconnected\n\nsecond", "Close", [&] { ran.push_back("second"); });
    EXPECT_EQ(popup->message->text(), "disconnected\n\nsecond");
    EXPECT_EQ(popup->buttonText->text(), "Close");
    EXPECT_EQ(button->onClick.runtimeListenerCount(), 1);
    ASSERT_TRUE(button->Click().ok);
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    EXPECT_FALSE(popup->isShown());

    // A null action is allowed: the click still succeeds. The list keeps its single entry, which
    // also shows that the previous action was dropped and does not run again.
    popup->Show("again", "OK", nullptr);
    ASSERT_TRUE(button->Click().ok);
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(OneButton, ASubclassCanAddToTheClose) {
    class TimedPopup : public OneButtonPopup {
    public:
        int closes = 0;
        // Counts the call, then hands over to the base, which does the actual hiding; without that
        // call the popup would stay shown.
        void Close() override {
            ++closes;
            OneButtonPopup::Close();
        }
    };
    auto* timed = engine::GameObject::Create("Timed").AddComponent<TimedPopup>();
    // Only the panel is wired, borrowed from the fixture's popup. Button, message and caption
    // handles stay empty, so Show and Close must cope without them.
    timed->popup = popup->popup;
    timed->Show("m", "b", nullptr);
    timed->Close();
    EXPECT_EQ(timed->closes, 1);
    EXPECT_FALSE(timed->isShown());
}

// ---- the tooltip

TEST_F(CommonPopups, ABottomTooltipShowsOnlyTheBottomElementsAtTheTarget) {
    // Filled in by the builder passed to Make, and used only after Make has returned.
    TooltipPopup* tooltip = nullptr;
    TooltipElement* topElement = nullptr;
    TooltipElement* bottomElement = nullptr;
    BuiltMenu menu = Make("Tooltip", [&](MenuBase& m) {
        tooltip = m.gameObject().AddComponent<TooltipPopup>();
        for (TooltipType type : {TooltipType::Top, TooltipType::Bottom}) {
            engine::RectTransform& rect =
                engine::ui::CreateRect(type == TooltipType::Top ? "Top" : "Bottom", m.transform(), {300, 80});
            auto* element = rect.gameObject().AddComponent<TooltipElement>();
            element->tooltipType = type;
            // Each element points at its own rectangle, so moving one tooltip leaves the other
            // where it is.
            element->tooltipRect = engine::Handle<engine::RectTransform>(&rect);
            element->tooltipText = engine::Handle<engine::Text>(&engine::ui::CreateText("Label", rect));
            tooltip->tooltips.emplace_back(element);
            (type == TooltipType::Top ? topElement : bottomElement) = element;
        }
    });
    // The target sits on a different canvas from the tooltip, so the two can be compared only by
    // world position, not by anchored position.
    engine::Canvas& other = engine::ui::CreateCanvas("Other");
    engine::RectTransform& target = engine::ui::CreateRect("InfoButton", other.transform(), {40, 40});
    target.SetAnchoredPosition({120.0f, -300.0f});
    // Brings the layout up to date first, so that the target's world position already includes its
    // anchored offset when the tooltip reads it.
    engine::Canvas::ForceUpdateCanvases();
    // Nothing above sets this handle: the tooltip found the menu on its own game object.
    EXPECT_EQ(tooltip->menuBase.Get(), menu.menu);

    // The top tooltip is shown first so that the bottom one has something to switch off; otherwise
    // the check on the top element could pass without any work being done.
    tooltip->ShowTooltip(TooltipType::Top, target, "first");
    tooltip->ShowTooltip(TooltipType::Bottom, target, "Pack <b>7</b>");
    EXPECT_TRUE(menu.menu->isActive());
    EXPECT_TRUE(bottomElement->gameObject().activeSelf());
    EXPECT_FALSE(topElement->gameObject().activeSelf());
    EXPECT_EQ(bottomElement->tooltipText->text(), "Pack <b>7</b>");
    EXPECT_EQ(bottomElement->tooltipRect->position(), target.position());
}

// ---- the loading wheel

class Wheel : public CommonPopups {
protected:
    void SetUp() override {
        CommonPopups::SetUp();
        // The flag is set in the builder; it is what makes showing this wheel lock the back button
        // as well.
        wheel = Make<LoadingWheel>("LoadingWheel", [](LoadingWheel& w) { w.lockBackButton = true; });
        table = std::make_shared<IapData>();
        table->Init({"2\t1\t5000\t0\t50\t0\t1\t\tsoft_5000\t\t5000 coins\tFor gems"});
        // Stores both callbacks and answers nothing, which leaves the exchange pending until a
        // test calls one of them. It captures the fixture, so each test installs its own here.
        IapPurchaseServices::purchaseWithHard = [this](const std::string&, IapPurchaseServices::OnSuccess s,
                                                       IapPurchaseServices::OnFail f) {
            success = std::move(s);
            fail = std::move(f);
        };
    }
    // The cast is unchecked and holds because SetUp builds the menu as a LoadingWheel. It must not
    // be used once the wheel has been destroyed.
    LoadingWheel& wheelMenu() { return static_cast<LoadingWheel&>(*wheel.menu); }
    BuiltMenu wheel;
    std::shared_ptr<IapData> table;
    // Both are filled by a purchase, so a test must start one before calling either.
    IapPurchaseServices::OnSuccess success;
    IapPurchaseServices::OnFail fail;
};

TEST_F(Wheel, TheExchangeShowsTheWheelUntilEitherAnswer) {
    EXPECT_EQ(LoadingWheel::instance(), &wheelMenu());
    EXPECT_TRUE(wheelMenu().loadingWheel);
    table->PurchaseWithHard("soft_5000");
    EXPECT_TRUE(wheelMenu().isActive());
    EXPECT_TRUE(MenuController::lockBackButton());
    // A success must both hide the wheel and release the back button lock taken when it was shown.
    success(Currency{});
    EXPECT_FALSE(wheelMenu().isActive());
    EXPECT_FALSE(MenuController::lockBackButton());

    // A new purchase stores fresh callbacks, and the wheel must come up again after its first use
    // before the failure path hides it.
    table->PurchaseWithHard("soft_5000");
    EXPECT_TRUE(wheelMenu().isActive());
    fail("task faulted");
    EXPECT_FALSE(wheelMenu().isActive());
}

TEST_F(Wheel, WithoutAWheelTheCallsLogAnErrorAndDoNothing) {
    // Immediate destruction, so that the instance is already null on the next lines without a
    // frame step.
    engine::DestroyImmediate(&wheelMenu().gameObject());
    engine::LogCapture log;
    EXPECT_EQ(LoadingWheel::instance(), nullptr);
    table->PurchaseWithHard("soft_5000");
    // This callback exists only because the purchase went on to the service although the wheel
    // could not be shown. Calling it then reaches the hide path, which logs its own error.
    success(Currency{});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[LoadingWheel] Show without a loading wheel"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[LoadingWheel] Hide without a loading wheel"));
}

}  // namespace
