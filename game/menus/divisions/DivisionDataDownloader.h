#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/format/DateTime.h"
#include "game/core/data/BackendRecords.h"

// Joins a division room when the player has none and downloads the division data at most
// once per refresh interval, serving the cached reply in between. Screens that share one
// downloader share its cache and its interval. Main thread.
class DivisionDataDownloader : public engine::Behaviour {
public:
    using Callback = std::function<void(const DivisionReturnData&)>;

    // The last reply, error records included; none until the first download completes.
    std::shared_ptr<DivisionReturnData> data;
    // Earliest moment of the next download, UTC ticks; 0 at creation.
    std::int64_t nextDownloadDate = 0;
    bool isDownloading = false;

    // The callbacks waiting for the running request, in the order added. Each subscription is
    // one entry, so a callback subscribed twice runs twice.
    class DownloadEvent {
    public:
        std::uint64_t Subscribe(Callback callback);
        void Unsubscribe(std::uint64_t id);
        std::size_t Count() const { return entries_.size(); }
        // Takes every entry out before any runs, so that one which asks again is served by a
        // new request rather than lost or run twice.
        void RaiseAndClear(const DivisionReturnData& data);

    private:
        std::vector<std::pair<std::uint64_t, Callback>> entries_;
        std::uint64_t nextId_ = 1;
    };
    DownloadEvent OnDownloadSuccess;

    // Delivers the division data to `OnSuccess`: nothing while divisions are unavailable; a
    // join first when the player has no room and `joinDivision`; the running download; a new
    // one once the interval has passed; else the cached reply at once.
    void GetData(Callback OnSuccess, bool joinDivision);
    bool IsDataReady() const { return data != nullptr; }

    void JoinDivision();
    bool CanRefresh() const;
    void DownloadData();
    void JoinDivisionSuccess(const std::string& response);
    void OnGetDivisionDataSuccess(const DivisionReturnData& reply);
    // Copies the reply's division state into the profile.
    static void UpdateUserData(const DivisionReturnData& reply);

    // The weekly reset: the first Monday 00:00 UTC after the current UTC day.
    static engine::DateTime GetResetDate();

private:
    // The signed-in user the cached reply was downloaded for.
    std::string dataUserId_;
    std::string downloadUserId_;
};

// The signed-in user's id; empty while no one is signed in.
std::string SignedInUserId();
