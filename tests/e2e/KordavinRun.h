#pragma once

#include <sys/wait.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>

// Runs the real `kordavin` program and keeps what it printed and how it ended.
namespace e2e {

struct ProgramRun {
    int status = -1;
    std::string output;
};

// `environment` goes before the program ("env -u DISPLAY").
inline ProgramRun Kordavin(const std::string& arguments, const std::string& environment = {}) {
    const std::string command = (environment.empty() ? "" : environment + " ") +
                                std::string(KORDAVIN_BINARY) + " " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.output += buffer.data();
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The option that gives a run its own persistent data folder.
inline std::string DataOption(const std::filesystem::path& folder) {
    return "--data '" + folder.string() + "' ";
}

inline bool Has(const ProgramRun& run, const std::string& line) {
    return run.output.find(line) != std::string::npos;
}

// How often `text` stands in what the run printed (occurrences that do not overlap).
inline std::size_t Count(const ProgramRun& run, const std::string& text) {
    std::size_t n = 0;
    for (auto at = run.output.find(text); at != std::string::npos;
         at = run.output.find(text, at + text.size()))
        ++n;
    return n;
}

// The number after the first `key` ("recorded finish 52.92 s"), if it was said.
inline std::optional<float> Said(const ProgramRun& run, const std::string& key) {
    auto at = run.output.find(key);
    if (at == std::string::npos) return std::nullopt;
    const char* begin = run.output.data() + at + key.size();
    float value = 0.0f;
    auto [end, ec] = std::from_chars(begin, run.output.data() + run.output.size(), value);
    if (ec != std::errc() || end == begin) return std::nullopt;
    return value;
}

// The first of `lines` that the run did not print after the one before it; empty when all
// stand in that order.
inline std::string FirstMissingInOrder(const ProgramRun& run, std::initializer_list<const char*> lines) {
    std::size_t at = 0;
    for (const char* line : lines) {
        at = run.output.find(line, at);
        if (at == std::string::npos) return line;
    }
    return {};
}

// A table case of a run's arguments: how it ends and a line it says.
struct ArgumentsCase {
    const char* name;
    const char* arguments;
    int status;
    const char* says;
};

inline void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

}  // namespace e2e
