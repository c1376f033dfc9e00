/*
 * Fetches the player's division data from the backend, caches the reply and copies its division
 * state into the profile. GetData either queues its callback for a request or answers from the
 * cache; a join leads into DownloadData, and the reply ends in OnGetDivisionDataSuccess, which
 * releases the queue. The cache, its owner's id, the next download time and the running flag are
 * shared by all callers of one downloader.
 */
#include "game/menus/divisions/DivisionDataDownloader.h"

#include <utility>

#include "game/backend/FbFunctions.h"
#include "game/backend/auth/FbAuth.h"
#include "game/core/data/Prefs.h"
#include "game/core/remote/FbRemoteConfig.h"
#include "game/menus/divisions/DivisionsMenuController.h"

using QEL::Firebase::Core::FbFunctions;

std::string SignedInUserId() {
    auto user = QEL::Firebase::Core::FbAuth::firebaseUser();
    return user ? user->userId : std::string();
}

std::uint64_t DivisionDataDownloader::DownloadEvent::Subscribe(Callback callback) {
    const std::uint64_t id = nextId_++;
    entries_.emplace_back(id, std::move(callback));
    return id;
}

void DivisionDataDownloader::DownloadEvent::Unsubscribe(std::uint64_t id) {
    std::erase_if(entries_, [id](const auto& entry) { return entry.first == id; });
}

void DivisionDataDownloader::DownloadEvent::RaiseAndClear(const DivisionReturnData& reply) {
    // The loop walks a local list, so a callback that subscribes grows entries_ without
    // invalidating the iteration.
    auto waiting = std::exchange(entries_, {});
    for (auto& [id, callback] : waiting) {
        if (callback) callback(reply);
    }
}

void DivisionDataDownloader::GetData(Callback OnSuccess, bool joinDivision) {
    if (!DivisionsMenuController::DivisionsEnabled() || !DivisionsMenuController::DivisionsUnlocked()) return;
    // A reply downloaded for another account is not this player's: it is neither served nor
    // does its interval hold back this player's first download.
    if (data && dataUserId_ != SignedInUserId()) {
        data.reset();
        nextDownloadDate = 0;
    }
    const auto& profile = QEL::Firebase::Prefs::data;
    // Tested before the interval: a player without a room joins at once even if a cached reply is
    // still fresh.
    if (profile && !profile->IsInDivision() && joinDivision) {
        OnDownloadSuccess.Subscribe(std::move(OnSuccess));
        JoinDivision();
    } else if (isDownloading) {
        OnDownloadSuccess.Subscribe(std::move(OnSuccess));
    } else if (CanRefresh()) {
        // Subscribed before the request starts, so even a reply delivered within the call finds
        // the callback.
        OnDownloadSuccess.Subscribe(std::move(OnSuccess));
        DownloadData();
    } else if (data) {
        // This copy keeps the reply alive while the callback runs, even if the callback causes
        // `data` to be replaced.
        const std::shared_ptr<DivisionReturnData> cached = data;
        if (OnSuccess) OnSuccess(*cached);
    }
}

void DivisionDataDownloader::JoinDivision() {
    // The reply can arrive after this component is destroyed; the handle then yields null and the
    // reply is dropped.
    auto self = engine::Handle<DivisionDataDownloader>(this);
    FbFunctions::JoinDivision([self](const std::string& response) {
        if (auto* downloader = self.Get()) downloader->JoinDivisionSuccess(response);
    });
}

bool DivisionDataDownloader::CanRefresh() const {
    return nextDownloadDate < engine::DateTime::UtcNow().ticks();
}

void DivisionDataDownloader::JoinDivisionSuccess(const std::string&) { DownloadData(); }

void DivisionDataDownloader::DownloadData() {
    isDownloading = true;
    const std::int64_t now = engine::DateTime::UtcNow().ticks();
    // The interval runs from the request, not from its reply. With a refresh time of 60, a request
    // at 12:00:00 holds the next one back until just after 12:01:00.
    nextDownloadDate =
        now + static_cast<std::int64_t>(FbRemoteConfig::divisionsGeoConfig.divisions_refresh_time) *
                  engine::TimeSpan::TicksPerSecond;
    // Taken at the request because the account can change before the reply comes. The reply is
    // then cached under the old id, and GetData discards it for the new user.
    downloadUserId_ = SignedInUserId();
    auto self = engine::Handle<DivisionDataDownloader>(this);
    FbFunctions::GetDivisionData([self](const DivisionReturnData& reply) {
        if (auto* downloader = self.Get()) downloader->OnGetDivisionDataSuccess(reply);
    });
}

void DivisionDataDownloader::OnGetDivisionDataSuccess(const DivisionReturnData& reply) {
    data = std::make_shared<DivisionReturnData>(reply);
    dataUserId_ = downloadUserId_;
    if (reply.error.empty()) {
        UpdateUserData(reply);
    } else {
        // A failed download does not hold the next request back for the whole interval: the
        // player's refresh asks again.
        nextDownloadDate = 0;
    }
    // Cleared before the callbacks run; otherwise one that calls GetData would queue behind a
    // download that has already ended. An error reply is delivered to them as well, but leaves the
    // profile untouched.
    isDownloading = false;
    OnDownloadSuccess.RaiseAndClear(*data);
}

void DivisionDataDownloader::UpdateUserData(const DivisionReturnData& reply) {
    const auto& profile = QEL::Firebase::Prefs::data;
    if (!profile) return;
    profile->division = reply.division;
    profile->divisionPosition = reply.position;
    profile->divisionPromotion = reply.promotion;
    profile->divisionReward = reply.rewards;
    profile->divisionPlayers = reply.divisionPlayers;
    profile->divisionRoom = reply.divisionRoomId;
}

engine::DateTime DivisionDataDownloader::GetResetDate() {
    // Starting from tomorrow makes a Monday yield the Monday a week later, while a Sunday yields
    // the coming midnight.
    engine::DateTime day = engine::DateTime::UtcNow().date().AddDays(1);
    while (day.dayOfWeek() != engine::DayOfWeek::Monday) day = day.AddDays(1);
    return day;
}
