#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "sdk/android/AndroidInterop.h"

namespace QEL::Ads::Internal {

// A static call answered with a value of another type than the caller asked for.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Static calls on an Android class named at run time. The engine's interop with Android
// classes is looked up once; where the platform has none, the calls do nothing and typed
// calls give the type's default value, so the library needs nothing Android-only to build.
class AndroidJavaClassCustom {
public:
    static constexpr std::string_view LogTag = "[AndroidJavaClassCustom] ";

    // Binds the class when the interop exists (an unknown class is the build's set-up error
    // and throws); otherwise only warns.
    explicit AndroidJavaClassCustom(const std::string& className);

    // Looks the interop up; without one it reports an error and the calls stay empty.
    static void SetType();
    static bool HasType();

    // Calls the static method; does nothing without the interop.
    void CallStatic(const std::string& methodName, const sdk::android::JavaArgs& args = {});
    // The same with a typed result: the default value without the interop or when the method
    // answers nothing; InvalidCastError when it answers another type.
    template <class T>
    T CallStatic(const std::string& methodName, const sdk::android::JavaArgs& args = {}) {
        std::optional<sdk::android::JavaValue> value = CallStaticValue(methodName, args);
        if (!value || std::holds_alternative<std::monostate>(*value)) return T{};
        if (const T* result = std::get_if<T>(&*value)) return *result;
        throw InvalidCastError(methodName + " of " + className_ + " did not answer the type asked for");
    }

    // Whether this object is bound to its Android class.
    bool bound() const { return obj.has_value(); }

private:
    std::optional<sdk::android::JavaValue> CallStaticValue(const std::string& methodName,
                                                           const sdk::android::JavaArgs& args);

    std::string className_;
    std::optional<sdk::android::AndroidJavaClass> obj;
};

}  // namespace QEL::Ads::Internal
