#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/sheets/SheetToolRun.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "game/services/sheets/auth/AuthManager.h"
#include "game/services/sheets/auth/JWT.h"
#include "tests/sheets/SheetsRig.h"

namespace {

namespace fs = std::filesystem;
using QEL::GoogleDriveAccess::AuthManager;
using QEL::GoogleDriveAccess::JWT;
using sheets_tool::PanelAction;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SecretsTest : public sheets_testing::SheetsTest {
protected:
    void SetUp() override {
        SheetsTest::SetUp();
        // One tab for each of the four tables, so that refreshing all of them can succeed.
        for (const auto& [gid, text] :
             {std::pair{"0", "g\n"}, std::pair{"1", "p\n"}, std::pair{"2", "i\n"}, std::pair{"3", "s\n"}})
            standIn().AddTab("kordavin-design-tables", gid, text);
    }
};

TEST_F(SecretsTest, AWholeRunKeepsEverySecretOutOfLogLabelsPreferencesAndOutput) {
    // Must exist before the run, or messages logged early would be missed.
    engine::LogCapture log;
    std::vector<std::string> output;
    sheets_tool::RunOptions options;
    options.actions = {{PanelAction::Kind::Auth, {}},
                       {PanelAction::Kind::RefreshAll, {}},
                       {PanelAction::Kind::TestLoad, "PartsData"},
                       {PanelAction::Kind::Auth, {}},
                       {PanelAction::Kind::Refresh, "IapData"}};
    // RunPanel steps the frames itself, so the last callback does what Settle does but without its
    // Step.
    const int status = sheets_tool::RunPanel(
        options, [&](const std::string& line) { output.push_back(line); },
        [&] {
            SyncStandInClock();
            ASSERT_TRUE(engine::WebRequest::WaitForAllTransfers(10));
        });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(AuthManager::Instance()->IsTokenValid());
    // One for each Auth action: the second signs in anew although the first token is still valid,
    // and the refreshes in between ask for none.
    EXPECT_EQ(standIn().TokensIssued(), 2);

    const std::string token = AuthManager::Instance()->AccessToken->Token;
    // Every signed token starts with its header, the same bytes each time.
    const std::string assertionStart = JWT::EncodeToBase64Url(JWT::Header) + ".";
    const std::vector<std::pair<std::string, std::string>> secrets = {
        {"the password", sheets_testing::Account().password()},
        {"the assertion", assertionStart},
        {"the token", token},
        {"the Authorization header", "Bearer " + token}};

    std::vector<std::pair<std::string, std::string>> places;
    for (const auto& entry : log.entries()) places.emplace_back("log", entry.message);
    for (const auto& line : output) places.emplace_back("output", line);
    for (auto* text : engine::FindObjectsOfType<engine::Text>(true))
        places.emplace_back("label", text->text());
    // Writes the preferences out first, as the search below reads the files on disk.
    ASSERT_TRUE(engine::Preferences::Save());
    // Matches on the start of the name, so a companion file with a longer name is searched as
    // well.
    for (const auto& entry : fs::directory_iterator(dataPath()))
        if (entry.path().filename().string().rfind("preferences.db", 0) == 0)
            places.emplace_back(entry.path().filename().string(), Bytes(entry.path()));
    for (const auto& line : standIn().Log()) places.emplace_back("stand-in log", line);
    // With nothing gathered, the loops below would pass without checking anything.
    ASSERT_FALSE(places.empty());
    for (const auto& [what, secret] : secrets)
        for (const auto& [where, text] : places)
            EXPECT_EQ(text.find(secret), std::string::npos) << what << " found in " << where << ": " << text;

    // The token is kept, but only in the owner's own file.
    struct stat st {};
    ASSERT_EQ(::stat(engine::CredentialStore::filePath().c_str(), &st), 0);
    // The mask leaves only the permission bits: read and write for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Finding the token here also shows that it is stored in a form the searches above would have
    // matched.
    EXPECT_NE(Bytes(engine::CredentialStore::filePath()).find(token), std::string::npos);
    EXPECT_NE(std::find(output.begin(), output.end(), "auth: Authd, expiring in 3599 s"), output.end());
}

}  // namespace
