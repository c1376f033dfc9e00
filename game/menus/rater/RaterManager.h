#pragma once

#include <string>

#include "game/services/rater/StandardRaterBase.h"

// The game's rater: the remote configuration's rating text handed to the prompt library,
// the play counters as the four conditions' game values, and the rating screen as its
// window. It lives with the menus (not with the services beside the library) because its
// window is a screen of the menu framework.
class RaterManager : public QEL::Rater::StandardRaterBase<RaterManager> {
public:
    void Init() override;
    // True while a rating screen exists.
    bool CanShowRaterWindow() const;
    // Shows the rating screen.
    void ShowRaterWindow();
    // The game sends no analytics for the prompt: never installed.
    void ReportToAnalytics(const std::string& category, const std::string& action);
    using RaterBaseCommon::ReportToAnalytics;
};
