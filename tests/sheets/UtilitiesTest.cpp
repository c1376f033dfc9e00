/*
 * Checks the small helpers under the sheet code one by one: routines with a finish action, the
 * singleton base, list helpers, XML and file helpers, and the text functions for logs and labels.
 * The routine and singleton tests depend on frames stepped by the fixture and on its Restart,
 * which begins again after a singleton has ended. The file tests stay within the fixture's data
 * folder and temporary folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/services/sheets/base/MonoSingleton.h"
#include "game/services/sheets/base/UniversalCoroutine.h"
#include "game/services/sheets/ui/RichTextEscape.h"
#include "game/services/sheets/util/FileHelper.h"
#include "game/services/sheets/util/ListExtensions.h"
#include "game/services/sheets/util/SafeText.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

namespace sheets_utilities {

using QEL::GoogleDriveAccess::FileHelper;
using QEL::GoogleDriveAccess::ListExtensions;
using QEL::GoogleDriveAccess::MonoSingleton;
using QEL::GoogleDriveAccess::UniversalCoroutine;
namespace fs = std::filesystem;

class UtilitiesTest : public testing_support::EngineTest {};

class Host : public engine::Behaviour {};

// Never ends by itself, so only a stop from outside can end it. The counter is held by reference
// and has to outlive the routine.
engine::Routine Counting(int& steps) {
    for (;;) {
        ++steps;
        co_await engine::NextFrame{};
    }
}

// Ends by itself on the frame after its start, with a count of 2.
engine::Routine Short(int& steps) {
    ++steps;
    co_await engine::NextFrame{};
    ++steps;
}

TEST_F(UtilitiesTest, StopEndsTheWrappedRoutineToo) {
    auto* host = engine::GameObject::Create("host").AddComponent<Host>();
    int steps = 0, finished = 0;
    auto handle = UniversalCoroutine::Start(*host, Counting(steps), [&] { ++finished; });
    Step(3);
    // Starting runs the routine up to its first wait, which counts 1; the three frames add 3 more.
    EXPECT_EQ(steps, 4);
    handle->Stop();
    Step(3);
    EXPECT_EQ(steps, 4);
    // Stopping is not finishing: the action is left out.
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(handle->IsRunning());
}

TEST_F(UtilitiesTest, TheFinishActionRunsOnceWhenTheRoutineEnds) {
    auto* host = engine::GameObject::Create("host").AddComponent<Host>();
    int steps = 0, finished = 0;
    auto handle = UniversalCoroutine::Start(*host, Short(steps), [&] { ++finished; });
    Step(3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(finished, 1);
    // Finish on a routine that has already ended must not run the action a second time.
    handle->Finish();
    EXPECT_EQ(finished, 1);

    const double start = engine::Time::realtimeSinceStartup();
    // A negative value means not ended yet, as the clock does not go below zero.
    double ended = -1;
    UniversalCoroutine::Start(*host, UniversalCoroutine::WaitForRealSeconds(1.0),
                              [&] { ended = engine::Time::realtimeSinceStartup(); });
    // The counts fit frames of a sixtieth of a second: 59 of them give about 0.98 seconds, too
    // early, and 2 more give about 1.02.
    Step(59);
    EXPECT_LT(ended, 0);
    Step(2);
    EXPECT_GE(ended - start, 1.0);
}

class Tool : public MonoSingleton<Tool> {
public:
    int inits = 0;
    void Init() override { ++inits; }
};

TEST_F(UtilitiesTest, TheSingletonIsFoundOrMadeAndAfterItsEndNoneIsMade) {
    // Asking whether there is an instance must not make one.
    EXPECT_FALSE(Tool::HasInstance());
    EXPECT_EQ(Tool::GetObjectName(), ".Tool");
    Tool* made = Tool::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), ".Tool");
    EXPECT_EQ(made->inits, 1);
    EXPECT_EQ(Tool::Instance(), made);
    engine::DestroyImmediate(&made->gameObject());
    // Once the instance has been destroyed, asking again gives null and makes no new object, so
    // callers have to expect null at that stage.
    EXPECT_EQ(Tool::Instance(), nullptr);
    EXPECT_EQ(engine::GameObject::Find(".Tool"), nullptr);

    // Without this the ended state above would last and the placed object could not be tested.
    Restart();
    Tool* placed = engine::GameObject::Create(".Tool").AddComponent<Tool>();
    EXPECT_EQ(Tool::Instance(), placed);
    // Init runs for an instance that Instance() makes; one that was already placed is handed out
    // without it.
    EXPECT_EQ(placed->inits, 0);
}

struct PopCase {
    const char* name;
    int index;
    // For an index outside the list this is 0, the default int, and the list stays as it was. A
    // popped 0 alone therefore does not tell a miss from a real element.
    int popped;
    std::vector<int> left;
};
void PrintTo(const PopCase& c, std::ostream* os) { *os << c.name; }
class PopTest : public ::testing::TestWithParam<PopCase> {};

TEST_P(PopTest, TakesTheElementOrGivesTheDefault) {
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(ListExtensions::Pop(list, GetParam().index), GetParam().popped);
    EXPECT_EQ(list, GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(Indexes, PopTest,
                         ::testing::Values(PopCase{"first", 0, 1, {2, 3}}, PopCase{"last", 2, 3, {1, 2}},
                                           PopCase{"at the count", 3, 0, {1, 2, 3}},
                                           PopCase{"past the end", 9, 0, {1, 2, 3}},
                                           PopCase{"below zero", -1, 0, {1, 2, 3}}),
                         testing_support::CaseName());

TEST_F(UtilitiesTest, PopRandomAndPrintableLists) {
    std::vector<std::string> empty;
    EXPECT_EQ(ListExtensions::PopRandom(empty), "");
    std::vector<int> list{4, 5, 6};
    // The choice is random, so only the range and the new size can be checked.
    const int taken = ListExtensions::PopRandom(list);
    EXPECT_TRUE(taken >= 4 && taken <= 6);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(ListExtensions::ToPrintableString(std::vector<int>{}), "[]");
    EXPECT_EQ(ListExtensions::ToPrintableString(std::vector<int>{1, 2}), "[1, 2]");
    // The optional function converts each element before it is printed.
    EXPECT_EQ(ListExtensions::ToPrintableString(std::vector<int>{1, 2}, [](int i) { return i * 10; }),
              "[10, 20]");
}

struct Inner {
    std::string title;
    bool flag = false;
};
ENGINE_JSON_FIELDS(Inner, title, flag)
struct Sample {
    std::string name;
    int count = 0;
    double ratio = 0;
    std::vector<Inner> items;
    std::vector<std::string> tags;
    std::optional<int> maybe;
};
// The names listed here are also the element names in the XML below, so renaming a field changes
// the saved form.
ENGINE_JSON_FIELDS(Sample, name, count, ratio, items, tags, maybe)

TEST_F(UtilitiesTest, XmlRoundTripsARecord) {
    Sample sample{"a <&> b", 3, 0.25, {{"one", true}, {"two", false}}, {"x", "y"}, std::nullopt};
    const std::string xml = FileHelper::XMLTextFromObject(sample);
    // The markup characters in the name must be escaped, or the text would not parse again.
    EXPECT_NE(xml.find("<Sample>\n\t<name>a &lt;&amp;&gt; b</name>"), std::string::npos) << xml;
    // Elements of a list are named after their type, one level below the element of the field.
    EXPECT_NE(xml.find("\t\t<Inner>\n\t\t\t<title>one</title>"), std::string::npos) << xml;
    // An empty optional writes no element at all, and reading takes the missing element as empty.
    EXPECT_EQ(xml.find("maybe"), std::string::npos);
    auto back = FileHelper::GetFromXMLText<Sample>(xml);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, sample.name);
    EXPECT_EQ(back->count, 3);
    // 0.25 is exact in binary, so it can be compared without a tolerance.
    EXPECT_EQ(back->ratio, 0.25);
    ASSERT_EQ(back->items.size(), 2u);
    EXPECT_TRUE(back->items[0].flag);
    EXPECT_EQ(back->tags, sample.tags);
    EXPECT_FALSE(back->maybe);

    // Folder x is not made here first, so writing the file has to create it.
    const fs::path file = dataPath() / "x" / "sample.xml";
    ASSERT_TRUE(FileHelper::XMLFileFromObject(file, sample));
    EXPECT_TRUE(FileHelper::GetFromXMLFile<Sample>(file));
    // A value that does not convert fails the whole record, and so does a root element of another
    // name.
    EXPECT_FALSE(FileHelper::GetFromXMLText<Sample>("<Sample><count>many</count></Sample>"));
    EXPECT_FALSE(FileHelper::GetFromXMLText<Sample>("<Other/>"));
    // A document type with entities is not expanded.
    auto entity = FileHelper::GetFromXMLText<Sample>(
        "<!DOCTYPE Sample [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><Sample><name>&e;</name></Sample>");
    // Refusing the document and reading it without the entity's content are both accepted.
    EXPECT_TRUE(!entity || entity->name.find("root") == std::string::npos);
}

TEST_F(UtilitiesTest, FilesBackupAndClearingKeepsWhatLinksLeadTo) {
    const fs::path folder = dataPath() / "cache";
    ASSERT_TRUE(FileHelper::WriteAllText(folder / "list.json", "1"));
    EXPECT_TRUE(FileHelper::BackupFile(folder / "list.json"));
    // The suffix goes before the extension, so list.json is copied to list_backup.json.
    EXPECT_EQ(FileHelper::ReadAllText(folder / "list_backup.json"), "1");
    EXPECT_FALSE(FileHelper::BackupFile(folder / "missing.json"));

    testing_support::TempDir outside;
    std::ofstream(outside.path() / "keep.txt") << "keep";
    fs::create_directories(folder / "sub" / "deeper");
    std::ofstream(folder / "sub" / "deeper" / "f.txt") << "x";
    // The link sits among real folders, so clearing must remove nested content but take away only
    // the link itself.
    fs::create_directory_symlink(outside.path(), folder / "link");
    EXPECT_TRUE(FileHelper::ClearDirectory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(fs::exists(outside.path() / "keep.txt"));
    EXPECT_EQ(FileHelper::GetEditorAssetPath("x"), "");
    EXPECT_FALSE(FileHelper::IsEditor());
}

TEST(SafeText, CapsWholeCharactersAndHidesSecrets) {
    // The limit counts characters, not bytes: the second character takes two bytes, so a cap of 2
    // keeps three bytes and does not cut it in half.
    EXPECT_EQ(QEL::GoogleDriveAccess::CapCharacters("h\xC3\xA9llo", 2), "h\xC3\xA9");
    EXPECT_EQ(QEL::GoogleDriveAccess::CapCharacters("abc", 5), "abc");
    EXPECT_EQ(
        QEL::GoogleDriveAccess::HideSecrets("got eyJsecret123 and eyJsecret123", {"eyJsecret123", "ab"}),
        "got [hidden] and [hidden]");
}

TEST_F(UtilitiesTest, RichTextEscapeLetsNoTagStart) {
    using QEL::GoogleDriveAccess::UI::EscapeRichText;
    // A zero-width space after each "<" keeps it from opening a tag without a visible change. The
    // literal is split because a hex escape takes in every hex digit after it, and the "c" of
    // "color" is one.
    EXPECT_EQ(EscapeRichText("a<color=red>b"),
              "a<\xE2\x80\x8B"
              "color=red>b");
    // Line break and tab stay; the carriage return and the control character each become a space,
    // hence the two at the end.
    EXPECT_EQ(EscapeRichText("line\nnext\tcell\r\x01"), "line\nnext\tcell  ");
    auto* text = engine::GameObject::Create("label").AddComponent<engine::Text>();
    text->SetText(EscapeRichText("<b>bold</b>"));
    // The label shows the whole input as plain text, so neither the opening nor the closing tag
    // was taken as markup.
    EXPECT_EQ(text->plainText(),
              "<\xE2\x80\x8B"
              "b>bold<\xE2\x80\x8B/b>");
}

}  // namespace sheets_utilities
