#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/data/tables/ContentDataSO.h"

enum class SpecialPackTriggerType : std::int32_t {
    FinishTutorial = 0,
    UnlockLeague = 1,
    LoseDuel = 2,
    WinDuel = 3,
    EnterGame = 4,
};

struct SpecialPackReward {
    std::string rewardType;  // a part type name, "soft", "hard", "booster" or a crate type
    int rewardIndex{};
    int rewardAmount{};
};

// One row of the special-pack table, as the sheet gives it. The rules that use it (remote
// overrides, the state kept in the preferences, activation) belong to the offer screens.
struct SpecialPack {
    int id{};
    std::string name;
    int packType{};
    std::vector<SpecialPackTriggerType> _triggers;
    int _leagueTrigger{};
    bool _canRepeat{};
    bool _isActive{};
    int _buyAmount{};
    bool _showAtAppStart{};
    int _showPriority{};
    bool _popupShow{};
    std::string packValue;
    std::string price;
    std::string discountPercent;
    float hardPrice{};
    float hardFullPrice{};
    float _offerDuration{};  // hours
    std::string packBackgroundId;
    std::string mainMenuIconName;
    std::string mainMenuText;
    std::string iapId;
    std::string bundleId;
    std::string iapTitle;
    std::string iapDesc;
    std::vector<SpecialPackReward> rewards;  // zero to three
};

// The special packs (resource "Data/SpecialPacksData").
class SpecialPacksData : public ContentDataSO {
public:
    std::vector<SpecialPack> specialPacks;

    // One pack a line, 33 cells (see the README beside the data). Unreadable numbers give 0,
    // a flag is true only for 1, a reward with an empty type is left out. Missing trailing
    // cells read as empty.
    void Init(const std::vector<std::string>& contentLines) override;
};
