#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

// The main-menu scene's controller: it puts the game back into motion on arrival (a duel or
// a popup may have left the time scale at 0), fetches the player's own picture for a social
// login, offers the rating prompt its trigger, starts the offline test ride, quits, and lets
// the crate reveal switch the main canvas.
class MainMenuController : public engine::Behaviour {
public:
    // ---- set in the scene recipe; each may be left empty
    // A frame-rate monitor, removed at creation.
    engine::Handle<engine::GameObject> fpsCounter;
    engine::Handle<engine::Canvas> mainCanvas;

    // The course of the offline test ride; every engine starts with the shipped one.
    static constexpr const char* kShippedMap = "Map_0";
    static std::string mapToLoad;
    // The race scene loaded over the course.
    static constexpr const char* kTrackScene = "Track";

    // The offline ride: no duel, the course behind the loading canvas (which stays up),
    // then the race scene over it, which closes the canvas. Without a course: logged, nothing.
    void ButtonPlay();
    // The race scene over the course just loaded. It holds nothing of the controller (which
    // has gone with its scene by then) and acts once, for the ride that ButtonPlay started.
    static void OnMapLoaded();
    void ButtonExit();
    // Both do nothing without a main canvas.
    void SetMainCanvasRenderMode(engine::RenderMode renderMode);
    void SetMainCanvasState(bool value);
    // The previews switch their cameras themselves: nothing to do here.
    void HideRenderTextureObjects() {}
    void ShowRenderTextureObjects() {}

    // Tells the race overlay's restart button which course to load again.
    static void HearRaceRestarts();

    void Awake() override;
    void Start() override;
};
