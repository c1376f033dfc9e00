#pragma once

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/json/Json.h"
#include "game/backend/FbFunctions.h"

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
    return std::string(buffer, end);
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

}  // namespace QEL::Firebase::Core::Replies
