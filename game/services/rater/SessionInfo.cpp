#include "game/services/rater/SessionInfo.h"

#include "game/core/data/Prefs.h"

using QEL::Firebase::Prefs;

void SessionInfo::Write(const char* key, int value) {
    if (!Prefs::data || !Prefs::data->mvpTutorialCompleted) return;
    Prefs::Set(key, value);
}

int SessionInfo::Session() { return Prefs::Get("Session", 0); }
void SessionInfo::SetSession(int value) { Write("Session", value); }
int SessionInfo::GameCounter() { return Prefs::Get("GameCounter", 0); }
void SessionInfo::SetGameCounter(int value) { Write("GameCounter", value); }
int SessionInfo::GameBalance() { return Prefs::Get("GameBalance", 0); }
void SessionInfo::SetGameBalance(int value) { Write("GameBalance", value); }
int SessionInfo::WonInARow() { return Prefs::Get("WonInARow", 0); }
void SessionInfo::SetWonInARow(int value) { Write("WonInARow", value); }
int SessionInfo::WonDuels() { return Prefs::Get("WonDuels", 0); }
void SessionInfo::SetWonDuels(int value) { Write("WonDuels", value); }
int SessionInfo::LostDuels() { return Prefs::Get("LostDuels", 0); }
void SessionInfo::SetLostDuels(int value) { Write("LostDuels", value); }
