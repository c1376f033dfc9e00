/*
 * Checks per-class log switches: a message reaches the engine log only if its class is enabled,
 * while the class capture receives it either way. Switches are set at run time or through the
 * engine configuration, and a restart returns them to what the configuration says.
 */
#include "engine/log/ClassLog.h"

#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::ClassLog;

class ClassLogTest : public testing_support::EngineTest {};

TEST_F(ClassLogTest, SilentUnlessEnabledAndAlwaysCaptured) {
    engine::LogCapture engineLog;
    engine::ClassLogCapture classLog;
    // The braces are plain text here and must arrive unchanged, not be treated as a format
    // placeholder.
    ClassLog::Write("FbFunctions", "OnFinishMatch reply: {}");
    EXPECT_EQ(engineLog.entries().size(), 0u);
    EXPECT_EQ(classLog.Messages("FbFunctions"), std::vector<std::string>{"OnFinishMatch reply: {}"});

    ClassLog::SetEnabled("FbFunctions", true);
    ClassLog::Write("FbFunctions", "now heard");
    ClassLog::Write("Content", "still silent");
    EXPECT_TRUE(engineLog.Contains(engine::LogLevel::Info, "[FbFunctions] now heard"));
    EXPECT_FALSE(engineLog.Contains("still silent"));
    EXPECT_TRUE(classLog.Contains("Content", "still silent"));

    // The star enables names that were never mentioned before.
    ClassLog::SetEnabled("*", true);
    EXPECT_TRUE(ClassLog::IsEnabled("Anything"));
    Restart();  // switches do not outlive the engine
    EXPECT_FALSE(ClassLog::IsEnabled("FbFunctions"));
}

// The program picks the classes that print when the engine starts.
class SelectedClassLogTest : public testing_support::EngineTest {
protected:
    // Runs again on each restart, so a test changes selection and then calls Restart to apply it.
    void Configure(engine::EngineConfig& config) override { config.classLog = selection; }
    // The stray spaces check that names are trimmed around the comma.
    std::string selection = " Content ,FbFunctions";
};

TEST_F(SelectedClassLogTest, TheConfiguredClassesPrintFromTheStart) {
    EXPECT_TRUE(ClassLog::IsEnabled("Content"));
    EXPECT_TRUE(ClassLog::IsEnabled("FbFunctions"));
    EXPECT_FALSE(ClassLog::IsEnabled("Loader"));
    selection = "*";
    Restart();
    EXPECT_TRUE(ClassLog::IsEnabled("Loader"));
    selection.clear();
    Restart();
    EXPECT_FALSE(ClassLog::IsEnabled("Content"));
}

}  // namespace
