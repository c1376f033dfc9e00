/*
 * Signs scripted users in and keeps the current one in a small text file between runs. The async
 * methods give Start a step and a function that changes the state; Start logs the call, lets
 * StandInPump deliver it on a later frame, and on success runs that function on the worker, saves
 * and ends the task. The state is guarded by one non-recursive mutex, which the calling thread
 * must not hold when it calls Save. DefaultInstance loads the file once, before handing the object
 * out.
 */
#include "sdk/auth/Auth.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/StaticReset.h"

namespace sdk::auth {

namespace {
std::mutex instanceMutex;
std::unique_ptr<Auth> instance;

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    std::unique_ptr<Auth> old;
    {
        std::lock_guard lock(instanceMutex);
        old.swap(instance);
    }
});

// Folds in each byte by xor and then multiply, wrapping modulo 2^64. User ids are built from the
// result, so changing either constant would give the same credential a different user.
std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// Filled from the last digit backwards and always 16 long: 255 gives fourteen zeros and then "ff".
std::string Hex(std::uint64_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = digits[value & 0xF];
        value >>= 4;
    }
    return out;
}

// An empty path means nothing is kept on the device; Load and Save both return at once on it.
std::filesystem::path StorePath() {
    engine::Engine* current = engine::Engine::TryCurrent();
    if (!current) return {};
    const auto& root = current->application().persistentDataPath;
    if (root.empty()) return {};
    return root / "sdk" / "auth-user.txt";
}

// Spaces and line breaks fail here, which matters because the file separates its fields by spaces
// and its records by lines.
bool SafeId(std::string_view id) {
    if (id.empty() || id.size() > 128) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return false;
    return true;
}
}  // namespace

std::optional<Credential> PlayGamesAuthProvider::GetCredential(std::string_view serverAuthCode) {
    if (serverAuthCode.empty()) return std::nullopt;
    return Credential{std::string(kProviderId), std::string(serverAuthCode)};
}

std::optional<Credential> SocialAuthProvider::GetCredential(std::string_view accessToken) {
    if (accessToken.empty()) return std::nullopt;
    return Credential{std::string(kProviderId), std::string(accessToken)};
}

Auth& Auth::DefaultInstance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) {
        instance = std::make_unique<Auth>();
        // Load changes the state without taking mutex_, so it must finish before another caller
        // can get the object; instanceMutex ensures that.
        instance->Load();
    }
    return *instance;
}

void Auth::SetWorkers(std::shared_ptr<engine::Executor> workers) {
    std::lock_guard lock(mutex_);
    workers_ = std::move(workers);
}

std::shared_ptr<engine::Executor> Auth::Workers() {
    std::lock_guard lock(mutex_);
    if (!workers_) workers_ = std::make_shared<WorkerThread>();
    return workers_;
}

std::optional<User> Auth::CurrentUser() const {
    std::lock_guard lock(mutex_);
    return current_;
}

void Auth::SetCurrentUser(std::optional<User> user) {
    {
        std::lock_guard lock(mutex_);
        current_ = std::move(user);
        if (current_) known_.push_back(*current_);
    }
    // Save locks mutex_ itself, so calling it inside the block above would deadlock.
    Save();
}

void Auth::SignOut() {
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("SignOut");
        // known_ is left as it is, so UpdateCurrentUserAsync can bring this user back during the
        // run.
        current_.reset();
    }
    Save();
}

std::vector<std::string> Auth::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

engine::Task<User> Auth::Start(const std::string& logLine, ScriptStep step, std::function<User()> onSuccess) {
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(logLine);
    }
    engine::Task<User> task;
    auto workers = Workers();
    StandInPump::Schedule(step,
                          [this, task, result = step.result, workers, onSuccess = std::move(onSuccess)] {
                              workers->Post([this, task, result, onSuccess]() mutable {
                                  switch (result) {
                                      case ScriptedResult::Succeed: {
                                          if (!onSuccess) {
                                              task.TrySetFaulted("the sign-in failed");
                                              break;
                                          }
                                          User user = onSuccess();
                                          // Saved before the task ends, so code waiting on the
                                          // result finds the file write already tried. A refused
                                          // or canceled step reaches neither this nor onSuccess,
                                          // which is why the current user stays.
                                          Save();
                                          task.TrySetResult(std::move(user));
                                          break;
                                      }
                                      case ScriptedResult::Refuse:
                                          task.TrySetFaulted("the sign-in failed");
                                          break;
                                      case ScriptedResult::Cancel:
                                          task.TrySetCanceled();
                                          break;
                                  }
                              });
                          });
    return task;
}

engine::Task<User> Auth::SignInAnonymouslyAsync() {
    const std::string salt = path_.string();
    return Start("SignInAnonymously", anonymous_.Next(), [this, salt] {
        std::lock_guard lock(mutex_);
        // Tested at delivery, not at the call: of two overlapping sign-ins with nothing in
        // between, the second returns the user the first one made.
        if (current_ && current_->isAnonymous) return *current_;
        // The counter changes the hashed text for each new user: it ends in "#1", then "#2". Start
        // saves the counter too, so the next run goes on from there.
        User user{"anon-" + Hex(Fnv1a(salt + "#" + std::to_string(nextAnonymous_++))), true, "anonymous"};
        current_ = user;
        known_.push_back(user);
        return user;
    });
}

engine::Task<User> Auth::SignInWithCredentialAsync(const Credential& credential) {
    const std::string provider = credential.providerId;
    // Only a digest of the secret is kept: the same provider account gives the same user.
    const std::string userId = (provider == PlayGamesAuthProvider::kProviderId ? "pg-" : "so-") +
                               Hex(Fnv1a(provider + ":" + credential.secret));
    return Start("SignInWithCredential " + provider, credential_.Next(), [this, userId, provider] {
        std::lock_guard lock(mutex_);
        User user{userId, false, provider};
        current_ = user;
        known_.push_back(user);
        return user;
    });
}

engine::Task<User> Auth::UpdateCurrentUserAsync(const User& user) {
    bool known = false;
    {
        std::lock_guard lock(mutex_);
        // All three fields must match, so a right id with another provider counts as unknown.
        for (const auto& k : known_) known = known || k == user;
    }
    // An unknown user cannot be made current; the task still ends on a worker.
    if (!known) return Start("UpdateCurrentUser", ScriptStep::Refuse(), {});
    // The scripted step is taken only here, so an unknown user neither uses up a pushed step nor
    // adds to the count of update_.
    return Start("UpdateCurrentUser", update_.Next(), [this, user] {
        std::lock_guard lock(mutex_);
        current_ = user;
        return user;
    });
}

void Auth::Load() {
    path_ = StorePath();
    const auto& path = path_;
    if (path.empty()) return;
    std::ifstream in(path);
    if (!in) return;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "next") {
            std::string n;
            fields >> n;
            int value = 0;
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
            // The whole word must be a positive number that fits an int: "12" is taken, while
            // "12x", "0" and an overflowing value leave the counter alone.
            if (ec == std::errc() && end == n.data() + n.size() && value > 0) nextAnonymous_ = value;
        } else if (kind == "current") {
            std::string id, anonymous, provider;
            fields >> id >> anonymous >> provider;
            if (SafeId(id) && (anonymous == "0" || anonymous == "1") && SafeId(provider)) {
                current_ = User{id, anonymous == "1", provider};
                known_.push_back(*current_);
            }
        }
    }
}

void Auth::Save() const {
    const auto& path = path_;
    if (path.empty()) return;
    std::string text;
    {
        std::lock_guard lock(mutex_);
        text = "next " + std::to_string(nextAnonymous_) + "\n";
        if (current_)
            text += "current " + current_->userId + " " + (current_->isAnonymous ? "1" : "0") + " " +
                    current_->providerId + "\n";
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside the real file and renamed over it once flushed and closed, so a failed write
    // leaves the previous file in place. Errors are not reported; the change still holds in
    // memory.
    const auto temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return;
        out << text;
        if (!out.flush()) return;
    }
    std::filesystem::rename(temp, path, ec);
}

}  // namespace sdk::auth
