#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/ads/mediation/AgeTagConfig.h"

namespace QEL::Ads {

// The age gate's configuration for this run: downloaded from the parameters' address,
// else the last good download kept in the persistent data folder, else the built-in one.
// The core adds it to the ad manager's object and asks for the configuration once the ad
// configuration is settled; the loader and the core wait for isConfigSet.
class AgeTagManager : public engine::Behaviour {
public:
    // How long the download may take, in real time, before the cache or the built-in
    // configuration is taken instead.
    static constexpr double kDownloadTimeoutSeconds = 5.0;
    // Longest downloaded or cached text.
    static constexpr std::size_t kMaxConfigBytes = 64 * 1024;

    enum class Source { None, Downloaded, Cached, BuiltIn };

    // After a downloaded text was handled: whether a configuration is in force.
    static engine::Event<bool>& ConfigurationFinished();
    // The download was skipped: no connection.
    static engine::Event<>& NoInternetConnection();

    // The configuration in force; the zero configuration (gate off) until isConfigSet.
    static AgeTagConfig currentConfig;
    static bool isConfigSet;
    // Where the configuration in force came from.
    static Source currentSource;
    // The rating keys with their ages.
    static const std::map<std::string, int> esrbToAge;

    std::string configPath = "/AgeConfig/";
    std::string fileName = "AgeConfig";
    std::function<bool()> isConnected;
    // Copies of the stored age and the tags, refreshed after a download was read.
    int age = -1;
    std::optional<bool> tagForChildDirectedTreatment;
    std::optional<bool> tagForUnderAgeOfConsent;
    AgeTagConfig defaultConfig = AgeTagConfig::Default();

    // Downloads when `internet` reports a connection; otherwise raises NoInternetConnection
    // and takes the cache or the built-in configuration.
    void DownloadAndSetConfig(std::function<bool()> internet);
    // Starts the download routine on this component.
    void DownloadData();
    // A downloaded text: used and cached when it can be read, else the cache or the
    // built-in configuration (the cache keeps the last good text).
    void ParseData(const std::string& data);
    void LoadLastOrDefault();
    // The cache file "AgeConfig.txt" in the folder "AgeConfig" of the persistent data folder,
    // written atomically; read back whole, empty when missing, not a regular file or too long.
    bool SaveConfigToFile(const std::string& configToSave);
    std::string LoadConfigFromFile();
    std::filesystem::path CacheFile() const;
    void RefreshInfo();

    // The stored age ("UserAge"), -1 when none.
    static void SetAge(int age);
    static int GetAge();
    int GetAgeFromPrefs() const { return GetAge(); }
    static const AgeTagConfig& GetCurrentConfig() { return currentConfig; }
    static std::string GetTag() { return "[AgeTagManager] "; }

    // Makes `config` the one in force and sets isConfigSet.
    static void SetConfig(const AgeTagConfig& config, Source source);
    static const char* SourceName(Source source);

private:
    engine::Routine DownloadRoutine(std::string url);
    void OnDownloaded(const std::string& text, const std::string& error);
};

}  // namespace QEL::Ads
