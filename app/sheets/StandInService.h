#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "sdk/sheets/SheetServiceStandIn.h"
#include "sdk/sheets/ThrowawayAccount.h"

namespace sheets_tool {

// `--stand-in`: a throwaway service account and the sheet service's stand-in serving the
// tree's own tables (the tabs of the shipped list, from the designers' folder), with the
// tool's settings for them written into the account's temporary 0700 folder. Everything
// goes when this does. Made once the engine runs (it reads the resources).
class StandInService {
public:
    static constexpr const char* Scope = "https://www.googleapis.com/auth/spreadsheets.readonly";
    static constexpr const char* Audience = "https://oauth2.googleapis.com/token";

    // None, with the reason, when it cannot be set up.
    static std::unique_ptr<StandInService> Start(std::string& error);

    const std::filesystem::path& settingsFolder() const { return account_.folder(); }
    const std::string& password() const { return account_.password(); }
    sdk::sheets::SheetServiceStandIn& standIn() { return *standIn_; }
    int tabs() const { return tabs_; }

private:
    StandInService() = default;
    sdk::sheets::ThrowawayAccount account_;
    std::unique_ptr<sdk::sheets::SheetServiceStandIn> standIn_;
    int tabs_ = 0;
};

}  // namespace sheets_tool
