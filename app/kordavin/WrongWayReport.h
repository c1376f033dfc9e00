#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

// The runner's report of the wrong-way warning: a line when it is shown ("wrong-way
// warning shown at t 12.3 s") and when it is hidden again. The check raises its state on
// every frame; only changes are told. Reports while the subscription is held.
[[nodiscard]] engine::Subscription ReportWrongWay(std::function<void(const std::string&)> say);
