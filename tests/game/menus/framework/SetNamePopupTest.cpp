/*
 * Checks how a typed player name is cleaned and what the name popup does with the result. A table
 * of cases runs the cleaning function alone. The flow tests then type into a real field, press the
 * popup's buttons and look both at the name event raised in the client and at the call that
 * reaches the backend once Deliver has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "game/core/util/PlayerName.h"
#include "game/duel/match/NetworkClientActions.h"
#include "game/menus/framework/SetNamePopup.h"
#include "tests/game/backend/BackendTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

struct NameCase {
    const char* name;
    std::string typed;
    std::string sent;  // empty: nothing is sent
};
// Makes the test output name a case by its label instead of dumping the bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRule, CleansWhatIsTyped) { EXPECT_EQ(CleanPlayerName(GetParam().typed), GetParam().sent); }

// The cap counts characters, not bytes: the two-byte letter plus 23 x's are 24 characters in 25
// bytes. Trimming also applies after the cut: in "cut before a blank" the 24th character is the
// blank, so 23 letters remain. Some literals are split because a hex escape would otherwise
// swallow a following letter such as e or d.
INSTANTIATE_TEST_SUITE_P(
    SetNamePopup, NameRule,
    ::testing::Values(NameCase{"plain", "Rider", "Rider"}, NameCase{"trimmed", "  Rider 7\t ", "Rider 7"},
                      NameCase{"blank", "   ", ""}, NameCase{"empty", "", ""},
                      NameCase{"wide blanks", "\xE3\x80\x80Rider\xC2\xA0", "Rider"},
                      NameCase{"control characters", "Ri\nder\x1B[31m\x7F", "Rider[31m"},
                      NameCase{"direction override",
                               "Rider\xE2\x80\xAE"
                               "evil",
                               "Riderevil"},
                      NameCase{"broken bytes",
                               "Ri\xFF\xC3"
                               "der\xE2\x82",
                               "Rider"},
                      NameCase{"capped at 24", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx"},
                      NameCase{"capped by characters", std::string(30, 'x').replace(0, 2, "\xC3\xA9"),
                               "\xC3\xA9" + std::string(23, 'x')},
                      NameCase{"cut before a blank", "abcdefghijklmnopqrstuvw yz", "abcdefghijklmnopqrstuvw"},
                      NameCase{"tags are kept as text", "<size=500>Big", "<size=500>Big"}),
    testing_support::CaseName());

// The name is sent to the backend through the match hub.
class SetNameFlow : public testing_support::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        engine::Engine::ConstructionScope scope(engine());
        engine::Canvas& canvas = engine::ui::CreateCanvas("NameCanvas");
        engine::RectTransform& root = engine::ui::CreateStretched("Popup", canvas.transform());
        auto& fieldObject = engine::ui::CreateRect("Field", root, {400, 60}).gameObject();
        fieldObject.AddComponent<engine::Image>();
        field = fieldObject.AddComponent<engine::InputField>();
        // The component sits on the canvas and switches the child given as its popup, so it stays
        // active itself while the popup is hidden.
        popup = canvas.gameObject().AddComponent<SetNamePopup>();
        popup->textField = engine::Handle<engine::InputField>(field);
        popup->popup = engine::Handle<engine::GameObject>(&root.gameObject());
        names = NetworkClientActions::OnSetPlayerName().Subscribe(
            [this](const std::string& n) { sent.push_back(n); });
    }
    bool shown() const { return popup->popup->activeSelf(); }

    engine::InputField* field = nullptr;
    SetNamePopup* popup = nullptr;
    engine::Subscription names;
    std::vector<std::string> sent;
};

TEST_F(SetNameFlow, ABlankNameNeitherSendsNorCloses) {
    // The popup is hidden from its creation, before anything has called Show or OnCancel.
    EXPECT_FALSE(shown());
    popup->Show();
    field->SetText(" \t ");
    popup->OnSetName();
    EXPECT_TRUE(shown());
    EXPECT_TRUE(sent.empty());
    // Delivering first gives a call that was wrongly queued the chance to arrive, so the empty
    // list means something.
    Deliver();
    EXPECT_TRUE(Calls("OnSetPlayerName").empty());
}

TEST_F(SetNameFlow, TheCleanedNameIsSentAndThePopupCloses) {
    popup->Show();
    field->SetText("  <b>Rider</b>\n");
    popup->OnSetName();
    EXPECT_FALSE(shown());
    // The blanks and the line break around the name go, while the tags stay, since cleaning does
    // not treat them as markup.
    EXPECT_EQ(sent, std::vector<std::string>{"<b>Rider</b>"});
    Deliver();
    const auto calls = Calls("OnSetPlayerName");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].payload.value_or(""), "<b>Rider</b>");
    // Where another player sees it, the label shows it as typed.
    engine::Text label;
    // Without the escaping the label would read the tags as formatting, and its plain text would
    // lose them.
    label.SetText("vs " + engine::ui::EscapeRichText(sent[0]));
    EXPECT_EQ(label.plainText(), "vs <b>Rider</b>");
}

TEST_F(SetNameFlow, CancelCloses) {
    popup->Show();
    popup->OnCancel();
    EXPECT_FALSE(shown());
}

}  // namespace
