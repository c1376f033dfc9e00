/*
 * Holds the fields of a simulated Java object as named, typed values and refuses access by a wrong
 * name or type with an exception. Definition gives a class whose constructor makes such records,
 * SetField fills them by name, From recovers the record from an argument, and the typed getters
 * read it. Values enter only through DefaultOf or a checked SetField, so a stored value matches
 * its declared type, which the getters rely on.
 */
#include "sdk/android/JavaRecord.h"

namespace sdk::android {

const char* JavaTypeName(JavaType type) {
    switch (type) {
        case JavaType::Int:
            return "int";
        case JavaType::Long:
            return "long";
        case JavaType::String:
            return "String";
        case JavaType::Boolean:
            return "boolean";
    }
    return "?";
}

// The match is exact, with no widening: an int is refused for a Long field. monostate stands for
// null, which only String accepts.
bool IsOfType(const JavaValue& value, JavaType type) {
    switch (type) {
        case JavaType::Int:
            return std::holds_alternative<int>(value);
        case JavaType::Long:
            return std::holds_alternative<std::int64_t>(value);
        case JavaType::String:
            return std::holds_alternative<std::string>(value) ||
                   std::holds_alternative<std::monostate>(value);
        case JavaType::Boolean:
            return std::holds_alternative<bool>(value);
    }
    return false;
}

namespace {

JavaValue DefaultOf(JavaType type) {
    switch (type) {
        case JavaType::Int:
            return 0;
        case JavaType::Long:
            // Spelt as 64 bits because a plain 0 would be stored as an int and GetLong would
            // throw.
            return std::int64_t{0};
        case JavaType::Boolean:
            return false;
        case JavaType::String:
            break;
    }
    return std::monostate{};
}

}  // namespace

JavaRecord::JavaRecord(std::string className, const std::vector<std::pair<std::string, JavaType>>& fields)
    : className_(std::move(className)) {
    fields_.reserve(fields.size());
    for (const auto& [name, type] : fields) fields_.push_back({name, type, DefaultOf(type)});
}

JavaValue JavaRecord::Call(const std::string& methodName, const JavaArgs&) {
    throw AndroidJavaException("java.lang.NoSuchMethodError: " + className_ + "." + methodName);
}

void JavaRecord::SetField(const std::string& fieldName, const JavaValue& value) {
    for (Field& f : fields_) {
        if (f.name != fieldName) continue;
        // Checked before assigning, so a refused set leaves the old value in place.
        if (!IsOfType(value, f.type))
            throw AndroidJavaException("java.lang.NoSuchFieldError: " + className_ + "." + fieldName +
                                       " is " + JavaTypeName(f.type) + ", set with another type");
        f.value = value;
        return;
    }
    throw AndroidJavaException("java.lang.NoSuchFieldError: " + className_ + "." + fieldName);
}

// Shared by the getters: the first field of that name decides, and its declared type must equal
// the requested one, so the std::get that follows finds the type it expects. The reference points
// into fields_ and must not outlive the record.
const JavaRecord::Field& JavaRecord::Find(const std::string& fieldName, JavaType type) const {
    for (const Field& f : fields_) {
        if (f.name != fieldName) continue;
        if (f.type != type)
            throw AndroidJavaException("java.lang.NoSuchFieldError: " + className_ + "." + fieldName +
                                       " is " + JavaTypeName(f.type) + ", not " + JavaTypeName(type));
        return f;
    }
    throw AndroidJavaException("java.lang.NoSuchFieldError: " + className_ + "." + fieldName);
}

int JavaRecord::GetInt(const std::string& fieldName) const {
    return std::get<int>(Find(fieldName, JavaType::Int).value);
}
std::int64_t JavaRecord::GetLong(const std::string& fieldName) const {
    return std::get<std::int64_t>(Find(fieldName, JavaType::Long).value);
}
std::string JavaRecord::GetString(const std::string& fieldName) const {
    const JavaValue& v = Find(fieldName, JavaType::String).value;
    // An unset or null String holds monostate, so get_if is used where std::get would throw.
    const std::string* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}
bool JavaRecord::GetBoolean(const std::string& fieldName) const {
    return std::get<bool>(Find(fieldName, JavaType::Boolean).value);
}

JavaClassDefinition JavaRecord::Definition(std::string className,
                                           std::vector<std::pair<std::string, JavaType>> fields) {
    JavaClassDefinition def;
    // Captures copies, since the definition outlives this call and may construct many records.
    def.construct = [className, fields](const JavaArgs& args) -> std::shared_ptr<JavaInstance> {
        if (!args.empty())
            throw AndroidJavaException("java.lang.NoSuchMethodError: " + className +
                                       " is constructed with no arguments");
        return std::make_shared<JavaRecord>(className, fields);
    };
    return def;
}

// The returned pointer is borrowed from the object inside value, so it must not be kept after that
// object goes. A record of another class also gives null.
const JavaRecord* JavaRecord::From(const JavaValue& value, const std::string& className) {
    const auto* object = std::get_if<std::shared_ptr<AndroidJavaObject>>(&value);
    if (!object || !*object) return nullptr;
    const auto* record = dynamic_cast<const JavaRecord*>((*object)->instance().get());
    return record && record->className() == className ? record : nullptr;
}

}  // namespace sdk::android
