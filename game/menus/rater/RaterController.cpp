/*
 * Drives the rating prompt from the offer to the reward claim. TryToShowRater passes the trigger
 * to RaterManager, and Show queues the screen with PopupManager instead of opening it directly. A
 * high rating or sent feedback sets showClaimRewardAfterPause; when the application resumes or
 * regains focus, that flag starts the routine that leads to the claim window. The live instance
 * and the offer event sit in one static state that is replaced as a whole on a static reset.
 */
#include "game/menus/rater/RaterController.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/format/NumberFormat.h"
#include "engine/net/UrlEscape.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/backend/FbFunctions.h"
#include "game/menus/framework/LoadingWheel.h"
#include "game/menus/framework/PopupManager.h"
#include "game/menus/framework/UiManager.h"
#include "game/menus/rater/RaterManager.h"
#include "game/services/rater/AppRaterController.h"
#include "game/services/rater/RaterLinks.h"

using QEL::Firebase::Core::FbFunctions;

namespace {

struct State {
    engine::Handle<RaterController> instance;
    engine::Event<QEL::Rater::RaterShowResult> offered;
};

State& S() {
    static State state;
    return state;
}

const bool kReset = engine::RegisterStaticReset([] { S() = State{}; });

}  // namespace

void UiManager::TryToShowRater() { RaterController::TryToShowRater(); }

RaterController* RaterController::Instance() { return S().instance.Get(); }

engine::Event<QEL::Rater::RaterShowResult>& RaterController::OnOffered() {
    (void)kReset;
    return S().offered;
}

void RaterController::TryToShowRater() {
    RaterManager* rater = RaterManager::Instance();
    // The verdict is raised first, so listeners hear it even when the manager then opens nothing.
    S().offered.Raise(rater->GetDebugResultForTrigger(trigger));
    rater->Show(trigger);
}

void RaterController::Awake() {
    MenuBase::Awake();
    // A later copy leaves before Init and before taking the instance slot, so the first copy's
    // setup stays untouched.
    if (Instance() && Instance() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    try {
        RaterManager::Instance()->Init();
    } catch (const std::exception& e) {
        // The build's own rating parameters are incomplete: the prompt stays off for the run.
        engine::Debug::LogError(std::string("[Rater] ") + e.what());
    }
    S().instance = engine::Handle<RaterController>(this);
    if (auto* field = feedbackInput.Get()) field->SetCharacterLimit(kFeedbackLimit);
    RefreshTexts();
    engine::DontDestroyOnLoad(&gameObject());
}

void RaterController::OnDestroy() {
    // The comparison matters when a duplicate is destroyed: it must not clear the first copy's
    // slot.
    if (S().instance.Raw() == this) S().instance.Reset();
}

void RaterController::Show() {
    engine::Handle<RaterController> self(this);
    PopupManager::AddPopup(
        this,
        [self] {
            // The queue may run this after the screen is gone, hence the handle. The call names
            // MenuBase::Show because the overridden Show would only queue the popup again.
            if (!self) return;
            self.Get()->MenuBase::Show();
            self.Get()->ShowRaterWindow(0);
        },
        kQueuePriority, true, this, PopupManager::kDefaultDelay);
}

void RaterController::ShowRaterWindow(int windowId) {
    // An id that matches no index switches all the windows off.
    for (std::size_t i = 0; i < raterWindows.size(); ++i)
        if (auto* window = raterWindows[i].Get()) window->SetActive(static_cast<int>(i) == windowId);
}

void RaterController::RateAction(int i) {
    switch (i) {
        case 0:
            RaterManager::Instance()->NoAction();
            Hide(true);
            break;
        case 1:
            ShowRaterWindow(1);
            break;
        case 2:
            // Set before HighAction, so that a pause or focus change which the call brings about
            // finds the flag already in place.
            showClaimRewardAfterPause = true;
            RaterManager::Instance()->HighAction();
            break;
        default:
            break;
    }
}

void RaterController::SubmitFeedback() {
    const std::string& mail = QEL::Rater::AppRaterController::RaterFeedbackMail();
    // The address goes into the link unescaped, so it is checked first; subject and body are
    // escaped. Without a plain address the feedback still counts as a low rating and the claim
    // still follows.
    if (QEL::Rater::IsPlainMailAddress(mail)) {
        const std::string body = feedbackInput ? feedbackInput->text() : std::string();
        engine::Application::OpenURL("mailto:" + mail + "?subject=" + MyEscapeURL(kFeedbackSubject) +
                                     "&body=" + MyEscapeURL(body));
    } else {
        engine::Debug::LogWarning("[Rater] the feedback address is not a plain mail address: no mail opens");
    }
    showClaimRewardAfterPause = true;
    RaterManager::Instance()->LowAction();
}

std::string RaterController::MyEscapeURL(std::string_view text) {
    // In this mode blanks come back as '+', which a mail link would show literally, while a real
    // plus is already "%2B". So "a b+c" becomes "a+b%2Bc" and then "a%20b%2Bc".
    const std::string escaped = engine::UrlEscape(text, true);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out.push_back(c);
    }
    return out;
}

void RaterController::OnApplicationPause(bool paused) {
    if (!paused) StartClaimRoutine();
}

void RaterController::OnApplicationFocus(bool focused) {
    if (focused) StartClaimRoutine();
}

void RaterController::StartClaimRoutine() {
    // One return to the application can bring both an unpause and a focus callback;
    // claimRoutineStarted_ keeps the second from starting another routine.
    if (!showClaimRewardAfterPause || claimRoutineStarted_) return;
    claimRoutineStarted_ = true;
    showClaimWindowCoroutine_ = StartCoroutine(ShowClaimWindow());
}

engine::Routine RaterController::ShowClaimWindow() {
    LoadingWheel::ShowInstance();
    // Cleared before the wait, so the request is used up once the routine has begun.
    showClaimRewardAfterPause = false;
    co_await engine::WaitForSeconds{kClaimDelaySeconds};
    LoadingWheel::HideInstance();
    ShowRaterWindow(2);
}

void RaterController::ClaimReward() {
    LoadingWheel::ShowInstance();
    // The screen closes without waiting for the backend. Both callbacks hide the wheel, so a
    // failed request does not leave it turning, and neither captures the screen.
    FbFunctions::AddRewardForRate([](const Currency&) { LoadingWheel::HideInstance(); },
                                  [](const std::string&) { LoadingWheel::HideInstance(); });
    Hide(true);
}

void RaterController::RefreshTexts() {
    // The amounts are read at the time of the call, so labels keep the old figures until this runs
    // again.
    const std::string hard = engine::NumberFormat::ToString(QEL::Rater::AppRaterController::RateRewardHard());
    const std::string soft = engine::NumberFormat::ToString(QEL::Rater::AppRaterController::RateRewardSoft());
    for (auto& label : textsHard)
        if (auto* text = label.Get()) text->SetText(hard);
    for (auto& label : textsSoft)
        if (auto* text = label.Get()) text->SetText(soft);
}
