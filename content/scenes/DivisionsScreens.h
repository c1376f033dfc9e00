#pragma once

namespace engine {
class Transform;
}

namespace content {

// The leaderboard window ("LeaderboardsMenu": the divisions tab with its overview and the
// global ranks tab, one shared division downloader) and the main menu's entry to it
// ("DivisionsButton", on `mainPanel`).
void BuildDivisionsScreens(engine::Transform& mainPanel);

}  // namespace content
