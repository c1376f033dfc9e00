#pragma once

// The rating screen's door. For now it only offers the main menu's trigger to the log; the
// rating prompt itself decides later whether a window opens.
class RaterController {
public:
    RaterController() = delete;
    // Offers the trigger "show_apprater_1": the main menu calls it at its start.
    static void TryToShowRater();
};
