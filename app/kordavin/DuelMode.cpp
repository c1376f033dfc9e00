/*
 * Rides duels from the main menu and back by stepping the engine itself and queueing button
 * presses. RunDuel builds the watch, the boosters and one DuelRoad, then calls Ride for each duel
 * until one returns a status other than 0. The waits are loops round Step, which runs one frame,
 * lets the watch and the boosters look at it, and returns false when the frames are used up or the
 * game is quitting. The frame counter is the caller's, so all the duels draw on one budget.
 */
#include "app/kordavin/DuelMode.h"

#include <charconv>

#include "app/kordavin/DuelBoosters.h"
#include "content/scenes/MainMenuPaths.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/format/NumberFormat.h"
#include "engine/input/Input.h"
#include "engine/ui/UiFind.h"
#include "game/backend/loader/Loader.h"
#include "game/duel/MatchFinishedPopup.h"
#include "game/duel/OnlineGameController.h"
#include "game/duel/boosters/BoosterAdPopup.h"
#include "game/duel/match/NetworkClient.h"
#include "game/menus/framework/MenuBase.h"
#include "game/menus/framework/PopupManager.h"
#include "game/menus/rater/RaterController.h"
#include "game/ride/bike/PlayerController.h"

namespace {

// How long the run waits for the opponent once the player has finished.
constexpr int kOpponentFrames = 60 * 60;
// How long the upload may take after the result's answer.
constexpr int kUploadFrames = 30;
// How long an interstitial may stay on the screen.
constexpr int kAdFrames = 60 * 60;
// How long the main menu's greeting popups may take, every request's ready wait included.
constexpr int kPopupFrames = 20 * 60;

constexpr const char* kChampionshipsButton = content::mainmenu::kChampionshipsButton;
constexpr const char* kContinueButton = "MatchFinishedPopup/Continue";
constexpr const char* kBoosterOfferClose = "BoosterAdPopup/Panel/Offer/CloseButton";

std::string EnterButton(int championship) { return content::mainmenu::ChampionshipEnterButton(championship); }

std::string F(float v) { return engine::NumberFormat::Fixed(v, 2); }

// The scene being loaded is not enough: a level load may still be running, or the online game may
// not be over yet.
bool InMainMenu() {
    return !Loader::IsLoadingLevel() && engine::SceneManager::IsLoaded("MainMenu") &&
           !NetworkClient::IsOnlineGame;
}

class DuelRoad {
public:
    // The counter, the watch, the boosters and the say function are held by reference, so they
    // must outlive the road; steps made here show in the caller's count.
    DuelRoad(engine::Engine& game, int& frame, int lastFrame, DuelWatch& watch, DuelBoosters& boosters,
             const std::function<void(const std::string&)>& say)
        : game_(game),
          presses_(game.GetSystem<engine::ScriptedPresses>()),
          frame_(frame),
          lastFrame_(lastFrame),
          watch_(watch),
          boosters_(boosters),
          say_(say) {}

    // One duel from the main menu back to it; 0 when back, 3 otherwise.
    int Ride(int championship) {
        presses_.Add(kChampionshipsButton);
        presses_.Add(EnterButton(championship));
        // Remembers that a connection was made. Before that, being unconnected is just the wait
        // for a match; afterwards it means the duel was left.
        bool joined = false;
        while (!watch_.ownTime()) {
            if (watch_.refused()) return 3;
            joined = joined || NetworkClient::IsConnectedToGame;
            if (joined && !NetworkClient::IsConnectedToGame) {
                say_("the duel was left before the finish");
                // Still steps until the main menu stands or the frames run out, but the duel
                // counts as failed either way.
                while (!InMainMenu() && Step()) {
                }
                return 3;
            }
            if (!Step()) return OutOfFrames("no finish within the frames");
        }
        float own = 0.0f;
        const std::string& ownTime = *watch_.ownTime();
        // Reads the number without regard to locale; a text that does not start with one leaves
        // own at 0.
        std::from_chars(ownTime.data(), ownTime.data() + ownTime.size(), own);
        say_("own finish " + F(own) + " s");
        AwaitTheEnd();
        watch_.Release();
        // Said before Continue is queued, while the duel controller and the result popup can still
        // be looked up.
        SayTheOutcome();
        presses_.Add(kContinueButton);
        // Both are needed: the queued presses must have been made and the menu must stand, or the
        // next duel's presses would start too early.
        while (!(presses_.done() && InMainMenu()))
            if (!Step()) return OutOfFrames("not back in the main menu within the frames");
        // The player watches the interstitial to its end.
        for (int i = 0; i < kAdFrames && watch_.adShowing(); ++i)
            if (!Step()) break;
        AnswerTheMenuPopups();
        // Inactive bikes are counted too, so one left over from the race shows in this line.
        const std::size_t bikes = engine::FindObjectsOfType<PlayerController>(true).size();
        say_("back in MainMenu: " + std::to_string(bikes) + " bikes, online game " +
             (NetworkClient::IsOnlineGame ? "on" : "off"));
        return 0;
    }

private:
    // The main menu greets the player with its queued popups (the booster-ad offer after a lost
    // duel); the player turns each down before riding again, as the next duel's screens would
    // otherwise open under them.
    void AnswerTheMenuPopups() {
        // Ends as soon as no offer is shown, no press is queued, no popup pass is running and the
        // rating prompt is closed. Running out of these frames is not an error: Ride goes on and
        // returns 0.
        for (int i = 0; i < kPopupFrames; ++i) {
            const PopupManager* popups = PopupManager::Instance();
            const BoosterAdPopup* offer = BoosterAdPopup::Instance();
            const MenuBase* offerMenu = offer ? offer->menuBase.Get() : nullptr;
            const bool offerShown = offerMenu && offerMenu->isActive();
            const RaterController* rater = RaterController::Instance();
            if (!offerShown && presses_.done() && !(popups && popups->passRunning()) &&
                !(rater && rater->isActive()))
                return;
            // An offer can stay up for some frames after its close press is queued; waiting for an
            // empty queue keeps a second press from piling up behind it.
            if (offerShown && presses_.done()) {
                say_("booster ad offered: the player closes it");
                presses_.Add(kBoosterOfferClose);
            }
            if (!Step()) return;
        }
    }

    bool Step() {
        // Checked before the frame runs, so false means that nothing was stepped and the counter
        // has not moved.
        if (frame_ >= lastFrame_ || engine::Application::quitRequested()) return false;
        game_.Step();
        ++frame_;
        watch_.AfterFrame();
        boosters_.AfterFrame(presses_);
        // Done in each step because the prompt can come up during any of the waits.
        CloseTheRatingPrompt();
        return true;
    }

    // The duel road does not answer the rating prompt: the player closes it with the back key.
    void CloseTheRatingPrompt() {
        const RaterController* rater = RaterController::Instance();
        // The flag belongs to the road and not to one duel, so the back key is pressed at most
        // once over all the duels.
        if (!rater || !rater->isActive() || ratingPromptClosed_) return;
        say_("rater: the prompt is left unanswered: the player closes it with the back key");
        engine::InputSimulator::PressBack();
        ratingPromptClosed_ = true;
    }

    // Returns the failure status itself, so a wait can end with a single return. The first press
    // still queued is named, as it is often what the run was stuck on.
    int OutOfFrames(const std::string& line) {
        watch_.Release();
        say_(line);
        if (!presses_.done())
            say_("waiting to press '" + presses_.pending().front() + "': " + presses_.lastFailure());
        return 3;
    }

    // The opponent's finish, the result's answer and the upload it may ask for.
    void AwaitTheEnd() {
        for (int i = 0; i < kOpponentFrames; ++i) {
            const OnlineGameController* duel = OnlineGameController::Instance.Get();
            // With no duel controller, or no bot in the race, there is no opponent to wait for,
            // and only the result's answer is awaited.
            const bool opponentDone = !duel || !duel->PlayedWithBot() || duel->IsBotFinished();
            if (opponentDone && watch_.resultAnswered()) break;
            if (!Step()) return;
        }
        // The upload is optional, so its wait is short and running out of it is no failure.
        for (int i = 0; i < kUploadFrames && !watch_.uploaded(); ++i)
            if (!Step()) return;
    }

    void SayTheOutcome() {
        const OnlineGameController* duel = OnlineGameController::Instance.Get();
        if (!duel || !duel->PlayedWithBot())
            say_("no opponent raced");
        else if (duel->IsBotFinished())
            say_("opponent finish " + F(duel->GetBotTime()) + " s");
        else
            say_("the opponent did not finish");
        const MatchFinishedPopup* summary = engine::FindObjectOfType<MatchFinishedPopup>(true);
        // DecidedWin may hold no value; then no winner is named.
        if (summary && summary->DecidedWin())
            say_(*summary->DecidedWin() ? "winner: you" : "winner: the opponent");
    }

    engine::Engine& game_;
    engine::ScriptedPresses& presses_;
    int& frame_;
    int lastFrame_;
    DuelWatch& watch_;
    DuelBoosters& boosters_;
    const std::function<void(const std::string&)>& say_;
    bool ratingPromptClosed_ = false;
};

}  // namespace

int RunDuel(engine::Engine& game, const RunnerMode& mode, int& frame, int lastFrame, NewBackendCalls calls,
            const std::function<void(const std::string&)>& say) {
    // Checked before anything is built or pressed, since the waits for the result read this
    // controller.
    if (!OnlineGameController::Instance) {
        say("the boot scene made no duel controller");
        return 3;
    }
    DuelWatch watch(std::move(calls), say);
    // A negative number means that no booster was asked for; the boosters then only report. Their
    // lines go through the watch, which is declared first and so outlives them.
    DuelBoosters boosters(mode.booster < 0 ? std::nullopt : std::optional<int>(mode.booster),
                          [&watch](const std::string& line) { watch.Line(line); });
    DuelRoad road(game, frame, lastFrame, watch, boosters, say);
    const int count = mode.duelCount();
    for (int n = 1; n <= count; ++n) {
        if (count > 1) say("duel " + std::to_string(n) + " of " + std::to_string(count));
        // Both are reset before Ride, whose first loop would otherwise end at once on the previous
        // duel's finish time.
        watch.BeginDuel(n);
        boosters.BeginDuel();
        // A negative championship means none was named, and the first one, 0, is entered.
        if (const int status = road.Ride(mode.championship < 0 ? 0 : mode.championship); status != 0)
            return status;
    }
    return 0;
}
