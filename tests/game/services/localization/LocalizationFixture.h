#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/SystemLanguage.h"
#include "engine/resources/Resources.h"
#include "tests/support/EngineTest.h"

namespace testing_support {

// A fresh engine with its own resource folder, a device language and installed fonts to
// choose, and small settings and tables to write into it.
class LocalizationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::Mount(resources_.path());
    }
    void Configure(engine::EngineConfig& config) override {
        config.systemLanguage = systemLanguage;
        config.installedFontNames = installedFonts;
    }
    // Restarts the engine (keeping the preferences on disk) with the current choices.
    void Reboot() {
        Restart();
        engine::Resources::Mount(resources_.path());
    }
    void Put(const std::string& rel, const std::string& text) {
        auto p = resources_.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Settings with the languages given as JSON entries, and the rest of the fields as given.
    void PutSettings(const std::string& languages,
                     const std::string& rest = R"("customKeepers": ["tmpro"])") {
        Put("LocalizationSettings.json", "{\"languages\": [" + languages + "], " + rest + "}");
    }
    // A table "langres-<resourceId>" with the font and entries given as JSON.
    void PutTable(const std::string& resourceId, const std::string& entries, const std::string& fontName = "",
                  const std::string& customFonts = "[]") {
        Put("Languages/langres-" + resourceId + ".json", "{\"fontName\": \"" + fontName +
                                                             "\", \"customFontNames\": " + customFonts +
                                                             ", \"localizedStrings\": [" + entries + "]}");
    }
    static std::string Lang(const std::string& id) {
        return "{\"id\": \"" + id + "\", \"resourceId\": \"" + id + "\", \"rawFileName\": \"" + id + "\"}";
    }
    static std::string Entry(const std::string& id, const std::string& text,
                             const std::string& sizeMod = "1") {
        return "{\"id\": \"" + id + "\", \"text\": \"" + text + "\", \"sizeMod\": " + sizeMod + "}";
    }

    engine::SystemLanguage systemLanguage = engine::SystemLanguage::Unknown;
    std::vector<std::string> installedFonts = {"Noto Sans"};

private:
    TempDir resources_;
};

}  // namespace testing_support
