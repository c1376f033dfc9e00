/*
 * Reads the downloaded per-championship tables by championship id. A lookup takes the tables from
 * Data(), which is null until the content and its championship section exist, and then passes a
 * bounds check. The number tables share one template that receives the wanted column as a member
 * pointer. Nothing is cached here, so each call sees the content held at that moment.
 */
#include "game/duel/ChampionshipTables.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/format/NumberFormat.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/PrefsData.h"
#include "game/core/data/content/Content.h"
#include "game/core/data/content/ContentData.h"

const ChampionshipData* ChampionshipTables::Data() {
    const auto& content = Content::data;
    // The content keeps ownership of the tables, so callers should ask again rather than hold this
    // pointer across a change of content.
    return content ? content->championshipData.get() : nullptr;
}

int ChampionshipTables::Count() {
    const ChampionshipData* data = Data();
    return data ? static_cast<int>(data->championshipID.size()) : 0;
}

std::optional<int> ChampionshipTables::At(const std::vector<std::int32_t>& table, int index) {
    // The sign is tested before the cast, which would turn -1 into a huge index. With three
    // entries, index 2 is the last one accepted and 3 gives none.
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return std::nullopt;
    return table[static_cast<std::size_t>(index)];
}

SpriteName ChampionshipTables::SpriteAt(const std::vector<SpriteName>& sprites, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) return {};
    return sprites[static_cast<std::size_t>(index)];
}

namespace {
// `member` names the column, so Fee(4) reads entry 4 of betValue. Missing tables and a missing
// entry both come back as none.
template <class Member>
std::optional<int> Lookup(Member member, int id) {
    const ChampionshipData* data = ChampionshipTables::Data();
    return data ? ChampionshipTables::At(data->*member, id) : std::nullopt;
}
}  // namespace

std::optional<int> ChampionshipTables::Fee(int id) { return Lookup(&ChampionshipData::betValue, id); }
std::optional<int> ChampionshipTables::SoftWin(int id) { return Lookup(&ChampionshipData::softWin, id); }
std::optional<int> ChampionshipTables::RankPointsWin(int id) {
    return Lookup(&ChampionshipData::rankPointsWin, id);
}
std::optional<int> ChampionshipTables::RankPointsLose(int id) {
    return Lookup(&ChampionshipData::rankPointsLose, id);
}
std::optional<int> ChampionshipTables::RankPointsUnlock(int id) {
    return Lookup(&ChampionshipData::rankPointsUnlock, id);
}
std::optional<int> ChampionshipTables::RankPointsLimit(int id) {
    return Lookup(&ChampionshipData::rankPointsLimit, id);
}

std::vector<std::int32_t> ChampionshipTables::Tracks(int id) {
    const ChampionshipData* data = Data();
    if (!data || id < 0 || static_cast<std::size_t>(id) >= data->tracksID.size()) return {};
    return data->tracksID[static_cast<std::size_t>(id)].tracksID;
}

int ChampionshipTables::CurrentFee() {
    const auto& profile = QEL::Firebase::Prefs::data;
    // Without a profile the id is -1, which At() rejects, so that case ends in the same warning as
    // a table that is too short.
    const int id = profile ? profile->currentChampionship : -1;
    if (const std::optional<int> fee = Fee(id)) return *fee;
    engine::Debug::LogWarning("[ChampionshipTables] no entry fee for championship " +
                              engine::NumberFormat::ToString(id));
    return 0;
}
