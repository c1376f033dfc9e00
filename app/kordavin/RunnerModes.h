#pragma once

#include <string>
#include <string_view>

// The runner's modes: at most one a run (`--bike-test`, `--brake-test [MAP]`, `--ride MAP`,
// `--record MAP FILE`, `--replay FILE`, `--duel`, `--duels N`), each with its own options. The plain
// run (boot and sign in) is the run without a mode.
struct RunnerMode {
    // The mode's flag ("--bike-test"), or empty for the plain run.
    std::string name;
    // --parts: which parts the bike rides, "stock" or "best".
    std::string parts = "stock";
    bool partsGiven = false;
    // --ride, --brake-test: the map, as given (its id; the brake test's is 0 unless given);
    // --controls: the control scheme, -1 when not given.
    std::string map;
    int controls = -1;
    // The player at the window rides, not the runner's hands (a window without --frames).
    bool playerRides = false;
    // --record MAP FILE, --replay FILE: the recording's file.
    std::string file;
    // --duel --championship N: the championship entered, -1 when not given.
    int championship = -1;
    // --duels N: the duels ridden one after another, -1 when not given (one).
    int duels = -1;
    // --duel --booster N: the booster (its position in the pre-race menu) the player chooses,
    // equips and readies in each duel; -1 when not given.
    int booster = -1;

    bool bikeTest() const { return name == "--bike-test"; }
    bool brakeTest() const { return name == "--brake-test"; }
    bool ride() const { return name == "--ride"; }
    bool record() const { return name == "--record"; }
    bool replay() const { return name == "--replay"; }
    bool duel() const { return name == "--duel"; }
    int duelCount() const { return duels < 0 ? 1 : duels; }
    // The modes that ride the single ride with the runner's hands.
    bool rides() const { return ride() || record(); }
    // Every mode that goes on in a race of its own after the boot road.
    bool onTrack() const { return rides() || replay() || duel(); }
};

// One command-line option if it belongs to the modes: returns 0 when it does not, 1 when
// it was taken (its value too, by advancing `i`), -1 with `reason` when it is wrong (a
// second mode, a missing or bad value).
int ParseModeOption(int argc, char** argv, int& i, RunnerMode& mode, std::string& reason);

// After every option: false with `reason` when an option stands without its mode.
bool CheckModeOptions(const RunnerMode& mode, std::string& reason);

// The usage lines of the modes.
const char* ModesUsage();
