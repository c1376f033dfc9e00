#pragma once

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/BoolText.h"

// The payload kinds and reply contracts of the backend calls. Payloads are written on
// the caller's thread; replies are read on the worker thread.
namespace QEL::Firebase::Core::Payloads {

// A request record: compact JSON, keys in declaration order, enums as numbers.
template <class T>
std::string RequestRecord(const T& record) {
    return engine::JsonUtility::ToJson(record);
}

// An integer as decimal text.
inline std::string Number(std::int32_t value) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace QEL::Firebase::Core::Payloads

namespace QEL::Firebase::Core::Replies {

// A record read by the JSON object mapper, held shared so that every receiver holds the
// very object the reply carried. A value of the wrong type anywhere, or a reply that is
// not an object (null included), fails the whole reply: no half-read record gets out.
template <class T>
ParsedReply<std::shared_ptr<T>> MappedShared(const std::string& text) {
    auto result = engine::JsonMapper::Deserialize<T>(text);
    if (!result) return ParsedReply<std::shared_ptr<T>>::Fail(result.error());
    return ParsedReply<std::shared_ptr<T>>::Ok(std::make_shared<T>(result.take()));
}

// A record or a list read by the JSON object mapper, held by value.
template <class T>
ParsedReply<T> Mapped(const std::string& text) {
    auto result = engine::JsonMapper::Deserialize<T>(text);
    if (!result) return ParsedReply<T>::Fail(result.error());
    return ParsedReply<T>::Ok(result.take());
}

// A mapped reply that carries a whole new profile in `userData`. One without a profile is
// not read, so that nothing installs an empty profile in place of the player's.
template <class T>
ParsedReply<T> MappedWithProfile(const std::string& text) {
    ParsedReply<T> parsed = Mapped<T>(text);
    if (parsed.value && !parsed.value->userData) return ParsedReply<T>::Fail("no userData");
    return parsed;
}

// A record read by the engine's field-name utility: missing keys and values of the
// wrong type keep their defaults; only a reply that is not a JSON object fails.
template <class T>
ParsedReply<T> EngineParsed(const std::string& text) {
    auto result = engine::JsonUtility::FromJson<T>(text);
    if (!result) return ParsedReply<T>::Fail(result.error());
    return ParsedReply<T>::Ok(result.take());
}

// The reply text as it came (empty when the result carried no data value).
inline ParsedReply<std::string> RawText(const std::string& text) {
    return ParsedReply<std::string>::Ok(text);
}

// A boolean text: true or false in any letter case, white space around it ignored. Any
// other text, the empty text of a missing value included, does not read.
inline ParsedReply<bool> Boolean(const std::string& text) {
    if (auto value = kordavin::ParseBoolText(text)) return ParsedReply<bool>::Ok(*value);
    return ParsedReply<bool>::Fail("not a boolean");
}

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A decimal integer with an optional sign and white space around it, within 32 bits.
inline bool ReadInteger(std::string_view text, std::int32_t& out) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// An integer reply, read as ReadInteger reads it.
inline ParsedReply<std::int32_t> Integer(const std::string& text) {
    std::int32_t value = 0;
    return ReadInteger(text, value) ? ParsedReply<std::int32_t>::Ok(value)
                                    : ParsedReply<std::int32_t>::Fail("not an integer");
}

}  // namespace QEL::Firebase::Core::Replies
