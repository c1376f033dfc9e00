/*
 * Static access to the state of the current engine. Values that change during a run, such as the
 * frame rate, focus and screen size, live in the engine's ApplicationState, while the editor flag,
 * culture, language and dpi are read from its config. Nothing is cached here, so each call reads
 * whichever engine is current at that moment.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {
ApplicationState& A() { return Engine::Current().application(); }
}  // namespace

RuntimePlatform Application::platform() { return A().platform; }
bool Application::isMobilePlatform() {
    auto p = A().platform;
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
bool Application::isEditor() { return Engine::Current().config().isEditor; }
const std::string& Application::deviceCulture() { return Engine::Current().config().deviceCulture; }
const std::string& Application::version() { return A().version; }
int Application::versionCode() { return A().versionCode; }
int Application::targetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }
const std::filesystem::path& Application::persistentDataPath() { return A().persistentDataPath; }
bool Application::isFocused() { return A().focused; }
SystemLanguage Application::systemLanguage() { return Engine::Current().config().systemLanguage; }
// TryCurrent is tested first because A() goes through Engine::Current(); with no engine the answer
// is simply false.
bool Application::isPlaying() { return Engine::TryCurrent() != nullptr && !A().quitting; }
void Application::OpenURL(const std::string& url) { A().openedUrls.push_back(url); }
const std::vector<std::string>& Application::openedUrls() { return A().openedUrls; }
void Application::Quit() { Engine::Current().Quit(); }
bool Application::quitRequested() { return A().quitRequested; }

int Screen::width() { return A().screenWidth; }
int Screen::height() { return A().screenHeight; }
void Screen::SetResolution(int width, int height) {
    // Only the recorded size changes; width() and height() return it from the next call on.
    A().screenWidth = width;
    A().screenHeight = height;
}
float Screen::dpi() { return Engine::Current().config().screenDpi; }
int Screen::sleepTimeout() { return A().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { A().sleepTimeout = value; }

}  // namespace engine
