#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"

// What the runner shows of the device's notifications: channels made, notifications
// scheduled and shown (with their local time and texts), and clears.
class NotificationsReport {
public:
    using Say = std::function<void(const std::string&)>;
    // Call once the engine exists.
    explicit NotificationsReport(Say say);

private:
    Say say_;
    engine::Subscription subscription_;
};
