#include "game/duel/match/MatchRecords.h"

#include <algorithm>
#include <limits>

#include "engine/format/NumberFormat.h"

void OpponentInfo::SetData(std::string newName, SpriteName sprite) {
    name = newName;
    namedAvatar = NamedAvatar{std::move(newName), std::move(sprite)};
}

namespace {

// An unreadable score (or NaN) sorts with the unfinished, after every real time.
float ScoreTime(const MatchResultPlayer& entry) {
    auto time = engine::NumberParse::Float(entry.score);
    if (!time || *time != *time) return std::numeric_limits<float>::infinity();
    return *time;
}

}  // namespace

std::vector<MatchResultPlayer>& MatchResults::GetSortedResults() {
    if (results.size() < 2) return results;
    // The own entry (the first) is the winner only when strictly faster: it goes after
    // every other entry whose time is smaller or equal. The others keep their order on ties.
    MatchResultPlayer own = std::move(results.front());
    results.erase(results.begin());
    const auto byTime = [](const MatchResultPlayer& a, const MatchResultPlayer& b) {
        return ScoreTime(a) < ScoreTime(b);
    };
    std::stable_sort(results.begin(), results.end(), byTime);
    auto at = std::upper_bound(results.begin(), results.end(), own, byTime);
    results.insert(at, std::move(own));
    return results;
}
