/*
 * Turns the ad host command-line options into AdHostOptions, then starts a local host from them
 * and redirects the game's two configuration addresses to it through parameter overrides. Start
 * has to run before those parameters are read for the redirect to take effect. TransferPacer works
 * beside it once per frame: it holds the frame back while web transfers are still moving, and asks
 * the same host how many it is deliberately keeping open.
 */
#include "app/kordavin/AdHostRun.h"

#include <chrono>
#include <thread>
#include <tuple>

#include "engine/net/WebRequest.h"
#include "game/core/base/ParameterManager.h"

namespace {
constexpr std::string_view kModes[] = {"serve", "stall", "fail", "garbage", "off"};
}  // namespace

int ParseAdHostOption(int argc, char** argv, int& i, AdHostOptions& options, std::string& reason) {
    const std::string_view arg = argv[i];
    if (arg == "--ad-host") {
        // Taking the value moves i onto it, so the caller's loop goes on after it. With nothing
        // after the option the value is empty, matches no mode and ends in the error below.
        const std::string_view value = i + 1 < argc ? argv[++i] : "";
        bool known = false;
        for (auto m : kModes) known = known || value == m;
        if (!known) {
            reason = "--ad-host needs serve, stall, fail, garbage or off";
            return -1;
        }
        if (options.modeGiven) {
            reason = "--ad-host is given twice";
            return -1;
        }
        options.mode = value;
        options.modeGiven = true;
        return 1;
    }
    if (arg == "--age-config" || arg == "--ad-config") {
        // The next argument is tested before i moves, so on this error i still stands on the
        // option itself. An empty argument counts as a missing one.
        if (i + 1 >= argc || !*argv[i + 1]) {
            reason = std::string(arg) + " needs a file";
            return -1;
        }
        (arg == "--age-config" ? options.ageConfigFile : options.adConfigFile) = argv[++i];
        return 1;
    }
    return 0;
}

const char* AdHostUsage() {
    return "the ad configuration host (on this machine, a free port):\n"
           "  --ad-host MODE             serve (default: the fixtures), stall (answers nothing), fail\n"
           "                             (HTTP 500), garbage (a page that is no configuration) or off\n"
           "                             (no host: a run after a good one reads the cached copy)\n"
           "  --age-config FILE          the host serves FILE as the age-gate configuration\n"
           "  --ad-config FILE           the host serves FILE as the ad configuration\n";
}

bool AdHostRun::Start(const AdHostOptions& options, std::string* error) {
    using sdk::adhost::AdHost;
    using sdk::adhost::Mode;
    host_ = std::make_unique<AdHost>();
    if (!host_->bound()) {
        if (error) *error = "the ad configuration host found no free port";
        return false;
    }
    // The option text keeps its trailing space because the error joins it straight to the file
    // name, as in "--ad-config x.json: " and then the reason.
    for (const auto& [option, file, path] :
         {std::tuple{"--age-config ", &options.ageConfigFile, AdHost::kAgeConfigPath},
          std::tuple{"--ad-config ", &options.adConfigFile, AdHost::kAdConfigPath}}) {
        if (file->empty()) continue;
        std::string why;
        if (!host_->ServeFile(path, *file, &why)) {
            if (error) *error = option + *file + ": " + why;
            return false;
        }
    }
    // Both paths get the same mode. "serve" and "off" match no branch and leave the host as it was
    // created.
    for (const char* path : {AdHost::kAgeConfigPath, AdHost::kAdConfigPath}) {
        if (options.mode == "stall")
            host_->SetMode(path, Mode::Hold);
        else if (options.mode == "fail")
            host_->SetMode(path, Mode::Fail);
        else if (options.mode == "garbage")
            host_->SetMode(path, Mode::Garbage);
    }
    using QEL::ProjectPluginParameters::ParameterManager;
    // The addresses are asked of the host, so both overrides must be set before "off" destroys it.
    ParameterManager::SetOverride("url_ad_tag_config", host_->Url(AdHost::kAgeConfigPath));
    ParameterManager::SetOverride("ad_config", host_->Url(AdHost::kAdConfigPath));
    // Off: the addresses name a port nobody listens on any more.
    if (options.mode == "off") host_.reset();
    return true;
}

void TransferPacer::OnFrameStart() {
    // Held requests do not end by themselves, so they are taken off the wait: with three transfers
    // in flight and two held, the frame starts once two are left. Without a host nothing counts as
    // held. The deadline of 30 seconds keeps a transfer that hangs from freezing the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (engine::WebRequest::TransfersInFlight() >
               static_cast<std::size_t>(host_ ? host_->HeldRequests() : 0) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}
