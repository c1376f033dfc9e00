#pragma once

#include <stdexcept>

namespace QEL::Ads::Internal {

// A set-up error of the ad library: code or project data the library cannot run with (a
// listener event that cannot be bound, a counter whose stored scope is changed). Never raised
// by downloaded or stored configuration data.
class AdSetupError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace QEL::Ads::Internal
