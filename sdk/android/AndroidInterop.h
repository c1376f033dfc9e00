#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

// The engine's interop with Android classes, as the game sees it: objects made by
// class name, methods called by name, and proxies that implement an Android
// interface by name. There is no Java here: each class name the game uses is a
// registered C++ stand-in, and the maker's plugins are registered by default.
namespace sdk::android {

class AndroidJavaProxy;
class AndroidJavaObject;

// One argument or result of a Java call: null, boolean, int, long, double, String, an
// interface proxy, or an object (a record handed to a plugin).
using JavaValue = std::variant<std::monostate, bool, int, std::int64_t, double, std::string,
                               std::shared_ptr<AndroidJavaProxy>, std::shared_ptr<AndroidJavaObject>>;
using JavaArgs = std::vector<JavaValue>;

// What Java would throw: an unknown class or method, arguments of the wrong kind.
// Reaching it is a set-up error of the build (a plugin missing or misnamed).
class AndroidJavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Implements a Java interface (by its full name) in game code. The plugin calls it
// by method name, possibly from its own thread.
class AndroidJavaProxy {
public:
    explicit AndroidJavaProxy(std::string javaInterface) : javaInterface_(std::move(javaInterface)) {}
    virtual ~AndroidJavaProxy() = default;
    const std::string& javaInterface() const { return javaInterface_; }
    // An unknown method throws AndroidJavaException.
    virtual JavaValue Invoke(const std::string& methodName, const JavaArgs& args) = 0;

private:
    std::string javaInterface_;
};

// The C++ side of one object of a registered class.
class JavaInstance {
public:
    virtual ~JavaInstance() = default;
    // Unknown methods and wrong arguments throw AndroidJavaException.
    virtual JavaValue Call(const std::string& methodName, const JavaArgs& args) = 0;
    // Sets a field by name. A class without that field, or a value of another Java type than
    // the field's, throws AndroidJavaException; a class without fields has none to set.
    virtual void SetField(const std::string& fieldName, const JavaValue& value);
};

// A registered class: how to construct an object, and its static methods.
struct JavaClassDefinition {
    std::function<std::shared_ptr<JavaInstance>(const JavaArgs&)> construct;
    std::function<JavaValue(const std::string& methodName, const JavaArgs&)> callStatic;
};

// The registry of classes by name. The maker's plugins are in it from the start and
// again after every engine reset; tests may register or replace classes.
class AndroidInterop {
public:
    static void RegisterClass(const std::string& className, JavaClassDefinition definition);
    static void UnregisterClass(const std::string& className);
    static bool HasClass(const std::string& className);
    // Throws AndroidJavaException for an unknown class.
    static JavaClassDefinition FindClass(const std::string& className);
};

namespace detail {
template <class R>
R ConvertResult(const JavaValue& value, const std::string& methodName) {
    if constexpr (std::is_void_v<R>) {
        (void)value;
        (void)methodName;
    } else {
        if (const R* r = std::get_if<R>(&value)) return *r;
        throw AndroidJavaException("method " + methodName + " did not answer the expected type");
    }
}
}  // namespace detail

// An object of a registered class.
class AndroidJavaObject {
public:
    // Throws AndroidJavaException when the class is unknown or cannot be constructed.
    explicit AndroidJavaObject(const std::string& className, JavaArgs args = {});

    const std::string& className() const { return className_; }

    template <class R = void>
    R Call(const std::string& methodName, JavaArgs args = {}) {
        return detail::ConvertResult<R>(instance_->Call(methodName, args), methodName);
    }

    // Sets a field by name with its Java type: int, long (std::int64_t), String or boolean,
    // each its own type (an int never fills a long field). An unknown field or another type
    // than the field's throws AndroidJavaException.
    template <class T>
    void Set(const std::string& fieldName, const T& value) {
        static_assert(std::is_same_v<T, int> || std::is_same_v<T, std::int64_t> ||
                          std::is_same_v<T, std::string> || std::is_same_v<T, bool>,
                      "a field is set as int, std::int64_t (long), std::string (String) or bool (boolean)");
        instance_->SetField(fieldName, JavaValue(value));
    }
    void Set(const std::string& fieldName, const char* value) { Set(fieldName, std::string(value)); }

    // The C++ side of the object, for the stand-in that receives it as an argument.
    const std::shared_ptr<JavaInstance>& instance() const { return instance_; }

private:
    std::string className_;
    std::shared_ptr<JavaInstance> instance_;
};

// A registered class, for its static methods.
class AndroidJavaClass {
public:
    // Throws AndroidJavaException when the class is unknown.
    explicit AndroidJavaClass(const std::string& className);

    const std::string& className() const { return className_; }

    template <class R = void>
    R CallStatic(const std::string& methodName, JavaArgs args = {}) {
        if (!definition_.callStatic) throw AndroidJavaException(className_ + " has no static methods");
        return detail::ConvertResult<R>(definition_.callStatic(methodName, args), methodName);
    }

private:
    std::string className_;
    JavaClassDefinition definition_;
};

}  // namespace sdk::android
