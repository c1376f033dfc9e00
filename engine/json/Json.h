#pragma once

// JSON for plain records, in two read policies and one writer, all driven by one field
// list per record.
//
// Declaring a record (at namespace scope, in the record's own namespace):
//
//     struct BikePart {
//         int partType{};
//         int partId{};
//     };
//     ENGINE_JSON_FIELDS(BikePart, partType, partId)
//
//     struct Reward {
//         std::string reward_type;
//         int reward_amount{};
//         std::optional<LootboxReward> lootboxReward;   // absent unless the reply has it
//     };
//     ENGINE_JSON_FIELDS(Reward, reward_type, reward_amount, lootboxReward)
//
// The member names are the JSON keys, and the list gives the write order. Members left
// out of the list (caches, derived values) are neither read nor written. A record whose
// keys differ from its member names (aliases) lists its fields by hand:
//
//     inline constexpr auto EngineJsonFields(const AgeTagConfig*) {
//         return std::tuple{engine::JsonField("systemenabled", &AgeTagConfig::SystemEnabled),
//                           engine::JsonField("esrb", &AgeTagConfig::ESRB)};
//     }
//
// Using it:
//
//     std::string body = engine::JsonUtility::ToJson(part);          // {"partType":1,"partId":4}
//     std::string file = engine::JsonUtility::ToJson(doc, true);     // pretty, 4-space indent
//
//     auto reward = engine::JsonUtility::FromJson<MatchReward>(text);  // field-name utility
//     auto profile = engine::JsonMapper::Deserialize<PrefsData>(text);  // object mapper
//     if (!profile) OnFail(text);                 // profile.error() says what and where
//     else use(*profile);                         // or std::make_shared<PrefsData>(profile.take())
//
// The two read policies:
//   JsonUtility (the engine's field-name utility): a missing key, a null or a value of the
//     wrong type leaves the field as the record's default; nested records are read into
//     the by-value member. Only text that is not JSON at all (or whose top level is not an
//     object) fails.
//   JsonMapper (the object mapper): a missing key leaves the default; null or a missing
//     key makes a std::optional / std::shared_ptr absent; null empties a string, list,
//     map or record; a value of the wrong type, a null for a number or bool, an integer
//     out of range or a fraction for an integer member fails the whole parse.
//   Both ignore keys the record does not list. Neither throws.
//
// The writer (shared by both): keys in field-list order, compact or pretty; enums as
// their numbers; by-value nested records always written; absent std::optional /
// std::shared_ptr members left out; floats in their shortest round-trip text (12.6f is
// written 12.6, not 12.600000381469727); 64-bit integers (ticks) written and read as
// integers, never through a double. A float that is not finite is written null.
//
// Member types: bool, the integer types, enums, float, double, std::string,
// std::vector<T>, std::optional<T>, std::shared_ptr<T>, std::map<std::string, T> and
// records with a field list; nested as deep as wanted.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// One entry of a field list: the JSON key and the member it maps to.
template <class T, class M>
struct JsonField {
    constexpr JsonField(std::string_view key, M T::*m) : name(key), member(m) {}
    std::string_view name;
    M T::*member;
};

// A parse outcome: the value, or what went wrong and where.
template <class T>
class JsonResult {
public:
    static JsonResult Success(T value) {
        JsonResult r;
        r.value_.emplace(std::move(value));
        return r;
    }
    static JsonResult Failure(std::string error) {
        JsonResult r;
        r.error_ = std::move(error);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    // Moves the value out (only when ok()).
    T take() { return std::move(*value_); }
    // Empty when ok(); otherwise e.g. "$.bikeParts[2].partType: expected a number, got string".
    const std::string& error() const { return error_; }

private:
    std::optional<T> value_;
    std::string error_;
};

namespace json_detail {

// The field-list macro, expanded once per member (up to 256 members).
#define ENGINE_JSON_PARENS ()
#define ENGINE_JSON_EXPAND(...) ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND4(...) ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND3(...) ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND2(...) ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND1(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH(T, ...) __VA_OPT__(ENGINE_JSON_EXPAND(ENGINE_JSON_FOR_EACH_HELPER(T, __VA_ARGS__)))
#define ENGINE_JSON_FOR_EACH_HELPER(T, m, ...) \
    ::engine::JsonField(#m, &T::m) __VA_OPT__(, ENGINE_JSON_FOR_EACH_AGAIN ENGINE_JSON_PARENS(T, __VA_ARGS__))
#define ENGINE_JSON_FOR_EACH_AGAIN() ENGINE_JSON_FOR_EACH_HELPER

}  // namespace json_detail

// Declares the field list of a record: its members, by name, in write order.
#define ENGINE_JSON_FIELDS(Type, ...)                                          \
    [[maybe_unused]] inline constexpr auto EngineJsonFields(const Type*) {     \
        return std::tuple{ENGINE_JSON_FOR_EACH(Type, __VA_ARGS__)};            \
    }

namespace json_detail {

using Json = nlohmann::json;

template <class T>
concept Record = requires(const T* p) { EngineJsonFields(p); };

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
constexpr bool kNullable = IsOptional<T>::value || IsShared<T>::value;
// Members that hold "nothing" when the mapper meets null (value types fail instead).
template <class T>
constexpr bool kEmptiable = std::is_same_v<T, std::string> || IsVector<T>::value || IsStringMap<T>::value ||
                            Record<T>;

enum class Policy { Utility, Mapper };

struct ReadContext {
    Policy policy;
    std::string message;
    std::vector<std::string> path;  // innermost first, filled while unwinding

    // A value of the wrong kind: the utility keeps the default and goes on, the mapper fails.
    bool Mismatch(std::string_view expected, const Json& j);
    bool Fail(std::string text) {
        message = std::move(text);
        return false;
    }
    std::string Describe() const;
};

const char* KindName(const Json& j);
// Parses text into a document; false with a message for text that is not acceptable JSON
// (malformed, too large, nested too deep).
bool ParseDocument(std::string_view text, Json& out, std::string& error);

bool ReadInt64(const Json& j, std::int64_t& out);
bool ReadUInt64(const Json& j, std::uint64_t& out);

template <class T>
bool ReadValue(const Json& j, T& out, ReadContext& ctx);

template <class T>
bool ReadNull(T& out, ReadContext& ctx) {
    if constexpr (IsOptional<T>::value || IsShared<T>::value) {
        out.reset();
        return true;
    } else if (ctx.policy == Policy::Utility) {
        return true;
    } else if constexpr (kEmptiable<T>) {
        out = T{};
        return true;
    } else {
        return ctx.Fail("null where a value is required");
    }
}

template <class T>
bool ReadRecord(const Json& j, T& out, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Mismatch("an object", j);
    bool ok = true;
    std::apply(
        [&](const auto&... field) {
            auto one = [&](const auto& f) {
                if (!ok) return;
                auto it = j.find(f.name);
                if (it == j.end()) return;
                auto& member = out.*(f.member);
                bool fieldOk = it->is_null() ? ReadNull(member, ctx) : ReadValue(*it, member, ctx);
                if (!fieldOk) {
                    ctx.path.push_back("." + std::string(f.name));
                    ok = false;
                }
            };
            (one(field), ...);
        },
        EngineJsonFields(static_cast<const T*>(nullptr)));
    return ok;
}

template <class T>
bool ReadValue(const Json& j, T& out, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return ctx.Mismatch("a boolean", j);
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        // Enums travel as their numbers; a utility mismatch leaves `raw` (and so `out`) as it was.
        using U = std::underlying_type_t<T>;
        U raw = static_cast<U>(out);
        if (!ReadValue(j, raw, ctx)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number()) return ctx.Mismatch("a number", j);
        if constexpr (std::is_signed_v<T>) {
            std::int64_t v = 0;
            if (!ReadInt64(j, v) || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
                return ctx.Mismatch("an integer in range", j);
            out = static_cast<T>(v);
        } else {
            std::uint64_t v = 0;
            if (!ReadUInt64(j, v) || v > std::numeric_limits<T>::max()) return ctx.Mismatch("an integer in range", j);
            out = static_cast<T>(v);
        }
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return ctx.Mismatch("a number", j);
        double d = j.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            // Above FLT_MAX plus half its last step the value would not round to a float.
            if (!(std::fabs(d) < 3.4028235677973366e38)) return ctx.Mismatch("a number in range", j);
        }
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return ctx.Mismatch("a string", j);
        out = j.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type v{};
        if (!ReadValue(j, v, ctx)) return false;
        out = std::move(v);
        return true;
    } else if constexpr (IsShared<T>::value) {
        auto v = std::make_shared<typename T::element_type>();
        if (!ReadValue(j, *v, ctx)) return false;
        out = std::move(v);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return ctx.Mismatch("an array", j);
        T result;
        result.reserve(j.size());
        std::size_t index = 0;
        for (const auto& element : j) {
            typename T::value_type v{};
            bool elementOk = element.is_null() ? ReadNull(v, ctx) : ReadValue(element, v, ctx);
            if (!elementOk) {
                ctx.path.push_back("[" + std::to_string(index) + "]");
                return false;
            }
            result.push_back(std::move(v));
            ++index;
        }
        out = std::move(result);
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        if (!j.is_object()) return ctx.Mismatch("an object", j);
        T result;
        for (auto it = j.begin(); it != j.end(); ++it) {
            typename T::mapped_type v{};
            bool entryOk = it->is_null() ? ReadNull(v, ctx) : ReadValue(*it, v, ctx);
            if (!entryOk) {
                ctx.path.push_back("[\"" + it.key() + "\"]");
                return false;
            }
            result.emplace(it.key(), std::move(v));
        }
        out = std::move(result);
        return true;
    } else if constexpr (Record<T>) {
        return ReadRecord(j, out, ctx);
    } else {
        static_assert(sizeof(T) == 0, "this member type has no JSON form; give the record a field list");
    }
}

template <class T>
JsonResult<T> Read(std::string_view text, Policy policy, T initial) {
    Json doc;
    std::string error;
    if (!ParseDocument(text, doc, error)) return JsonResult<T>::Failure(std::move(error));
    if (policy == Policy::Utility && !doc.is_object())
        return JsonResult<T>::Failure(std::string("$: expected an object, got ") + KindName(doc));
    if (doc.is_null()) {
        if constexpr (kNullable<T>) {
            initial.reset();
            return JsonResult<T>::Success(std::move(initial));
        } else {
            return JsonResult<T>::Failure("$: expected a value, got null");
        }
    }
    ReadContext ctx{policy, {}, {}};
    bool ok = ReadValue(doc, initial, ctx);
    if (!ok) return JsonResult<T>::Failure(ctx.Describe());
    return JsonResult<T>::Success(std::move(initial));
}

// The writer.
class Writer {
public:
    explicit Writer(bool pretty) : pretty_(pretty) {}
    std::string& out() { return out_; }

    void Bool(bool v) { out_ += v ? "true" : "false"; }
    void Null() { out_ += "null"; }
    void Int(std::int64_t v);
    void UInt(std::uint64_t v);
    void Float(float v);
    void Double(double v);
    void String(std::string_view s);

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // Before each key of an object / element of an array.
    void Key(std::string_view key);
    void Element();

private:
    void Open(char c);
    void Close(char c);
    void NewLine();

    std::string out_;
    bool pretty_;
    int depth_ = 0;
    std::vector<bool> hasItems_;
};

template <class T>
void WriteValue(Writer& w, const T& v);

template <class T>
bool IsAbsent(const T& v) {
    if constexpr (IsOptional<T>::value)
        return !v.has_value();
    else if constexpr (IsShared<T>::value)
        return v == nullptr;
    else
        return false;
}

template <class T>
void WriteRecord(Writer& w, const T& v) {
    w.BeginObject();
    std::apply(
        [&](const auto&... field) {
            auto one = [&](const auto& f) {
                const auto& member = v.*(f.member);
                if (IsAbsent(member)) return;
                w.Key(f.name);
                WriteValue(w, member);
            };
            (one(field), ...);
        },
        EngineJsonFields(static_cast<const T*>(nullptr)));
    w.EndObject();
}

template <class T>
void WriteValue(Writer& w, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(v);
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(w, static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            w.Int(static_cast<std::int64_t>(v));
        else
            w.UInt(static_cast<std::uint64_t>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        w.Float(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        w.Double(static_cast<double>(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(v);
    } else if constexpr (kNullable<T>) {
        if (IsAbsent(v))
            w.Null();
        else
            WriteValue(w, *v);
    } else if constexpr (IsVector<T>::value) {
        w.BeginArray();
        for (const auto& e : v) {
            w.Element();
            WriteValue(w, static_cast<const typename T::value_type&>(e));
        }
        w.EndArray();
    } else if constexpr (IsStringMap<T>::value) {
        w.BeginObject();
        for (const auto& [key, value] : v) {
            w.Key(key);
            WriteValue(w, value);
        }
        w.EndObject();
    } else if constexpr (Record<T>) {
        WriteRecord(w, v);
    } else {
        static_assert(sizeof(T) == 0, "this member type has no JSON form; give the record a field list");
    }
}

}  // namespace json_detail

// The engine's field-name JSON utility.
class JsonUtility {
public:
    // Compact by default; pretty output indents by 4 spaces.
    template <class T>
    static std::string ToJson(const T& value, bool pretty = false) {
        json_detail::Writer w(pretty);
        json_detail::WriteValue(w, value);
        return std::move(w.out());
    }
    // A fresh record filled from the text's object: missing keys, nulls and wrong types
    // keep the record's defaults.
    template <class T>
    static JsonResult<T> FromJson(std::string_view text) {
        return json_detail::Read<T>(text, json_detail::Policy::Utility, T{});
    }
    // Overwrites only the fields the text carries; `target` is unchanged on failure.
    template <class T>
    static bool FromJsonOverwrite(std::string_view text, T& target, std::string* error = nullptr) {
        auto r = json_detail::Read<T>(text, json_detail::Policy::Utility, target);
        if (!r) {
            if (error) *error = r.error();
            return false;
        }
        target = r.take();
        return true;
    }
};

// The JSON object mapper.
class JsonMapper {
public:
    // T may be a record, a list (a JSON array at the top), a map, a std::shared_ptr or a plain value.
    template <class T>
    static JsonResult<T> Deserialize(std::string_view text) {
        return json_detail::Read<T>(text, json_detail::Policy::Mapper, T{});
    }
    template <class T>
    static std::string Serialize(const T& value, bool pretty = false) {
        return JsonUtility::ToJson(value, pretty);
    }
};

}  // namespace engine
