/*
 * Checks that credentials live in one owner-only JSON file below the data folder, outlast a
 * restart and are refused when the file is a symbolic link. The store's calls are static and work
 * on the running engine's folder, so state carries from step to step within a test. Several tests
 * change the file or its modes behind the store's back and then see what the next Get or Set makes
 * of it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/FileIo.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::CredentialStore;

class CredentialStoreTest : public testing_support::EngineTest {};

// Uses lstat so that a link reports itself and not its target. The mask drops the file type but
// keeps the setuid, setgid and sticky bits, so a match with 0600 also shows that those are off. If
// lstat fails, the test records it and the zeroed struct gives mode 0.
unsigned ModeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST_F(CredentialStoreTest, KeepsValuesInAnOwnerOnlyFile) {
    EXPECT_FALSE(CredentialStore::Get("AccessToken"));
    ASSERT_TRUE(CredentialStore::Set("AccessToken", "tok-1"));
    ASSERT_TRUE(CredentialStore::Set("Other", "x"));
    EXPECT_EQ(CredentialStore::Get("AccessToken"), "tok-1");
    EXPECT_EQ(CredentialStore::filePath(), dataPath() / "credentials" / "store.json");
    EXPECT_EQ(ModeOf(CredentialStore::filePath()), 0600u);
    EXPECT_EQ(ModeOf(CredentialStore::filePath().parent_path()), 0700u);

    ASSERT_TRUE(CredentialStore::Set("AccessToken", "tok-2"));
    EXPECT_TRUE(CredentialStore::Erase("AccessToken"));
    // The key is already gone, and erasing it again still counts as success.
    EXPECT_TRUE(CredentialStore::Erase("AccessToken"));
    EXPECT_FALSE(CredentialStore::Get("AccessToken"));
    EXPECT_EQ(CredentialStore::Get("Other"), "x");

    // Another engine on the same folder reads what was stored.
    Restart();
    EXPECT_EQ(CredentialStore::Get("Other"), "x");
}

TEST_F(CredentialStoreTest, LooserModesAreTightened) {
    ASSERT_TRUE(CredentialStore::Set("k", "v"));
    ::chmod(CredentialStore::filePath().c_str(), 0644);
    ::chmod(CredentialStore::filePath().parent_path().c_str(), 0755);
    // No Set comes between the chmod calls and the mode checks, so reading alone must bring 0644
    // back to 0600 and 0755 back to 0700.
    EXPECT_EQ(CredentialStore::Get("k"), "v");
    EXPECT_EQ(ModeOf(CredentialStore::filePath()), 0600u);
    EXPECT_EQ(ModeOf(CredentialStore::filePath().parent_path()), 0700u);
}

TEST_F(CredentialStoreTest, ValuesNeverReachTheLog) {
    engine::LogCapture log;
    ASSERT_TRUE(CredentialStore::Set("AccessToken", "secret-value"));
    // These two bytes are not valid UTF-8. Set refuses them and must leave the earlier value in
    // place.
    EXPECT_FALSE(CredentialStore::Set("AccessToken", std::string("\xff\xfe", 2)));
    for (const auto& entry : log.entries()) EXPECT_EQ(entry.message.find("secret-value"), std::string::npos);
    EXPECT_EQ(CredentialStore::Get("AccessToken"), "secret-value");
}

TEST_F(CredentialStoreTest, AStoreThatDoesNotReadIsSetAside) {
    ASSERT_TRUE(CredentialStore::Set("k", "v"));
    // Written with mode 0600, so the content is what makes the read fail, not the permissions.
    ASSERT_TRUE(engine::WriteFileAtomically(CredentialStore::filePath(), "not json {", nullptr, 0600));
    engine::LogCapture log;
    EXPECT_FALSE(CredentialStore::Get("k"));
    // The unreadable bytes are kept under a new name, and the next Set can start a fresh store.
    EXPECT_TRUE(fs::exists(CredentialStore::filePath().string() + ".corrupt-1"));
    ASSERT_TRUE(CredentialStore::Set("k", "w"));
    EXPECT_EQ(CredentialStore::Get("k"), "w");
}

TEST_F(CredentialStoreTest, LinksAreRefused) {
    testing_support::TempDir elsewhere;
    const fs::path target = elsewhere.path() / "planted.json";
    std::ofstream(target) << R"({"k":"planted"})";
    // Nothing has been stored yet, so the folder is made by hand; the link needs a parent to sit
    // in.
    fs::create_directories(CredentialStore::filePath().parent_path());
    fs::create_symlink(target, CredentialStore::filePath());
    engine::LogCapture log;
    EXPECT_FALSE(CredentialStore::Get("k"));
    EXPECT_FALSE(CredentialStore::Set("k", "v"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is a link"));
    // Reading the target directly shows that Set did not write through the link.
    std::ifstream in(target);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, R"({"k":"planted"})");
}

}  // namespace
