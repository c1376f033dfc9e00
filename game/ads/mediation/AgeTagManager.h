#pragma once

// The age gate's configuration and the stored age.
struct AgeConfig {
    bool SystemEnabled = false;
};

class AgeTagManager {
public:
    AgeTagManager() = delete;
    // Set once the age-gate configuration has been set.
    static bool isConfigSet;
    static AgeConfig currentConfig;
    static void SetConfig(const AgeConfig& config);
    // The stored age ("UserAge"), -1 when none.
    static int GetAge();
    static void SetAge(int age);
};
