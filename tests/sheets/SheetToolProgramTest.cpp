// Runs the built programs: kordavin-sheets against its stand-in, and a look into kordavin.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    std::string bytes(static_cast<std::size_t>(fs::file_size(path, ec)), '\0');
    if (ec) return {};
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

struct Ran {
    // Remains -1 if the program could not be started or did not exit by itself, which no test
    // takes for a real exit status.
    int status = -1;
    std::string output;
};

// The arguments go to a shell as they are, so the shell splits them at spaces and the caller must
// do any quoting.
Ran RunTool(const std::string& arguments) {
    Ran ran;
    // Error output is joined to normal output, so tests can look for messages from either.
    const std::string command = std::string(KORDAVIN_SHEETS_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return ran;
    std::array<char, 4096> buffer{};
    // Reads until the program closes its end. This empties the pipe as it fills, so a long output
    // cannot block the program before pclose waits for it.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        ran.output.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    // An exit code exists only after a normal exit; death by a signal gives -1.
    ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return ran;
}

// Each name serves twice: as the start of an output line and as the name of a .txt file.
const char* const kTables[] = {"GlobalVariables", "PartsData", "IapData", "SpecialPacksData"};

TEST(SheetToolProgram, StandInRefreshAllWritesTheTreesTablesByteForByte) {
    testing_support::TempDir data;
    const Ran ran = RunTool("--stand-in --refresh-all --data " + data.path().string());
    ASSERT_EQ(ran.status, 0) << ran.output;
    EXPECT_NE(ran.output.find("auth: Authd, expiring in"), std::string::npos) << ran.output;
    const fs::path cache = data.path() / "QEL" / "GoogleDriveAccess" / "TSV";
    for (const char* name : kTables) {
        SCOPED_TRACE(name);
        EXPECT_NE(ran.output.find(std::string(name) + ": Ready, "), std::string::npos) << ran.output;
        // The expected files are found by a relative path, so the tests must run from the folder
        // that holds content. Bytes are compared, so even a changed line ending fails.
        EXPECT_EQ(Bytes(cache / (std::string(name) + ".txt")),
                  Bytes(fs::path("content/resources/Data") / (std::string(name) + ".txt")));
    }
    EXPECT_TRUE(fs::exists(cache / "tsvcfg.json"));
    EXPECT_EQ(ran.output.find("ya29."), std::string::npos);
}

TEST(SheetToolProgram, TablesGoWhereToldAndFailuresEndInThree) {
    testing_support::TempDir data;
    testing_support::TempDir tables;
    const Ran ran = RunTool("--stand-in --refresh PartsData --refresh Unknown --data " +
                            data.path().string() + " --tables " + tables.path().string());
    // One unknown name is enough for status 3, yet the known table before it is still written, as
    // the next checks show.
    EXPECT_EQ(ran.status, 3) << ran.output;
    EXPECT_NE(ran.output.find("Unknown: no such line in the panel"), std::string::npos) << ran.output;
    EXPECT_EQ(Bytes(tables.path() / "PartsData.txt"), Bytes("content/resources/Data/PartsData.txt"));
    // Only the table that was asked for may appear in the folder.
    EXPECT_FALSE(fs::exists(tables.path() / "IapData.txt"));
}

TEST(SheetToolProgram, BadArgumentsAndSettingsEndInTwo) {
    testing_support::TempDir settings;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tool reads it.
    std::ofstream(settings.path() / "sheets.json") << R"({"apiBase":"http://sheets.example.com"})";
    testing_support::TempDir data;
    // In turn: a frame count that is no number, an option lacking its value, an unknown option,
    // and settings whose base is plain http to another host.
    for (const std::string& arguments :
         {std::string("--frames none"), std::string("--refresh"), std::string("--nonsense"),
          "--settings " + settings.path().string() + " --data " + data.path().string()}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(RunTool(arguments).status, 2);
    }
    EXPECT_NE(RunTool("--settings " + settings.path().string() + " --data " + data.path().string())
                  .output.find("is not an https address or an http address on this machine"),
              std::string::npos);
}

TEST(SheetToolProgram, TheGameRunnerHoldsNoneOfTheTool) {
    const std::string game = Bytes(KORDAVIN_BINARY);
    const std::string tool = Bytes(KORDAVIN_SHEETS_BINARY);
    // An empty read would make each search in the game come up empty and the test pass for
    // nothing.
    ASSERT_FALSE(game.empty());
    for (const char* mark : {"urn:ietf:params:oauth:grant-type:jwt-bearer", "GoogleDriveAccess",
                             "AccessTokenExp", "KORDAVIN_SHEETS_KEY_PASSWORD", "SheetServiceStandIn"}) {
        EXPECT_EQ(game.find(mark), std::string::npos) << mark;
        // The same mark must be present in the tool. That proves the text survives into a built
        // program, so its absence from the game means something.
        EXPECT_NE(tool.find(mark), std::string::npos) << mark;
    }
}

}  // namespace
