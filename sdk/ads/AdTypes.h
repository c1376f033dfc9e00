#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sdk::ads {

// The highest content rating the network may serve.
enum class MaxAdContentRating { G, PG, T, MA };
// A tag the app may set for its user: yes, no, or left to the network.
enum class TagForUnderAgeOfConsent { Unspecified, True, False };
enum class TagForChildDirectedTreatment { Unspecified, True, False };

// What every later request is made under.
struct RequestConfiguration {
    // None: the network's own ceiling.
    std::optional<MaxAdContentRating> maxAdContentRating;
    TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;

    bool operator==(const RequestConfiguration&) const = default;
};

// One ad request; the app adds nothing to it.
struct AdRequest {};

// Why a load failed: a code, a message and, when the network answered, its response text.
struct LoadAdError {
    int code = 0;
    std::string message;
    std::optional<std::string> responseInfo;

    const std::optional<std::string>& GetResponseInfo() const { return responseInfo; }
};

// What a rewarded ad pays, as the network reports it.
struct Reward {
    std::string type;
    double amount = 0.0;
};

struct AdSize {
    int width = 0;
    int height = 0;
};

}  // namespace sdk::ads
