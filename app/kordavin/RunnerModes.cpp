/*
 * Turns the runner's command-line words into a RunnerMode in two passes. ParseModeOption is fed
 * one argument at a time and fills the mode, moving i to the last value it took; CheckModeOptions
 * then runs on the finished mode, because an option may come before the flag it belongs to. The
 * unset values, an empty name and -1 for the numbers, double as the record of what was already
 * given, which is how repeats and a second mode are noticed. ModesUsage is the matching help text.
 */
#include "app/kordavin/RunnerModes.h"

#include <charconv>
#include <string>

namespace {

// --duels is left out because ParseModeOption takes it before it asks IsMode, and stores it under
// the name --duel.
constexpr std::string_view kModes[] = {"--bike-test", "--brake-test", "--ride", "--record", "--replay", "--duel"};

// The championships the content lists are few; the backend refuses an id it does not know.
constexpr int kMaxChampionship = 99;
// More duels in a row than a run should hold.
constexpr int kMaxDuels = 999;
// The pre-race menu lists the remote booster list, which is short.
constexpr int kMaxBooster = 99;

bool IsMode(std::string_view arg) {
    for (auto m : kModes)
        if (arg == m) return true;
    return false;
}

// The whole number from 0 to `max` after option argv[i], into `out` (-1 until given):
// 1 when taken, -1 with `reason` when it is missing, wrong or given twice.
int TakeWholeNumber(int argc, char** argv, int& i, int max, const std::string& what, int& out,
                    std::string& reason) {
    // Copied before i moves, so the messages name the option and not its value.
    const std::string option = argv[i];
    std::string_view value = i + 1 < argc ? std::string_view(argv[i + 1]) : std::string_view();
    int number = -1;
    // from_chars takes no leading space or plus sign and reports an overflow through ec. It stops
    // at the first non-digit without an error, so 12x gives 12 with end on the x; the comparison
    // of end with the end of the value turns that down.
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() || number < 0 ||
        number > max) {
        reason = option + " needs " + what + " from 0 to " + std::to_string(max);
        return -1;
    }
    // The value is consumed only once it has passed the check, so on a bad value i still stands on
    // the option.
    ++i;
    // Accepted numbers are 0 or more, so anything but the initial -1 means an earlier take; the
    // first value stays in out.
    if (out >= 0) {
        reason = option + " is given twice";
        return -1;
    }
    out = number;
    return 1;
}

}  // namespace

// Returns as soon as one branch claims the argument. On -1 the mode may already be changed, its
// name for instance, so it is usable only while no call has returned -1.
int ParseModeOption(int argc, char** argv, int& i, RunnerMode& mode, std::string& reason) {
    std::string_view arg = argv[i];
    // `--duels N` is the duel mode N times; with `--duel` it is the same mode.
    if (arg == "--duels" || (arg == "--duel" && mode.duels >= 0 && mode.duel())) {
        // Either order gives one mode: after --duel, --duels 3 passes this check because duel()
        // already holds; after --duels 3, a --duel comes here instead of to IsMode, where it would
        // be refused as given twice.
        if (!mode.name.empty() && !mode.duel()) {
            reason = "only one mode at a time: " + mode.name + " and " + std::string(arg);
            return -1;
        }
        mode.name = "--duel";
        if (arg == "--duel") return 1;
        const int taken = TakeWholeNumber(argc, argv, i, kMaxDuels, "a number of duels", mode.duels, reason);
        // 0 is inside TakeWholeNumber's range, so it is turned down here. duelCount() would
        // otherwise return 0, as only a negative count reads as one duel.
        if (taken > 0 && mode.duels == 0) {
            reason = "--duels needs a number of duels from 1 to " + std::to_string(kMaxDuels);
            return -1;
        }
        return taken;
    }
    if (IsMode(arg)) {
        if (!mode.name.empty()) {
            reason = mode.name == arg ? std::string(arg) + " is given twice"
                                      : "only one mode at a time: " + mode.name + " and " + std::string(arg);
            return -1;
        }
        mode.name = arg;
        if (arg == "--ride") {
            // A leading dash marks the next option, so --ride --parts best fails for want of a map
            // rather than taking --parts as the map.
            if (i + 1 >= argc || argv[i + 1][0] == '\0' || argv[i + 1][0] == '-') {
                reason = "--ride needs a map id";
                return -1;
            }
            mode.map = argv[++i];
        }
        if (arg == "--record") {
            // Two arguments are needed, hence the bound i + 2. The file may start with a dash, the
            // map may not.
            if (i + 2 >= argc || argv[i + 1][0] == '\0' || argv[i + 1][0] == '-' || argv[i + 2][0] == '\0') {
                reason = "--record needs a map id and a file";
                return -1;
            }
            mode.map = argv[++i];
            mode.file = argv[++i];
        }
        // --brake-test 3 moves i and stores 3; --brake-test --parts best stores 0 and leaves i, so
        // --parts is read as the next option.
        if (arg == "--brake-test") {
            // The map is optional: the next argument, unless it is an option.
            mode.map = i + 1 < argc && argv[i + 1][0] != '\0' && argv[i + 1][0] != '-' ? argv[++i] : "0";
        }
        if (arg == "--replay") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                reason = "--replay needs a file";
                return -1;
            }
            mode.file = argv[++i];
        }
        return 1;
    }
    if (arg == "--controls")
        return TakeWholeNumber(argc, argv, i, 7, "a control scheme", mode.controls, reason);
    if (arg == "--championship")
        return TakeWholeNumber(argc, argv, i, kMaxChampionship, "a championship id", mode.championship,
                               reason);
    if (arg == "--booster")
        return TakeWholeNumber(argc, argv, i, kMaxBooster, "a booster's position in the menu", mode.booster,
                               reason);
    if (arg == "--parts") {
        if (i + 1 >= argc) {
            reason = "--parts needs stock or best";
            return -1;
        }
        std::string_view value = argv[++i];
        if (value != "stock" && value != "best") {
            reason = "--parts needs stock or best, not '" + std::string(value) + "'";
            return -1;
        }
        // parts holds "stock" by default, so its text can't tell whether the option was given;
        // partsGiven can, here and in CheckModeOptions.
        if (mode.partsGiven) {
            reason = "--parts is given twice";
            return -1;
        }
        mode.parts = value;
        mode.partsGiven = true;
        return 1;
    }
    // Neither i nor mode was touched, so the caller can offer the argument to another parser.
    return 0;
}

// The first misplaced option sets the reason, so one call reports one problem. Ranges and repeats
// are settled by ParseModeOption; only the pairing with the mode is checked here.
bool CheckModeOptions(const RunnerMode& mode, std::string& reason) {
    if (mode.partsGiven && !mode.bikeTest() && !mode.brakeTest() && !mode.rides()) {
        reason = "--parts belongs to --bike-test, --brake-test, --ride or --record";
        return false;
    }
    // -1 marks a number that was not given, so --championship 0 counts as given and is refused
    // without a duel.
    if (mode.championship >= 0 && !mode.duel()) {
        reason = "--championship belongs to --duel or --duels";
        return false;
    }
    if (mode.booster >= 0 && !mode.duel()) {
        reason = "--booster belongs to --duel or --duels";
        return false;
    }
    if (mode.controls >= 0 && !mode.rides()) {
        reason = "--controls belongs to --ride or --record";
        return false;
    }
    return true;
}

// One literal joined from pieces, so the pointer stays valid for the whole run and each line needs
// its own newline. The figures are typed by hand: the 0-7 for --controls repeats the limit passed
// in ParseModeOption, and both have to change together.
const char* ModesUsage() {
    return "modes (one at a time):\n"
           "  --bike-test [--parts stock|best]\n"
           "                             after sign-in, rides the bike test course with a scripted\n"
           "                             input and prints the ride's figures against their bands;\n"
           "                             `best` rides each part type's best part at its top level\n"
           "                             (default frames 15000; exit 0 once the course is ridden,\n"
           "                             3 when it was not within the frames, or the bike left the\n"
           "                             course or its pose stopped being finite)\n"
           "  --brake-test [MAP] [--parts stock|best]\n"
           "                             after sign-in, loads the ride test course \"RideTest\" on\n"
           "                             map MAP (its id, 0-5; default 0), auto-rides along the course\n"
           "                             until the speed stops growing, brakes to a stop and prints the\n"
           "                             brake measurement: power, start and finish speed, time and\n"
           "                             distance (exit 0 once measured, 3 when not within the frames,\n"
           "                             2 for an unknown map)\n"
           "  --ride MAP [--controls N] [--parts stock|best]\n"
           "                             after sign-in, rides map MAP (its id, 0-5) from the main\n"
           "                             menu's Play button: the course, the count, the race to the\n"
           "                             finish, the hands following the course on the control scheme\n"
           "                             N (0-7, as the debug panel sets it; default: the remote one);\n"
           "                             prints the count, the race's start, every 10 s of the ride,\n"
           "                             each respawn and the finish (default frames 12000; exit 0\n"
           "                             once finished, 3 without a finish within the frames, 2 for\n"
           "                             an unknown map or scheme)\n"
           "  --record MAP FILE [--controls N] [--parts stock|best]\n"
           "                             rides map MAP as --ride does, on a duel bike whose ride is\n"
           "                             recorded; at the finish the duel's result asks for the\n"
           "                             upload, and the upload the local backend got is written to\n"
           "                             FILE (exit 0 once written, 3 without it)\n"
           "  --replay FILE              replays the recorded ride in FILE alone on its map: prints\n"
           "                             the recorded finish (its first pose inside the finish), the\n"
           "                             replay's time at its finish contact and the largest gap\n"
           "                             between the replayed bike and the poses (exit 0 once the\n"
           "                             replay finished, 3 when it did not, 2 for a file that is\n"
           "                             not a readable recording, with the reason)\n"
           "  --duel [--championship N]  after sign-in, walks the player's road into a duel: presses the\n"
           "                             main menu's championships button and championship N's enter\n"
           "                             button (default 0), lets the matchmaking find the opponent and\n"
           "                             pay the stakes, races the opponent's recorded ride with the\n"
           "                             runner's hands, then presses the summary's continue button; prints\n"
           "                             the scenes, states, backend calls, count, spawns, both finishes,\n"
           "                             the winner, the reward, the upload and the interstitial offer\n"
           "                             (default frames 15000; exit 0 back in the main menu, 3 when not\n"
           "                             there within the frames)\n"
           "  --duels N [--championship N]\n"
           "                             N duels in a row, each as --duel (default frames N x 15000); the\n"
           "                             second races the first one's uploaded ride\n"
           "  --duel --booster N         in each duel's pre-race booster menu, presses booster N's item\n"
           "                             (ChooseBoosterMenu/Panel/Items/Booster<N>), EquipButton and\n"
           "                             ReadyButton; prints the bot's booster, the countdown's restart\n"
           "                             at 4, the use's outcome and the boosters left (a booster not\n"
           "                             owned is said and not chosen)\n";
}
