#pragma once

#include <string>
#include <vector>

#include "engine/json/JsonFields.h"

// Remote key "snua_config": the application versions still allowed and where to update.
struct SnuaPlatform {
    std::vector<std::string> validApplicationVersions;
    std::string url;
};
ENGINE_JSON_FIELDS(SnuaPlatform, validApplicationVersions, url)

struct SnuaPlatforms {
    SnuaPlatform android;
};
ENGINE_JSON_FIELDS(SnuaPlatforms, android)

struct Snua {
    SnuaPlatforms platforms;
};
ENGINE_JSON_FIELDS(Snua, platforms)

struct SnuaConfig {
    float remote_timeout{};
    Snua snua;
};
ENGINE_JSON_FIELDS(SnuaConfig, remote_timeout, snua)
