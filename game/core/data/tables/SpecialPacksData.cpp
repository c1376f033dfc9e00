/*
 * Reads special-pack rows leniently: cells are taken by position through small accessors that give
 * an empty text, 0 or false for what is missing or unreadable, so each line yields a pack. Init
 * replaces the earlier list, splits the trigger cell at commas and gathers up to three rewards
 * from the last nine cells.
 */
#include "game/core/data/tables/SpecialPacksData.h"

#include <string_view>

#include "game/core/data/tables/TableText.h"

void SpecialPacksData::Init(const std::vector<std::string>& contentLines) {
    specialPacks.clear();
    for (const std::string& line : contentLines) {
        const auto cells = table_text::SplitCells(line);
        auto cell = [&](std::size_t i) { return i < cells.size() ? cells[i] : std::string_view{}; };
        auto text = [&](std::size_t i) { return std::string(cell(i)); };
        auto whole = [&](std::size_t i) { return table_text::IntOrZero(cell(i)); };
        auto decimal = [&](std::size_t i) { return table_text::FloatOrZero(cell(i)); };
        auto flag = [&](std::size_t i) { return whole(i) == 1; };

        SpecialPack p;
        p.id = whole(0);
        p.name = text(1);
        p.packType = whole(2);
        std::string_view triggers = cell(3);
        // Each comma-separated piece that is a whole number becomes a trigger: "1,3" gives
        // UnlockLeague and WinDuel, while an empty cell gives none.
        while (true) {
            const std::size_t comma = triggers.find(',');
            const std::string_view piece = triggers.substr(0, comma);
            if (auto t = table_text::ParseInt(piece))
                p._triggers.push_back(static_cast<SpecialPackTriggerType>(*t));
            if (comma == std::string_view::npos) break;
            triggers.remove_prefix(comma + 1);
        }
        p._leagueTrigger = whole(4);
        p._canRepeat = flag(5);
        p._isActive = flag(6);
        p._buyAmount = whole(7);
        p._showAtAppStart = flag(8);
        p._showPriority = whole(9);
        p._popupShow = flag(10);
        p.packValue = text(11);
        p.price = text(12);
        p.discountPercent = text(13);
        p.hardPrice = decimal(14);
        p.hardFullPrice = decimal(15);
        p._offerDuration = decimal(16);
        p.packBackgroundId = text(17);
        p.mainMenuIconName = text(18);
        p.mainMenuText = text(19);
        p.iapId = text(20);
        p.bundleId = text(21);
        p.iapTitle = text(22);
        p.iapDesc = text(23);
        // Rewards start at cells 24, 27 and 30 and take three cells each, so the last one ends at
        // cell 32.
        for (std::size_t r = 24; r <= 30; r += 3) {
            if (cell(r).empty()) continue;
            p.rewards.push_back({text(r), whole(r + 1), whole(r + 2)});
        }
        specialPacks.push_back(std::move(p));
    }
}
