#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

// One of the maps a championship row may draw, shown by its small icon.
class ChampionshipPossibleTrack : public engine::Behaviour {
public:
    engine::Handle<engine::Image> mapIcon;
};
