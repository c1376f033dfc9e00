#pragma once

#include "engine/core/Behaviour.h"

namespace QEL::GoogleDriveAccess::UI {

// A marker the panel's layout carries; it has no behaviour of its own.
class LoggerUI : public engine::Behaviour {};

}  // namespace QEL::GoogleDriveAccess::UI
