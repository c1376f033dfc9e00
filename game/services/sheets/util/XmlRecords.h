#pragma once

// XML for plain records, over the same field lists that drive the engine's JSON
// (ENGINE_JSON_FIELDS): one element per member, named by it, in list order; a list is an
// element holding one element per item, named after the item's type; a record is an
// element holding its members. Absent optional members are left out. Reading matches
// elements by name, skips unknown ones and fails on a value that does not read as its
// member's type.

#include <charconv>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/json/Json.h"
#include "game/core/base/TypeName.h"

namespace QEL::GoogleDriveAccess::xml_detail {

// The engine's own record and member-type tests, shared with its JSON.
using engine::json_detail::IsOptional;
using engine::json_detail::IsVector;
using engine::json_detail::Record;

// The element name of a list item of type T.
template <class T>
std::string ItemName() {
    if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, bool>)
        return "boolean";
    else if constexpr (std::is_floating_point_v<T>)
        return sizeof(T) == 4 ? "float" : "double";
    else if constexpr (std::is_integral_v<T>)
        return sizeof(T) == 8 ? "long" : "int";
    else
        return kordavin::PlainTypeName<T>();
}

template <class T>
void Write(pugi::xml_node node, const T& value);

template <class T>
void WriteMembers(pugi::xml_node node, const T& record) {
    std::apply(
        [&](const auto&... field) {
            auto one = [&](const auto& f) {
                const auto& member = record.*(f.member);
                using M = std::remove_cvref_t<decltype(member)>;
                if constexpr (IsOptional<M>::value) {
                    if (member) Write(node.append_child(std::string(f.name).c_str()), *member);
                } else {
                    Write(node.append_child(std::string(f.name).c_str()), member);
                }
            };
            (one(field), ...);
        },
        EngineJsonFields(static_cast<const T*>(nullptr)));
}

template <class T>
void Write(pugi::xml_node node, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        node.text().set(value.c_str());
    } else if constexpr (std::is_same_v<T, bool>) {
        node.text().set(value ? "true" : "false");
    } else if constexpr (std::is_enum_v<T>) {
        Write(node, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        node.text().set(std::string(buffer, ec == std::errc() ? end : buffer).c_str());
    } else if constexpr (IsVector<T>::value) {
        using Item = typename T::value_type;
        for (const auto& item : value) Write(node.append_child(ItemName<Item>().c_str()), item);
    } else {
        static_assert(Record<T>, "a member type XML cannot write");
        WriteMembers(node, value);
    }
}

template <class T>
bool Read(pugi::xml_node node, T& out);

template <class T>
bool ReadMembers(pugi::xml_node node, T& record) {
    bool ok = true;
    std::apply(
        [&](const auto&... field) {
            auto one = [&](const auto& f) {
                const std::string name(f.name);
                pugi::xml_node child = node.child(name.c_str());
                if (!child) return;
                auto& member = record.*(f.member);
                using M = std::remove_cvref_t<decltype(member)>;
                if constexpr (IsOptional<M>::value) {
                    typename M::value_type inner{};
                    if (Read(child, inner))
                        member = std::move(inner);
                    else
                        ok = false;
                } else {
                    if (!Read(child, member)) ok = false;
                }
            };
            (one(field), ...);
        },
        EngineJsonFields(static_cast<const T*>(nullptr)));
    return ok;
}

template <class T>
bool Read(pugi::xml_node node, T& out) {
    const std::string_view text = node.text().get();
    if constexpr (std::is_same_v<T, std::string>) {
        out = std::string(text);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (text != "true" && text != "false") return false;
        out = text == "true";
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!Read(node, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_arithmetic_v<T>) {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return !text.empty() && ec == std::errc() && end == text.data() + text.size();
    } else if constexpr (IsVector<T>::value) {
        using Item = typename T::value_type;
        out.clear();
        const std::string itemName = ItemName<Item>();
        for (pugi::xml_node child : node.children(itemName.c_str())) {
            Item item{};
            if (!Read(child, item)) return false;
            out.push_back(std::move(item));
        }
        return true;
    } else {
        static_assert(Record<T>, "a member type XML cannot read");
        return ReadMembers(node, out);
    }
}

}  // namespace QEL::GoogleDriveAccess::xml_detail
