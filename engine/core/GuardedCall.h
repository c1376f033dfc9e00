#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
// Logs one failed call as an error: "exception in <what>: <message>", or
// "unknown exception in <what>" when what was thrown is not a std::exception (null message).
void LogGuardedCallFailure(std::string_view what, const char* message);

template <class What>
std::string DescribeCall(What&& what) {
    if constexpr (std::is_invocable_v<What>)
        return std::string(std::invoke(std::forward<What>(what)));
    else
        return std::string(std::string_view(what));
}
}  // namespace detail

// Calls code the engine does not own (a hook, a listener, a scene recipe, a prefab builder,
// a wait condition, a queued action...) so that nothing it throws reaches the caller:
// whatever is thrown, a std::exception or anything else, is caught and logged as an error
// naming what was being called, and the caller goes on. True when `call` returned normally.
//
//     engine::CallGuarded("scene recipe 'Track'", [&] { recipe(scene); });
//
// `what` is text, or a function returning the text when building it costs something on a
// path that runs every frame; it is only called when `call` throws.
//
//     engine::CallGuarded([&] { return "Update of '" + b.gameObject().name() + "'"; }, [&] { b.Update(); });
template <class What>
concept CallDescription = std::is_invocable_v<What> || std::is_convertible_v<What, std::string_view>;

template <CallDescription What, std::invocable F>
bool CallGuarded(What&& what, F&& call) {
    try {
        std::invoke(call);
        return true;
    } catch (const std::exception& e) {
        detail::LogGuardedCallFailure(detail::DescribeCall(std::forward<What>(what)), e.what());
    } catch (...) {
        detail::LogGuardedCallFailure(detail::DescribeCall(std::forward<What>(what)), nullptr);
    }
    return false;
}

}  // namespace engine
