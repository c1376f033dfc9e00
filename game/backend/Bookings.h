#pragma once

// The analytics bookings of the calls whose reply carries the player's whole new profile.
// Each booking compares the new total with the one the profile mirror still holds, so
// they are queued before the success event, whose listener installs the new profile.

#include "game/backend/FbFunctions.h"
#include "game/services/analytics/AnalyticsManager.h"

namespace QEL::Firebase::Core::Bookings {

// The game's gains and spendings: the new profile's hard, then its soft. A reply without
// a profile books nothing.
template <class Reply>
void GameTotals(CallSteps<Reply>& steps) {
    steps.analytics.push_back([](const Reply& reply) {
        if (reply.userData) AnalyticsManager::UpdateHardValue(reply.userData->hard);
    });
    steps.analytics.push_back([](const Reply& reply) {
        if (reply.userData) AnalyticsManager::UpdateSoftValue(reply.userData->soft);
    });
}

// A reward paid for a watched ad: the gain among the ad gains (hard, then soft), and
// again among the game's gains, all four against the same unchanged profile.
template <class Reply>
void AdThenGameTotals(CallSteps<Reply>& steps) {
    steps.analytics.push_back([](const Reply& reply) {
        if (reply.userData) AnalyticsManager::UpdateAdHardValue(reply.userData->hard);
    });
    steps.analytics.push_back([](const Reply& reply) {
        if (reply.userData) AnalyticsManager::UpdateAdSoftValue(reply.userData->soft);
    });
    GameTotals(steps);
}

}  // namespace QEL::Firebase::Core::Bookings
