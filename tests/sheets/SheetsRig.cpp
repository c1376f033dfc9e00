#include "tests/sheets/SheetsRig.h"

#include <fstream>

#include "engine/format/DateTime.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/FileIo.h"
#include "game/services/sheets/base/SheetSettings.h"

namespace sheets_testing {

namespace fs = std::filesystem;
using QEL::GoogleDriveAccess::SheetSettings;

sdk::sheets::ThrowawayAccount& Account() {
    static sdk::sheets::ThrowawayAccount account;
    return account;
}

void SheetsTest::SetUp() {
    EngineTest::SetUp();
    standIn_ = std::make_unique<sdk::sheets::SheetServiceStandIn>(
        sdk::sheets::SheetServiceStandIn::Account{Account().issuer(), kAudience, Account().publicKeyPem()});
    SyncStandInClock();
    fs::create_directories(settingsFolder() / "AuthParams");
    WriteJwtParams(DefaultJwtParams());
    const std::string sheets = R"({"apiBase":")" + standIn_->baseUrl() + R"(","exportBase":")" +
                               standIn_->baseUrl() + R"(","sampleDocumentId":"sample-doc"})";
    ASSERT_TRUE(engine::WriteFileAtomically(settingsFolder() / "sheets.json", sheets));
    ApplySettings();
}

void SheetsTest::TearDown() {
    // Nothing may wait on the stand-in when it goes.
    standIn_->ClearScripts();
    EngineTest::TearDown();
    standIn_.reset();
}

std::string SheetsTest::DefaultJwtParams() const {
    return R"({"user":")" + Account().issuer() + R"(","scope":")" + std::string(kScope) + R"(","aud":")" +
           std::string(kAudience) + R"(","expireSeconds":3600,"keyPath":")" + Account().keyPath().string() +
           R"("})";
}

void SheetsTest::WriteJwtParams(const std::string& json) {
    ASSERT_TRUE(engine::WriteFileAtomically(settingsFolder() / "AuthParams" / "jwtParams.json", json));
}

void SheetsTest::ApplySettings() {
    auto& settings = SheetSettings::Current();
    // Load gives back an empty value on success.
    ASSERT_EQ(settings.Load(settingsFolder()), std::nullopt);
    settings.SetPasswordSource([] { return std::optional<std::string>(Account().password()); });
}

void SheetsTest::RestartTool() {
    Restart();
    ApplySettings();
    SyncStandInClock();
}

std::int64_t SheetsTest::UtcSeconds() {
    // Whole seconds: the division drops any part of a second.
    return (engine::DateTime::UtcNow().ticks() - engine::DateTime::UnixEpochTicks) /
           engine::TimeSpan::TicksPerSecond;
}

void SheetsTest::SyncStandInClock() { standIn_->SetNowSeconds(UtcSeconds()); }

void SheetsTest::Settle() {
    // The clock is set before the wait, so requests under way are judged by the engine's present
    // time.
    SyncStandInClock();
    EXPECT_TRUE(engine::WebRequest::WaitForAllTransfers(10));
    Step();
}

bool SheetsTest::Pump(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Checked before each frame, so a condition that already holds costs none; the last
        // frame's result is checked after the loop.
        if (done()) return true;
        Settle();
    }
    return done();
}

}  // namespace sheets_testing
