/*
 * Answers callable functions in process, from test rules first and fixtures otherwise. Call
 * decides the answer at once and stores it as a pending entry; Pump, driven by the frame system at
 * the bottom, later posts it to the caller's executor. Holds and delays affect only when an entry
 * leaves the queue, not what it says. One mutex guards the fixtures, rules, log and queue, because
 * calls may come from any thread.
 */
#include "sdk/localbackend/LocalBackend.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "sdk/auth/Auth.h"

namespace sdk::backend {

// The single source of valid names: one missing here faults when called, makes On and SetFixture
// throw, and has its fixture file skipped.
const std::vector<std::string>& LocalBackend::FunctionNames() {
    static const std::vector<std::string> names = {
        // account and content
        "OnPlayerLoginV3",
        "OnSecureAccount",
        "OnSetPlayerName",
        "OnDownloadContentV5",
        // garage
        "OnUpgradeBikePart",
        "OnEquipBikePart",
        // match results
        "OnFinishMatchV2",
        "OnLostMatchV2",
        // crates
        "OnStartOpeningLootboxV2",
        "OnStartOpeningTutorialLootbox",
        "OnOpenLootboxV2",
        "OnOpenLootboxWithHardV3",
        "OnOpenTutorialLootbox",
        "OnOpenTutorialLootboxWithHard",
        // daily rewards and the ad streak
        "OnCollectDailyReward",
        "OnCollectAdDailyReward",
        "OnSetAdStreakWatched",
        "ClaimAdStreakReward",
        // duels
        "TryEnterChampionshipV2",
        "OnGetBotInfoV5",
        "OnGetOpponentInfo",
        "EnterChampionship",
        "AddBotRecordingDataV2",
        // ad rewards and hard currency
        "TryToWatchAd",
        "AddRewardFromAd",
        "AddLootboxTimeFromAd",
        "OnAddRateReward",
        "OnPurchaseWithHard",
        // tutorial, presets, social
        "OnSetTutorialStep",
        "OnSetTutorialFinished",
        "OnSetFacebookIdV2",
        "OnSetCurrentPreset",
        "OnGetAllFacebookNames",
        // jump event and boosters
        "OnEnterJumpEvent",
        "OnPlayerLandedInJumpEvent",
        "OnWatchJumpEventAd",
        "OnWatchFreeBoosterAd",
        "OnBuyBooster",
        "OnUseBooster",
        // divisions
        "OnGetDivisionData",
        "OnJoinDivision",
        "OnReceiveDivisionReward",
        "OnGetGlobalRanks",
    };
    return names;
}

bool LocalBackend::IsKnownFunction(std::string_view name) {
    // The transparent std::less<> lets find take the string_view without building a string.
    static const std::set<std::string, std::less<>> known(FunctionNames().begin(), FunctionNames().end());
    return known.find(name) != known.end();
}

// ---- rules

LocalBackend::Rule& LocalBackend::Rule::Reply(std::string text) {
    // The answer setters replace one another, so the last in a chain wins: Reply("a").NoData()
    // sends no data. Hold, Delay and Once are kept apart and combine with whichever answer is set.
    answer = [text = std::move(text)](const LocalCall&) { return LocalAnswer::Reply(text); };
    return *this;
}
LocalBackend::Rule& LocalBackend::Rule::NoData() {
    answer = [](const LocalCall&) { return LocalAnswer::NoData(); };
    return *this;
}
LocalBackend::Rule& LocalBackend::Rule::Fault(std::string error) {
    answer = [error = std::move(error)](const LocalCall&) { return LocalAnswer::Fault(error); };
    return *this;
}
LocalBackend::Rule& LocalBackend::Rule::Cancel() {
    answer = [](const LocalCall&) { return LocalAnswer::Cancel(); };
    return *this;
}
LocalBackend::Rule& LocalBackend::Rule::Answer(
    std::function<LocalAnswer(const std::optional<std::string>& payload)> fn) {
    answer = [fn = std::move(fn)](const LocalCall& call) { return fn(call.payload); };
    return *this;
}
LocalBackend::Rule& LocalBackend::Rule::AnswerCall(std::function<LocalAnswer(const LocalCall& call)> fn) {
    answer = std::move(fn);
    return *this;
}
LocalBackend::Rule& LocalBackend::Rule::Hold() {
    hold = true;
    return *this;
}
LocalBackend::Rule& LocalBackend::Rule::Delay(double seconds) {
    // Negative and NaN delays both fail the comparison and become 0.
    delay = seconds > 0.0 ? seconds : 0.0;
    return *this;
}
LocalBackend::Rule& LocalBackend::Rule::Once() {
    once = true;
    return *this;
}

// ---- backend

LocalBackend::LocalBackend() : fixtures_(ShippedFixtures()) {}

// Calls still pending are dropped unanswered: their continuations may name executors
// that are already gone.
LocalBackend::~LocalBackend() = default;

void LocalBackend::Attach(engine::Engine& engine) {
    // The backend must already be owned by a shared_ptr, or shared_from_this throws. The pump
    // stores only a weak reference, so attaching doesn't keep the backend alive.
    engine.GetSystem<LocalBackendPump>().Add(shared_from_this());
}

void LocalBackend::Call(const std::string& name, std::optional<std::string> payload, CallableTask task,
                        std::shared_ptr<engine::Executor> workers) {
    // Who is signed in is read before the backend's own lock: the auth keeps its own.
    const std::optional<auth::User> caller = auth::Auth::DefaultInstance().CurrentUser();
    std::lock_guard lock(mutex_);
    Pending p;
    p.call = LocalCall{nextId_++, name, std::move(payload), caller ? caller->userId : std::string()};
    p.task = std::move(task);
    p.workers = std::move(workers);
    // Logged before the name is checked, so calls to unknown functions show up in the log too.
    log_.push_back(p.call);

    if (!IsKnownFunction(name)) {
        p.answer = LocalAnswer::Fault("NOT_FOUND: no callable function named '" + name + "'");
    } else if (Rule* rule = FindRule(name)) {
        // A rule with no answer set, such as On(name).Hold(), gives a result without data. The
        // answer function runs here, during the call and under the mutex, even when the call is
        // held; it must not call back into this backend, which would lock the mutex again.
        p.answer = rule->answer ? rule->answer(p.call) : LocalAnswer::NoData();
        p.held = rule->hold;
        p.delay = rule->delay;
        // A used Once rule is destroyed here, so its answer, hold and delay have to be copied into
        // the entry first.
        if (rule->once) {
            auto it = std::find_if(rules_.begin(), rules_.end(),
                                   [&](const auto& r) { return r.second.get() == rule; });
            rules_.erase(it);
        }
    } else if (auto it = fixtures_.find(name); it != fixtures_.end()) {
        p.answer = LocalAnswer::Reply(it->second);
    } else {
        p.answer = LocalAnswer::Fault("INTERNAL: the local backend has no fixture for '" + name + "'");
    }
    pending_.push_back(std::move(p));
}

// Once rules are searched oldest first, then standing rules newest first. With standing "a", then
// Once "b", Once "c" and standing "d" for one name, successive calls get "b", "c", "d", "d". The
// caller must hold the mutex.
LocalBackend::Rule* LocalBackend::FindRule(const std::string& name) {
    for (auto& [ruleName, rule] : rules_) {
        if (ruleName == name && rule->once) return rule.get();
    }
    for (auto it = rules_.rbegin(); it != rules_.rend(); ++it) {
        if (it->first == name && !it->second->once) return it->second.get();
    }
    return nullptr;
}

void LocalBackend::SetFixture(const std::string& name, std::string reply) {
    if (!IsKnownFunction(name)) throw std::invalid_argument("no callable function named '" + name + "'");
    std::lock_guard lock(mutex_);
    // Affects later calls only; pending ones already carry their own copy of the reply.
    fixtures_[name] = std::move(reply);
}

std::optional<std::string> LocalBackend::Fixture(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = fixtures_.find(name);
    if (it == fixtures_.end()) return std::nullopt;
    return it->second;
}

// Takes no lock itself, since SetFixture locks for each file. Files replace single fixtures, and
// names without a file keep their current reply.
int LocalBackend::LoadFixtureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error_code form reports a missing or unreadable folder through ec instead of throwing.
    std::filesystem::directory_iterator it(folder, ec), end;
    if (ec) {
        engine::Debug::LogError("[LocalBackend] cannot read the fixture folder " + folder.string());
        return 0;
    }
    int loaded = 0;
    for (; it != end; it.increment(ec)) {
        // A failure while stepping ends the loading early, and the count so far is still returned.
        if (ec) break;
        const auto& path = it->path();
        auto ext = path.extension().string();
        if (!it->is_regular_file() || (ext != ".json" && ext != ".txt")) continue;
        auto name = path.stem().string();
        // Checked here because SetFixture would throw on an unknown name and end the whole load.
        if (!IsKnownFunction(name)) {
            engine::Debug::LogError("[LocalBackend] fixture for an unknown function: " +
                                    path.filename().string());
            continue;
        }
        // Binary mode keeps the bytes unchanged on platforms that translate line breaks in text
        // mode.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string reply = text.str();
        // The line feed goes before the carriage return, so "ok\r\n" becomes "ok", while "ok\n\n"
        // keeps one break and becomes "ok\n".
        if (!reply.empty() && reply.back() == '\n') reply.pop_back();
        if (!reply.empty() && reply.back() == '\r') reply.pop_back();
        SetFixture(name, std::move(reply));
        ++loaded;
    }
    return loaded;
}

LocalBackend::Rule& LocalBackend::On(const std::string& name) {
    if (!IsKnownFunction(name)) throw std::invalid_argument("no callable function named '" + name + "'");
    std::lock_guard lock(mutex_);
    // Each rule has its own allocation, so erasing a used Once rule from the deque doesn't move
    // the others and references to them stay valid.
    rules_.emplace_back(name, std::make_unique<Rule>());
    return *rules_.back().second;
}

void LocalBackend::ClearRules() {
    std::lock_guard lock(mutex_);
    // Destroys the rules, so references obtained from On must not be used afterwards. Pending
    // calls keep the answers already worked out.
    rules_.clear();
}

bool LocalBackend::Release(std::uint64_t callId) {
    std::lock_guard lock(mutex_);
    for (auto& p : pending_) {
        if (p.call.id == callId && p.held) {
            // Only the hold is lifted. The answer goes out in a later Pump, and any delay starts
            // counting there.
            p.held = false;
            return true;
        }
    }
    return false;
}

int LocalBackend::ReleaseAll() {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& p : pending_) {
        if (p.held) {
            p.held = false;
            ++n;
        }
    }
    return n;
}

int LocalBackend::ReleaseAll(const std::string& name) {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& p : pending_) {
        // Calls that are merely delayed are not touched or counted.
        if (p.held && p.call.name == name) {
            p.held = false;
            ++n;
        }
    }
    return n;
}

std::vector<LocalCall> LocalBackend::Calls() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::vector<LocalCall> LocalBackend::CallsTo(const std::string& name) const {
    std::lock_guard lock(mutex_);
    std::vector<LocalCall> out;
    for (const auto& c : log_) {
        if (c.name == name) out.push_back(c);
    }
    return out;
}

std::size_t LocalBackend::CallCount() const {
    std::lock_guard lock(mutex_);
    return log_.size();
}

void LocalBackend::ClearCalls() {
    std::lock_guard lock(mutex_);
    // Pending calls still get their answers, and ids carry on rather than restarting at 1.
    log_.clear();
}

std::size_t LocalBackend::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

std::size_t LocalBackend::HeldCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(pending_.begin(), pending_.end(), [](const Pending& p) { return p.held; }));
}

// Splits the queue under the lock into due and waiting entries, both in call order, then posts the
// due ones.
void LocalBackend::Pump(double now) {
    std::vector<Pending> due;
    {
        std::lock_guard lock(mutex_);
        std::vector<Pending> waiting;
        for (auto& p : pending_) {
            // The due time is fixed by the first pump that sees the call unheld. With a delay of
            // 2, a call first seen at 10.0 is due at 12.0; if held and released just before a pump
            // at 30.0, it is due at 32.0. With no delay it is due in that same pump.
            if (!p.held && !p.due) p.due = now + p.delay;
            if (!p.held && now >= *p.due) {
                due.push_back(std::move(p));
            } else {
                waiting.push_back(std::move(p));
            }
        }
        pending_.swap(waiting);
    }
    // Ended on the worker executor, in the order the calls were made.
    for (auto& p : due) {
        // Posted after the mutex is released, so an executor that runs work at once can lead to a
        // new Call without a deadlock.
        p.workers->Post([task = p.task, answer = std::move(p.answer)]() mutable {
            switch (answer.kind) {
                case LocalAnswer::Kind::Reply:
                    task.TrySetResult(CallableResult{std::move(answer.text)});
                    break;
                case LocalAnswer::Kind::NoData:
                    task.TrySetResult(CallableResult{std::nullopt});
                    break;
                case LocalAnswer::Kind::Fault:
                    task.TrySetFaulted(std::move(answer.text));
                    break;
                case LocalAnswer::Kind::Cancel:
                    task.TrySetCanceled();
                    break;
            }
        });
    }
}

void LocalBackendPump::OnFrameStart() {
    double now = engine_.time().realtimeSinceStartup;
    // Strong references keep the backends alive through the loop below, and pumping from this copy
    // leaves backends_ free to change meanwhile. Expired entries are removed on the way.
    std::vector<std::shared_ptr<LocalBackend>> live;
    for (auto it = backends_.begin(); it != backends_.end();) {
        if (auto b = it->lock()) {
            live.push_back(std::move(b));
            ++it;
        } else {
            it = backends_.erase(it);
        }
    }
    for (auto& b : live) b->Pump(now);
}

void LocalBackendPump::Add(const std::shared_ptr<LocalBackend>& backend) {
    for (auto& w : backends_) {
        // Attaching twice must not add a second entry, or the backend would be pumped twice a
        // frame. Expired entries lock to null and so don't match a live backend.
        if (w.lock() == backend) return;
    }
    backends_.push_back(backend);
}

}  // namespace sdk::backend
