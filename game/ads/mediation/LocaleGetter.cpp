/*
 * Asks a static method of the plugin's Java class for the locale, through a wrapper made on first
 * use; the engine's static reset drops it, and the next GetLocale makes a new one.
 */
#include "game/ads/mediation/LocaleGetter.h"

#include "engine/core/StaticReset.h"

namespace QEL::Ads::Internal {

namespace {
std::unique_ptr<AndroidJavaClassCustom>& JavaClass() {
    static std::unique_ptr<AndroidJavaClassCustom> javaClass;
    return javaClass;
}
[[maybe_unused]] const bool resetRegistered = engine::RegisterStaticReset([] { JavaClass().reset(); });
}  // namespace

void LocaleGetter::Init() { JavaClass() = std::make_unique<AndroidJavaClassCustom>(kPluginClass); }

std::string LocaleGetter::GetLocale() {
    if (!JavaClass()) Init();
    return JavaClass()->CallStatic<std::string>("getCurrentLocaleString");
}

bool LocaleGetter::initialized() { return JavaClass() != nullptr; }

}  // namespace QEL::Ads::Internal
