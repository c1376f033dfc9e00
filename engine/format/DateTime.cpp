/*
 * Converts tick counts, measured from the start of year 1, to and from calendar fields, Unix times
 * and text. ToCivil splits ticks into a date, and FromParts checks ranges and builds ticks back.
 * Formatting and parsing share one pattern style: Standard expands a one-letter format, Repeat
 * measures a run of equal letters, and a switch handles that run. While parsing, Digits, Word and
 * ParseOffset move one shared position through the text. The current time and the local offset
 * both come from Calendar. Date arithmetic that leaves the supported range stops at its ends,
 * while text or parts that don't fit give nullopt.
 */
#include "engine/format/DateTime.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

// Entry m holds the days before month m + 1, so the last entry is the year's length. That extra
// entry gives December its length and ends the month search in ToCivil.
constexpr std::array<int, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool IsLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Counts the leap days of the finished years only, so year 1 gives 0 and year 5 gives 4 * 365 + 1
// = 1461.
std::int64_t DaysBeforeYear(int year) {
    std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// Needs a month in 1..12, as it indexes the table directly. February of a leap year is 60 - 31 =
// 29.
int DaysInMonth(int year, int month) {
    const auto& table = IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
    return table[static_cast<std::size_t>(month)] - table[static_cast<std::size_t>(month - 1)];
}

struct Civil {
    int year, month, day, dayOfYear;
};

// Peels off blocks of 400, 100, 4 and 1 years, whose lengths in days are 146097, 36524, 1461 and
// 365, and keeps the remainder each time. Expects ticks of zero or more.
Civil ToCivil(std::int64_t ticks) {
    std::int64_t n = ticks / TimeSpan::TicksPerDay;
    std::int64_t y400 = n / 146097;
    n -= y400 * 146097;
    std::int64_t y100 = n / 36524;
    // A 400-year block is one day longer than four centuries, so its last day would land in a
    // fifth one. For 31 December 400, n is 146096 and the quotient 4; capping it at 3 keeps the
    // day in year 400.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    std::int64_t y4 = n / 1461;
    n -= y4 * 1461;
    std::int64_t y1 = n / 365;
    // Same cap for the last day of a leap year: day 1460 of a four-year block divides to 4 but
    // still belongs to the fourth year.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const auto& table = IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
    // Here n is the zero-based day of the year, and table[month] is the first day after that
    // month. For n = 31 the search moves on to February, and the day becomes 31 - 31 + 1 = 1.
    int month = 1;
    while (n >= table[static_cast<std::size_t>(month)]) ++month;
    int day = static_cast<int>(n - table[static_cast<std::size_t>(month - 1)]) + 1;
    return {year, month, day, static_cast<int>(n) + 1};
}

// Casting a double outside the int64 range is undefined in C++, so the limits are tested first.
// 9.2e18 lies just below 2^63, and NaN becomes zero.
std::int64_t ClampTicks(double ticks) {
    if (std::isnan(ticks)) return 0;
    if (ticks >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (ticks <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(ticks);
}

// Uses the current engine's clock when there is one, so dates follow that clock. Otherwise falls
// back to one shared system clock, created on first use.
UtcClock& Calendar() {
    if (Engine* e = Engine::TryCurrent()) return e->utcClock();
    static SystemUtcClock system;
    return system;
}

// Adds leading zeros but never cuts: 7 at width 2 gives "07", and 123 at width 2 stays "123".
void Pad(std::string& out, std::int64_t value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) out.append(static_cast<std::size_t>(width) - s.size(), '0');
    out += s;
}

// Length of the run of equal characters starting at i, which must be inside f. In "yyyy-MM" it is
// 4 at index 0 and 1 at the dash.
int Repeat(std::string_view f, std::size_t i) {
    int n = 1;
    while (i + static_cast<std::size_t>(n) < f.size() && f[i + static_cast<std::size_t>(n)] == f[i]) ++n;
    return n;
}

// Style 1 writes bare hours, 2 pads them to two digits, and 3 adds the minutes: -330 minutes gives
// "-5", "-05" or "-05:30". The sign comes from the total before abs, so an offset of -30 minutes
// keeps its minus although its hours are 0.
void Offset(std::string& out, TimeSpan offset, int style) {
    std::int64_t minutes = offset.ticks() / TimeSpan::TicksPerMinute;
    out += minutes < 0 ? '-' : '+';
    minutes = std::llabs(minutes);
    if (style == 1) {
        out += std::to_string(minutes / 60);
        return;
    }
    Pad(out, minutes / 60, 2);
    if (style == 3) {
        out += ':';
        Pad(out, minutes % 60, 2);
    }
}

// Only a lone letter is looked up, so "d" is a whole date while "dd" is a padded day. An unlisted
// letter is returned unchanged and then handled as a pattern of its own.
std::string_view Standard(std::string_view format) {
    if (format.size() != 1) return format;
    switch (format[0]) {
        case 'o':
        case 'O': return "yyyy-MM-ddTHH:mm:ss.fffffffK";
        case 's': return "yyyy-MM-ddTHH:mm:ss";
        case 'u': return "yyyy-MM-dd HH:mm:ss'Z'";
        case 'd': return "M/d/yyyy";
        case 'G': return "M/d/yyyy h:mm:ss tt";
        case 't': return "h:mm tt";
        case 'T': return "h:mm:ss tt";
        default: return format;
    }
}

// Reads digits [min, max] long at text[pos]. Nine digits always fit an int; a field asking
// for more is refused rather than read into an overflowing value.
constexpr int kMaxFieldDigits = 9;

// Takes as many digits as it can up to max, so adjacent fields split by width: with max 2, "2024"
// yields 20 and leaves "24". On failure pos may already have moved, so callers must give up then.
bool Digits(std::string_view text, std::size_t& pos, int min, int max, int& value) {
    if (max > kMaxFieldDigits) return false;
    int n = 0;
    value = 0;
    while (n < max && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++n;
    }
    return n >= min;
}

// Matches without regard to ASCII case and moves pos only on success, which lets callers try
// several words at one place. pos must not lie past the end of text, or the unsigned subtraction
// would wrap.
bool Word(std::string_view text, std::size_t& pos, std::string_view word) {
    if (text.size() - pos < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char a = text[pos + i], b = word[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
        if (a != b) return false;
    }
    pos += word.size();
    return true;
}

// Sets minutes only when an offset is really there; if `optional` is set, a missing one still
// succeeds and leaves it empty. "+5:30" gives 330 and "Z" gives 0. Minutes are read only after a
// colon.
bool ParseOffset(std::string_view text, std::size_t& pos, bool allowZ, bool optional, std::optional<int>& minutes) {
    if (pos >= text.size()) return optional;
    if (allowZ && (text[pos] == 'Z' || text[pos] == 'z')) {
        ++pos;
        minutes = 0;
        return true;
    }
    if (text[pos] != '+' && text[pos] != '-') return optional;
    int sign = text[pos] == '-' ? -1 : 1;
    ++pos;
    int h = 0, m = 0;
    if (!Digits(text, pos, 1, 2, h) || h > 14) return false;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!Digits(text, pos, 2, 2, m) || m > 59) return false;
    }
    minutes = sign * (h * 60 + m);
    return true;
}

}  // namespace

// These factories scale in double and then clamp, so huge inputs saturate and a fraction of a tick
// is dropped toward zero.
TimeSpan TimeSpan::FromDays(double v) { return TimeSpan(ClampTicks(v * static_cast<double>(TicksPerDay))); }
TimeSpan TimeSpan::FromHours(double v) { return TimeSpan(ClampTicks(v * static_cast<double>(TicksPerHour))); }
TimeSpan TimeSpan::FromMinutes(double v) { return TimeSpan(ClampTicks(v * static_cast<double>(TicksPerMinute))); }
TimeSpan TimeSpan::FromSeconds(double v) { return TimeSpan(ClampTicks(v * static_cast<double>(TicksPerSecond))); }
TimeSpan TimeSpan::FromMilliseconds(double v) {
    return TimeSpan(ClampTicks(v * static_cast<double>(TicksPerMillisecond)));
}

// Days appear only when nonzero and the fraction only when there is one, then with seven digits:
// 90061.5 seconds gives "1.01:01:01.5000000".
std::string TimeSpan::ToString() const {
    std::string out;
    std::int64_t t = ticks_;
    if (t < 0) {
        out += '-';
        // The lowest int64 has no positive counterpart, so it is shown as the highest value, one
        // tick short.
        t = t == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -t;
    }
    TimeSpan a(t);
    if (a.days() != 0) out += std::to_string(a.days()) + ".";
    Pad(out, a.hours(), 2);
    out += ':';
    Pad(out, a.minutes(), 2);
    out += ':';
    Pad(out, a.seconds(), 2);
    std::int64_t fraction = t % TicksPerSecond;
    if (fraction != 0) {
        out += '.';
        Pad(out, fraction, 7);
    }
    return out;
}

// Patterns work on the magnitude and write no sign, so minus 90 seconds with m\:ss reads "1:30".
// The default formats go to ToString, which does write it.
std::optional<std::string> TimeSpan::TryFormat(std::string_view f) const {
    if (f.empty() || f == "c" || f == "t" || f == "T") return ToString();
    // Adds 1 to the lowest int64 before negating, since negating it directly would overflow.
    std::int64_t t = ticks_ < 0 ? -(ticks_ + (ticks_ == std::numeric_limits<std::int64_t>::min())) : ticks_;
    TimeSpan a(t);
    std::string out;
    for (std::size_t i = 0; i < f.size();) {
        char c = f[i];
        int n = Repeat(f, i);
        switch (c) {
            case 'd':
                if (n > 8) return std::nullopt;
                Pad(out, a.days(), n);
                break;
            case 'h':
                if (n > 2) return std::nullopt;
                Pad(out, a.hours(), n);
                break;
            case 'm':
                if (n > 2) return std::nullopt;
                Pad(out, a.minutes(), n);
                break;
            case 's':
                if (n > 2) return std::nullopt;
                Pad(out, a.seconds(), n);
                break;
            case 'f':
            case 'F': {
                if (n > 7) return std::nullopt;
                std::string digits;
                // Padding to seven digits first makes the resize a truncation, not a rounding:
                // 0.0567 seconds with "ff" is "0567000" cut to "05".
                Pad(digits, t % TicksPerSecond, 7);
                digits.resize(static_cast<std::size_t>(n));
                if (c == 'F')
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                out += digits;
                break;
            }
            case '\\':
                if (i + 1 >= f.size()) return std::nullopt;
                out += f[i + 1];
                // Escapes and quoted text set i themselves and continue, because the step at the
                // loop's end would add the run length as well.
                i += 2;
                continue;
            case '\'':
            case '"': {
                auto end = f.find(c, i + 1);
                if (end == std::string_view::npos) return std::nullopt;
                out.append(f.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
            // Separators have no meaning of their own here: a ':' or '.' must be escaped or
            // quoted, or the whole format is refused.
            default: return std::nullopt;
        }
        i += static_cast<std::size_t>(n);
    }
    return out;
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    // The order of tests matters: the month is checked before DaysInMonth uses it as an index. 29
    // February 2023 fails here because that month has 28 days.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    const auto& table = IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
    // Days count from 1 but ticks from 0, hence the - 1: 1 January of year 1 is tick 0.
    std::int64_t days = DaysBeforeYear(year) + table[static_cast<std::size_t>(month - 1)] + day - 1;
    std::int64_t ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
                         minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
                         millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(ticks, kind);
}

// Takes no date: a conversion uses the offset the clock reports at the time of the call, whichever
// date is being converted.
TimeSpan DateTime::LocalOffset() { return TimeSpan(Calendar().LocalOffsetMinutes() * TimeSpan::TicksPerMinute); }
DateTime DateTime::UtcNow() { return DateTime(Calendar().UtcNowTicks(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().date(); }

DateTime DateTime::FromUnixMilliseconds(std::int64_t ms) {
    // The bounds are worked out in milliseconds so that ms is tested before it is multiplied,
    // which keeps the product from overflowing.
    constexpr std::int64_t limit = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    constexpr std::int64_t lower = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    if (ms > limit) return DateTime(MaxTicks, DateTimeKind::Utc);
    if (ms < lower) return DateTime(0, DateTimeKind::Utc);
    return DateTime(UnixEpochTicks + ms * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    // This bound is over 12,000 years either side of 1970, beyond the supported dates, yet small
    // enough that the product with 1000 fits. Values inside it get their exact limit from
    // FromUnixMilliseconds.
    if (seconds > 400'000'000'000LL) return DateTime(MaxTicks, DateTimeKind::Utc);
    if (seconds < -400'000'000'000LL) return DateTime(0, DateTimeKind::Utc);
    return FromUnixMilliseconds(seconds * 1000);
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    std::int64_t t = ToUniversalTime().ticks_ - UnixEpochTicks;
    // Toward negative infinity, so times before 1970 keep their millisecond.
    std::int64_t ms = t / TimeSpan::TicksPerMillisecond;
    // Integer division drops toward zero: one tick before 1970 gives quotient 0 with a negative
    // remainder, and the decrement makes it -1.
    if (t % TimeSpan::TicksPerMillisecond < 0) --ms;
    return ms;
}

// Each of these decodes the whole date again. Code that needs several fields is cheaper with one
// ToCivil call, as in ToString.
int DateTime::year() const { return ToCivil(ticks_).year; }
int DateTime::month() const { return ToCivil(ticks_).month; }
int DateTime::day() const { return ToCivil(ticks_).day; }
int DateTime::dayOfYear() const { return ToCivil(ticks_).dayOfYear; }

DateTime DateTime::AddTicks(std::int64_t t) const {
    // Compares against the room left instead of adding first, so a step past the last moment gives
    // MaxTicks and not an overflowing sum.
    if (t > 0 && ticks_ > MaxTicks - t) return DateTime(MaxTicks, kind_);
    if (t < 0 && ticks_ < -t) return DateTime(0, kind_);
    return DateTime(ticks_ + t, kind_);
}

// Counts months from year 0, so index 12 is January of year 1. 31 January 2024 plus 1 is 24289,
// which splits into year 2024 and month 2, and the day drops from 31 to 29.
DateTime DateTime::AddMonths(int months) const {
    Civil c = ToCivil(ticks_);
    std::int64_t index = static_cast<std::int64_t>(c.year) * 12 + (c.month - 1) + months;
    if (index < 12) return DateTime(0, kind_);
    if (index > 9999LL * 12 + 11) return DateTime(MaxTicks, kind_);
    int year = static_cast<int>(index / 12);
    int month = static_cast<int>(index % 12) + 1;
    int day = std::min(c.day, DaysInMonth(year, month));
    auto d = FromParts(year, month, day, 0, 0, 0, 0, kind_);
    // The parts were brought into range above, so d holds a value. The time of day is added back
    // as raw ticks because FromParts carries nothing finer than milliseconds.
    return DateTime(d->ticks_ + ticks_ % TimeSpan::TicksPerDay, kind_);
}

// Any value not marked Utc is taken as local time.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    DateTime t = AddTicks(-LocalOffset().ticks());
    // AddTicks keeps the old kind, so the result is built again to carry the new one.
    return DateTime(t.ticks_, DateTimeKind::Utc);
}

// Any value not marked Local is taken as UTC, so one with neither mark moves by the offset here
// and by the opposite amount in ToUniversalTime.
DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    DateTime t = AddTicks(LocalOffset().ticks());
    return DateTime(t.ticks_, DateTimeKind::Local);
}

std::string DateTime::ToString() const { return ToString("G"); }

// Unlike TimeSpan::TryFormat this has no failure result: characters without a meaning are copied
// as they are. An empty format means "G".
std::string DateTime::ToString(std::string_view format) const {
    std::string_view f = Standard(format.empty() ? std::string_view("G") : format);
    Civil c = ToCivil(ticks_);
    std::string out;
    for (std::size_t i = 0; i < f.size();) {
        char ch = f[i];
        int n = Repeat(f, i);
        switch (ch) {
            case 'y':
                // One or two letters keep the last two digits of the year: 2005 gives "5" for "y"
                // and "05" for "yy".
                if (n <= 2)
                    Pad(out, c.year % 100, n);
                else
                    Pad(out, c.year, n);
                break;
            case 'M':
                if (n >= 4)
                    out += kMonthNames[c.month - 1];
                else if (n == 3)
                    out += std::string_view(kMonthNames[c.month - 1]).substr(0, 3);
                else
                    Pad(out, c.month, n);
                break;
            case 'd':
                if (n >= 4)
                    out += kDayNames[static_cast<int>(dayOfWeek())];
                else if (n == 3)
                    out += std::string_view(kDayNames[static_cast<int>(dayOfWeek())]).substr(0, 3);
                else
                    Pad(out, c.day, n);
                break;
            case 'H': Pad(out, hour(), std::min(n, 2)); break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            case 'h': Pad(out, hour() % 12 == 0 ? 12 : hour() % 12, std::min(n, 2)); break;
            case 'm': Pad(out, minute(), std::min(n, 2)); break;
            case 's': Pad(out, second(), std::min(n, 2)); break;
            case 'f':
            case 'F': {
                std::string digits;
                Pad(digits, ticks_ % TimeSpan::TicksPerSecond, 7);
                digits.resize(static_cast<std::size_t>(std::min(n, 7)));
                if (ch == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // With no digits left, the point already written goes too, so "ss.FFF" at a
                    // whole second gives "05" and not "05.".
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't': out += n >= 2 ? (hour() < 12 ? "AM" : "PM") : (hour() < 12 ? "A" : "P"); break;
            case 'K':
                // A value that is neither Utc nor Local writes nothing here, which ParseExact
                // accepts, as its 'K' may be absent.
                if (kind_ == DateTimeKind::Utc)
                    out += 'Z';
                else if (kind_ == DateTimeKind::Local)
                    Offset(out, LocalOffset(), 3);
                break;
            case 'z': Offset(out, LocalOffset(), std::min(n, 3)); break;
            case '\\':
                if (i + 1 < f.size()) out += f[i + 1];
                i += 2;
                continue;
            case '\'':
            case '"': {
                auto end = f.find(ch, i + 1);
                // An unclosed quote takes the rest of the format as literal text, while ParseExact
                // refuses such a format.
                if (end == std::string_view::npos) end = f.size();
                out.append(f.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
            default: out.append(static_cast<std::size_t>(n), ch);
        }
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// Walks format and text side by side, and the whole text must be used up. Fields are gathered
// first and checked together at the end, since their order in the format is free. A text with an
// offset comes back as local time; one without is returned as written.
std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format) {
    std::string_view f = Standard(format);
    // Fields the format doesn't mention keep these values, so a date alone means midnight and a
    // time alone falls on 1 January of year 1.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    int pm = -1;
    bool twelveHour = false;
    std::optional<int> offset;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < f.size();) {
        char ch = f[i];
        int n = Repeat(f, i);
        int v = 0;
        switch (ch) {
            case 'y':
                if (n <= 2) {
                    if (!Digits(text, pos, n, 2, v)) return std::nullopt;
                    // Two-digit years split at 50: 49 becomes 2049 and 50 becomes 1950.
                    year = v < 50 ? 2000 + v : 1900 + v;
                } else {
                    // "yyyy" takes exactly four digits and "yyy" three or four. A run above nine
                    // letters is refused inside Digits.
                    if (!Digits(text, pos, n, std::max(n, 4), v)) return std::nullopt;
                    year = v;
                }
                break;
            case 'M':
                if (n >= 3) {
                    bool found = false;
                    for (int m = 0; m < 12 && !found; ++m) {
                        std::string_view name = kMonthNames[m];
                        // With "MMM" the text "March" matches "Mar" and leaves "ch" behind, which
                        // the next part of the format must then match or reject.
                        if (Word(text, pos, n == 3 ? name.substr(0, 3) : name)) {
                            month = m + 1;
                            found = true;
                        }
                    }
                    if (!found) return std::nullopt;
                } else {
                    if (!Digits(text, pos, n, 2, month)) return std::nullopt;
                }
                break;
            case 'd':
                if (n >= 3) {
                    bool found = false;
                    for (int d = 0; d < 7 && !found; ++d) {
                        std::string_view name = kDayNames[d];
                        found = Word(text, pos, n == 3 ? name.substr(0, 3) : name);
                    }
                    if (!found) return std::nullopt;
                } else {
                    if (!Digits(text, pos, n, 2, day)) return std::nullopt;
                }
                break;
            case 'H':
                // "HH" demands two digits, while "H" takes one or two.
                if (!Digits(text, pos, std::min(n, 2), 2, hour)) return std::nullopt;
                break;
            case 'h':
                if (!Digits(text, pos, std::min(n, 2), 2, hour)) return std::nullopt;
                twelveHour = true;
                break;
            case 'm':
                if (!Digits(text, pos, std::min(n, 2), 2, minute)) return std::nullopt;
                break;
            case 's':
                if (!Digits(text, pos, std::min(n, 2), 2, second)) return std::nullopt;
                break;
            case 'f':
            case 'F': {
                if (n > 7) return std::nullopt;
                std::size_t start = pos;
                // 'f' needs exactly n digits, 'F' accepts up to n, including none.
                if (!Digits(text, pos, ch == 'f' ? n : 0, n, v)) return std::nullopt;
                int got = static_cast<int>(pos - start);
                fraction = v;
                // Scales what was read to seven digits, the unit of a tick: "25" becomes 2500000,
                // a quarter of a second.
                for (int k = got; k < 7; ++k) fraction *= 10;
                break;
            }
            case 't':
                if (Word(text, pos, n >= 2 ? "AM" : "A"))
                    pm = 0;
                else if (Word(text, pos, n >= 2 ? "PM" : "P"))
                    pm = 1;
                else
                    return std::nullopt;
                break;
            case 'K':
                if (!ParseOffset(text, pos, true, true, offset)) return std::nullopt;
                break;
            case 'z':
                // Unlike 'K', 'z' requires a signed offset and doesn't take the letter Z.
                if (!ParseOffset(text, pos, false, false, offset)) return std::nullopt;
                break;
            case '\\':
                if (i + 1 >= f.size() || pos >= text.size() || text[pos] != f[i + 1]) return std::nullopt;
                ++pos;
                i += 2;
                continue;
            case '\'':
            case '"': {
                auto end = f.find(ch, i + 1);
                if (end == std::string_view::npos) return std::nullopt;
                auto literal = f.substr(i + 1, end - i - 1);
                // Quoted text must match exactly, case included, unlike month names and AM or PM.
                if (text.substr(pos, literal.size()) != literal) return std::nullopt;
                pos += literal.size();
                i = end + 1;
                continue;
            }
            case '.':
                // ".FFF" with no digits may leave out the point too.
                if (n == 1 && i + 1 < f.size() && f[i + 1] == 'F' && (pos >= text.size() || text[pos] != '.')) {
                    // Jumps over the point and the whole run of F, so "12:30:05" fits
                    // "HH:mm:ss.FFF".
                    i += 1 + static_cast<std::size_t>(Repeat(f, i + 1));
                    continue;
                }
                [[fallthrough]];
            default:
                for (int k = 0; k < n; ++k) {
                    if (pos >= text.size() || text[pos] != ch) return std::nullopt;
                    ++pos;
                }
        }
        i += static_cast<std::size_t>(n);
    }
    // Leftover text is a mismatch. Parse relies on this to tell its shapes apart: "yyyy-MM-dd"
    // must not accept a text that goes on with a time.
    if (pos != text.size()) return std::nullopt;
    // Applied after the loop because the marker may come before or after the hour. 12 AM becomes
    // 0, 12 PM stays 12 and 1 PM becomes 13; without a marker the hour is used as read.
    if (twelveHour) {
        if (hour < 1 || hour > 12) return std::nullopt;
        if (pm >= 0) hour = (hour % 12) + (pm == 1 ? 12 : 0);
    } else if (pm >= 0) {
        // A 24-hour field is not shifted by the marker, so PM beside an hour such as 9 is a
        // contradiction.
        if (pm == 1 && hour < 12) return std::nullopt;
    }
    // The last range check for all fields: two digits can still spell minute 75 or day 31 in
    // April.
    auto result = FromParts(year, month, day, hour, minute, second, 0);
    if (!result) return std::nullopt;
    DateTime dt = result->AddTicks(fraction);
    if (offset) {
        // Subtracting the offset gives UTC: 10:00 at +02:00 is 08:00. ToLocalTime then moves it to
        // this machine's or engine's zone.
        DateTime utc(dt.AddTicks(-static_cast<std::int64_t>(*offset) * TimeSpan::TicksPerMinute).ticks(),
                     DateTimeKind::Utc);
        return utc.ToLocalTime();
    }
    return dt;
}

// Tries fixed shapes in order and returns the first that fits the whole text, once spaces and tabs
// at both ends are removed.
std::optional<DateTime> DateTime::Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // With slashes a leading short number is the month, so "3/4/2024" is 4 March. Optional
    // fractions and offsets let one shape cover several forms.
    static constexpr const char* kShapes[] = {
        "yyyy-MM-ddTHH:mm:ss.FFFFFFFK",
        "yyyy-MM-ddTHH:mmK",
        "yyyy-MM-dd HH:mm:ss.FFFFFFFK",
        "yyyy-MM-dd HH:mmK",
        "yyyy-MM-dd",
        "M/d/yyyy h:mm:ss.FFFFFFF tt",
        "M/d/yyyy h:mm tt",
        "M/d/yyyy H:mm:ss.FFFFFFF",
        "M/d/yyyy H:mm",
        "M/d/yyyy",
        "yyyy/M/d H:mm:ss.FFFFFFF",
        "yyyy/M/d H:mm",
        "yyyy/M/d",
        "MMMM d, yyyy",
        "MMM d, yyyy",
        "d MMMM yyyy",
        "d MMM yyyy",
        "MMMM d, yyyy h:mm:ss tt",
        "dddd, MMMM d, yyyy",
        "dddd, MMMM d, yyyy h:mm:ss tt",
    };
    for (const char* shape : kShapes)
        if (auto d = ParseExact(text, shape)) return d;
    return std::nullopt;
}

}  // namespace engine
