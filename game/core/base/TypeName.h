#pragma once

#include <string>
#include <typeinfo>

namespace kordavin {

// The plain name of a type, without namespaces or nesting classes
// ("QEL::ApplicationEvents::ApplicationEventBroadcaster" -> "ApplicationEventBroadcaster").
std::string PlainTypeName(const std::type_info& type);

template <class T>
std::string PlainTypeName() {
    return PlainTypeName(typeid(T));
}

}  // namespace kordavin
