#pragma once

// A record's JSON field list: all that a header declaring a record needs. Reading and
// writing (engine/json/Json.h) is left to the source files that do it, so that a header
// full of records stays cheap to include.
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
// A hand-written list may also ask for an absent optional member to be written as null
// (engine::JsonAbsent::WriteNull), for documents where a missing key and null differ.
//
// Member types: bool, the integer types, enums, float, double, std::string,
// std::vector<T>, std::optional<T>, std::shared_ptr<T>, std::map<std::string, T> and
// records with a field list; nested as deep as wanted.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace engine {

// How an absent std::optional / std::shared_ptr member is written: left out (the default),
// or as null where a reader tells a missing key from null.
enum class JsonAbsent { LeaveOut, WriteNull };

// One entry of a field list: the JSON key and the member it maps to.
template <class T, class M>
struct JsonField {
    constexpr JsonField(std::string_view key, M T::*m, JsonAbsent whenAbsent = JsonAbsent::LeaveOut)
        : name(key), member(m), absent(whenAbsent) {}
    std::string_view name;
    M T::*member;
    JsonAbsent absent;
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

}  // namespace engine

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

// Declares the field list of a record: its members, by name, in write order.
#define ENGINE_JSON_FIELDS(Type, ...)                                          \
    [[maybe_unused]] inline constexpr auto EngineJsonFields(const Type*) {     \
        return std::tuple{ENGINE_JSON_FOR_EACH(Type, __VA_ARGS__)};            \
    }
