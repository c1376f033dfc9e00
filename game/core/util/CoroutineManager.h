#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/core/util/TimeSpanText.h"

// The shared host of timed routines that must not stop with the scene object that asked
// for them (a popup that closes, a scene that unloads). Created on first use and kept
// across scene loads; the game never destroys it.
//
// Routines started here outlive their requesters by design, so they must never hold a
// plain pointer to a scene object: keep an engine::Handle and test it after every wait.
class CoroutineManager : public engine::Behaviour {
public:
    // The live host, created (as the scene object "CoroutineManager") when there is none.
    static CoroutineManager& Instance();
    // The live host, or null when none has been made or it was destroyed.
    static CoroutineManager* instance();

    // Animates a countdown text for one second of real time: every frame each text field
    // shows the remaining time (in the custom time-span format `timeFormat`, e.g. "ss\.ff")
    // until it drops below 0. Callers with a whole-second tick call this once per tick.
    // Fields destroyed meanwhile are skipped.
    template <class TextField = engine::Text>
    static engine::RoutineHandle UpdateTimer(float time, std::string timeFormat,
                                             std::vector<engine::Handle<TextField>> textFields) {
        return Instance().StartCoroutine(
            UpdateTimerRoutine<TextField>(time, std::move(timeFormat), std::move(textFields)));
    }

    void Awake() override;
    void OnDestroy() override;

private:
    template <class TextField>
    static engine::Routine UpdateTimerRoutine(float time, std::string timeFormat,
                                              std::vector<engine::Handle<TextField>> textFields) {
        float budget = 1.0f;
        float remaining = time;
        while (budget > 0.0f) {
            const float dt = engine::Time::unscaledDeltaTime();
            budget -= dt;
            remaining -= dt;
            if (remaining >= 0.0f) {
                const std::string text = TimeSpanText::FromSecondsFormatted(remaining, timeFormat);
                for (const auto& field : textFields)
                    if (TextField* f = field.Get()) f->SetText(text);
            }
            co_await engine::EndOfFrame{};
        }
    }
};
