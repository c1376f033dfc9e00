/*
 * Builds the panel's widget tree when the scene is loaded and ties it to the components that run
 * it. The scene function creates the canvas, puts the controlling components on its objects and
 * hands them handles to the labels, images and fields they use, while each button's click is bound
 * to a method of one component. List lines come from a prefab whose function builds one line on a
 * given root. Object names given here make up the paths by which the panel is pressed and read, so
 * renaming an object means changing its path constant too.
 */
#include "app/sheets/SheetPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/services/sheets/ui/Control.h"
#include "game/services/sheets/ui/LoggerUI.h"
#include "game/services/sheets/ui/TSVFileItem.h"
#include "game/services/sheets/ui/TSVFileItemList.h"

namespace sheets_tool {

namespace {

using QEL::GoogleDriveAccess::UI::Control;
using QEL::GoogleDriveAccess::UI::TSVFileItem;
using QEL::GoogleDriveAccess::UI::TSVFileItemList;

// The cast is unchecked, so the component must sit on an object whose transform is a rectangle;
// anything else is undefined behaviour.
engine::RectTransform& Rect(engine::Component& c) {
    return static_cast<engine::RectTransform&>(c.transform());
}

// A label the pointer passes through.
engine::Text& Label(const char* name, engine::Transform& parent, engine::Vector2 size, engine::Vector2 at,
                    std::string text = {}) {
    engine::Text& label = engine::ui::CreateText(name, parent, std::move(text), size);
    label.SetRaycastTarget(false);
    Rect(label).SetAnchoredPosition(at);
    return label;
}

engine::Button& LabelledButton(const char* name, engine::Transform& parent, engine::Vector2 size,
                               engine::Vector2 at, std::string text, engine::Text** labelOut = nullptr) {
    engine::Button& button = engine::ui::CreateButton(name, parent, size);
    Rect(button).SetAnchoredPosition(at);
    // The label covers the whole button, and a click still reaches the button because labels
    // ignore the pointer.
    engine::Text& label = Label("Label", button.transform(), size, {0.0f, 0.0f}, std::move(text));
    if (labelOut) *labelOut = &label;
    return button;
}

// One line of the list: display name, internal name, last download, status, refresh.
engine::Prefab LineTemplate() {
    // Taking positions as centres, the 1000 wide line runs from -500 to 500: name -490 to -230,
    // internal name -220 to 40, date 50 to 250, status 272 to 308, button 330 to 490. A wider
    // column has to take its room from a neighbour.
    return engine::Prefab{
        "Line", [](engine::GameObject& root) {
            root.SetLayer(5);
            auto* line = root.AddComponent<TSVFileItem>();
            engine::Transform& t = root.transform();
            // The list copies the line onto a rectangle.
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&t)) rect->SetSizeDelta({1000.0f, 60.0f});
            line->nameDisplay =
                engine::Handle<engine::Text>(&Label("Name", t, {260.0f, 50.0f}, {-360.0f, 0.0f}));
            line->internalNameDisplay =
                engine::Handle<engine::Text>(&Label("InternalName", t, {260.0f, 50.0f}, {-90.0f, 0.0f}));
            line->lastModifiedDateDisplay =
                engine::Handle<engine::Text>(&Label("Date", t, {200.0f, 50.0f}, {150.0f, 0.0f}));
            engine::Image& status = engine::ui::CreateImage("Status", t, {36.0f, 36.0f});
            status.SetRaycastTarget(false);
            Rect(status).SetAnchoredPosition({290.0f, 0.0f});
            line->statusIndicator = engine::Handle<engine::Image>(&status);
            engine::Button& refresh =
                LabelledButton("RefreshButton", t, {160.0f, 50.0f}, {410.0f, 0.0f}, "Refresh");
            // The click handler holds a handle instead of the raw pointer and asks it again at
            // each click, so a null answer turns the click into nothing.
            engine::Handle<TSVFileItem> self(line);
            refresh.onClick.AddPersistentListener(*line, "RefreshAction", [self] {
                if (auto* l = self.Get()) l->RefreshAction();
            });
        }};
}

void SheetTool(engine::Scene&) {
    engine::Canvas& canvas = engine::ui::CreateCanvas("SheetPanel");
    engine::GameObject& root = canvas.gameObject();
    root.AddComponent<QEL::GoogleDriveAccess::UI::LoggerUI>();
    auto* control = root.AddComponent<Control>();

    // The blocks are stacked by hand. By centre and height, sign-in takes 650 to 910, the list
    // -400 to 600, the cache button -595 to -525 and the test load -740 to -660, so a much taller
    // list runs into its neighbours.
    engine::RectTransform& auth = engine::ui::CreateRect("AuthBlock", canvas.transform(), {1000.0f, 260.0f});
    auth.SetAnchoredPosition({0.0f, 780.0f});
    engine::Image& background = engine::ui::CreateImage("Background", auth, {1000.0f, 260.0f});
    background.SetRaycastTarget(false);
    control->authBG = engine::Handle<engine::Image>(&background);
    control->authStatusLabel =
        engine::Handle<engine::Text>(&Label("Status", auth, {700.0f, 240.0f}, {-140.0f, 0.0f}));
    engine::Text* authLabel = nullptr;
    engine::Button& authButton =
        LabelledButton("AuthButton", auth, {240.0f, 70.0f}, {370.0f, 0.0f}, "Auth", &authLabel);
    // LabelledButton has filled the pointer by now; a handle made before that call would hold
    // null.
    control->authButtonLabel = engine::Handle<engine::Text>(authLabel);
    engine::Handle<Control> self(control);
    authButton.onClick.AddPersistentListener(*control, "AuthAction", [self] {
        if (auto* c = self.Get()) c->AuthAction();
    });

    engine::RectTransform& list = engine::ui::CreateRect("List", canvas.transform(), {1000.0f, 1000.0f});
    list.SetAnchoredPosition({0.0f, 100.0f});
    auto* layout = list.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 10.0f;
    auto* lines = list.gameObject().AddComponent<TSVFileItemList>();
    // Lines are looked for as direct children of this anchor and their buttons under the list's
    // path, so both must be the same object.
    lines->anchor = engine::Handle<engine::Transform>(&list);
    lines->listPrefab = LineTemplate();

    engine::Button& clear = LabelledButton("ClearCacheButton", canvas.transform(), {300.0f, 70.0f},
                                           {0.0f, -560.0f}, "Clear cache");
    engine::Handle<TSVFileItemList> listHandle(lines);
    clear.onClick.AddPersistentListener(*lines, "ClearCache", [listHandle] {
        if (auto* l = listHandle.Get()) l->ClearCache();
    });

    engine::RectTransform& testLoad =
        engine::ui::CreateRect("TestLoad", canvas.transform(), {1000.0f, 80.0f});
    testLoad.SetAnchoredPosition({0.0f, -700.0f});
    engine::Image& inputBox = engine::ui::CreateImage("Input", testLoad, {600.0f, 70.0f});
    Rect(inputBox).SetAnchoredPosition({-180.0f, 0.0f});
    auto* input = inputBox.gameObject().AddComponent<engine::InputField>();
    input->SetTargetGraphic(&inputBox);
    input->SetTextComponent(&Label("Text", inputBox.transform(), {580.0f, 60.0f}, {0.0f, 0.0f}));
    input->SetCharacterLimit(64);
    control->inputField = engine::Handle<engine::InputField>(input);
    engine::Button& load =
        LabelledButton("TestLoadButton", testLoad, {240.0f, 70.0f}, {370.0f, 0.0f}, "Test load");
    load.onClick.AddPersistentListener(*control, "TestLoad", [self] {
        if (auto* c = self.Get()) c->TestLoad();
    });
}

}  // namespace

// The path holds only for a line whose object is named after its internal name; the template's own
// name is "Line".
std::string RefreshButtonOf(const std::string& internalName) {
    return std::string(kList) + "/" + internalName + "/RefreshButton";
}

// The check lets every panel run call this without registering the scene a second time.
void RegisterPanelScene() {
    if (!engine::SceneManager::IsRegistered(kPanelScene))
        engine::SceneManager::RegisterScene(kPanelScene, SheetTool);
}

}  // namespace sheets_tool
