#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsLog.h"
#include "sdk/auth/Scripted.h"

namespace sdk::social {

struct AccessToken {
    std::string tokenString;
    std::string userId;
};

struct LoginResult {
    bool cancelled = false;
    // Empty unless the login failed.
    std::string error;
    std::optional<AccessToken> accessToken;
};

// The answer to a Graph query: an error text (empty when none), the answer's entries,
// the answer as JSON text, and a picture for picture queries.
struct GraphResult {
    std::string error;
    std::map<std::string, std::string> resultDictionary;
    std::string rawResult;
    std::optional<Picture> texture;
};

// App event parameters: texts, doubles or 64-bit integers by name.
using AppEventParameters = engine::AnalyticsDictionary;

struct AppEvent {
    std::string name;
    std::optional<float> valueToSum;
    AppEventParameters parameters;
};

struct PurchaseEvent {
    float amount = 0.0f;
    std::string currency;
    AppEventParameters parameters;
};

// The social network's SDK on the device. Callbacks run on the main thread, on a later
// frame. Tests script the account, the outcome and delay of init, login and Graph
// queries, and other users' names. App events, purchases and app activations are kept
// (the latest kKeptEvents of each) and written to the analytics log with the sink name
// "social"; tokens never are.
//
// Graph queries it answers: "me?fields=id", "me?fields=name", "me/picture?type=square",
// and "<digits>?fields=name" for another user.
class Social {
public:
    // The instance of this run (reset with every engine).
    static Social& Instance();

    bool IsInitialized() const;
    // `onHideGame(isGameShown)` is kept for when the SDK covers the game.
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame = {});
    void ActivateApp();
    int activateCalls() const;

    bool IsLoggedIn() const;
    void LogInWithReadPermissions(std::vector<std::string> permissions,
                                  std::function<void(LoginResult)> callback);
    void LogOut();
    // None unless logged in.
    std::optional<AccessToken> CurrentAccessToken() const;

    void API(const std::string& query, std::function<void(GraphResult)> callback);
    void LogAppEvent(std::string name, std::optional<float> valueToSum = std::nullopt,
                     AppEventParameters parameters = {});
    void LogPurchase(float amount, std::string currency, AppEventParameters parameters = {});

    static constexpr std::size_t kKeptEvents = 1000;
    static constexpr std::string_view kSinkName = "social";
    // The log's name of an app activation.
    static constexpr std::string_view kActivationEventName = "app_activated";

    // ---- scripting
    ScriptedOperation& init() { return init_; }
    // Refuse: the login answers with an error; Cancel: the user closed it.
    ScriptedOperation& login() { return login_; }
    // Refuse: the query answers with an error.
    ScriptedOperation& graph() { return graph_; }
    void SetAccount(std::string userId, std::string name);
    void SetPicture(std::optional<Picture> picture);
    void SetOtherUserName(const std::string& userId, std::string name);
    // Test set-up: logged in already.
    void SetLoggedIn(bool loggedIn);
    // The SDK's own window covers the game (true) or leaves it again (false): the handler
    // given to Init hears whether the game is shown. Main thread.
    void CoverGame(bool covered);
    // What was asked: the permissions of the last login, the queries, the app events.
    std::vector<std::string> lastPermissions() const;
    std::vector<std::string> queries() const;
    std::vector<AppEvent> appEvents() const;
    std::vector<PurchaseEvent> purchases() const;
    int logOutCalls() const;

private:
    GraphResult Answer(const std::string& query) const;

    mutable std::mutex mutex_;
    bool initialized_ = false;
    bool loggedIn_ = false;
    std::string userId_ = "1000000001";
    std::string name_ = "Sam Rider";
    std::optional<Picture> picture_ = Picture::Filled(128, 128, 200, 80, 40);
    std::map<std::string, std::string> others_;
    std::vector<std::string> permissions_;
    std::vector<std::string> queries_;
    std::deque<AppEvent> events_;
    std::deque<PurchaseEvent> purchases_;
    std::function<void(bool)> onHideGame_;
    int activateCalls_ = 0;
    int logOutCalls_ = 0;
    ScriptedOperation init_;
    ScriptedOperation login_;
    ScriptedOperation graph_;
};

}  // namespace sdk::social
