/*
 * Keeps the play counters, a count of retention requests and two attribution hooks for start-up.
 * The counters live in Prefs and their writes depend on the installed profile, while the other
 * state lasts for one run and is cleared by the registered reset. An impression raised on the
 * shared event reaches attribution only once Register has subscribed.
 */
#include "game/backend/bootstrap/StartupServices.h"

#include "engine/core/StaticReset.h"
#include "game/core/data/Prefs.h"
#include "sdk/attribution/Attribution.h"

namespace {
using QEL::Firebase::Prefs;

int retentionReports = 0;
bool singularInitialized = false;
engine::Subscription impressionSubscription;

// A function-local static is built on first use, so the event exists whichever caller asks for it
// first.
engine::Event<const ImpressionData&>& ImpressionEvent() {
    static engine::Event<const ImpressionData&> event;
    return event;
}

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    retentionReports = 0;
    singularInitialized = false;
    impressionSubscription = {};
    ImpressionEvent().Clear();
});
}  // namespace

void SessionInfo::Write(const char* key, int value) {
    // Only writes are guarded. SetWonDuels(5) before the tutorial is completed changes nothing,
    // and WonDuels goes on giving the stored value, or 0 if there is none.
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

void RetentionManager::ReportRetentionEvent() {
    // The day events themselves belong to the analytics service; here the request is
    // only counted, and a failure would be ignored.
    ++retentionReports;
}

int RetentionManager::reportsRequested() { return retentionReports; }

void SingularManager::Init() {
    if (singularInitialized) return;
    // Set before the call, so a repeated Init returns early even while the first is still inside
    // Initialize.
    singularInitialized = true;
    sdk::attribution::Attribution::Instance().Initialize();
}

bool SingularManager::initialized() { return singularInitialized; }

void AdImpressionTrack::Register() {
    // The subscription is kept in a static because it has to outlive this call and because
    // registered() asks it for its state. Revenue is passed on unconverted and labelled as US
    // dollars.
    impressionSubscription = ImpressionEvent().Subscribe([](const ImpressionData& data) {
        sdk::attribution::Attribution::Instance().ReportAdRevenue(data.adNetwork, "USD", data.revenue);
    });
}

bool AdImpressionTrack::registered() { return impressionSubscription.active(); }

engine::Event<const ImpressionData&>& AdImpressionTrack::OnImpressionSuccess() { return ImpressionEvent(); }
