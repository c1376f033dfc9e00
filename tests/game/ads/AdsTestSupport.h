#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/WebRequest.h"
#include "engine/resources/Resources.h"
#include "sdk/adhost/AdHost.h"
#include "tests/support/EngineTest.h"

namespace ads_test {

// Every project parameter the game's ad managers read, with rewarded slots `videos`
// ("\"ads_admob_fs_video_01\": \"u1\"" …) and the two addresses given.
inline std::string ParameterFile(const std::string& videos,
                                 const std::string& ageUrl = "https://ages.example/a.json",
                                 const std::string& leaveOut = "") {
    std::string entries;
    auto add = [&](const std::string& key, const std::string& value) {
        if (key == leaveOut) return;
        entries += "\"" + key + "\": \"" + value + "\", ";
    };
    add("ads_admob_fs_app_id", "app");
    add("ads_admob_fs_entry", "entry");
    add("ads_admob_fs_ingame", "ingame");
    add("url_ad_tag_config", ageUrl);
    add("esrb", "T");
    add("ad_config", "https://ads.example/ad_config.json");
    entries += videos;
    while (!entries.empty() && (entries.back() == ' ' || entries.back() == ',')) entries.pop_back();
    return "{\"parameters\": {" + entries + "}}";
}

// Mounts a resource folder whose platform "test" has `parameterFile` as its parameters.
inline void MountParameters(const testing_support::TempDir& folder, const std::string& parameterFile) {
    std::ofstream(folder.path() / "project-plugin-params-current.txt", std::ios::binary) << "test";
    std::ofstream(folder.path() / "project-plugin-params-config-test.json", std::ios::binary)
        << parameterFile;
    engine::Resources::Mount(folder.path());
}

// Steps one frame once every web transfer in flight has ended or is held by `host`, so that
// an answer always comes on the frame after its request.
inline void PacedStep(engine::Engine& engine, const sdk::adhost::AdHost* host) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (engine::WebRequest::TransfersInFlight() >
               static_cast<std::size_t>(host ? host->HeldRequests() : 0) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    engine.Step();
}

// Paced steps until `done`, at most `maxFrames`.
inline bool StepUntil(engine::Engine& engine, const sdk::adhost::AdHost* host,
                      const std::function<bool()>& done, int maxFrames = 60 * 20) {
    for (int i = 0; i < maxFrames && !done(); ++i) PacedStep(engine, host);
    return done();
}

}  // namespace ads_test
