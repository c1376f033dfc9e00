#pragma once

#include <string>

namespace QEL::Notifications {

// A channel of the device's notification settings: the user turns channels on and off and
// the channel decides how loud its notifications are.
class NotificationChannel {
public:
    enum class ChannelImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

    explicit NotificationChannel(std::string id) : id(std::move(id)) {}

    // Sounds play only on channels above Low (Default and High).
    bool DoesImportanceAllowSounds() const { return importance > ChannelImportance::Low; }

    std::string id;
    ChannelImportance importance = ChannelImportance::Default;
    // Shown in the system settings.
    std::string displayName;
    std::string description;
    bool soundEnabled = false;
    // A sound resource of the app; empty for the system's sound.
    std::string customSoundName;
    bool vibrationEnabled = false;
};

}  // namespace QEL::Notifications
