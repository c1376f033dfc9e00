/*
 * Derives usable values from remote records with its own text helpers, including a date parser
 * that yields a count of 100-nanosecond ticks since 0001-01-01. Effect and date getters cache
 * their result in the record on first read, which makes these const calls writes. GetBonus relies
 * on the cached effects to match a booster's levels with the bonus lists. Init fills each pack's
 * triggers before passing the pack to the table in the static slot, so the table has to be set
 * beforehand.
 */
#include "game/core/remoteconfig/RemoteConfigRecords.h"

#include <array>
#include <cctype>
#include <charconv>

#include "engine/core/StaticReset.h"

namespace {

// The result is a view into the caller's text and must not outlive it. The casts matter because
// isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal lengths are required first, which also keeps b[i] in range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

BoosterEffectType ParseEffect(const std::string& text) {
    static constexpr std::array<std::pair<std::string_view, BoosterEffectType>, 5> kNames{{
        {"Acceleration", BoosterEffectType::Acceleration},
        {"MaxSpeed", BoosterEffectType::MaxSpeed},
        {"Turning", BoosterEffectType::Turning},
        {"Braking", BoosterEffectType::Braking},
        {"SoftForWin", BoosterEffectType::SoftForWin},
    }};
    auto t = Trim(text);
    for (const auto& [name, value] : kNames) {
        if (EqualsIgnoreCase(t, name)) return value;
    }
    // The effect's number is accepted as well.
    int n = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    // The whole text has to be a number from 0 to 4: "2" gives Turning, while "2.5" and "7" fall
    // through to Acceleration.
    if (ec == std::errc() && end == t.data() + t.size() && !t.empty() && n >= 0 && n <= 4) {
        return static_cast<BoosterEffectType>(n);
    }
    return BoosterEffectType::Acceleration;
}

// Fixed-width digits at `pos`; false when they are not all there.
bool Digits(std::string_view s, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > s.size()) return false;
    // `out` is overwritten even when the read fails: "12/2" read as four digits leaves 12 behind.
    // Callers should use it only after a true result.
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// Days since 0001-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Days before each month in a common year. The month indexes this directly, so it has to be
    // checked as 1 to 12 beforehand.
    static constexpr int kCumulative[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    std::int64_t yy = y - 1;
    // Counts whole years before `y` with their leap days, then the days within the year. For
    // 2024-03-01 that is 738885 + 59 + 0, and the leap day below makes it 738945.
    std::int64_t days = yy * 365 + yy / 4 - yy / 100 + yy / 400 + kCumulative[m - 1] + (d - 1);
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (leap && m > 2) ++days;
    return days;
}

bool ValidDate(int y, int m, int d) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked here before it indexes kDays.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // So 2024-02-29 passes, while 2023-02-29 and 1900-02-29 are refused.
    return d <= kDays[m - 1] + ((leap && m == 2) ? 1 : 0);
}

// The invariant date texts the event start is written in: "yyyy-MM-dd", optionally
// followed by 'T' or a blank and "HH:mm" or "HH:mm:ss"; or "MM/dd/yyyy" with the same
// optional time. No zone: the time is taken as it stands.
std::optional<std::int64_t> ParseInvariantDate(std::string_view text) {
    auto s = Trim(text);
    int y = 0, mo = 0, d = 0;
    std::size_t pos = 0;
    // The length test stands before s[4] and s[7] so that short texts never index past the end. A
    // failed attempt may leave digits in `y` or `mo`, but the other layout reads both again.
    if (Digits(s, 0, 4, y) && s.size() >= 10 && s[4] == '-' && s[7] == '-' && Digits(s, 5, 2, mo) &&
        Digits(s, 8, 2, d)) {
        pos = 10;
    } else if (Digits(s, 0, 2, mo) && s.size() >= 10 && s[2] == '/' && s[5] == '/' && Digits(s, 3, 2, d) &&
               Digits(s, 6, 4, y)) {
        pos = 10;
    } else {
        return std::nullopt;
    }
    // Must come before DaysFromCivil, which does not check its month.
    if (!ValidDate(y, mo, d)) return std::nullopt;
    int h = 0, mi = 0, sec = 0;
    // A date with nothing after it keeps the zero time, midnight.
    if (pos < s.size()) {
        if (s[pos] != 'T' && s[pos] != ' ') return std::nullopt;
        ++pos;
        // In "2024-03-01T09:30" `pos` is 11 here: hours at 11, the colon at 13, minutes at 14. The
        // five characters of "HH:mm" then bring it to 16, the end of the text.
        if (!Digits(s, pos, 2, h) || pos + 2 >= s.size() || s[pos + 2] != ':' || !Digits(s, pos + 3, 2, mi)) {
            return std::nullopt;
        }
        pos += 5;
        if (pos < s.size()) {
            if (s[pos] != ':' || !Digits(s, pos + 1, 2, sec)) return std::nullopt;
            pos += 3;
        }
        // Anything left over refuses the whole text, so a fraction or a "Z" after the seconds
        // gives no date. 24:00 is refused too.
        if (pos != s.size() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    }
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    // The day count is 64-bit, which keeps the whole product from overflowing int. One day and one
    // second after the start, 0001-01-02 00:00:01, gives 864,010,000,000.
    return ((DaysFromCivil(y, mo, d) * 24 + h) * 60 + mi) * 60 * kTicksPerSecond + sec * kTicksPerSecond;
}

std::shared_ptr<SpecialPackTable>& TableSlot() {
    // Being local to the function, the slot is built on first use, so it is ready even for callers
    // that run during static initialization.
    static std::shared_ptr<SpecialPackTable> table;
    return table;
}

const bool kTableReset = engine::RegisterStaticReset([] { TableSlot().reset(); });

}  // namespace

std::int32_t LootboxOpenTime::GetTime(std::int32_t lootboxId) const {
    std::int32_t i = lootboxId % 3;
    // A negative crate id leaves a negative remainder, which indexes nothing.
    if (i < 0 || static_cast<std::size_t>(i) >= time.size()) return 0;
    return time[static_cast<std::size_t>(i)];
}

ControlsType ControlsConfig::controlsType() const {
    if (controls_id < 0 || controls_id > 7) return ControlsType::AutoRideButtonsOnSide;
    return static_cast<ControlsType>(controls_id);
}

std::int64_t LongestJumpDataConfig::startDateTime() const {
    // Only a successful parse fills the cache; after that, changing `start_date` has no effect on
    // this record.
    if (!startDateTime_) startDateTime_ = ParseInvariantDate(start_date);
    return startDateTime_.value_or(0);
}

BoosterEffectType BoosterEffectData::effectEnum() const {
    if (!effectEnum_) effectEnum_ = ParseEffect(effect);
    return *effectEnum_;
}

BoosterEffectType BoosterEffectLevel::effectEnum() const {
    if (!effectEnum_) effectEnum_ = ParseEffect(effect);
    return *effectEnum_;
}

float BoostersData::GetBonus(const Booster& booster, BoosterEffectType effect) const {
    for (const auto& level : booster.effects) {
        // Only the first effect of the requested kind counts. If its level is out of range or no
        // bonus list matches, the answer is 0 and later duplicates are not tried.
        if (level.effectEnum() != effect) continue;
        for (const auto& data : boosterEffects) {
            if (data.effectEnum() != effect) continue;
            if (level.level < 0 || static_cast<std::size_t>(level.level) >= data.bonuses.size()) return 0.0f;
            return data.bonuses[static_cast<std::size_t>(level.level)];
        }
        return 0.0f;
    }
    return 0.0f;
}

void SpecialPackRemote::ParseTriggers() {
    triggers.clear();
    std::string_view rest = trigger_type;
    while (true) {
        auto comma = rest.find(',');
        // With no comma left, `comma` is npos and substr takes all that remains. "1, x,4" yields
        // triggers 1 and 4, because blanks are trimmed and "x" is no number.
        auto entry = Trim(rest.substr(0, comma));
        int n = 0;
        auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), n);
        if (!entry.empty() && ec == std::errc() && end == entry.data() + entry.size() && n >= 0 && n <= 4) {
            triggers.push_back(static_cast<SpecialPackTriggerType>(n));
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
}

void SpecialPacksConfig::Init() {
    auto table = TableSlot();
    for (std::size_t i = 0; i < special_packs.size(); ++i) {
        // Parsing comes first so the table receives filled triggers, and it happens even when no
        // table is set.
        special_packs[i].ParseTriggers();
        if (table) table->InitRemote(special_packs[i], static_cast<int>(i));
    }
}

// Passing null empties the slot, after which Init only parses.
void SpecialPacksConfig::SetTable(std::shared_ptr<SpecialPackTable> table) { TableSlot() = std::move(table); }
std::shared_ptr<SpecialPackTable> SpecialPacksConfig::table() { return TableSlot(); }
