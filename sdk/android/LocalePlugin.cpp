/*
 * Answers one static Java method with the device culture held by the engine, read at each call;
 * another name or any argument throws NoSuchMethodError.
 */
#include "sdk/android/LocalePlugin.h"

#include "engine/core/Application.h"

namespace sdk::android {

JavaClassDefinition LocalePlugin::Definition() {
    JavaClassDefinition def;
    def.callStatic = [](const std::string& methodName, const JavaArgs& args) -> JavaValue {
        if (methodName != "getCurrentLocaleString" || !args.empty())
            throw AndroidJavaException("java.lang.NoSuchMethodError: " + methodName);
        return engine::Application::deviceCulture();
    };
    return def;
}

}  // namespace sdk::android
