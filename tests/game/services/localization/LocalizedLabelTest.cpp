/*
 * Puts labels on real engine Text components and checks what they write there: text, font and
 * size. A label looks up its id in LocalizationManager, fills in parameters, and sets its display
 * to the reference size times the entry's factor, rounded down. Changing the language is done in
 * two steps, SwitchTo for the manager and RefreshLabels for the labels already in the scene. The
 * label kinds differ in when they draw and where their font comes from, so several tests repeat a
 * check for each of them.
 */
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "game/core/util/TextIds.h"
#include "game/services/localization/LabelMesh.h"
#include "game/services/localization/LocalizationManager.h"
#include "game/services/localization/LocalizationUtils.h"
#include "game/services/localization/LocalizedLabels.h"
#include "tests/game/services/localization/LocalizationFixture.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Localization::LocalizationManager;
using QEL::Localization::LocalizedLabel;
using QEL::Localization::TMLocalizedLabel;
using QEL::Localization::TMProLocalizedLabel;

class LocalizedLabelTest : public testing_support::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        PutSettings(Lang("en") + "," + Lang("de"),
                    R"("fonts": ["English Sans", "German Sans"], "customKeepers": ["tmpro"],
                       "customFonts": [{"keeperName": "tmpro", "fontName": "Kit", "fontPath": "Fonts/Kit SDF"}])");
        PutTable("en",
                 Entry("big", "Big", "1.25") + "," + Entry("small", "Small", "0.9") + "," +
                     Entry("tiny", "Tiny", "0.7") + "," + Entry("score", "{0} to {1}") + "," +
                     Entry("second", "only {1}"),
                 "English Sans", R"([{"keeperName": "tmpro", "fontName": "Kit"}])");
        // German has only "big", a font of its own and no custom fonts, so tests that switch
        // language can follow this one id.
        PutTable("de", Entry("big", "Groß", "1.25"), "German Sans");
        Put("Fonts/Kit SDF.txt", "kit");
        Reboot();
    }
    // A label of kind `L` on a text of `kind`, started (so it has drawn itself once).
    template <class L>
    L& Make(engine::Text::Kind kind, const std::string& id, float referenceSize = 40.0f) {
        auto& object = engine::GameObject::Create("Label");
        auto* text = object.AddComponent<engine::Text>();
        text->SetKind(kind);
        text->SetFontSize(referenceSize);
        auto* label = object.AddComponent<L>();
        label->SetDisplay(text);
        label->localizationId = id;
        label->referenceSize = referenceSize;
        // The step starts the label, which then draws itself. Display, id and reference size must
        // be set before it, or the first drawing would work with an incomplete label.
        Step();
        return *label;
    }
    // Reads what reached the Text component and not what the label believes it has drawn. The
    // handle is dereferenced unchecked, so the label must have a living display.
    template <class L>
    static const engine::Text& Shown(const L& label) {
        return *label.display.Get();
    }
};

struct SizeCase {
    std::string name;
    std::string id;
    float referenceSize;
    float expected;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class LabelSizeTest : public LocalizedLabelTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(LabelSizeTest, FloorsTheReferenceSizeTimesTheFactorOnEveryRenderer) {
    const SizeCase& c = GetParam();
    EXPECT_FLOAT_EQ(Shown(Make<LocalizedLabel>(engine::Text::Kind::UiText, c.id, c.referenceSize)).fontSize(),
                    c.expected);
    EXPECT_FLOAT_EQ(
        Shown(Make<TMLocalizedLabel>(engine::Text::Kind::TextMesh, c.id, c.referenceSize)).fontSize(),
        c.expected);
    auto& kit = Make<TMProLocalizedLabel>(engine::Text::Kind::TextKit, c.id, c.referenceSize);
    EXPECT_FLOAT_EQ(Shown(kit).fontSize(), c.expected);
    // Matched does not mean equal: with "big" the font size is 50 and the reference size 40, and
    // the factor 1.25 accounts for the difference.
    EXPECT_TRUE(kit.IsReferenceSizeMatched());
}

// The second row shows rounding down: 33 * 0.9 = 29.7 gives 29, not 30. The third guards the
// arithmetic: 0.7 has no exact binary form, and a float 0.7 multiplied by 10 in double precision
// lies just under 7 and would be floored to 6. The float product rounds to 7 first.
INSTANTIATE_TEST_SUITE_P(Sizes, LabelSizeTest,
                         ::testing::Values(SizeCase{"40 by 1.25", "big", 40.0f, 50.0f},
                                           SizeCase{"33 by 0.9", "small", 33.0f, 29.0f},
                                           SizeCase{"10 by 0.7", "tiny", 10.0f, 7.0f}),
                         testing_support::CaseName{});

// An explicit text takes over from the id until the label is told otherwise. A plain Refresh and
// RefreshLabels both keep "Player 7", even after a language switch, so names and numbers set by
// game code are not lost. Giving an id ends this state.
TEST_F(LocalizedLabelTest, AnExplicitTextSurvivesPlainRedrawsUntilAnIdIsGiven) {
    auto& label = Make<TMProLocalizedLabel>(engine::Text::Kind::TextKit, "big");
    EXPECT_EQ(label.text(), "Big");
    label.RefreshExplicit("Player 7");
    label.Refresh();
    EXPECT_EQ(label.text(), "Player 7");
    LocalizationManager::SwitchTo("de");
    LocalizationManager::RefreshLabels();
    EXPECT_EQ(label.text(), "Player 7");
    label.Refresh(TextId("big"));
    EXPECT_EQ(label.text(), "Groß");
    label.RefreshExplicit("again");
    // Passing true drops the explicit text and returns to the id given last, here "big".
    label.Refresh(true);
    EXPECT_EQ(label.text(), "Groß");
}

// The label is checked while it is still hidden: the redraw must reach it without waiting for it
// to become active, or it would go on holding the English text and font.
TEST_F(LocalizedLabelTest, RefreshLabelsRedrawsInactiveLabelsInTheNewLanguage) {
    auto& label = Make<LocalizedLabel>(engine::Text::Kind::UiText, "big");
    label.gameObject().SetActive(false);
    LocalizationManager::SwitchTo("de");
    LocalizationManager::RefreshLabels();
    EXPECT_EQ(label.text(), "Groß");
    EXPECT_EQ(Shown(label).font(), "German Sans");
}

TEST_F(LocalizedLabelTest, ParametersFormatAndMissingOnesShowTheFormatMarker) {
    auto& label = Make<LocalizedLabel>(engine::Text::Kind::UiText, "score");
    EXPECT_EQ(label.text(), "{0} to {1}");  // no parameters: the text as it is
    // Changes the parameters only; the label keeps its id "score".
    label.RefreshParams({"3", "1"});
    EXPECT_EQ(label.text(), "3 to 1");
    label.Refresh(TextId("big"), {"ignored"});
    EXPECT_EQ(label.text(), "Big");
    // One parameter fills index 0, but "only {1}" asks for index 1, so the whole text becomes the
    // format marker.
    label.Refresh(TextId("second"), {"one"});
    EXPECT_EQ(label.text(), "#FOARGH");
    // The size was 50 for "big" and went back to 40 with "second", whose factor is 1. The missing
    // entry finds 40 there and does not touch it.
    label.Refresh(TextId("absent"));
    EXPECT_EQ(label.text(), "#ARGH");
    EXPECT_FLOAT_EQ(Shown(label).fontSize(), 40.0f);  // a missing entry leaves the size
}

// While the Text chooses its own size, the factor 1.25 of "big" is not applied: the size stays 36
// and currentSizeMod stays 1. The label counts as matched although 36 differs from its reference
// size of 40.
TEST_F(LocalizedLabelTest, AKitLabelThatSizesItselfKeepsItsSize) {
    auto& object = engine::GameObject::Create("AutoSized");
    auto* text = object.AddComponent<engine::Text>();
    text->SetKind(engine::Text::Kind::TextKit);
    text->SetAutoSize(true);
    text->SetFontSize(36.0f);
    auto* label = object.AddComponent<TMProLocalizedLabel>();
    label->SetDisplay(text);
    label->referenceSize = 40.0f;
    label->Refresh(TextId("big"));
    EXPECT_EQ(text->text(), "Big");
    EXPECT_FLOAT_EQ(text->fontSize(), 36.0f);
    EXPECT_FLOAT_EQ(label->currentSizeMod, 1.0f);
    EXPECT_TRUE(label->IsReferenceSizeMatched());
    // Does nothing during automatic sizing, as the current size is then no chosen value to copy.
    // Once that is off, the same call takes over 36.
    label->MatchReferenceSizeToCurrent();
    EXPECT_FLOAT_EQ(label->referenceSize, 40.0f);
    text->SetAutoSize(false);
    label->MatchReferenceSizeToCurrent();
    EXPECT_FLOAT_EQ(label->referenceSize, 36.0f);
}

TEST_F(LocalizedLabelTest, FontsComeFromTheLanguageOrTheKitKeeperOrTheBuiltInDefault) {
    auto& ui = Make<LocalizedLabel>(engine::Text::Kind::UiText, "big");
    auto& kit = Make<TMProLocalizedLabel>(engine::Text::Kind::TextKit, "big");
    EXPECT_EQ(Shown(ui).font(), "English Sans");
    EXPECT_EQ(Shown(kit).font(), "Kit SDF");
    // Takes away only the language's font. The plain label then falls back to the built-in
    // default, while the kit label gets its font from the "tmpro" keeper and does not depend on
    // this one.
    LocalizationManager::SetCurrentFont(nullptr);
    ui.Refresh();
    EXPECT_EQ(Shown(ui).font(), std::string(engine::Font::kBuiltinDefault));
    // With this off, Refresh still redraws the label but leaves the font set by hand.
    kit.canChangeFont = false;
    kit.display.Get()->SetFont("Mine");
    kit.Refresh();
    EXPECT_EQ(Shown(kit).font(), "Mine");
}

TEST_F(LocalizedLabelTest, TheFontMaterialsTakeTheNewFontsAtlas) {
    auto material = engine::Material::Create("UI/Font", "Outline");
    engine::Assets::Register("Outline", material);
    Put("Fonts/Materials.json", R"({"materials": ["Outline", "Absent"]})");
    // Replaces the settings from SetUp, while the English table written there stays. That table
    // names "English Sans", so the font must be listed here again.
    PutSettings(Lang("en"), R"("fonts": ["English Sans"], "fontMaterials": "Fonts/Materials")");
    Reboot();
    // Registered again for the restarted engine, and before SwitchTo, which has to find the
    // material by its name. Switching to the language already in use is enough to hand it the
    // font's texture.
    engine::Assets::Register("Outline", material);
    LocalizationManager::SwitchTo("en");  // the settings were read before the material was there
    ASSERT_TRUE(LocalizationManager::CurrentFont());
    ASSERT_TRUE(material->mainTexture());
    EXPECT_EQ(material->mainTexture(), LocalizationManager::CurrentFont()->material()->mainTexture());
}

TEST_F(LocalizedLabelTest, TheMeshPairDrawsOnlyWhenCalled) {
    auto& object = engine::GameObject::Create("Mesh");
    auto* text = object.AddComponent<engine::Text>();
    text->SetKind(engine::Text::Kind::TextMesh);
    auto* mesh = object.AddComponent<LocalizedLabelMesh>();
    mesh->display = engine::Handle<engine::Text>(text);
    mesh->localizationId = "big";
    // A step like this makes the other label kinds draw themselves. The empty text after it shows
    // that this one waits for Refresh, even with its id and display already set.
    Step();
    EXPECT_EQ(mesh->text(), "");
    mesh->Refresh();
    EXPECT_EQ(mesh->text(), "Big");
    EXPECT_EQ(text->font(), "English Sans");
    mesh->Refresh(TextId("score"), {"2", "0"});
    EXPECT_EQ(mesh->text(), "2 to 0");
    mesh->Refresh(TextId("second"), {"x"});
    EXPECT_EQ(mesh->text(), "#FOARGH");
    mesh->Refresh(TextId(""));
    EXPECT_EQ(mesh->text(), "#ARGH");
}

// Labels with a localized text count as font labels too, so the first list holds both labels and
// the second only the title. The title is inactive and must still be found. It comes first because
// its parent "Panel" was created before "Plain".
TEST_F(LocalizedLabelTest, TheSceneListsHoldEveryLabelInTreeOrderAndPathsNameThem) {
    auto& panel = engine::GameObject::Create("Panel");
    auto& title = Make<TMProLocalizedLabel>(engine::Text::Kind::TextKit, "big");
    title.transform().SetParent(&panel.transform());
    title.gameObject().SetActive(false);
    auto& plain = engine::GameObject::Create("Plain");
    plain.AddComponent<QEL::Localization::FontLabel>();
    const auto fonts = QEL::Localization::LocalizationUtils::GetAllSceneFontLabels();
    const auto localized = QEL::Localization::LocalizationUtils::GetAllSceneLocalizedLabels();
    ASSERT_EQ(fonts.size(), 2u);
    ASSERT_EQ(localized.size(), 1u);
    EXPECT_EQ(&fonts[0]->GetTransform(), &title.transform());
    // The path starts with the scene's name in brackets and goes from the root down to the object.
    // Null gives the text "null", so a caller can put the result in a message without checking
    // first.
    EXPECT_EQ(QEL::Localization::LocalizationUtils::GetPath(&title.transform()),
              "[" + engine::SceneManager::GetActiveScene().name() + "]/Panel/Label");
    EXPECT_EQ(QEL::Localization::LocalizationUtils::GetPath(nullptr), "null");
    EXPECT_EQ(title.GetTag(), "[TMProLocalizedLabel] ");
}

}  // namespace
