#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "sdk/backend/Functions.h"

namespace sdk::backend {

// How the local backend answers one call.
struct LocalAnswer {
    enum class Kind { Reply, NoData, Fault, Cancel };
    Kind kind = Kind::Reply;
    // The reply text, or the error text of a fault.
    std::string text;

    static LocalAnswer Reply(std::string text) { return {Kind::Reply, std::move(text)}; }
    static LocalAnswer NoData() { return {Kind::NoData, {}}; }
    static LocalAnswer Fault(std::string error) { return {Kind::Fault, std::move(error)}; }
    static LocalAnswer Cancel() { return {Kind::Cancel, {}}; }
};

// One call as the backend received it.
struct LocalCall {
    std::uint64_t id = 0;
    std::string name;
    std::optional<std::string> payload;
    // The signed-in user the call came from (the auth's current user when it was made);
    // empty when no one was signed in. A hosted backend reads it from the call's token.
    std::string callerId;
};

// The backend the game runs against on this machine: the callable functions answered
// in process. It knows exactly the game's function names; any other name faults.
// Each known name answers with its fixture (the shipped replies, replaceable), unless
// a test has set a rule for it. Every call is logged with its payload.
//
// Answers go out on a later frame, never inside Call: a call is kept until the start
// of the next frame of the engine the backend is attached to (later for a delay or
// a hold), and is then ended on the caller's worker executor.
class LocalBackend final : public CallableTransport, public std::enable_shared_from_this<LocalBackend> {
public:
    // The game's callable functions, exactly as spelled.
    static const std::vector<std::string>& FunctionNames();
    static bool IsKnownFunction(std::string_view name);

    // What a call to `name` gets instead of its fixture. Set up with chained calls:
    //   backend->On("OnFinishMatchV2").Reply(R"({"currentSoft":150})");
    //   backend->On("OnLostMatchV2").Fault().Once();
    class Rule {
    public:
        // A reply text (usually JSON), sent as it is.
        Rule& Reply(std::string text);
        // Any text at all, for replies that are not what the caller expects.
        Rule& Raw(std::string text) { return Reply(std::move(text)); }
        // A result that carries no data value.
        Rule& NoData();
        // The call fails; the text is the error the backend reports.
        Rule& Fault(std::string error = "INTERNAL: the local backend was told to fail");
        Rule& Cancel();
        // Computed per call from the payload.
        Rule& Answer(std::function<LocalAnswer(const std::optional<std::string>& payload)> answer);
        // Computed per call from the whole call: payload and caller.
        Rule& AnswerCall(std::function<LocalAnswer(const LocalCall& call)> answer);
        // Keep the call until Release/ReleaseAll.
        Rule& Hold();
        // Answer no earlier than this many seconds of real time after the call is seen.
        Rule& Delay(double seconds);
        // Applies to the next call only (rules set with Once are used in the order set,
        // before any standing rule).
        Rule& Once();

    private:
        friend class LocalBackend;
        std::function<LocalAnswer(const LocalCall&)> answer;
        bool hold = false;
        double delay = 0.0;
        bool once = false;
    };

    // Starts with the shipped fixtures.
    LocalBackend();
    ~LocalBackend() override;

    // Answers are released by `engine`'s frames (main thread; once per engine).
    void Attach(engine::Engine& engine);

    void Call(const std::string& name, std::optional<std::string> payload, CallableTask task,
              std::shared_ptr<engine::Executor> workers) override;

    // Fixtures: the default reply of a function.
    void SetFixture(const std::string& name, std::string reply);
    std::optional<std::string> Fixture(const std::string& name) const;
    // Replaces fixtures from a folder of "<FunctionName>.json" or ".txt" files (one
    // trailing line break dropped). Files of unknown names are refused. Returns the
    // number loaded; errors are logged.
    int LoadFixtureFolder(const std::filesystem::path& folder);

    // Rules: the rule returned stays valid until ClearRules. Set rules up on the main
    // thread before the calls they are meant for.
    Rule& On(const std::string& name);
    void ClearRules();

    // Releases held calls (they answer at the next frame start). False if none.
    bool Release(std::uint64_t callId);
    int ReleaseAll();
    int ReleaseAll(const std::string& name);

    // The call log, oldest first.
    std::vector<LocalCall> Calls() const;
    std::vector<LocalCall> CallsTo(const std::string& name) const;
    std::size_t CallCount() const;
    void ClearCalls();
    // Calls not yet answered (held, delayed, or waiting for the next frame).
    std::size_t PendingCount() const;
    std::size_t HeldCount() const;

    // Engine use: answers what is due at `now` (seconds of real time).
    void Pump(double now);

private:
    struct Pending {
        LocalCall call;
        LocalAnswer answer;
        CallableTask task;
        std::shared_ptr<engine::Executor> workers;
        bool held = false;
        double delay = 0.0;
        std::optional<double> due;
    };

    Rule* FindRule(const std::string& name);

    mutable std::mutex mutex_;
    std::map<std::string, std::string> fixtures_;
    std::deque<std::pair<std::string, std::unique_ptr<Rule>>> rules_;
    std::vector<LocalCall> log_;
    std::vector<Pending> pending_;
    std::uint64_t nextId_ = 1;
};

// Runs the attached local backends at the start of every frame.
class LocalBackendPump final : public engine::EngineSystem {
public:
    explicit LocalBackendPump(engine::Engine& engine) : EngineSystem(engine) {}
    int order() const override { return -100; }
    void OnFrameStart() override;
    void Add(const std::shared_ptr<LocalBackend>& backend);

private:
    std::vector<std::weak_ptr<LocalBackend>> backends_;
};

// The shipped fixtures, one reply text per function name.
const std::map<std::string, std::string>& ShippedFixtures();

}  // namespace sdk::backend
