#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/FileIo.h"
#include "game/services/sheets/auth/AuthManager.h"
#include "game/services/sheets/tsv/TSVFileList.h"
#include "game/services/sheets/tsv/TSVManager.h"
#include "tests/sheets/SheetsRig.h"
#include "tests/support/CaseNames.h"

namespace {

namespace fs = std::filesystem;
using QEL::GoogleDriveAccess::FileUpdateStatus;
using QEL::GoogleDriveAccess::TSVFile;
using QEL::GoogleDriveAccess::TSVFileList;
using QEL::GoogleDriveAccess::TSVManager;
using sdk::sheets::SheetServiceStandIn;

// Read in binary, so line ends are compared as they were written. A missing file gives an empty
// string, which the comparisons below would then report.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(TsvFileListJson, RoundTripsInItsMemberOrder) {
    testing_support::TempDir unused;
    engine::Engine engine;
    TSVFileList list;
    // A new list is not necessarily empty, so it is cleared to leave only the two tabs added here.
    list.tsvs.clear();
    TSVFile parts("PartsData", "doc-1", "5");
    parts.displayName = "Parts";
    // The milliseconds are 0 because the saved text ends at the seconds; a fraction would be lost
    // and the date comparison below would fail.
    parts.modifiedDate = engine::DateTime::FromParts(2026, 12, 27, 17, 40, 2, 0, engine::DateTimeKind::Local);
    parts.descriptorRow = 3;
    list.Add(parts);
    list.Add(TSVFile("IapData", "doc-2", "0"));
    list.editorTSVStorageOverride = "tables/";
    const std::string json = list.ToJson();
    // Compared as a whole, so member order, indentation and the last line break are all fixed. The
    // second tab shows the defaults: the display name repeats the internal name, the date is null
    // and the descriptor row is -1.
    EXPECT_EQ(json, R"({
  "editorTSVStorageOverride": "tables/",
  "externalTSVStorageOverride": null,
  "tsvs": {
    "PartsData": {
      "displayName": "Parts",
      "id": "doc-1",
      "gid": "5",
      "modifiedDate": "12/27/2026 17:40:02",
      "descriptorRow": 3
    },
    "IapData": {
      "displayName": "IapData",
      "id": "doc-2",
      "gid": "0",
      "modifiedDate": null,
      "descriptorRow": -1
    }
  }
}
)");
    auto back = TSVFileList::FromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), json);
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ(back->tsvs[0].first, "PartsData");
    // The internal name is not a member of the saved entry but its key, so reading has to put it
    // back from there.
    EXPECT_EQ((*back)["PartsData"]->internalName, "PartsData");
    EXPECT_EQ((*back)["PartsData"]->modifiedDate, parts.modifiedDate);

    // Members of other names are skipped; a tab whose name is no file name is left out.
    engine::LogCapture log;
    // A bad entry costs only itself: two tabs are refused for their names and "Good" is kept. Its
    // unreadable descriptor row and date fall back to -1 and no date, without losing the id.
    auto other = TSVFileList::FromJson(
        R"({"extra":1,"tsvs":{"../../evil":{"id":"x"},"a b":{},"Good":{"id":"d","gid":"1","colour":"red",)"
        R"("descriptorRow":"two","modifiedDate":"yesterday"}}})");
    ASSERT_TRUE(other);
    ASSERT_EQ(other->Count(), 1);
    EXPECT_EQ((*other)["Good"]->id, "d");
    EXPECT_EQ((*other)["Good"]->descriptorRow, -1);
    EXPECT_FALSE((*other)["Good"]->modifiedDate);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"../../evil\" refused"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"a b\" refused"));
    // Here the text as a whole is no list: empty, the wrong type at the top, the wrong type for
    // tsvs, or no JSON. Each gives no result instead of an empty list.
    for (const char* bad : {"", "[]", "{\"tsvs\":[]}", "not json"})
        EXPECT_FALSE(TSVFileList::FromJson(bad)) << bad;
    EXPECT_EQ(TSVFile().ToString(), "[TSVFile: displayName= , internalName= , id= , gid= , modifiedDate=]");
}

class TsvManagerTest : public sheets_testing::SheetsTest {
protected:
    void SetUp() override {
        SheetsTest::SetUp();
        // Each body names its tab, so a test can tell from the file which tab was served. The
        // document id and the gids have to match the shipped list, as the manager asks for what
        // its list says.
        for (const auto& [name, gid] : {std::pair{"GlobalVariables", "0"}, std::pair{"PartsData", "1"},
                                        std::pair{"IapData", "2"}, std::pair{"SpecialPacksData", "3"}})
            standIn().AddTab("kordavin-design-tables", gid, std::string("served ") + name + "\n");
    }
    TSVManager& Manager() { return *TSVManager::Instance(); }
    // Put together by hand instead of asking the manager, so the first test can compare the
    // manager's own path with it.
    fs::path Cache() const { return dataPath() / "QEL" / "GoogleDriveAccess" / "TSV"; }
    // Downloads a tab and runs until a callback came; "ok", "failed" or "none".
    std::string Download(const std::string& name, int frames = 600) {
        std::string outcome = "none";
        Manager().DownloadTSV(
            name, [&] { outcome = "ok"; }, [&] { outcome = "failed"; });
        Pump([&] { return outcome != "none"; }, frames);
        return outcome;
    }
};

TEST_F(TsvManagerTest, WithoutAFileTheShippedListIsUsed) {
    EXPECT_EQ(TSVManager::ExternalTSVPath(), Cache());
    ASSERT_EQ(Manager().Files().Count(), 4);
    // The second entry, so the order of the shipped file is kept and not sorted.
    EXPECT_EQ(Manager().Files().tsvs[1].first, "PartsData");
    EXPECT_EQ(Manager().Files()["PartsData"]->gid, "1");
    // Using the shipped list must not write a copy of it into the cache.
    EXPECT_FALSE(fs::exists(Cache() / "tsvcfg.json"));
    // The manager keeps the sign-in and the requests under its own object.
    EXPECT_EQ(QEL::GoogleDriveAccess::AuthManager::Instance()->transform().parent(), &Manager().transform());
}

TEST_F(TsvManagerTest, WithoutTheShippedListANewOneIsMadeAndSaved) {
    testing_support::TempDir resources;
    // An empty folder takes the place of the resources before the manager is first asked for, so
    // no shipped list is found when it loads.
    engine::Resources::Mount(resources.path());
    EXPECT_EQ(Manager().Files().Count(), 1);
    EXPECT_EQ(Manager().Files()["testfile"]->id, "sample-doc");
    EXPECT_EQ(Manager().Files()["testfile"]->gid, "0");
    // Unlike the shipped list, a newly made one is written out at once.
    EXPECT_TRUE(fs::exists(Cache() / "tsvcfg.json"));
}

TEST_F(TsvManagerTest, AListThatDoesNotReadIsSetAsideNeverOverwritten) {
    fs::create_directories(Cache());
    ASSERT_TRUE(engine::WriteFileAtomically(Cache() / "tsvcfg.json", "{ half a list"));
    // The first number is already taken, so the broken list has to go to corrupt-2 and leave the
    // older copy as it is.
    ASSERT_TRUE(engine::WriteFileAtomically(Cache() / "tsvcfg.json.corrupt-1", "older"));
    engine::LogCapture log;
    // After setting the broken file aside the manager goes on with the four tabs of the shipped
    // list.
    EXPECT_EQ(Manager().Files().Count(), 4);
    EXPECT_EQ(Read(Cache() / "tsvcfg.json.corrupt-2"), "{ half a list");
    EXPECT_EQ(Read(Cache() / "tsvcfg.json.corrupt-1"), "older");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "set aside as tsvcfg.json.corrupt-2"));
}

TEST_F(TsvManagerTest, ADownloadWritesTheTableAndStampsIt) {
    ASSERT_EQ(Download("PartsData"), "ok");
    const TSVFile& file = *Manager().Files()["PartsData"];
    EXPECT_EQ(file.status, FileUpdateStatus::Ready);
    EXPECT_EQ(file.progress, 1.0f);
    EXPECT_EQ(Read(Cache() / "PartsData.txt"), "served PartsData\n");
    ASSERT_TRUE(file.modifiedDate);
    // Read back from disk, to show that the date was saved and not only set in memory.
    auto saved = TSVFileList::FromJson(Read(Cache() / "tsvcfg.json"));
    ASSERT_TRUE(saved);
    // Compared as text down to the second, because the saved form holds no fraction while the date
    // in memory may have one.
    EXPECT_EQ((*saved)["PartsData"]->modifiedDate->ToString("yyyy-MM-dd HH:mm:ss"),
              file.modifiedDate->ToString("yyyy-MM-dd HH:mm:ss"));
    // Ids and gids are escaped, so "&" and "=" inside an id cannot start another query parameter.
    // A space becomes %20, not a plus sign.
    EXPECT_EQ(TSVManager::GetUrlForTSV("a&b=c", "1 2"),
              standIn().baseUrl() + "/spreadsheets/export?id=a%26b%3Dc&gid=1%202&exportFormat=tsv");
}

TEST_F(TsvManagerTest, AnUnknownTabDoesNothing) {
    // No callback is expected, so the whole wait is used up; 5 frames keep it short. The empty log
    // shows that not even a sign-in was sent.
    EXPECT_EQ(Download("NoSuchTab", 5), "none");
    EXPECT_TRUE(standIn().Log().empty());
}

struct BadReply {
    const char* name;
    std::function<void(SheetServiceStandIn&)> script;
};
void PrintTo(const BadReply& c, std::ostream* os) { *os << c.name; }

class TsvFailedDownloads : public TsvManagerTest, public ::testing::WithParamInterface<BadReply> {};

TEST_P(TsvFailedDownloads, KeepTheFileAndItsDate) {
    ASSERT_EQ(Download("PartsData"), "ok");
    const auto date = Manager().Files()["PartsData"]->modifiedDate;
    // Lets time pass between the two downloads, so a date stamped again by mistake would differ
    // from the first.
    Step(120);
    GetParam().script(standIn());
    EXPECT_EQ(Download("PartsData"), "failed");
    // The entry does show the failure; only the date and the file stay those of the last good
    // download.
    EXPECT_EQ(Manager().Files()["PartsData"]->status, FileUpdateStatus::Error);
    EXPECT_EQ(Manager().Files()["PartsData"]->modifiedDate, date);
    EXPECT_EQ(Read(Cache() / "PartsData.txt"), "served PartsData\n");
}

// A 404 is the plain failure. An empty body, a zero byte and an oversized body are refused by the
// manager itself, although the request is answered. In the last case the tokens end at the service
// after the first download was signed in.
INSTANTIATE_TEST_SUITE_P(
    Replies, TsvFailedDownloads,
    ::testing::Values(
        BadReply{"not found",
                 [](SheetServiceStandIn& s) { s.SetStatus(SheetServiceStandIn::ExportPath, 404); }},
        BadReply{"empty", [](SheetServiceStandIn& s) { s.SetRawBody(SheetServiceStandIn::ExportPath, ""); }},
        BadReply{"nul byte",
                 [](SheetServiceStandIn& s) {
                     // The length of 3 is given because the literal would otherwise end at the
                     // zero byte, leaving just "a".
                     s.SetRawBody(SheetServiceStandIn::ExportPath, std::string("a\0b", 3));
                 }},
        BadReply{"over 8 MB",
                 [](SheetServiceStandIn& s) {
                     // 8u << 20 is 8388608 bytes, so the body is a single byte over the limit.
                     s.SetRawBody(SheetServiceStandIn::ExportPath, std::string((8u << 20) + 1, 'x'));
                 }},
        BadReply{"token expired at the service", [](SheetServiceStandIn& s) { s.ExpireTokens(); }}),
    testing_support::CaseName());

TEST_F(TsvManagerTest, NamesThatAreNoFileNamesAreRefused) {
    engine::LogCapture log;
    // Added straight to the list, past the name check that reading a list makes. Download, save
    // and load must therefore each check the name themselves.
    Manager().Files().Add(TSVFile("../escape", "kordavin-design-tables", "1"));
    // A listed tab with a bad name calls the failure callback, whereas an unlisted tab calls
    // neither.
    EXPECT_EQ(Download("../escape"), "failed");
    // This is where Cache() / "../escape.txt" would lead, one folder above the cache.
    EXPECT_FALSE(fs::exists(Cache().parent_path() / "escape.txt"));
    EXPECT_FALSE(Manager().SaveTSV("../../x", "t"));
    EXPECT_FALSE(Manager().LoadTSV("../escape"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"../escape\" refused"));
}

TEST_F(TsvManagerTest, TablesLoadFromTheDownloadElseFromTheDesignersFolder) {
    const auto shipped = Manager().LoadTSV("GlobalVariables");
    ASSERT_TRUE(shipped);
    const std::string text = Read(TSVManager::DefaultEditorTSVPath() / "GlobalVariables.txt");
    const auto lines = std::count(text.begin(), text.end(), '\n');
    // Each line ends in a line break, so the breaks count the lines. Two are no rows: the top line
    // and the line of column names. This holds as long as the shipped table has no blank or
    // ignored lines.
    EXPECT_EQ(shipped->Count(), lines - 2);
    // Once a file of that name is in the cache it wins over the designers' table, as the single
    // row shows.
    ASSERT_TRUE(Manager().SaveTSV("GlobalVariables", "a\tb\nName\tValue\nx\t1\n"));
    const auto cached = Manager().LoadTSV("GlobalVariables");
    ASSERT_TRUE(cached);
    ASSERT_EQ(cached->Count(), 1);
    EXPECT_EQ((*cached)[0]["Value"], "1");
    EXPECT_FALSE(Manager().LoadTSV("NotInTheList"));
    // The tab is now in the list but has no file in either folder, which is logged as an error.
    Manager().Files().Add(TSVFile("Elsewhere", "d", "9"));
    engine::LogCapture log;
    EXPECT_FALSE(Manager().LoadTSV("Elsewhere"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no table \"Elsewhere\""));
    // The resources path has no extension, unlike the files on disk.
    EXPECT_EQ(TSVManager::GetResourcesTSVPath("PartsData"),
              (TSVManager::DefaultEditorTSVPath() / "PartsData").generic_string());
}

struct ClearCase {
    const char* name;
    // The tables folder, from the persistent data folder.
    std::function<fs::path(const fs::path& persistent)> folder;
    // Whether ClearCache should agree to empty the folder. If not, it returns false and the table
    // saved before must still be there.
    bool cleared;
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class TsvClearCache : public TsvManagerTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(TsvClearCache, ClearsOnlyAFolderOfTheToolsOwn) {
    const fs::path folder = GetParam().folder(dataPath());
    testing_support::TempDir outside;
    std::ofstream(outside.path() / "precious.txt") << "keep";
    if (std::string(GetParam().name) == "a link") {
        fs::create_directories(folder.parent_path());
        // The tables folder itself is the link here, so whatever is saved through it lands in the
        // outside folder.
        fs::create_directory_symlink(outside.path(), folder);
    } else if (folder != TSVManager::DefaultEditorTSVPath()) {
        fs::create_directories(folder);
        std::ofstream(folder / "old.txt") << "old";
    }
    TSVManager::SetExternalTSVPath(folder);
    // Resolves links and ".." to the place where the files really are. It needs the folder to be
    // set up first, and it lets the checks and the tidying up below look at the right place.
    const fs::path real = fs::weakly_canonical(folder);
    // Nothing is ever written into the designers' own folder.
    const bool designers = folder == TSVManager::DefaultEditorTSVPath();
    if (!designers) {
        ASSERT_TRUE(Manager().SaveTSV("PartsData", "cached\n"));
    }
    EXPECT_EQ(Manager().ClearCache(), GetParam().cleared);
    // For the designers' folder nothing was saved; there it is the shipped table that must still
    // exist.
    EXPECT_EQ(fs::exists(real / "PartsData.txt"), !GetParam().cleared);
    EXPECT_TRUE(fs::exists(outside.path() / "precious.txt"));
    if (GetParam().cleared) {
        // The folder itself stays and only its content goes, including the saved list.
        EXPECT_TRUE(fs::is_empty(folder));
        // The list comes from the shipped one again, without dates.
        EXPECT_EQ(Manager().Files().Count(), 4);
        EXPECT_FALSE(Manager().Files()["PartsData"]->modifiedDate);
    }
    // A refused folder still holds what the test wrote, perhaps outside the data folder. The error
    // code keeps a file that is already gone from throwing.
    if (!designers) {
        std::error_code ec;
        fs::remove(real / "PartsData.txt", ec);
        fs::remove(real / "tsvcfg.json", ec);
    }
    const std::string name = GetParam().name;
    // These two folders lie beside the data folder and not inside it, so they are removed here.
    if (name == "persistent other" || name == "climbing out") fs::remove_all(real);
}

// With a data folder /t/data, "climbing out" is /t/data/../data-x, which starts with the right
// path but ends at /t/data-x. "persistent other" is /t/data-other, which shares the leading
// characters without being a subfolder. Comparing plain strings would let both through, so the
// paths have to be resolved and compared part by part. The root is refused with and without its
// last separator.
INSTANTIATE_TEST_SUITE_P(
    Folders, TsvClearCache,
    ::testing::Values(ClearCase{"the tool's cache",
                                [](const fs::path& p) { return p / "QEL" / "GoogleDriveAccess" / "TSV"; },
                                true},
                      ClearCase{"a subfolder", [](const fs::path& p) { return p / "tables"; }, true},
                      ClearCase{"the persistent root", [](const fs::path& p) { return p; }, false},
                      ClearCase{"the root with a separator", [](const fs::path& p) { return p / ""; }, false},
                      ClearCase{"climbing out",
                                [](const fs::path& p) { return p / ".." / (p.filename().string() + "-x"); },
                                false},
                      ClearCase{"persistent other",
                                [](const fs::path& p) { return fs::path(p.string() + "-other"); }, false},
                      ClearCase{"a link", [](const fs::path& p) { return p / "linked"; }, false},
                      ClearCase{"the designers folder",
                                [](const fs::path&) { return TSVManager::DefaultEditorTSVPath(); }, false}),
    testing_support::CaseName());

TEST_F(TsvManagerTest, ClearingRemovesLinksWithoutFollowingThem) {
    testing_support::TempDir outside;
    std::ofstream(outside.path() / "precious.txt") << "keep";
    fs::create_directories(Cache());
    // One link to a folder and one to a file. Both have to go for the cache to be empty, while the
    // file they lead to keeps its content.
    fs::create_directory_symlink(outside.path(), Cache() / "into-outside");
    fs::create_symlink(outside.path() / "precious.txt", Cache() / "file-link.txt");
    EXPECT_TRUE(Manager().ClearCache());
    EXPECT_TRUE(fs::is_empty(Cache()));
    EXPECT_EQ(Read(outside.path() / "precious.txt"), "keep");
}

}  // namespace
