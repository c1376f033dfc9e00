#include "game/services/rater/SessionInfo.h"

#include "game/core/data/Prefs.h"

using QEL::Firebase::Prefs;

// Each counter is read through its key, so that every reader of a counter gives the same
// default ("Session" counts from 1, the duel counters from 0).
void SessionInfo::Write(const PrefKeys::IntKey& key, int value) {
    if (!Prefs::data || !Prefs::data->mvpTutorialCompleted) return;
    Prefs::Set(key.name, value);
}

int SessionInfo::Session() { return Prefs::Get(PrefKeys::Session); }
void SessionInfo::SetSession(int value) { Write(PrefKeys::Session, value); }
int SessionInfo::GameCounter() { return Prefs::Get(PrefKeys::GameCounter); }
void SessionInfo::SetGameCounter(int value) { Write(PrefKeys::GameCounter, value); }
int SessionInfo::GameBalance() { return Prefs::Get(PrefKeys::GameBalance); }
void SessionInfo::SetGameBalance(int value) { Write(PrefKeys::GameBalance, value); }
int SessionInfo::WonInARow() { return Prefs::Get(PrefKeys::WonInARow); }
void SessionInfo::SetWonInARow(int value) { Write(PrefKeys::WonInARow, value); }
int SessionInfo::WonDuels() { return Prefs::Get(PrefKeys::WonDuels); }
void SessionInfo::SetWonDuels(int value) { Write(PrefKeys::WonDuels, value); }
int SessionInfo::LostDuels() { return Prefs::Get(PrefKeys::LostDuels); }
void SessionInfo::SetLostDuels(int value) { Write(PrefKeys::LostDuels, value); }
