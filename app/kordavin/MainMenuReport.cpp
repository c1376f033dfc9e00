#include "app/kordavin/MainMenuReport.h"

#include "content/scenes/MainMenuPaths.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiFind.h"

namespace {

// The text shown at `path`; none when there is no such text.
const engine::Text* TextAt(const char* path) {
    engine::GameObject* object = engine::FindByPath(path);
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void MainMenuReport::AfterFrame() {
    namespace paths = content::mainmenu;
    const engine::Text* name = TextAt(paths::kTopBarName);
    const engine::Text* soft = TextAt(paths::kTopBarSoft);
    const engine::Text* hard = TextAt(paths::kTopBarHard);
    if (!name || !soft || !hard) {
        topBar_.clear();
        return;
    }
    const std::string line = "main menu: " + engine::ui::StripRichText(name->text()) + ", " + soft->text() +
                             " coins, " + hard->text() + " gems";
    if (line == topBar_) return;
    topBar_ = line;
    say_(line);
}
