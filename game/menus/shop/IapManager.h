#pragma once

#include <string>

// The store; for now only its start, which the sign-in asks for once.
class IapManager {
public:
    IapManager() = delete;
    // Starts the store once; later calls do nothing.
    static void Initialize(const std::string& iapIdToBuyAfter);
    static int initializeCalls();
    static bool started();
};
