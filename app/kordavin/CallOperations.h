#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The backend operations `--call` makes, by name. Each one makes its call as the screen
// that owns it would (the event menu takes the attempt it spent off the profile, the jump
// ride installs the profile its landing earned) and reports one line of outcome.
// A new operation is a line in the table of CallOperations.cpp.
using CallDone = std::function<void(bool ok, const std::string& outcome)>;
using CallStart = std::function<void(CallDone done)>;

struct CallOperation {
    // The name `--call` takes ("BuyBooster").
    const char* name;
    // Its arguments after the colon, for the usage ("BOOSTER,PACK"); empty for none.
    const char* arguments;
    // The cloud function it calls.
    const char* function;
    // Reads the arguments; an empty CallStart with `reason` when they do not read.
    CallStart (*make)(std::string_view arguments, std::string& reason);
};

std::span<const CallOperation> CallOperations();
const CallOperation* FindCallOperation(std::string_view name);

// Counts per id as the outcomes print them ("2,1,1"; "none" for no entry).
std::string CountsText(const std::vector<std::int32_t>& counts);

// The usage lines of the operations, with their cloud functions.
std::string CallOperationsUsage();
