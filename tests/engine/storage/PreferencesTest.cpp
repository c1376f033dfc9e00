/*
 * Exercises the preference store through its static calls: typed reads, what reaches the disk and
 * when, and how it copes with a broken file or folder. The persistence tests share one path: Set
 * calls change values in memory, Save or an application event writes them, and Restart makes the
 * next Get depend on the file alone. The fixture's helpers treat that file as raw bytes, so a test
 * can damage it and compare it afterwards.
 */
#include "engine/storage/Preferences.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Preferences;

class PreferencesTest : public testing_support::EngineTest {
protected:
    std::filesystem::path file() const { return dataPath() / "preferences.db"; }
    // Binary mode keeps each byte as stored, which the comparison of the set-aside file with the
    // damaged bytes relies on.
    static std::string ReadAll(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteAll(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
};

TEST_F(PreferencesTest, TypedEntriesAndDefaults) {
    Preferences::SetInt("i", 42);
    Preferences::SetFloat("f", 0.1f);
    Preferences::SetString("s", "text");
    EXPECT_EQ(Preferences::GetInt("i", -1), 42);
    EXPECT_EQ(Preferences::GetFloat("f", -1.f), 0.1f);
    EXPECT_EQ(Preferences::GetString("s", "d"), "text");
    // A read under another type gives the default; a missing key too.
    EXPECT_EQ(Preferences::GetInt("f", -1), -1);
    EXPECT_EQ(Preferences::GetFloat("s", -1.f), -1.f);
    EXPECT_EQ(Preferences::GetString("i", "d"), "d");
    EXPECT_EQ(Preferences::GetInt("missing", 5), 5);
    EXPECT_TRUE(Preferences::HasKey("s"));
    EXPECT_FALSE(Preferences::HasKey("missing"));
    // One entry per key: a Set of another type replaces it.
    Preferences::SetString("i", "now text");
    EXPECT_EQ(Preferences::GetInt("i", -1), -1);
    EXPECT_EQ(Preferences::GetString("i"), "now text");
    Preferences::DeleteKey("i");
    EXPECT_FALSE(Preferences::HasKey("i"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("f"));
    EXPECT_FALSE(Preferences::HasKey("s"));
}

TEST_F(PreferencesTest, SavedValuesSurviveARestartUnsavedOnesDoNot) {
    // The quote and bracket would end a string literal and start a second statement if keys were
    // pasted into SQL text, so the key comes back intact only when it is handled as plain data.
    const std::string hostileKey = "x'); DROP TABLE preferences; --";
    // The explicit length is needed: built from the literal alone, the string would stop at the
    // zero byte and hold just "a". The 5 bytes are a, zero, b, C3 and A9.
    const std::string binary("a\0b\xC3\xA9", 5);
    Preferences::SetInt("max", std::numeric_limits<int>::max());
    Preferences::SetInt("min", std::numeric_limits<int>::min());
    // These two are compared exactly after the restart, so a store that rounded through short
    // decimal text would fail: one is the smallest normal float, the other has no finite binary
    // form.
    Preferences::SetFloat("tiny", 1.17549435e-38f);
    Preferences::SetFloat("third", 1.0f / 3.0f);
    Preferences::SetString(hostileKey, binary);
    Preferences::SetString("gone", "x");
    ASSERT_TRUE(Preferences::Save());
    // The first Save has already written this key, so the second one must remove a stored entry
    // and not merely forget a pending one.
    Preferences::DeleteKey("gone");
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("unsaved", 1);
    Restart();

    EXPECT_EQ(Preferences::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(Preferences::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Preferences::GetFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(Preferences::GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(Preferences::GetString(hostileKey), binary);
    EXPECT_FALSE(Preferences::HasKey("gone"));
    EXPECT_FALSE(Preferences::HasKey("unsaved"));

    // Clearing and setting go into the same save, so their order matters: the old entries must go
    // while the value set after the clear stays.
    Preferences::DeleteAll();
    Preferences::SetInt("after", 2);
    ASSERT_TRUE(Preferences::Save());
    Restart();
    EXPECT_FALSE(Preferences::HasKey("max"));
    EXPECT_EQ(Preferences::GetInt("after"), 2);
}

TEST_F(PreferencesTest, AFloatThatIsNotANumberIsRefusedAndLaterSavesStillWrite) {
    Preferences::SetFloat("volume", 0.5f);
    engine::LogCapture log;
    Preferences::SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Contains("not a number"));
    // A refused value leaves the earlier entry untouched; it neither removes it nor turns it into
    // the default, which is 1.0 here to tell the cases apart.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume", 1.0f), 0.5f);
    // Only NaN is refused. Infinity is a legal value and must survive the save and restart below.
    Preferences::SetFloat("far", std::numeric_limits<float>::infinity());
    Preferences::SetString("name", "kept");
    EXPECT_TRUE(Preferences::Save());
    Restart();
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume", 1.0f), 0.5f);
    EXPECT_EQ(Preferences::GetFloat("far", 1.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Preferences::GetString("name"), "kept");
}

TEST_F(PreferencesTest, SavesOnPauseAndOnQuit) {
    Preferences::SetInt("paused", 1);
    // No Save call is made here, so the value can only survive the restart if the pause itself
    // writes it.
    engine().SendApplicationPause(true);
    Restart();
    EXPECT_EQ(Preferences::GetInt("paused"), 1);

    Preferences::SetInt("resumed", 1);
    engine().SendApplicationPause(false);  // a resume is not a save point
    Preferences::SetInt("quit", 1);
    engine().Quit();
    Restart();
    EXPECT_EQ(Preferences::GetInt("resumed"), 1);
    EXPECT_EQ(Preferences::GetInt("quit"), 1);
}

TEST_F(PreferencesTest, AnUnreadableStoreIsKeptAsideAndTheStoreStartsEmpty) {
    // A store good enough to copy broken versions of.
    for (int i = 0; i < 300; ++i) Preferences::SetString("k" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(Preferences::Save());
    Restart();  // closes the file; the WAL is folded back in
    std::string good = ReadAll(file());
    // The damage below starts at offset 4096, so the file must reach well beyond that. At 8193
    // bytes, steps of 97 would already hit 43 bytes.
    ASSERT_GT(good.size(), 8192u);

    std::string damaged = good;
    // XOR with a nonzero value changes each byte it touches. The first 4096 bytes stay whole, so
    // the SQLite header still looks right and the damage shows only further in.
    for (std::size_t i = 4096; i < damaged.size(); i += 97) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not a database", "this is not a database at all, just text"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"damaged pages", damaged},
    };
    int n = 0;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Files set aside in earlier rounds stay in the folder, so the expected suffix grows with
        // the round: the truncated file, second in the list, becomes corrupt-2.
        ++n;
        engine::LogCapture log;
        WriteAll(file(), bytes);
        // A journal left beside the file belongs to the previous store, and SQLite could use its
        // pages in place of the damaged ones.
        std::filesystem::remove(dataPath() / "preferences.db-wal");
        Restart();
        EXPECT_FALSE(Preferences::HasKey("k1"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "preferences.db.corrupt-" + std::to_string(n)));
        auto aside = dataPath() / ("preferences.db.corrupt-" + std::to_string(n));
        ASSERT_TRUE(std::filesystem::exists(aside));
        // Byte equality shows the bad file was moved aside without being altered first.
        EXPECT_EQ(ReadAll(aside), bytes);
        // The fresh store works.
        Preferences::SetInt("fresh", n);
        ASSERT_TRUE(Preferences::Save());
        Restart();
        EXPECT_EQ(Preferences::GetInt("fresh"), n);
    }
}

TEST_F(PreferencesTest, WithoutAWritableFolderTheStoreLivesInMemory) {
    // The data folder is a file: nothing can be made below it.
    std::filesystem::remove_all(dataPath());
    WriteAll(dataPath(), "x");
    engine::LogCapture log;
    Preferences::SetInt("a", 1);
    EXPECT_EQ(Preferences::GetInt("a"), 1);
    // Save must report the failure even though the value was accepted and can be read back from
    // memory.
    EXPECT_FALSE(Preferences::Save());
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
    // Puts a real folder back in place of the file before the fixture ends.
    std::filesystem::remove(dataPath());
    std::filesystem::create_directory(dataPath());
}

}  // namespace
