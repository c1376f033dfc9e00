#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "sdk/sheets/SheetServiceStandIn.h"
#include "sdk/sheets/ThrowawayAccount.h"
#include "tests/support/EngineTest.h"

namespace sheets_testing {

// The test program's service account: one RSA key, made the first time it is asked for.
sdk::sheets::ThrowawayAccount& Account();

// The scope and audience the tests sign in with.
inline constexpr const char* kScope = "https://www.googleapis.com/auth/spreadsheets.readonly";
inline constexpr const char* kAudience = "https://oauth2.googleapis.com/token";

// A fresh engine (test clock) with the sheet tool's settings in a folder of the test's
// own, pointing at a stand-in of the sheet service on a loopback port.
class SheetsTest : public testing_support::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new engine on the same folders, settings applied again.
    void RestartTool();
    // Writes jwtParams.json with these members (the defaults sign in at the stand-in).
    void WriteJwtParams(const std::string& json);
    std::string DefaultJwtParams() const;
    void ApplySettings();

    // Steps frames until `done` holds, each frame after every web request under way has
    // ended, so that replies arrive on a known frame.
    bool Pump(const std::function<bool()>& done, int maxFrames = 4000);
    // One frame after every web request under way has ended.
    void Settle();
    // The engine's UTC clock in seconds since 1970, handed to the stand-in.
    std::int64_t UtcSeconds();
    void SyncStandInClock();

    sdk::sheets::SheetServiceStandIn& standIn() { return *standIn_; }
    const std::filesystem::path& settingsFolder() const { return settings_.path(); }

private:
    testing_support::TempDir settings_;
    std::unique_ptr<sdk::sheets::SheetServiceStandIn> standIn_;
};

}  // namespace sheets_testing
