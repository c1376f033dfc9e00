#include <gtest/gtest.h>

#include "app/sheets/SheetPanel.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFind.h"
#include "game/services/sheets/auth/AuthManager.h"
#include "game/services/sheets/tsv/TSVManager.h"
#include "game/services/sheets/ui/Control.h"
#include "game/services/sheets/ui/TSVFileItem.h"
#include "game/services/sheets/ui/TSVFileItemList.h"
#include "tests/sheets/SheetsRig.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::GoogleDriveAccess::AccessTokenInfo;
using QEL::GoogleDriveAccess::AuthManager;
using QEL::GoogleDriveAccess::AuthStatus;
using QEL::GoogleDriveAccess::TSVManager;
using QEL::GoogleDriveAccess::UI::Control;
using QEL::GoogleDriveAccess::UI::TSVFileItem;
using QEL::GoogleDriveAccess::UI::TSVFileItemList;
using sdk::sheets::SheetServiceStandIn;

// The first four fields describe the state put into the manager; text and button are what the
// panel must show for it.
struct StatusCase {
    const char* name;
    AuthStatus status;
    // Kept apart from status, because Authd with no token is a case of its own: it shows no
    // seconds and the button stays "Auth".
    bool token;
    std::string reason;
    std::string text;
    std::string button;
};
// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class PanelStatus : public testing_support::EngineTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(PanelStatus, ShowsTheStateWithSecondsOrReason) {
    const StatusCase& c = GetParam();
    AuthManager& auth = *AuthManager::Instance();
    auth.Status = c.status;
    auth.AuthFailureReason = c.reason;
    // The odd half second fixes how the count is cut: 75.5 seconds must read 75, not 76.
    if (c.token) auth.AccessToken.emplace("secret-token", engine::DateTime::Now().AddSeconds(75.5));
    EXPECT_EQ(Control::StatusText(auth), c.text);
    EXPECT_EQ(Control::ButtonText(auth), c.button);
    EXPECT_EQ(Control::StatusText(auth).find("secret-token"), std::string::npos);
}

// In the case with tags, a zero-width space (E2 80 8B in UTF-8) must follow each "<", so a
// server's reply cannot act as markup in the label. The literal is broken in two after \x8B
// because a hex escape takes in every hex digit that follows, and the "b" of the tag would be one.
INSTANTIATE_TEST_SUITE_P(
    States, PanelStatus,
    ::testing::Values(
        StatusCase{"not authd", AuthStatus::NotAuthd, false, "", "NotAuthd", "Auth"},
        StatusCase{"authing", AuthStatus::Authing, false, "", "Authing", "Auth"},
        StatusCase{"authd", AuthStatus::Authd, true, "", "Authd\nExpiring in: 75", "Force reauth"},
        StatusCase{"authd without a token", AuthStatus::Authd, false, "", "Authd", "Auth"},
        StatusCase{"failed", AuthStatus::AuthFailed, false, "No net", "AuthFailed\nReason:\nNo net", "Auth"},
        StatusCase{"failed with tags", AuthStatus::AuthFailed, false, "No token returned:\n<b>x</b>",
                   "AuthFailed\nReason:\nNo token returned:\n<\xE2\x80\x8B"
                   "b>x<\xE2\x80\x8B/b>",
                   "Auth"},
        StatusCase{"expired", AuthStatus::AuthExpired, false, "", "AuthExpired", "Auth"}),
    testing_support::CaseName());

TEST(PanelLines, DatesAndTints) {
    EXPECT_EQ(TSVFileItem::DateText(std::nullopt), "Never");
    // Hour 7 and second 2 come out as 07 and 02, and the line break parts the date from the time.
    EXPECT_EQ(TSVFileItem::DateText(engine::DateTime::FromParts(2026, 12, 27, 7, 40, 2)),
              "2026/12/27\n07:40:02");
    EXPECT_EQ(TSVFileItem::TintOf(TSVFileItem::UpdateStatus::Ready), engine::Color(0, 1, 0, 1));
    // The green and blue parts are 235/255 and 4/255 as floats.
    EXPECT_EQ(TSVFileItem::TintOf(TSVFileItem::UpdateStatus::Working),
              engine::Color(1, 0.92156863f, 0.015686275f, 1));
    EXPECT_EQ(TSVFileItem::TintOf(TSVFileItem::UpdateStatus::Error), engine::Color(1, 0, 0, 1));
}

class PanelTest : public sheets_testing::SheetsTest {
protected:
    void SetUp() override {
        SheetsTest::SetUp();
        standIn().AddTab("kordavin-design-tables", "1", "parts\n");
        sheets_tool::RegisterPanelScene();
        engine::SceneManager::LoadScene(sheets_tool::kPanelScene);
        Step(2);
    }
    // The path must name a widget that exists, since the result is dereferenced directly.
    engine::Text& Label(const std::string& path) { return *engine::FindWidget<engine::Text>(path); }
    engine::Color Tint(const std::string& name) {
        return engine::FindWidget<engine::Image>(std::string(sheets_tool::kList) + "/" + name + "/Status")
            ->color();
    }
    // Line("PartsData", "Date") reads the text at kList + "/PartsData/Date"; a line's object
    // carries the internal name, not the title shown.
    std::string Line(const std::string& name, const char* part) {
        return Label(std::string(sheets_tool::kList) + "/" + name + "/" + part).text();
    }
};

TEST_F(PanelTest, OneLinePerTabInTheListsOrder) {
    auto* list = engine::FindWidget<TSVFileItemList>(sheets_tool::kList);
    ASSERT_NE(list, nullptr);
    const auto& children = list->anchor.Get()->children();
    // Fatal on purpose: the indexing below needs the children to be there.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0]->gameObject().name(), "GlobalVariables");
    EXPECT_EQ(children[1]->gameObject().name(), "PartsData");
    EXPECT_EQ(Line("PartsData", "Name"), "Parts");
    EXPECT_EQ(Line("PartsData", "InternalName"), "PartsData");
    EXPECT_EQ(Line("PartsData", "Date"), "Never");
    EXPECT_EQ(Label(sheets_tool::kAuthStatus).text(), "NotAuthd");
    EXPECT_EQ(Label(std::string(sheets_tool::kAuthButton) + "/Label").text(), "Auth");
}

TEST_F(PanelTest, ARefreshTurnsYellowThenGreenWithTheNewDate) {
    ASSERT_TRUE(engine::Press(sheets_tool::RefreshButtonOf("PartsData")));
    // No frame has run since the press, so the press itself must set the tint. The waits below
    // rely on that.
    EXPECT_EQ(Tint("PartsData"), TSVFileItem::WorkingTint);
    ASSERT_TRUE(Pump([&] { return Tint("PartsData") != TSVFileItem::WorkingTint; }));
    EXPECT_EQ(Tint("PartsData"), TSVFileItem::ReadyTint);
    const auto date = TSVManager::Instance()->Files()["PartsData"]->modifiedDate;
    ASSERT_TRUE(date);
    EXPECT_EQ(Line("PartsData", "Date"), TSVFileItem::DateText(date));
    // Nobody pressed the sign-in button: the refresh fetched a token by itself.
    EXPECT_EQ(Label(std::string(sheets_tool::kAuthButton) + "/Label").text(), "Force reauth");

    // While the token lasts, its seconds count down on the label.
    const std::string before = Label(sheets_tool::kAuthStatus).text();
    // The label shows whole seconds, so one frame of a full second is enough to change it.
    clock().SetFrameDelta(1.0);
    Step();
    EXPECT_NE(Label(sheets_tool::kAuthStatus).text(), before);
    // The token is asked for 3600 seconds, so shortly afterwards the count is 35 and two more
    // digits, such as 3598. Searching backwards from position 0 makes this a test of how the text
    // starts, leaving the last digits open.
    EXPECT_EQ(Label(sheets_tool::kAuthStatus).text().rfind("Authd\nExpiring in: 35", 0), 0u);
}

TEST_F(PanelTest, AFailedRefreshTurnsRedAndKeepsTheDate) {
    ASSERT_TRUE(engine::Press(sheets_tool::RefreshButtonOf("PartsData")));
    ASSERT_TRUE(Pump([&] { return Tint("PartsData") != TSVFileItem::WorkingTint; }));
    const std::string date = Line("PartsData", "Date");
    // Set only after a first refresh has succeeded, so that there is a date for the failure to
    // keep.
    standIn().SetStatus(SheetServiceStandIn::ExportPath, 500);
    ASSERT_TRUE(engine::Press(sheets_tool::RefreshButtonOf("PartsData")));
    // This wait works because the second press turns the line yellow again; with the green of the
    // first refresh still there it would end at once.
    ASSERT_TRUE(Pump([&] { return Tint("PartsData") != TSVFileItem::WorkingTint; }));
    EXPECT_EQ(Tint("PartsData"), TSVFileItem::ErrorTint);
    EXPECT_EQ(Line("PartsData", "Date"), date);
}

TEST_F(PanelTest, ARefreshOfANameNoLongerListedStaysYellow) {
    // Only the manager's entry goes; the panel's line and its button remain, so there is still
    // something to press.
    TSVManager::Instance()->Files().Remove("IapData");
    ASSERT_TRUE(engine::Press(sheets_tool::RefreshButtonOf("IapData")));
    // The tint is expected not to change, so there is no condition to pump for and a fixed number
    // of frames is run instead.
    Step(300);
    EXPECT_EQ(Tint("IapData"), TSVFileItem::WorkingTint);
}

TEST_F(PanelTest, TheCacheButtonRebuildsTheLinesAndTestLoadReadsATable) {
    // The refresh leaves a stored table for the test load to read and a date for the cache button
    // to wipe.
    ASSERT_TRUE(engine::Press(sheets_tool::RefreshButtonOf("PartsData")));
    ASSERT_TRUE(Pump([&] { return Tint("PartsData") != TSVFileItem::WorkingTint; }));
    auto* input = engine::FindWidget<engine::InputField>(sheets_tool::kTestLoadInput);
    ASSERT_TRUE(input->Type("PartsData"));
    ASSERT_TRUE(engine::Press(sheets_tool::kTestLoadButton));
    auto* control = engine::FindWidget<Control>("SheetPanel");
    EXPECT_EQ(control->lastTestLoadRows, 0);  // "parts\n": one line, no rows below a header

    ASSERT_TRUE(engine::Press(sheets_tool::kClearCacheButton));
    EXPECT_EQ(Line("PartsData", "Date"), "Never");
    EXPECT_NE(Tint("PartsData"), TSVFileItem::ReadyTint);
    // A name made of path steps must not load a file from outside the table folder.
    ASSERT_TRUE(input->Type("../../etc/passwd"));
    ASSERT_TRUE(engine::Press(sheets_tool::kTestLoadButton));
    EXPECT_FALSE(control->lastTestLoadRows);
}

}  // namespace
