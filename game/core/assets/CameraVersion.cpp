/*
 * Reads the camera version from the remote A/B test configuration on each call.
 */
#include "game/core/assets/RideTuningAssets.h"
#include "game/core/remoteconfig/FbRemoteConfig.h"

int PlayerGlobalParametersSO::CameraVersion() { return FbRemoteConfig::abTestConfig.camera_version; }
