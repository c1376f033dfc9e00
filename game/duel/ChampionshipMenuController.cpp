/*
 * Builds the championship rows and carries an entry from a row's press to the duel. Start creates
 * the rows from one template, and showing the screen refreshes them. A press arrives in
 * OnEnterChampionship, which records the ids, shows the loading wheel and asks the backend. The
 * reply either hands the ids to the duel flow and joins, or brings the screen back; success,
 * refusal and failure all hide the wheel.
 */
#include "game/duel/ChampionshipMenuController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/format/NumberFormat.h"
#include "engine/ui/UiFactory.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/Records.h"
#include "game/duel/ChampionshipItem.h"
#include "game/duel/ChampionshipTables.h"
#include "game/duel/DuelFlowLink.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/MenuController.h"
#include "game/ride/track/GameController.h"

namespace {
constexpr const char* kLog = "[ChampionshipMenuController] ";
}

void ChampionshipMenuController::Awake() {
    if (MenuBase* screen = menu.Get()) {
        engine::Handle<ChampionshipMenuController> self(this);
        // Added in Awake, before Start has built the rows; a showing that early finds an empty
        // list and does nothing.
        screen->actionOnShow.AddListener(*this, [self] {
            if (auto* c = self.Get()) c->RefreshChampionships();
        });
    }
}

void ChampionshipMenuController::Start() {
    if (!championshipObjectTemplate) {
        engine::Debug::LogError(std::string(kLog) + "no row template: the screen lists no championship");
        return;
    }
    const int count = ChampionshipTables::Count();
    if (count == 0) engine::Debug::LogWarning(std::string(kLog) + "the content lists no championship");
    for (int id = 0; id < count; ++id) {
        // A copy, so the template keeps its own active flag. The row is created inactive and
        // switched on as the last step, once its controller, menu and id are in place.
        engine::Prefab held = *championshipObjectTemplate;
        held.active = false;
        engine::Transform* parent = championshipObjectsParent.Get();
        engine::GameObject& row =
            parent ? engine::ui::InstantiateRect(held, *parent) : engine::Instantiate(held);
        // Named by id, so that a path reaches the row's button ("…/Championship0/EnterButton").
        row.SetName("Championship" + engine::NumberFormat::ToString(id));
        auto* item = row.GetComponent<ChampionshipItem>();
        if (!item) {
            engine::Debug::LogError(std::string(kLog) + "the row template has no row component");
            // All rows come from the same template, so the next one would lack the component too.
            // The unusable row is destroyed and building stops.
            engine::Destroy(&row);
            return;
        }
        item->championshipController = engine::Handle<ChampionshipMenuController>(this);
        // A menu already set by the template is kept; otherwise the row takes this controller's
        // screen.
        if (!item->menu) item->menu = menu;
        item->Init(id);
        championshipItems.emplace_back(item);
        row.SetActive(true);
    }
}

void ChampionshipMenuController::RefreshChampionships() {
    // A handle whose row has been destroyed gives null and is skipped.
    for (const auto& handle : championshipItems)
        if (ChampionshipItem* item = handle.Get()) item->Refresh();
}

void ChampionshipMenuController::OnEnterChampionship(int championshipId, int mapId) {
    // These statics take the ids that were asked for; the duel flow and the join later use the ids
    // in the reply.
    GameController::currentChampionshipId = championshipId;
    GameController::currentMapId = mapId;
    LoadingWheel::ShowInstance();
    ChampionshipEnterData data;
    data.championshipId = championshipId;
    data.mapId = mapId;
    engine::Handle<ChampionshipMenuController> self(this);
    // The reply may come after this controller is gone. The wheel was shown through a static call
    // and does not depend on it, so the reply hides the wheel even then; otherwise it would stay
    // up.
    QEL::Firebase::Core::FbFunctions::TryEnterChampionship(
        data,
        [self](const EnterChampionshipResult& result) {
            if (auto* c = self.Get()) {
                c->OnEntryReply(result);
            } else {
                LoadingWheel::HideInstance();
            }
        },
        // The failure text is not shown; the row stays off until it is refreshed again.
        [](const std::string&) { LoadingWheel::HideInstance(); });
}

void ChampionshipMenuController::OnEntryReply(const EnterChampionshipResult& result) {
    if (!result.canEnter) {
        // A refusal arrives as a success reply: joining would start a duel the backend
        // will not confirm, so the player gets the screen back instead.
        engine::Debug::Log(std::string(kLog) + "entry refused for championship " +
                           engine::NumberFormat::ToString(result.championshipId));
        LoadingWheel::HideInstance();
        // The row hid the screen before the request, so it has to be shown again. The refresh
        // turns the pressed button back on and draws the maps anew.
        if (MenuBase* screen = menu.Get()) screen->Show();
        RefreshChampionships();
        return;
    }
    // The flow receives the championship and map before the join, so they are set by the time
    // joining begins. Without a flow the error is logged and the join still goes ahead.
    if (DuelFlowLink* flow = DuelFlowLink::Current()) {
        flow->SetChampionshipId(result.championshipId, result.mapId);
    } else {
        engine::Debug::LogError(std::string(kLog) + "no duel flow to take the championship entered");
    }
    MenuController::OnJoinGame(result.championshipId, result.mapId);
    LoadingWheel::HideInstance();
}
