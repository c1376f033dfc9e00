#pragma once

#include "game/core/data/PrefKeys.h"

// Play counters kept in the device preferences. A write is kept only once a profile is
// installed and its first tutorial is completed; before that it is dropped.
class SessionInfo {
public:
    SessionInfo() = delete;
    static int Session();
    static void SetSession(int value);
    static int GameCounter();
    static void SetGameCounter(int value);
    static int GameBalance();
    static void SetGameBalance(int value);
    static int WonInARow();
    static void SetWonInARow(int value);
    static int WonDuels();
    static void SetWonDuels(int value);
    static int LostDuels();
    static void SetLostDuels(int value);

private:
    static void Write(const PrefKeys::IntKey& key, int value);
};
