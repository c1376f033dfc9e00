#include "sdk/adhost/AdHost.h"

namespace sdk::adhost {

// What the host serves by default: the age gate off, the application rated T.
std::string AdHost::Fixture(const std::string& path) {
    if (path == kAgeConfigPath)
        return R"({
    "systemEnabled": false,
    "autoComplete": true,
    "tagForChildDirectedTreatment": 13,
    "tag_for_under_age_of_consent": 13,
    "defaultDate": "24.05.1998",
    "defaultAge": 21,
    "esrb": "T",
    "scenarios": {"age<rating": "user_age", "age=rating": "user_age", "age>rating": "content_rating"}
}
)";
    return {};
}

}  // namespace sdk::adhost
