// The records the backend's other replies are read into. The input's first line names the
// record ("MatchReward\n{...}"); each record is read by the backend client's readers (the
// mapper, shared or by value, and the field-name utility), then by its own derived reads.
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/JsonChecks.h"
#include "game/backend/Replies.h"
#include "game/backend/SpecialPackRecords.h"
#include "game/core/data/BackendRecords.h"

namespace {

namespace Replies = QEL::Firebase::Core::Replies;

// Merging may join entries but must not lose any. Three entries that merge into two cards must
// carry counts such as 2 and 1, which add up to 3. The sum is held against the number of entries,
// not against the counts those entries came with.
void Use(const LootboxReward& reward) {
    const LootboxReward shown = LootboxReward::MergedCopyOf(reward);
    FUZZ_CHECK(shown.cardsInLootbox.size() <= reward.cardsInLootbox.size(),
               "merging cards made more of them");
    std::size_t counted = 0;
    for (const CardToAdd& card : shown.cardsInLootbox) counted += static_cast<std::size_t>(card.cardsCount);
    FUZZ_CHECK(counted == reward.cardsInLootbox.size(), "the merged cards do not count every entry once");
}
void Use(const Reward& reward) {
    if (reward.lootboxReward) Use(*reward.lootboxReward);
}
void Use(const std::vector<Reward>& rewards) {
    for (const Reward& r : rewards) Use(r);
}
// The room is taken by value, so whatever GetSortedResult does to it leaves the caller's record as
// it was read.
void Use(DivisionRoom room) {
    const auto& sorted = room.GetSortedResult();
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        // Only a smaller amount before a larger one fails: 300, 300, 100 passes, while 100, 300
        // does not. Lists of one or none skip the loop.
        FUZZ_CHECK(!(sorted[i - 1].soft < sorted[i].soft), "the room is not sorted, most soft first");
        (void)DivisionRoom::ResultsComparer(sorted[i - 1], sorted[i]);
    }
}
// The strings are dropped; the calls are made to see that they cope with whatever values were
// read.
void Use(const Currency& c) {
    (void)c.GetSoftString();
    (void)c.GetHardString();
}
void Use(const PrefsData& p) {
    (void)p.GetSoftString();
    (void)p.IsInDivision();
    (void)p.IsDivisionRewardReady();
    (void)p.IsDivisionFinished();
}
// These two must be declared before the generic Use. Otherwise a shared pointer or optional field
// in it would match only the generic template, which finds none of its field names there and
// silently checks nothing.
template <class T>
void Use(const std::shared_ptr<T>& p);
template <class T>
void Use(const std::optional<T>& o);

// The replies that carry a profile, rewards or a room: each part the way it is read.
template <class T>
void Use(const T& r) {
    // Each test is made at compile time and stands alone, so a record has every listed part it
    // owns used, and one with none of them compiles to an empty body.
    if constexpr (requires { r.userData; }) Use(r.userData);
    if constexpr (requires { r.reward; }) Use(r.reward);
    if constexpr (requires { r.rewards; }) Use(r.rewards);
    if constexpr (requires { r.divisionRoom; }) Use(r.divisionRoom);
    // Here lootboxReward is a range of boxes, unlike the single one behind a Reward, so the boxes
    // are used one by one.
    if constexpr (requires { r.specialPackReturnData; }) {
        for (const auto& reward : r.specialPackReturnData.rewards)
            for (const auto& box : reward.lootboxReward) Use(box);
    }
}
template <class T>
void Use(const std::shared_ptr<T>& p) {
    // An absent part is a valid reading, not a failure.
    if (p) Use(*p);
}
template <class T>
void Use(const std::optional<T>& o) {
    if (o) Use(*o);
}

// Every reader a reply of this record could meet.
template <class T>
void Read(std::string_view body) {
    // All readers get the same text, and the mapper's answer is the measure: both reply readers
    // must accept exactly what it accepts. Only the value read by copy goes on to Use; the shared
    // one is compared by success alone.
    const std::string text(body);
    auto strict = fuzz_support::ReadBothWays<T>(text);
    auto mapped = Replies::Mapped<T>(text);
    FUZZ_CHECK(mapped.value.has_value() == strict.ok(), "the reply reader and the mapper disagree");
    auto shared = Replies::MappedShared<T>(text);
    FUZZ_CHECK(shared.value.has_value() == strict.ok(), "the shared reply reader and the mapper disagree");
    if (mapped.value) Use(*mapped.value);
    // Lists are left out because the utility reads only objects at the top. Its success is not
    // compared with the mapper's here, since being lenient it may accept a text that the mapper
    // refuses.
    if constexpr (engine::json_detail::Record<T>) {
        auto parsed = Replies::EngineParsed<T>(text);
        if (parsed.value) Use(*parsed.value);
    }
}

struct Entry {
    std::string_view name;
    void (*read)(std::string_view);
};

// To fuzz another record, add an entry here; kNames follows by itself. A new entry also changes
// where inputs with an unknown first line go, as their byte sum is taken modulo the table's size:
// a sum of 195 is index 6 among 21 entries but 19 among 22.
constexpr std::array kRecords{
    Entry{"BikePartsSoft", &Read<BikePartsSoft>},
    Entry{"OpenLootboxReturnData", &Read<OpenLootboxReturnData>},
    Entry{"EventRewardReturnData", &Read<EventRewardReturnData>},
    Entry{"RewardsReturnData", &Read<RewardsReturnData>},
    Entry{"DivisionReturnData", &Read<DivisionReturnData>},
    Entry{"CollectRewardData", &Read<CollectRewardData>},
    Entry{"CollectAdDailyRewardData", &Read<CollectAdDailyRewardData>},
    Entry{"Lootboxes", &Read<std::vector<Lootbox>>},
    Entry{"MatchReward", &Read<MatchReward>},
    Entry{"LootboxReward", &Read<LootboxReward>},
    Entry{"Currency", &Read<Currency>},
    Entry{"BikePart", &Read<BikePart>},
    Entry{"Rewards", &Read<std::vector<Reward>>},
    Entry{"DivisionRoom", &Read<DivisionRoom>},
    Entry{"LeaderboardUsers", &Read<LeaderboardUsers>},
    Entry{"EnterChampionshipResult", &Read<EnterChampionshipResult>},
    Entry{"UserAdStreakData", &Read<UserAdStreakData>},
    Entry{"JumpEventWatchAdReturnData", &Read<JumpEventWatchAdReturnData>},
    Entry{"BoosterAdReturnData", &Read<BoosterAdReturnData>},
    Entry{"BoostersReturnData", &Read<BoostersReturnData>},
    Entry{"SpecialPackPurchaseReturnData", &Read<SpecialPackPurchaseReturnData>},
};

// Built from kRecords at compile time in the same order, so an index into one array fits the
// other.
constexpr auto kNames = [] {
    std::array<std::string_view, kRecords.size()> names{};
    for (std::size_t i = 0; i < kRecords.size(); ++i) names[i] = kRecords[i].name;
    return names;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::BeginInput();
    const auto selected = fuzz_support::Select(fuzz_support::Text(data, size), kNames);
    // The index needs no check: Select answers below the number of names whenever there is at
    // least one.
    kRecords[selected.index].read(selected.body);
    return 0;
}
