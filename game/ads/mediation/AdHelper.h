#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/format/DateTime.h"

namespace QEL::Ads {

// The ad settings every module reads when it sets up its network: the age tags, the
// content ceiling, the mediation source, the versions without ads, the test mode, and
// screen tests.
class AdHelper {
public:
    enum class MediationSource { heyzap = 0, adMob = 1, ironsource = 2 };
    enum class AdContentFiltering { None = 0, G = 1, PG = 2, T = 3, MA = 4 };

    AdHelper() = delete;

    // Test mode: the module announces testDevices to its network.
    static bool testModeEnabled;
    static std::vector<std::string> testDevices;
    // The installed version is among the versions without ads (set by the core).
    static bool currentAppVersionNoAds;
    // The last values read or written of the three stored settings.
    static MediationSource mediationSource;
    static AdContentFiltering adContentFiltering;
    static std::vector<int> appVersionNoAds;

    // The tags while the gate is on and the configuration sets a limit: whether the stored age
    // is at most the limit (no stored age counts as under it); otherwise no value.
    static std::optional<bool> GetTagForChildDirectedTreatmentVal();
    static std::optional<bool> Gettag_for_under_age_of_consentVal();

    // "mediationSource": exactly "heyzap" or "ironsource", anything else the first network.
    static MediationSource MediationSrc();
    static void SetMediationSrc(MediationSource source);
    // "adContentFiltering": a name in any case; an unknown text keeps the last value.
    static AdContentFiltering AdContentFilteringVal();
    static void SetAdContentFilteringVal(AdContentFiltering filtering);
    // "appVersionNoAds": numbers each followed by ","; an empty piece reads as 0, so the list
    // read back always ends with a 0.
    static std::vector<int> AppVersionNoAds();
    static void SetAppVersionNoAds(const std::vector<int>& versions);

    // Stores the age of `birthDate` and the content filter its scenario gives. A rating
    // without an age (not a rating key) filters by the user's own age.
    static void SetAgeFilter(const engine::DateTime& birthDate);
    // Whole years from `date` to the device's local date; a birthday today counts.
    static int DateToAge(const engine::DateTime& date);
    // The age a scenario value picks: the user's, the rating's, DefaultAge, or 3.
    static int AgeSelector(std::string_view scenario, int age);
    // The filter of an age: MA above 15, T above 11, PG from 7, else G.
    static AdContentFiltering AgeToAdmobFilter(int age);

    static bool IsConnected();
    // The age question is settled (the parameters' test); false without one.
    static bool AgeTagFinished();
    // The parameters' consent test; true when they have none.
    static bool ConsentFinished();

    // The diagonal in inches; a density of 0 counts as 170 dots per inch.
    static float GetScreenInchSize();
    // Over 6 inches and over 728 pixels wide.
    static bool IsTablet();
    static bool CanFitTabletBanner();

    static const char* Name(MediationSource source);
    static const char* Name(AdContentFiltering filtering);
};

}  // namespace QEL::Ads
