/*
 * Reads the camera version from the remote configuration at each call, without caching it.
 */
#include "game/core/config/RideTuningAssets.h"
#include "game/core/remote/FbRemoteConfig.h"

int PlayerGlobalParametersSO::CameraVersion() { return FbRemoteConfig::abTestConfig.camera_version; }
