#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/menus/framework/MenuBase.h"
#include "game/services/rater/RaterTypes.h"

namespace engine {
class GameObject;
class InputField;
class Text;
}  // namespace engine

// The rating screen of the main menu: the question (window 0), the written feedback (1)
// and the claim of the reward for rating (2). The first copy stays for the run; a later one
// removes itself. It asks the prompt library whether to show, mails the feedback to the
// configured address, opens the store's review, and once the player comes back from either
// offers the reward, which the backend pays.
class RaterController : public MenuBase {
public:
    static constexpr const char* trigger = "show_apprater_1";
    static constexpr int kQueuePriority = 3;
    static constexpr const char* kFeedbackSubject = "Kordavin Feedback";
    // The longest feedback the form takes, in characters.
    static constexpr int kFeedbackLimit = 1000;
    static constexpr float kClaimDelaySeconds = 0.5f;

    // ---- set in the scene recipe
    std::vector<engine::Handle<engine::GameObject>> raterWindows;
    engine::Handle<engine::InputField> feedbackInput;
    std::vector<engine::Handle<engine::Text>> textsHard;
    std::vector<engine::Handle<engine::Text>> textsSoft;

    bool showClaimRewardAfterPause = false;

    // The live rating screen, or none.
    static RaterController* Instance();
    // Offers the trigger to the prompt library: the main menu at its start, the debug panel.
    static void TryToShowRater();
    // Raised by each offer with the library's verdict, before a window opens.
    static engine::Event<QEL::Rater::RaterShowResult>& OnOffered();

    void Awake() override;
    void Show() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    void ShowRaterWindow(int windowId);
    // The question's buttons: 0 not now, 1 a low rating (the feedback form), 2 a high rating.
    void RateAction(int i);
    void SubmitFeedback();
    void ClaimReward();
    void RefreshTexts();
    // Percent-encoding for a mail link: every blank "%20", a '+' "%2B".
    static std::string MyEscapeURL(std::string_view text);

    bool claimRoutineStarted() const { return claimRoutineStarted_; }

private:
    void StartClaimRoutine();
    engine::Routine ShowClaimWindow();

    engine::RoutineHandle showClaimWindowCoroutine_;
    bool claimRoutineStarted_ = false;
};
