#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sdk/android/AndroidInterop.h"

namespace sdk::android {

// The Java types a record's field can have.
enum class JavaType { Int, Long, String, Boolean };
const char* JavaTypeName(JavaType type);
// Whether a value is of that Java type (a String field also takes null).
bool IsOfType(const JavaValue& value, JavaType type);

// An object of a plain Java record class: made with no arguments, its fields declared with
// their types and set by name, no methods. A field not set yet holds Java's default (0,
// false, null).
class JavaRecord final : public JavaInstance {
public:
    struct Field {
        std::string name;
        JavaType type;
        JavaValue value;
    };

    JavaRecord(std::string className, const std::vector<std::pair<std::string, JavaType>>& fields);

    JavaValue Call(const std::string& methodName, const JavaArgs& args) override;
    void SetField(const std::string& fieldName, const JavaValue& value) override;

    const std::string& className() const { return className_; }
    // In declaration order.
    const std::vector<Field>& fields() const { return fields_; }
    // Unknown fields and other types throw AndroidJavaException.
    int GetInt(const std::string& fieldName) const;
    std::int64_t GetLong(const std::string& fieldName) const;
    // Null reads as the empty text.
    std::string GetString(const std::string& fieldName) const;
    bool GetBoolean(const std::string& fieldName) const;

    // A registered class of such records.
    static JavaClassDefinition Definition(std::string className,
                                          std::vector<std::pair<std::string, JavaType>> fields);
    // The record behind an object argument: null when the value is no object of `className`.
    static const JavaRecord* From(const JavaValue& value, const std::string& className);

private:
    const Field& Find(const std::string& fieldName, JavaType type) const;

    std::string className_;
    std::vector<Field> fields_;
};

}  // namespace sdk::android
