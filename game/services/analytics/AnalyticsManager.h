#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The analytics sinks an event goes to.
enum class LogTo { FirebaseAndVelmo = 0, All = 1, Firebase = 2, Velmo = 3, Facebook = 4 };

// The analytics bookings and events that backend calls and the local mirror make.
// Each currency update books the difference between the reply's new total and the
// total the profile still holds, so it must run before the profile takes the new total.
//
// The analytics service installs the real bookkeeping as a Sink. Until one is installed
// every call is recorded as it was told (tests read the record). Main thread only.
class AnalyticsManager {
public:
    static void UpdateHardValue(float hardNewValue);
    static void UpdateSoftValue(float softNewValue);
    static void UpdateAdHardValue(float hardNewValue);
    static void UpdateAdSoftValue(float softNewValue);
    static void LogEvent(const std::string& eventName, LogTo logTo);

    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void UpdateHardValue(float hardNewValue) = 0;
        virtual void UpdateSoftValue(float softNewValue) = 0;
        virtual void UpdateAdHardValue(float hardNewValue) = 0;
        virtual void UpdateAdSoftValue(float softNewValue) = 0;
        virtual void LogEvent(const std::string& eventName, LogTo logTo) = 0;
    };
    // None puts the recorder back. Reset with every engine.
    static void SetSink(std::shared_ptr<Sink> sink);

    struct Entry {
        // "UpdateHardValue", "UpdateSoftValue", "UpdateAdHardValue", "UpdateAdSoftValue" or "LogEvent".
        std::string operation;
        float value = 0.0f;
        std::string eventName;
        LogTo logTo = LogTo::FirebaseAndVelmo;
        // The profile's total of that currency when the update ran (none without a profile
        // or for events): what the booking compares against.
        std::optional<float> profileValue;
    };
    static const std::vector<Entry>& Recorded();
    static void ClearRecorded();
};
