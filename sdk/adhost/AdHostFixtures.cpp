#include <utility>

#include "sdk/adhost/AdHost.h"

namespace sdk::adhost {

// What the host serves by default: the age gate off, the application rated T; the shipped ad
// rules (one "all" group, an interstitial after 3 races, then every 2) from the first run on.
// The second network's configuration is those rules with its own id and switch.
std::string AdHost::Fixture(const std::string& path) {
    if (path == kSecondNetworkAdConfigPath) {
        std::string rules = Fixture(kAdConfigPath);
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"\"kordavin-host-1\"", "\"kordavin-host-second\""},
              {"\"mediationSwitch\": \"admob\"", "\"mediationSwitch\": \"ironsource\""}})
            rules.replace(rules.find(from), from.size(), to);
        return rules;
    }
    if (path == kAdConfigPath)
        return R"({
    "id": "kordavin-host-1",
    "mediationSwitch": "admob",
    "appVersionNoAds": [],
    "remoteTimeout": 5,
    "snrTimeout": 5,
    "countryGroups": [{
        "countries": ["all"],
        "subconfigs": [{
            "requiredCounters": [{"counterName": "session", "value": 1, "condition": ">="}],
            "entryEnabled": false,
            "showTriggers": ["trigger_interstitial"],
            "counters": [{"enabled": true, "name": "gameplay", "triggers": ["counter_gameplay"],
                          "firstCounter": 3, "counter": 2, "resetOnShow": true, "sessionOnly": false,
                          "comparison": ">="}]
        }],
        "defaultConfig": {"requiredCounters": [], "entryEnabled": false, "showTriggers": [], "counters": []}
    }]
}
)";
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
