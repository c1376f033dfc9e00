/*
 * Plays a social network's SDK from scripted outcomes and in-memory state. Init, login and Graph
 * calls each take their next scripted step at once and hand the rest to StandInPump, which runs
 * the completion later; the account, login state and picture are therefore those of the moment of
 * delivery, not of the call. The state is guarded by mutex_, and callers' callbacks run after it
 * is released, so they may call back into this class. Events and purchases go to the analytics log
 * first and then into bounded queues that tests read as copies.
 */
#include "sdk/social/Social.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/StaticReset.h"

namespace sdk::social {

namespace {
std::mutex instanceMutex;
std::unique_ptr<Social> instance;

// Registers at static initialisation a reset that destroys the instance; the next Instance() call
// then makes one with default account and empty records.
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    std::lock_guard lock(instanceMutex);
    instance.reset();
});

// An empty text is no number, so the query "?fields=name" without an id ends up as unsupported.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

// The reference is good until the static reset runs, so fetch it anew after a reset instead of
// keeping it.
Social& Social::Instance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) instance = std::make_unique<Social>();
    return *instance;
}

bool Social::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void Social::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    // The step is taken when the call is made, so overlapping calls are matched to scripted
    // outcomes in call order, whatever their delays.
    const ScriptStep step = init_.Next();
    {
        std::lock_guard lock(mutex_);
        // Replaced at once, whatever the outcome of init. A second Init without a handler clears
        // the earlier one.
        onHideGame_ = std::move(onHideGame);
    }
    StandInPump::Schedule(step, [this, step, onInitComplete = std::move(onInitComplete)] {
        {
            std::lock_guard lock(mutex_);
            // A refused or canceled init leaves the SDK uninitialised; the completion still runs.
            if (step.result == ScriptedResult::Succeed) initialized_ = true;
        }
        if (onInitComplete) onInitComplete();
    });
}

void Social::ActivateApp() {
    {
        std::lock_guard lock(mutex_);
        ++activateCalls_;
    }
    engine::AnalyticsLog::Write(kSinkName, kActivationEventName, AppEventParameters{});
}

int Social::activateCalls() const {
    std::lock_guard lock(mutex_);
    return activateCalls_;
}

bool Social::IsLoggedIn() const {
    std::lock_guard lock(mutex_);
    return loggedIn_;
}

// The permissions are recorded for tests and don't affect the outcome. A refused or cancelled
// login leaves loggedIn_ as it was, so someone already logged in stays so.
void Social::LogInWithReadPermissions(std::vector<std::string> permissions,
                                      std::function<void(LoginResult)> callback) {
    const ScriptStep step = login_.Next();
    {
        std::lock_guard lock(mutex_);
        permissions_ = std::move(permissions);
    }
    StandInPump::Schedule(step, [this, step, callback = std::move(callback)] {
        LoginResult result;
        {
            std::lock_guard lock(mutex_);
            switch (step.result) {
                case ScriptedResult::Succeed:
                    loggedIn_ = true;
                    result.accessToken = AccessToken{"token-" + userId_, userId_};
                    break;
                case ScriptedResult::Refuse:
                    result.error = "the login failed";
                    break;
                case ScriptedResult::Cancel:
                    result.cancelled = true;
                    break;
            }
        }
        // Called outside the lock: mutex_ is not recursive, and a callback that asks for
        // CurrentAccessToken() would otherwise block on it.
        if (callback) callback(result);
    });
}

void Social::LogOut() {
    std::lock_guard lock(mutex_);
    ++logOutCalls_;
    loggedIn_ = false;
}

std::optional<AccessToken> Social::CurrentAccessToken() const {
    std::lock_guard lock(mutex_);
    if (!loggedIn_) return std::nullopt;
    // Built from the current user id on each call, so after SetAccount the token changes without a
    // new login.
    return AccessToken{"token-" + userId_, userId_};
}

// Takes mutex_ itself, so it must not be called with the lock held. The login check comes first:
// without a login, even an unsupported query gets "not logged in".
GraphResult Social::Answer(const std::string& query) const {
    GraphResult r;
    std::lock_guard lock(mutex_);
    if (!loggedIn_) {
        r.error = "not logged in";
    } else if (query == "me?fields=id") {
        r.resultDictionary["id"] = userId_;
    } else if (query == "me?fields=name") {
        r.resultDictionary["name"] = name_;
    } else if (query == "me/picture?type=square") {
        if (picture_)
            r.texture = picture_;
        else
            r.error = "no picture";
    } else if (auto q = query.find("?fields=name"); q != std::string::npos && q + 12 == query.size() &&
                                                    AllDigits(std::string_view(query).substr(0, q))) {
        // The suffix "?fields=name" is 12 characters long and has to end the query. For
        // "42?fields=name", q is 2, 2 + 12 equals the length 14, and the id looked up is "42".
        auto it = others_.find(query.substr(0, q));
        if (it == others_.end())
            r.error = "unknown user";
        else
            r.resultDictionary["name"] = it->second;
    } else {
        r.error = "unsupported query";
    }
    // The JSON text mirrors the dictionary, as in {"id":"1000000001"}. A picture answer has no
    // entries and gives "{}", while an error leaves the text empty.
    if (r.error.empty()) {
        nlohmann::json j = nlohmann::json::object();
        for (const auto& [k, v] : r.resultDictionary) j[k] = v;
        r.rawResult = j.dump();
    }
    return r;
}

void Social::API(const std::string& query, std::function<void(GraphResult)> callback) {
    const ScriptStep step = graph_.Next();
    {
        std::lock_guard lock(mutex_);
        // Recorded before the outcome is known, so refused and unsupported queries are listed too.
        queries_.push_back(query);
    }
    StandInPump::Schedule(step, [this, step, query, callback = std::move(callback)] {
        GraphResult r;
        if (step.result == ScriptedResult::Succeed)
            r = Answer(query);
        else
            r.error = step.result == ScriptedResult::Cancel ? "canceled" : "the query failed";
        if (callback) callback(std::move(r));
    });
}

void Social::LogAppEvent(std::string name, std::optional<float> valueToSum, AppEventParameters parameters) {
    // Has to come before the moves below, which empty name and parameters.
    engine::AnalyticsLog::Write(kSinkName, name, parameters);
    std::lock_guard lock(mutex_);
    // Dropping the oldest before adding keeps the size at kKeptEvents at most: with 1000 kept, one
    // goes and one comes.
    if (events_.size() >= kKeptEvents) events_.pop_front();
    events_.push_back({std::move(name), valueToSum, std::move(parameters)});
}

void Social::LogPurchase(float amount, std::string currency, AppEventParameters parameters) {
    // Amount and currency lead the logged list and the caller's parameters follow. The currency is
    // copied here because the kept record still needs it.
    std::vector<engine::AnalyticsParameter> logged{{"amount", static_cast<double>(amount)},
                                                   {"currency", currency}};
    for (auto& p : engine::ToParameters(parameters)) logged.push_back(std::move(p));
    engine::AnalyticsLog::Write(kSinkName, "purchase", logged);
    std::lock_guard lock(mutex_);
    if (purchases_.size() >= kKeptEvents) purchases_.pop_front();
    purchases_.push_back({amount, std::move(currency), std::move(parameters)});
}

void Social::SetAccount(std::string userId, std::string name) {
    std::lock_guard lock(mutex_);
    userId_ = std::move(userId);
    name_ = std::move(name);
}

void Social::SetPicture(std::optional<Picture> picture) {
    std::lock_guard lock(mutex_);
    picture_ = std::move(picture);
}

void Social::SetOtherUserName(const std::string& userId, std::string name) {
    std::lock_guard lock(mutex_);
    others_[userId] = std::move(name);
}

void Social::SetLoggedIn(bool loggedIn) {
    std::lock_guard lock(mutex_);
    loggedIn_ = loggedIn;
}

std::vector<std::string> Social::lastPermissions() const {
    std::lock_guard lock(mutex_);
    return permissions_;
}

std::vector<std::string> Social::queries() const {
    std::lock_guard lock(mutex_);
    return queries_;
}

std::vector<AppEvent> Social::appEvents() const {
    std::lock_guard lock(mutex_);
    return {events_.begin(), events_.end()};
}

std::vector<PurchaseEvent> Social::purchases() const {
    std::lock_guard lock(mutex_);
    return {purchases_.begin(), purchases_.end()};
}

void Social::CoverGame(bool covered) {
    std::function<void(bool)> handler;
    {
        std::lock_guard lock(mutex_);
        // The handler is copied under the lock and called after it, so it may itself use this
        // class or replace the handler through Init.
        handler = onHideGame_;
    }
    // The handler hears whether the game is shown, the opposite of covered: CoverGame(true) passes
    // false.
    if (handler) handler(!covered);
}

int Social::logOutCalls() const {
    std::lock_guard lock(mutex_);
    return logOutCalls_;
}

}  // namespace sdk::social
