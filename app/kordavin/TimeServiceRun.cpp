/*
 * Binds the time service first and only then hands its address to the internet-time client.
 */
#include "app/kordavin/TimeServiceRun.h"

#include "game/core/util/InternetTime.h"

std::unique_ptr<sdk::timeservice::TimeService> StartTimeService(engine::Engine& game) {
    using sdk::timeservice::TimeService;
    auto service = std::make_unique<TimeService>();
    if (!service->bound()) return nullptr;
    service->Follow(game);
    InternetTime::Settings settings;
    settings.host = TimeService::kHost;
    // The port is picked at run time, so it is read from the service.
    settings.port = service->port();
    InternetTime::SetSettings(settings);
    return service;
}
