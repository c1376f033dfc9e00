#include "game/menus/rater/RaterManager.h"

#include "game/core/remote/FbRemoteConfig.h"
#include "game/menus/rater/RaterController.h"
#include "game/services/rater/SessionInfo.h"

void RaterManager::Init() {
    // The remote text only: no download follows, and the build's parameters stand in only
    // for a text that is not wholly valid.
    SetConfigOverride(FbRemoteConfig::RaterConfig, "firebase_remote");
    engine::Handle<RaterManager> self(this);
    RaterBaseCommon::Init(
        &SessionInfo::Session, &SessionInfo::GameCounter, &SessionInfo::GameBalance, &SessionInfo::WonInARow,
        [self] { return self && self->CanShowRaterWindow(); },
        [self] {
            if (self) self.Get()->ShowRaterWindow();
        });
}

bool RaterManager::CanShowRaterWindow() const { return RaterController::Instance() != nullptr; }

void RaterManager::ShowRaterWindow() {
    if (RaterController* screen = RaterController::Instance()) screen->Show();
}

void RaterManager::ReportToAnalytics(const std::string&, const std::string&) {}
