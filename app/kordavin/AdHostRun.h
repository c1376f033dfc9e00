#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "sdk/adhost/AdHost.h"

// The runner's ad configuration host: `--ad-host MODE`, `--age-config FILE` and `--ad-config FILE`.
struct AdHostOptions {
    // "serve" (the fixtures), "stall", "fail", "garbage" or "off".
    std::string mode = "serve";
    bool modeGiven = false;
    std::string ageConfigFile;
    std::string adConfigFile;
};

// One command-line option if it is the host's: 0 when it is not, 1 when taken (with its
// value), -1 with `reason` when it is wrong.
int ParseAdHostOption(int argc, char** argv, int& i, AdHostOptions& options, std::string& reason);
const char* AdHostUsage();

// Starts the host on a free port of this machine as the options say and points the ad
// library's two configuration addresses at it, for the running engine. With "off" nothing
// answers there. False with `error` when the host cannot start or the file cannot be read.
class AdHostRun {
public:
    bool Start(const AdHostOptions& options, std::string* error);
    sdk::adhost::AdHost* host() const { return host_.get(); }

private:
    std::unique_ptr<sdk::adhost::AdHost> host_;
};

// Before each frame, waits until every web transfer in flight has ended or is held by the
// host: a transfer's outcome then comes on the frame after it was sent, so two runs of the
// runner play out alike frame for frame.
class TransferPacer : public engine::EngineSystem {
public:
    using EngineSystem::EngineSystem;
    void SetHost(const sdk::adhost::AdHost* host) { host_ = host; }
    void OnFrameStart() override;

private:
    const sdk::adhost::AdHost* host_ = nullptr;
};
