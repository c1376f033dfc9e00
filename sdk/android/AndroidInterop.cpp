/*
 * Keeps a map from Java class name to the C++ functions that stand in for that class, behind one
 * mutex. AndroidJavaObject and AndroidJavaClass look their class up here by name when they are
 * built. The default plugins are put in on the first use of the map, and on the first use after
 * each reset.
 */
#include "sdk/android/AndroidInterop.h"

#include <map>
#include <mutex>

#include "engine/core/StaticReset.h"
#include "sdk/android/ConnectivityPlugin.h"
#include "sdk/android/LocalePlugin.h"
#include "sdk/android/NotificationPlugin.h"
#include "sdk/android/TopViewCheckerPlugin.h"
#include "sdk/android/VersionCodePlugin.h"

namespace sdk::android {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, JavaClassDefinition> classes;
    bool defaultsInstalled = false;
};

// Built on first call, so it is ready even for a caller that runs during static initialisation.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The maker's plugins that this build ships. Each plugin module adds its line here.
void InstallDefaults(std::map<std::string, JavaClassDefinition>& classes) {
    classes[ConnectivityPlugin::kBridgeClass] = ConnectivityPlugin::Definition();
    classes[VersionCodePlugin::kPluginClass] = VersionCodePlugin::Definition();
    classes[LocalePlugin::kPluginClass] = LocalePlugin::Definition();
    classes[NotificationPlugin::kPluginClass] = NotificationPlugin::Definition();
    classes[TopViewCheckerPlugin::kPluginClass] = TopViewCheckerPlugin::Definition();
    classes[NotificationPlugin::kNotifDataClass] = NotificationPlugin::NotifDataDefinition();
    classes[NotificationPlugin::kChannelDataClass] = NotificationPlugin::ChannelDataDefinition();
}

// The caller must hold r.mutex. Since the defaults go in before the map is handed out, a class
// registered by a test replaces a default instead of being overwritten by it, and an unregistered
// default stays away until the reset.
std::map<std::string, JavaClassDefinition>& Classes(Registry& r) {
    if (!r.defaultsInstalled) {
        InstallDefaults(r.classes);
        r.defaultsInstalled = true;
    }
    return r.classes;
}

const bool kRegistryReset = engine::RegisterStaticReset([] {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.classes.clear();
    // Cleared together with the map; left true, the defaults would not come back.
    r.defaultsInstalled = false;
});

}  // namespace

void AndroidInterop::RegisterClass(const std::string& className, JavaClassDefinition definition) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    Classes(r)[className] = std::move(definition);
}

void AndroidInterop::UnregisterClass(const std::string& className) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    Classes(r).erase(className);
}

bool AndroidInterop::HasClass(const std::string& className) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return Classes(r).count(className) > 0;
}

JavaClassDefinition AndroidInterop::FindClass(const std::string& className) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto& classes = Classes(r);
    auto it = classes.find(className);
    if (it == classes.end()) throw AndroidJavaException("java.lang.ClassNotFoundException: " + className);
    // Returns a copy, so the caller can use it after the lock is released and later changes to the
    // registry do not touch it.
    return it->second;
}

// The answer of a class without fields; one that has fields overrides this.
void JavaInstance::SetField(const std::string& fieldName, const JavaValue&) {
    throw AndroidJavaException("java.lang.NoSuchFieldError: " + fieldName);
}

AndroidJavaObject::AndroidJavaObject(const std::string& className, JavaArgs args) : className_(className) {
    auto definition = AndroidInterop::FindClass(className);
    if (!definition.construct) throw AndroidJavaException(className + " cannot be constructed");
    // Runs outside the registry's lock, so a constructor may itself look up or create other
    // classes. A null result means the arguments were not accepted, and throwing here keeps
    // instance_ non-null for Call and Set.
    instance_ = definition.construct(args);
    if (!instance_) throw AndroidJavaException(className + ": no constructor takes these arguments");
}

// The definition is fetched once, so this object keeps working with it after the class is replaced
// or unregistered.
AndroidJavaClass::AndroidJavaClass(const std::string& className)
    : className_(className), definition_(AndroidInterop::FindClass(className)) {}

}  // namespace sdk::android
