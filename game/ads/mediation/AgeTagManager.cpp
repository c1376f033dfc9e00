/*
 * Finds the age gate configuration and keeps it in static members that other code can read.
 * DownloadAndSetConfig is the way in: with a connection, DownloadRoutine fetches the text over
 * several frames and OnDownloaded hands it to ParseData; without one, or after a failed download,
 * LoadLastOrDefault takes the cache file or the built-in configuration. Whichever path is taken,
 * finishing it leaves isConfigSet true.
 */
#include "game/ads/mediation/AgeTagManager.h"

#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/Preferences.h"
#include "game/ads/mediation/AdHelper.h"
#include "game/ads/mediation/AdParameters.h"
#include "game/ads/mediation/ConfigAddress.h"
#include "game/ads/mediation/Logger.h"

namespace QEL::Ads {

using Internal::Logger;

AgeTagConfig AgeTagManager::currentConfig;
bool AgeTagManager::isConfigSet = false;
AgeTagManager::Source AgeTagManager::currentSource = AgeTagManager::Source::None;
const std::map<std::string, int> AgeTagManager::esrbToAge = {
    {"E", 0}, {"E10+", 10}, {"T", 13}, {"M17+", 17}, {"AO", 18}};

namespace {

// A function-local static is built on first use, so static initialisation in another file can
// subscribe before this file's own has run.
engine::Event<bool>& FinishedEvent() {
    static engine::Event<bool> event;
    return event;
}
engine::Event<>& NoInternetEvent() {
    static engine::Event<> event;
    return event;
}

[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] {
    AgeTagManager::currentConfig = {};
    AgeTagManager::isConfigSet = false;
    AgeTagManager::currentSource = AgeTagManager::Source::None;
    FinishedEvent().Clear();
    NoInternetEvent().Clear();
});

void LogNotes(const std::vector<std::string>& notes) {
    for (const auto& n : notes) Logger::LogWarning(AgeTagManager::GetTag(), n);
}

}  // namespace

engine::Event<bool>& AgeTagManager::ConfigurationFinished() { return FinishedEvent(); }
engine::Event<>& AgeTagManager::NoInternetConnection() { return NoInternetEvent(); }

const char* AgeTagManager::SourceName(Source source) {
    switch (source) {
        case Source::Downloaded:
            return "downloaded";
        case Source::Cached:
            return "from the cache";
        case Source::BuiltIn:
            return "built in";
        case Source::None:
            break;
    }
    return "none";
}

void AgeTagManager::SetConfig(const AgeTagConfig& config, Source source) {
    currentConfig = config;
    currentSource = source;
    isConfigSet = true;
}

void AgeTagManager::SetAge(int age) {
    engine::Preferences::SetInt("UserAge", age);
    engine::Preferences::Save();
}

int AgeTagManager::GetAge() { return engine::Preferences::GetInt("UserAge", -1); }

void AgeTagManager::DownloadAndSetConfig(std::function<bool()> internet) {
    isConnected = std::move(internet);
    // An empty function counts as no connection; calling it would throw.
    if (isConnected && isConnected()) {
        DownloadData();
        return;
    }
    Logger::Log(GetTag(), "no connection: the cache or the built-in configuration");
    // Raised before the fallback, so on a first call the subscribers still find isConfigSet false.
    NoInternetConnection().Raise();
    LoadLastOrDefault();
}

void AgeTagManager::DownloadData() { StartCoroutine(DownloadRoutine(AdParameters::current.ageTagConfigUrl)); }

// Takes the address by value: the copy lives in the coroutine's frame, while a reference could
// dangle once the routine has been suspended.
engine::Routine AgeTagManager::DownloadRoutine(std::string url) {
    if (!Internal::IsAllowedConfigAddress(url)) {
        Logger::LogError(GetTag(), "refused the address '" + url + "': https, or http to this machine only");
        // Takes the same way as a network failure, so a refused address still ends with a
        // configuration in force.
        OnDownloaded({}, "address refused");
        co_return;
    }
    engine::WebRequest request = engine::WebRequest::Get(url);
    // The cache is read with the same limit, so a downloaded text that was kept is not too long to
    // be read back.
    request.SetMaxResponseBytes(kMaxConfigBytes);
    request.Send();
    // Counted here in real time, whatever the time scale: a host that never answers cannot
    // hold the start-up.
    const double started = engine::Time::realtimeSinceStartup();
    // Completion is tested before the clock, so an answer that is in by the next frame counts even
    // if 5 s have passed. Started at 10.0, an unanswered request waits on at 14.9 and is aborted
    // on the first frame at or after 15.0.
    while (!request.isDone()) {
        if (engine::Time::realtimeSinceStartup() - started >= kDownloadTimeoutSeconds) {
            request.Abort();
            Logger::LogWarning(GetTag(), "no answer within 5 s: aborted");
            OnDownloaded({}, "timed out");
            co_return;
        }
        // Gives the frame back; without it the loop would spin and hold up its thread until the
        // answer or the timeout.
        co_await engine::NextFrame{};
    }
    if (request.error().empty())
        OnDownloaded(request.text(), {});
    else
        OnDownloaded({}, request.error());
}

void AgeTagManager::OnDownloaded(const std::string& text, const std::string& error) {
    // Only a non-empty error marks a failure; an empty body without one still goes to ParseData.
    if (!error.empty()) {
        Logger::LogWarning(GetTag(), "download failed: " + error);
        LoadLastOrDefault();
        return;
    }
    ParseData(text);
}

void AgeTagManager::ParseData(const std::string& data) {
    std::vector<std::string> notes;
    std::string why;
    if (auto parsed = AgeTagConfig::Parse(data, &notes, &why)) {
        LogNotes(notes);
        currentConfig = *parsed;
        currentSource = Source::Downloaded;
        isConfigSet = true;
        // Keeps the text as received, not the parsed fields, so a cached load goes through the
        // same Parse. The result is not needed here: if the write fails, the configuration already
        // in force stays.
        SaveConfigToFile(data);
    } else {
        Logger::LogWarning(GetTag(), "downloaded configuration unreadable: " + why);
    }
    // On a first run with unreadable text, listeners hear false before the fallback below is
    // taken. If an earlier configuration is in force, it stays, the event says true and the
    // fallback is skipped.
    ConfigurationFinished().Raise(isConfigSet);
    if (!isConfigSet) LoadLastOrDefault();
    RefreshInfo();
    isConfigSet = true;
}

void AgeTagManager::LoadLastOrDefault() {
    const std::string cached = LoadConfigFromFile();
    std::vector<std::string> notes;
    std::string why;
    std::optional<AgeTagConfig> parsed;
    // An empty text means there is nothing to parse, so a first run reaches the built-in
    // configuration without a warning about an unreadable cache.
    if (!cached.empty()) parsed = AgeTagConfig::Parse(cached, &notes, &why);
    if (parsed) {
        LogNotes(notes);
        SetConfig(*parsed, Source::Cached);
        return;
    }
    if (!cached.empty()) Logger::LogWarning(GetTag(), "cached configuration unreadable: " + why);
    SetConfig(defaultConfig, Source::BuiltIn);
}

std::filesystem::path AgeTagManager::CacheFile() const {
    // The outer slashes go because joining a path with one that starts with "/" drops the left
    // side on POSIX systems. "/AgeConfig/" becomes "AgeConfig", which gives
    // AgeConfig/AgeConfig.txt below the data folder.
    std::string folder = configPath;
    while (!folder.empty() && folder.front() == '/') folder.erase(0, 1);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return engine::Application::persistentDataPath() / folder / (fileName + ".txt");
}

bool AgeTagManager::SaveConfigToFile(const std::string& configToSave) {
    const std::filesystem::path file = CacheFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    // A folder that already exists sets no error code. If creating it failed, the write is not
    // tried and the message comes from ec; otherwise it comes from error.
    if (ec || !engine::WriteFileAtomically(file, configToSave, &error)) {
        Logger::LogError(GetTag(), "cannot keep the configuration: " + (ec ? ec.message() : error));
        return false;
    }
    return true;
}

std::string AgeTagManager::LoadConfigFromFile() {
    std::string error;
    auto text = engine::ReadFileBounded(CacheFile(), kMaxConfigBytes, &error);
    if (!text) {
        if (!error.empty()) Logger::LogWarning(GetTag(), "cannot read the cached configuration: " + error);
        return {};
    }
    return *text;
}

void AgeTagManager::RefreshInfo() {
    age = GetAge();
    tagForChildDirectedTreatment = AdHelper::GetTagForChildDirectedTreatmentVal();
    tagForUnderAgeOfConsent = AdHelper::Gettag_for_under_age_of_consentVal();
}

}  // namespace QEL::Ads
