/*
 * Simulates a games sign-in with a scripted account. Authenticate takes a script step and
 * schedules the answer, which updates the sign-in state before the callback runs. The account
 * getters return values only while signed in, and the picture may come later still. Setup calls
 * fill the same mutex-guarded fields that the getters read.
 */
#include "sdk/playgames/PlayGames.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/StaticReset.h"

namespace sdk::playgames {

namespace {
std::mutex instanceMutex;
std::unique_ptr<PlayGames> instance;

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    std::lock_guard lock(instanceMutex);
    instance.reset();
});
}  // namespace

PlayGames& PlayGames::Instance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) instance = std::make_unique<PlayGames>();
    return *instance;
}

double PlayGames::Now() {
    engine::Engine* current = engine::Engine::TryCurrent();
    // Without an engine the clock reads 0, so a delayed picture doesn't arrive.
    return current ? current->time().realtimeSinceStartup : 0.0;
}

void PlayGames::Configure(bool requestServerAuthCode, bool /*forceRefresh*/) {
    std::lock_guard lock(mutex_);
    configured_ = true;
    requestServerAuthCode_ = requestServerAuthCode;
}

void PlayGames::Activate() {
    std::lock_guard lock(mutex_);
    activated_ = true;
}

bool PlayGames::configured() const {
    std::lock_guard lock(mutex_);
    return configured_;
}

bool PlayGames::activated() const {
    std::lock_guard lock(mutex_);
    return activated_;
}

bool PlayGames::IsAuthenticated() const {
    std::lock_guard lock(mutex_);
    return authenticated_;
}

void PlayGames::Authenticate(std::function<void(bool)> callback, bool silent) {
    const ScriptStep step = authenticate_.Next();
    {
        std::lock_guard lock(mutex_);
        // Counted when the call is made, whatever its outcome.
        if (!silent) ++interactiveCalls_;
    }
    StandInPump::Schedule(step, [this, step, silent, callback = std::move(callback)] {
        bool ok = false;
        {
            std::lock_guard lock(mutex_);
            // A silent attempt also needs an earlier sign-in: on a fresh account it reports false
            // even if the script says Succeed, while an interactive one passes. Once that has
            // passed, silent attempts can too.
            ok = step.result == ScriptedResult::Succeed && (!silent || signedInBefore_ || authenticated_);
            if (ok) {
                // Signing in again while signed in keeps the first time, so the picture's delay
                // doesn't start over.
                if (!authenticated_) authenticatedAt_ = Now();
                authenticated_ = true;
                signedInBefore_ = true;
            }
        }
        // The mutex is free by now, so the callback can read userId() or the auth code.
        if (callback) callback(ok);
    });
}

std::string PlayGames::GetServerAuthCode() const {
    std::lock_guard lock(mutex_);
    if (!authenticated_ || !requestServerAuthCode_) return {};
    return "authcode-" + playerId_;
}

std::string PlayGames::userName() const {
    std::lock_guard lock(mutex_);
    return authenticated_ ? name_ : std::string();
}

std::string PlayGames::userId() const {
    std::lock_guard lock(mutex_);
    return authenticated_ ? playerId_ : std::string();
}

std::optional<Picture> PlayGames::userImage() const {
    std::lock_guard lock(mutex_);
    if (!authenticated_ || !image_) return std::nullopt;
    // The small margin absorbs rounding. Signed in at 10.0 with a delay of 0.5, the picture
    // appears from 10.5.
    if (Now() + 1e-9 < authenticatedAt_ + imageDelay_) return std::nullopt;
    return image_;
}

void PlayGames::SignOut() {
    std::lock_guard lock(mutex_);
    ++signOutCalls_;
    // signedInBefore_ stays set, so a later silent sign-in can still succeed.
    authenticated_ = false;
}

void PlayGames::ShowAchievementsUI() {
    std::lock_guard lock(mutex_);
    if (authenticated_) ++achievementsShown_;
}

int PlayGames::achievementsShown() const {
    std::lock_guard lock(mutex_);
    return achievementsShown_;
}

void PlayGames::SetAccount(std::string playerId, std::string name, bool signedInBefore) {
    std::lock_guard lock(mutex_);
    playerId_ = std::move(playerId);
    name_ = std::move(name);
    // The sign-in state is left alone, so a signed-in session shows the new id and name at once.
    signedInBefore_ = signedInBefore;
}

void PlayGames::SetImage(std::optional<Picture> image, double arrivesAfterSeconds) {
    std::lock_guard lock(mutex_);
    image_ = std::move(image);
    // The delay counts from the sign-in, not from this call: set at 15.0 with a delay of 2 after a
    // sign-in at 10.0, the picture is there immediately.
    imageDelay_ = arrivesAfterSeconds > 0.0 ? arrivesAfterSeconds : 0.0;
}

void PlayGames::SetAuthenticated(bool authenticated) {
    std::lock_guard lock(mutex_);
    // Only a change from signed out to signed in restarts the picture's delay.
    if (authenticated && !authenticated_) authenticatedAt_ = Now();
    authenticated_ = authenticated;
    if (authenticated) signedInBefore_ = true;
}

int PlayGames::interactiveCalls() const {
    std::lock_guard lock(mutex_);
    return interactiveCalls_;
}

int PlayGames::signOutCalls() const {
    std::lock_guard lock(mutex_);
    return signOutCalls_;
}

}  // namespace sdk::playgames
