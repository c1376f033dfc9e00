/*
 * Parses the offline option and plays it out against the frame counter. A parsed option reaches
 * the switch through Set, and OnFrameStart then moves through two latches, off_ and back_, so the
 * outage happens once per switch object.
 */
#include "app/kordavin/OfflineSwitch.h"

#include <charconv>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/format/NumberFormat.h"

namespace {

// Ten hours: anything longer is no test of a pause.
constexpr double kMaxSeconds = 36000.0;

// The whole text must be a number, so "5s" fails because end stops before the "s". The range check
// also refuses "nan", whose comparisons are false, and "inf". out may be written even on failure.
bool Seconds(std::string_view text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out >= 0.0 &&
           out <= kMaxSeconds;
}

std::string S(double seconds) { return engine::NumberFormat::Fixed(static_cast<float>(seconds), 2) + " s"; }

}  // namespace

int ParseOfflineOption(int argc, char** argv, int& i, OfflineOption& option, std::string& reason) {
    if (std::string_view(argv[i]) != "--offline") return 0;
    // Taking the value moves i onto it, so the caller's loop continues behind it. With no value
    // left the view is empty, has no comma and fails below.
    const std::string_view value = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
    const auto comma = value.find(',');
    OfflineOption parsed;
    if (comma == std::string_view::npos || !Seconds(value.substr(0, comma), parsed.at) ||
        !Seconds(value.substr(comma + 1), parsed.duration)) {
        reason = "--offline needs AT,FOR in seconds from 0 to 36000 (40,5)";
        return -1;
    }
    if (option.given) {
        reason = "--offline is given twice";
        return -1;
    }
    parsed.given = true;
    // Assigned after all checks, so a refused option leaves the caller's values untouched.
    option = parsed;
    return 1;
}

const char* OfflineUsage() {
    return "  --offline AT,FOR           the device loses its internet AT seconds into the run (real\n"
           "                             time, frames at 60 a second) and gets it back FOR seconds later\n";
}

void OfflineSwitch::Set(const OfflineOption& option, std::function<void(const std::string&)> say) {
    option_ = option;
    say_ = std::move(say);
}

void OfflineSwitch::OnFrameStart() {
    if (!option_.given || back_) return;
    const double now = static_cast<double>(engine_.time().frameCount) / 60.0;
    if (!off_ && now >= option_.at) {
        off_ = true;
        engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
        if (say_) say_("offline at " + S(now) + ": the device has no internet for " + S(option_.duration));
    }
    // For "40,5" the switch goes off at frame 2400 and back at frame 2700. This is no else branch:
    // with a duration of 0 both switches happen in the same frame.
    if (off_ && now >= option_.at + option_.duration) {
        back_ = true;
        engine::Application::SetInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        if (say_) say_("online again at " + S(now));
    }
}
