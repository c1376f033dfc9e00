#pragma once

#include <string>

#include "engine/core/Behaviour.h"

// The main menu's controller. For now it starts the single ride.
class MainMenuController : public engine::Behaviour {
public:
    // The scene name of the single ride's course.
    static std::string mapToLoad;
    // The race scene loaded over the course.
    static constexpr const char* kTrackScene = "Track";

    // The single ride: no duel, the course behind the loading canvas (which stays), then
    // the race scene over it. Without a course chosen: logged, nothing loads.
    void ButtonPlay();

    // Tells the race overlay's restart button which course to load again.
    static void HearRaceRestarts();
    void Awake() override { HearRaceRestarts(); }
    // Each start of the main menu offers the rating prompt.
    void Start() override;
};
