// The common call convention, on representative operations of every payload kind and
// reply contract, against the local backend.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/backend/FbFunctions.h"
#include "game/backend/Replies.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "tests/sdk/LocalBackendRig.h"
#include "tests/support/EngineTest.h"

namespace {

using QEL::Firebase::Core::CallSteps;
using QEL::Firebase::Core::FbFunctions;
using QEL::Firebase::Core::ParsedReply;
namespace Payloads = QEL::Firebase::Core::Payloads;
namespace Replies = QEL::Firebase::Core::Replies;

// The two JSON contracts, on real reply records.
ParsedReply<Currency> MapCurrency(const std::string& text) { return Replies::Mapped<Currency>(text); }
// The tolerant contract: a field of the wrong type does not spoil the record. The reply
// {"soft":"x","hard":2} is read and shows currentSoft 0, while an array such as [1,2] is refused.
ParsedReply<MatchReward> ReadReward(const std::string& text) {
    return Replies::EngineParsed<MatchReward>(text);
}

// Accepts true and false in any case with blanks around them. For " FALSE\n" the first kept
// character is at 1 and the last at 5, so five characters are cut out and lowered to false.
ParsedReply<bool> ReadBoolText(const std::string& text) {
    auto b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
    // Text that is empty or all blanks has no first character to keep; without this test substr
    // would be given npos as its start and throw.
    std::string t = b == std::string::npos ? "" : text.substr(b, e - b + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true") return ParsedReply<bool>::Ok(true);
    if (t == "false") return ParsedReply<bool>::Ok(false);
    // This message is not what the caller sees: for the reply 1 the table below expects the
    // failure text 1, the reply itself.
    return ParsedReply<bool>::Fail("not a boolean");
}

// Its members are public because helpers outside the class, such as the operations' run functions
// and the throwing-reader helper, use the rig, the list and Deliver directly.
class FbFunctionsPipelineTest : public testing_support::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        // The rig comes before Init, since Init is what ties FbFunctions to a client.
        rig = std::make_unique<testing_support::LocalBackendRig>(engine());
        FbFunctions::Init();
    }
    void TearDown() override { rig.reset(); }

    // Lets the backend answer, runs the worker side, and delivers on the next frame.
    void Deliver() {
        Step();
        rig->workers->RunAll();
        // The second frame is what delivers. After the workers have run, the answer is only queued
        // and the list is still empty.
        Step();
    }

    // Steps that write each stage into `seq`.
    template <class Reply>
    CallSteps<Reply> Recorded(std::string function, std::optional<std::string> payload,
                              std::function<ParsedReply<Reply>(const std::string&)> parse,
                              std::function<std::string(const Reply&)> show, bool withEvents = true) {
        // The steps capture the fixture and a copy of the show function, so they stay usable after
        // this function returns but must not outlive the test.
        CallSteps<Reply> s;
        s.function = std::move(function);
        s.payload = std::move(payload);
        s.parse = std::move(parse);
        // Analytics is a list of steps that run ahead of the event and the callback; one entry is
        // enough to fix its place in the order.
        s.analytics.push_back([this, show](const Reply& r) { seq.push_back("booking " + show(r)); });
        // Without events both event steps stay unset, and the call is expected to pass over them:
        // the raw text row goes straight from booking to callback.
        if (withEvents) s.successEvent = [this, show](const Reply& r) { seq.push_back("event " + show(r)); };
        s.onSuccess = [this, show](const Reply& r) { seq.push_back("callback " + show(r)); };
        if (withEvents) s.failEvent = [this](const std::string& t) { seq.push_back("fail event " + t); };
        s.onFail = [this](const std::string& t) { seq.push_back("OnFail " + t); };
        return s;
    }

    std::unique_ptr<testing_support::LocalBackendRig> rig;
    // Every stage writes here, so a single comparison checks the order, the values and that
    // nothing ran twice.
    std::vector<std::string> seq;
};

// The cast to int drops the decimals, so the expected texts can say 150.
std::string ShowCurrency(const Currency& c) { return std::to_string(static_cast<int>(c.soft)); }
std::string ShowReward(const MatchReward& r) { return std::to_string(r.currentSoft); }
// The quotes make an empty text visible in the list, where it appears as ''.
std::string ShowText(const std::string& t) { return "'" + t + "'"; }
std::string ShowBool(const bool& b) { return b ? "true" : "false"; }

// The first three outcomes end in a reply the reader gets to see; the last two end before there is
// any text to read.
enum class Outcome { Reply, Unreadable, NoData, Fault, Cancel };

TEST_F(FbFunctionsPipelineTest, OutcomesTimesPayloadKindsAndReplyContracts) {
    // One row of the matrix: a request, two reply texts and the entries each must produce. The
    // entries for faults and cancellations are the same for all rows and are therefore built in
    // the loop.
    struct Operation {
        const char* label;
        const char* function;
        // No value means the call is sent without a payload, and the backend must record it that
        // way too.
        std::optional<std::string> payload;
        std::string goodReply;
        std::string unreadable;
        // Runs the operation with recorded steps.
        std::function<void(FbFunctionsPipelineTest&, const Operation&)> run;
        // What a good reply, an unreadable one and a reply without data deliver.
        std::vector<std::string> onReply, onUnreadable, onNoData;
        // Has to agree with the last argument the run function gives to Recorded: only the raw
        // text operation switches the events off, and only its row says false.
        bool hasFailEvent = true;
    };
    auto mapped = [](FbFunctionsPipelineTest& t, const Operation& op) {
        FbFunctions::Run(t.Recorded<Currency>(op.function, op.payload, MapCurrency, ShowCurrency));
    };
    auto lenient = [](FbFunctionsPipelineTest& t, const Operation& op) {
        FbFunctions::Run(t.Recorded<MatchReward>(op.function, op.payload, ReadReward, ShowReward));
    };
    // This reader accepts every text, so the unreadable reply and the missing data both count as
    // successes here; only a fault or a cancellation can fail.
    auto raw = [](FbFunctionsPipelineTest& t, const Operation& op) {
        FbFunctions::Run(t.Recorded<std::string>(
            op.function, op.payload, [](const std::string& s) { return ParsedReply<std::string>::Ok(s); },
            ShowText, false));
    };
    auto boolean = [](FbFunctionsPipelineTest& t, const Operation& op) {
        FbFunctions::Run(t.Recorded<bool>(op.function, op.payload, ReadBoolText, ShowBool));
    };
    // Each row pairs a kind of payload with a reply contract. Strictness differs between them: the
    // mapped record refuses {"soft":"lots"}, while the engine-parsed one takes a wrong soft as 0
    // and booking goes on. A failed reading shows no booking entry, so nothing is counted for it.
    const std::vector<Operation> operations = {
        {"request record, mapped record",
         "OnUpgradeBikePart",
         std::string(R"({"partType":4,"partId":7})"),
         R"({"soft":150})",
         R"({"soft":"lots"})",
         mapped,
         {"booking 150", "event 150", "callback 150"},
         {R"(fail event {"soft":"lots"})", R"(OnFail {"soft":"lots"})"},
         {"fail event ", "OnFail "}},
        {"number, mapped record",
         "OnOpenLootboxV2",
         std::string("2"),
         R"({"soft":40,"hard":3})",
         "not json",
         mapped,
         {"booking 40", "event 40", "callback 40"},
         {"fail event not json", "OnFail not json"},
         {"fail event ", "OnFail "}},
        {"no data, engine-parsed record",
         "OnLostMatchV2",
         std::nullopt,
         R"({"soft":"x","hard":2})",
         "[1,2]",
         lenient,
         {"booking 0", "event 0", "callback 0"},
         {"fail event [1,2]", "OnFail [1,2]"},
         {"fail event ", "OnFail "}},
        {"plain text, raw text",
         "OnJoinDivision",
         std::string("Ann B"),
         "whatever it says",
         "<html>",
         raw,
         {"booking 'whatever it says'", "callback 'whatever it says'"},
         {"booking '<html>'", "callback '<html>'"},
         {"booking ''", "callback ''"},
         false},
        {"encrypted configuration, boolean text",
         "OnEnterJumpEvent",
         std::string("q83vEj+eXg=="),
         " FALSE\n",
         "1",
         boolean,
         {"booking false", "event false", "callback false"},
         {"fail event 1", "OnFail 1"},
         {"fail event ", "OnFail "}},
    };
    const std::vector<std::pair<Outcome, const char*>> outcomes = {{Outcome::Reply, "reply"},
                                                                   {Outcome::Unreadable, "unreadable text"},
                                                                   {Outcome::NoData, "no data"},
                                                                   {Outcome::Fault, "fault"},
                                                                   {Outcome::Cancel, "cancel"}};
    for (const auto& op : operations) {
        for (const auto& [outcome, outcomeName] : outcomes) {
            SCOPED_TRACE(std::string(op.label) + " / " + outcomeName);
            // All 25 combinations share one fixture, so the list, the rules and the recorded calls
            // are emptied first; otherwise the call count of 1 below would fail from the second
            // round on.
            seq.clear();
            rig->backend->ClearRules();
            rig->backend->ClearCalls();
            auto& rule = rig->backend->On(op.function);
            std::vector<std::string> expected;
            switch (outcome) {
                case Outcome::Reply:
                    rule.Reply(op.goodReply), expected = op.onReply;
                    break;
                case Outcome::Unreadable:
                    rule.Raw(op.unreadable), expected = op.onUnreadable;
                    break;
                case Outcome::NoData:
                    rule.NoData(), expected = op.onNoData;
                    break;
                case Outcome::Fault:
                    // The server's message must not reach the caller, who gets the fixed text task
                    // faulted.
                    rule.Fault("INTERNAL: the server said no");
                    expected = {"fail event task faulted", "OnFail task faulted"};
                    break;
                case Outcome::Cancel:
                    rule.Cancel();
                    expected = {"fail event task canceled", "OnFail task canceled"};
                    break;
            }
            // The expected list was built with the failure event first, so removing its first
            // entry leaves OnFail.
            if ((outcome == Outcome::Fault || outcome == Outcome::Cancel) && !op.hasFailEvent) {
                // Operations without a fail event hand the failure to OnFail alone.
                expected.erase(expected.begin());
            }

            op.run(*this, op);
            // Stops the test here if no call was made, since the next line reads the first one.
            ASSERT_EQ(rig->backend->CallCount(), 1u);
            EXPECT_EQ(rig->backend->Calls()[0].payload, op.payload) << "payload sent as built";
            EXPECT_TRUE(seq.empty()) << "nothing runs inside the call";
            // Deliver is spelled out step by step so that the list can be checked between the
            // worker's part and the frame that delivers.
            Step();
            rig->workers->RunAll();
            EXPECT_TRUE(seq.empty()) << "the worker only queues";
            Step();
            EXPECT_EQ(seq, expected);
        }
    }
}

TEST_F(FbFunctionsPipelineTest, CallsThatAnswerInReverseOrderAreDeliveredInReverseOrder) {
    auto show = ShowReward;
    // Each rule serves one call and holds its answer until it is released, so the first call gets
    // 1 and the second gets 2.
    rig->backend->On("OnFinishMatchV2").Reply(R"({"currentSoft":1})").Hold().Once();
    rig->backend->On("OnFinishMatchV2").Reply(R"({"currentSoft":2})").Hold().Once();
    FbFunctions::Run(Recorded<MatchReward>("OnFinishMatchV2", std::string("{}"), ReadReward, show));
    FbFunctions::Run(Recorded<MatchReward>("OnFinishMatchV2", std::string("{}"), ReadReward, show));
    auto calls = rig->backend->Calls();
    ASSERT_EQ(calls.size(), 2u);

    // The backend answers the second call first; the first is still in flight.
    rig->backend->Release(calls[1].id);
    Deliver();
    EXPECT_EQ(seq, (std::vector<std::string>{"booking 2", "event 2", "callback 2"}));
    // The first call must still be waiting; releasing one answer may not release or drop the
    // other.
    EXPECT_EQ(rig->backend->PendingCount(), 1u);
    rig->backend->Release(calls[0].id);
    Deliver();
    // The earlier entries stay in the list, which shows that the second delivery did not repeat
    // the first.
    EXPECT_EQ(seq, (std::vector<std::string>{"booking 2", "event 2", "callback 2", "booking 1", "event 1",
                                             "callback 1"}));
}

TEST_F(FbFunctionsPipelineTest, TheEventAndTheCallbackShareOneReplyObjectAndTwoCallsGiveTwoOutcomes) {
    rig->backend->On("OnSecureAccount").Reply(R"({"soft":5})");
    // Holds bare addresses for comparison only; they are never followed, as the records may be
    // gone once the steps have run.
    std::vector<const PrefsData*> seen;
    for (int i = 0; i < 2; ++i) {
        CallSteps<std::shared_ptr<PrefsData>> s;
        s.function = "OnSecureAccount";
        s.payload = "uid";
        s.parse = Replies::MappedShared<PrefsData>;
        s.successEvent = [&](const std::shared_ptr<PrefsData>& t) { seen.push_back(t.get()); };
        s.onSuccess = [&](const std::shared_ptr<PrefsData>& t) { seen.push_back(t.get()); };
        FbFunctions::Run(std::move(s));
    }
    // Both replies are parsed by the workers before the next frame delivers either, so the two
    // records exist side by side and their addresses can be told apart.
    Deliver();
    ASSERT_EQ(seen.size(), 4u);
    // Entries come in pairs, event then callback: 0 and 1 belong to the first call, 2 and 3 to the
    // second. Within a pair the object is shared, across pairs it is not.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[2], seen[3]);
    EXPECT_NE(seen[0], seen[2]);
    EXPECT_EQ(rig->backend->CallsTo("OnSecureAccount").size(), 2u);
}

// Runs one call whose reader throws and one whose success event throws, `thrower` doing the
// throwing ("reader broke", "listener broke"), and delivers both.
void RunCallsWithThrowingReaderAndListener(FbFunctionsPipelineTest& test, void (*thrower)(const char* what)) {
    CallSteps<int> throwingReader;
    throwingReader.function = "OnSetCurrentPreset";
    throwingReader.payload = "1";
    // The return type is written out and a value is returned after the throw, because the compiler
    // cannot know that the function behind the pointer never returns.
    throwingReader.parse = [thrower](const std::string&) -> ParsedReply<int> {
        thrower("reader broke");
        return ParsedReply<int>::Ok(0);
    };
    throwingReader.onFail = [&test](const std::string& t) { test.seq.push_back("OnFail " + t); };
    FbFunctions::Run(std::move(throwingReader));

    CallSteps<int> throwingListener;
    throwingListener.function = "OnSetCurrentPreset";
    throwingListener.payload = "1";
    throwingListener.parse = [](const std::string&) { return ParsedReply<int>::Ok(7); };
    // Only the event throws. The callback comes after it, so its entry shows that one failing
    // listener does not end the delivery.
    throwingListener.successEvent = [thrower](const int&) { thrower("listener broke"); };
    throwingListener.onSuccess = [&test](const int& v) {
        test.seq.push_back("callback " + std::to_string(v));
    };
    FbFunctions::Run(std::move(throwingListener));
    test.rig->backend->On("OnSetCurrentPreset").Reply("1");
    test.Deliver();
}

TEST_F(FbFunctionsPipelineTest, ThrowingReadersAndListenersCostTheCallNothingElse) {
    engine::LogCapture log;
    // The lambda captures nothing, which is what lets it turn into the plain function pointer the
    // helper takes.
    RunCallsWithThrowingReaderAndListener(*this, [](const char* what) { throw std::runtime_error(what); });
    // The failing reader turns into an ordinary OnFail that carries 0 and not the exception's
    // words, and the second call still reaches its callback with 7.
    EXPECT_EQ(seq, (std::vector<std::string>{"OnFail 0", "callback 7"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "listener broke"));
}

TEST_F(FbFunctionsPipelineTest, ReadersAndListenersThrowingWhatIsNoStdExceptionCostNothingElseEither) {
    engine::LogCapture log;
    // An int has no message to log, so a handler for std::exception alone would let it through.
    RunCallsWithThrowingReaderAndListener(*this, [](const char*) { throw 5; });
    EXPECT_EQ(seq, (std::vector<std::string>{"OnFail 0", "callback 7"}));
    // With no message to quote, the log has to name the step that threw instead.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unknown exception in FbFunctions success event"));
}

TEST_F(FbFunctionsPipelineTest, ACallBeforeInitFailsOnALaterFrameWithoutReachingTheBackend) {
    engine::RunStaticResets();  // unbinds the client
    // Clears what was recorded so far, so the zero expected below speaks for this call alone.
    rig->backend->ClearCalls();
    engine::LogCapture log;
    auto s = Recorded<std::string>(
        "OnSetPlayerName", std::string("Ann"),
        [](const std::string& t) { return ParsedReply<std::string>::Ok(t); }, ShowText);
    FbFunctions::Run(std::move(s));
    EXPECT_TRUE(seq.empty());
    // One frame is enough and no worker runs, because there is no reply to parse. The caller sees
    // the same text as for a fault and learns the cause only from the log.
    Step();
    EXPECT_EQ(seq, (std::vector<std::string>{"fail event task faulted", "OnFail task faulted"}));
    EXPECT_EQ(rig->backend->CallCount(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "before FbFunctions::Init"));
}

// The product path, on a thread pool: the reply is read off the main thread and every
// step runs on the main thread.
TEST_F(FbFunctionsPipelineTest, OnAThreadPoolParsingIsOffTheMainThreadAndDeliveryOnIt) {
    auto pool = std::make_shared<engine::ThreadPoolExecutor>(2);
    // The same backend gets a new client whose work runs on the pool. Init is called again
    // afterwards so that FbFunctions uses this client and not the rig's.
    sdk::backend::Functions::SetDefaultInstance(
        std::make_shared<sdk::backend::FunctionsClient>(rig->backend, pool));
    FbFunctions::Init();
    const auto mainThread = std::this_thread::get_id();
    // Guards parsed and parsedOnMain, which the two pool threads write and the main thread reads.
    // The delivered list has no lock, as the deliveries are meant to run on the main thread only.
    std::mutex m;
    std::condition_variable cv;
    int parsed = 0;
    bool parsedOnMain = false;
    std::vector<std::thread::id> delivered;
    const int calls = 16;
    // Nothing changes the profile's hard between the bookings, so each books the reply's 30.
    QEL::Firebase::Prefs::data = std::make_shared<PrefsData>();
    for (int i = 0; i < calls; ++i) {
        CallSteps<Currency> s;
        s.function = "OnAddRateReward";
        s.parse = [&](const std::string& text) {
            auto r = MapCurrency(text);
            // The lock is taken after the parsing, so the pool threads can parse at the same time
            // and only the bookkeeping is serialized.
            std::lock_guard lock(m);
            parsedOnMain = parsedOnMain || std::this_thread::get_id() == mainThread;
            ++parsed;
            cv.notify_all();
            return r;
        };
        // Booking changes a shared counter without a lock here, so it depends on running on the
        // main thread, one delivery after another.
        s.analytics.push_back([&](const Currency& c) { AnalyticsManager::UpdateHardValue(c.hard); });
        s.onSuccess = [&](const Currency&) { delivered.push_back(std::this_thread::get_id()); };
        FbFunctions::Run(std::move(s));
    }
    Step();
    {
        std::unique_lock lock(m);
        // The wait gives up the mutex while it sleeps, so the workers can count, and checks the
        // count again after each wake-up. The main thread runs no frames meanwhile, so the parsing
        // cannot depend on them.
        cv.wait(lock, [&] { return parsed == calls; });
        EXPECT_FALSE(parsedOnMain);
    }
    // Each worker queues its delivery right after it parsed; a few frames take them all.
    EXPECT_TRUE(engine().RunUntil([&] { return delivered.size() == calls; }, 1000));
    for (auto id : delivered) EXPECT_EQ(id, mainThread);
    // 16 calls of 30 each make 480; a lost booking would give less and a doubled one more.
    EXPECT_FLOAT_EQ(AnalyticsManager::hard_game(), 30.0f * calls) << "every call booked once";
}

}  // namespace
