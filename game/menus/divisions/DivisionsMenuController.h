#pragma once

// The divisions screen; for now only its two tests of the division gate, which every
// division call asks before it sends anything.
class DivisionsMenuController {
public:
    DivisionsMenuController() = delete;
    // The remote switch of the divisions.
    static bool DivisionsEnabled();
    // The player's best championship has reached the league the divisions start at.
    // False while no profile is installed.
    static bool DivisionsUnlocked();
};
