#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/NetworkReachability.h"

namespace engine {

// What the game knows of the device and the running application.
class Application {
public:
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static bool isEditor();
    static const std::string& version();
    static int versionCode();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static const std::filesystem::path& persistentDataPath();
    // The device's culture name ("en-GB").
    static const std::string& deviceCulture();
    static bool isFocused();
    static bool isPlaying();
    static SystemLanguage systemLanguage();
    // Recorded, not opened: there is no browser here.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();
    // Asks the runner to stop after this frame; behaviours hear OnApplicationQuit.
    static void Quit();
    static bool quitRequested();
    // What the device reports of its connection: the local network unless a test or the
    // runner says otherwise; every engine starts on the local network.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability value);
};

class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static int width();
    static int height();
    static void SetResolution(int width, int height);
    // Dots per inch; 0 when the device reports none.
    static float dpi();
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

}  // namespace engine
