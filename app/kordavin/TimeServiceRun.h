#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "sdk/timeservice/TimeService.h"

// Starts the game's time service on a free port of this machine, following the calendar clock
// of `game`, and points the game's internet-time client at it. None when no port is free: the
// client then has no service, and what waits for the internet time stays closed.
std::unique_ptr<sdk::timeservice::TimeService> StartTimeService(engine::Engine& game);
