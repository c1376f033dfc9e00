#include "app/kordavin/RunnerModes.h"

namespace {

constexpr std::string_view kModes[] = {"--bike-test"};

bool IsMode(std::string_view arg) {
    for (auto m : kModes)
        if (arg == m) return true;
    return false;
}

}  // namespace

int ParseModeOption(int argc, char** argv, int& i, RunnerMode& mode, std::string& reason) {
    std::string_view arg = argv[i];
    if (IsMode(arg)) {
        if (!mode.name.empty()) {
            reason = mode.name == arg ? std::string(arg) + " is given twice"
                                      : "only one mode at a time: " + mode.name + " and " + std::string(arg);
            return -1;
        }
        mode.name = arg;
        return 1;
    }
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
        if (mode.partsGiven) {
            reason = "--parts is given twice";
            return -1;
        }
        mode.parts = value;
        mode.partsGiven = true;
        return 1;
    }
    return 0;
}

bool CheckModeOptions(const RunnerMode& mode, std::string& reason) {
    if (mode.partsGiven && !mode.bikeTest()) {
        reason = "--parts belongs to --bike-test";
        return false;
    }
    return true;
}

const char* ModesUsage() {
    return "modes (one at a time):\n"
           "  --bike-test [--parts stock|best]\n"
           "                             after sign-in, rides the bike test course with a scripted\n"
           "                             input and prints the ride's figures against their bands;\n"
           "                             `best` rides each part type's best part at its top level\n"
           "                             (default frames 12000; exit 0 once the course is ridden,\n"
           "                             3 when it was not within the frames, or the bike left the\n"
           "                             course or its pose stopped being finite)\n";
}
