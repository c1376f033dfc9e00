#pragma once

// Remote configuration lives in game/core/remoteconfig/; this name stays for its callers.
#include "game/core/remoteconfig/FbRemoteConfig.h"
