/*
 * Turns a text table of folder rules into Rule values and finds the quoted includes that break
 * them. ReadRules goes through the text line by line, hands unreadable lines to the caller's error
 * list and keeps the good ones. CheckTree takes those rules, gathers the source files below the
 * folders they name and compares the text of each quoted include with the denied and allowed
 * folders. Includes are matched as written and not resolved on disk, so a header need not exist to
 * be reported.
 */
#include "tests/layering/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace layering {
namespace {

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// Below looks for the slash itself, so "game/" from the table has to become "game" or nothing
// would match.
std::string Trim(const std::string& folder) {
    std::string out = folder;
    while (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

// "game/ride/Bike.h" is below "game/ride" and "game", not below "game/rid".
bool Below(const std::string& path, const std::string& folder) {
    // The size test keeps the index of the last check in range and leaves out the folder itself.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

bool IsSource(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// The quoted header of an include line, or empty.
std::string QuotedInclude(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    const std::size_t open = line.find('"', i + 7);
    if (open == std::string::npos) return {};
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return {};
    return line.substr(open + 1, close - open - 1);
}

}  // namespace

std::vector<Rule> ReadRules(const std::string& text, std::vector<std::string>& errors) {
    std::vector<Rule> rules;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // The comment is cut first, so a colon behind '#' cannot start the rule's text; skipped
        // lines still count in number.
        const std::size_t hash = line.find('#');
        const std::string body = hash == std::string::npos ? line : line.substr(0, hash);
        if (Words(body).empty()) continue;
        const std::size_t colon = body.find(':');
        // Without a colon the whole body is split here and says stays empty, which makes ok false
        // below.
        const std::vector<std::string> words = Words(body.substr(0, colon));
        Rule rule;
        rule.line = number;
        if (colon != std::string::npos) {
            const auto says = body.find_first_not_of(' ', colon + 1);
            if (says != std::string::npos) rule.says = body.substr(says);
        }
        bool afterExcept = false;
        bool ok = words.size() >= 3 && words[1] == "!>" && !rule.says.empty();
        for (std::size_t i = 2; ok && i < words.size(); ++i) {
            if (words[i] == "except") {
                // A second "except", or one with no denied folder before it, ends the loop and
                // rejects the line.
                ok = !afterExcept && !rule.denied.empty();
                afterExcept = true;
            } else {
                (afterExcept ? rule.allowed : rule.denied).push_back(Trim(words[i]));
            }
        }
        if (!ok || rule.denied.empty() || (afterExcept && rule.allowed.empty())) {
            errors.push_back("rules.txt:" + std::to_string(number) + ": cannot read \"" + line + "\"");
            continue;
        }
        rule.from = Trim(words[0]);
        rules.push_back(std::move(rule));
    }
    return rules;
}

std::vector<Violation> CheckTree(const std::filesystem::path& root, const std::vector<Rule>& rules) {
    std::vector<std::filesystem::path> files;
    for (const auto& rule : rules) {
        const auto folder = root / rule.from;
        // The iterator would throw on an absent folder; such a rule adds no files instead.
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
    // Rules for "game" and "game/ride" both gather the files of the second. unique drops only
    // neighbours, hence the sort, which also fixes the order of the violations.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());

    std::vector<Violation> found;
    for (const auto& file : files) {
        const std::string relative = std::filesystem::relative(file, root).generic_string();
        std::ifstream in(file);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            const std::string header = QuotedInclude(line);
            if (header.empty()) continue;
            for (const auto& rule : rules) {
                if (!Below(relative, rule.from)) continue;
                const bool denied = std::any_of(rule.denied.begin(), rule.denied.end(),
                                                [&](const std::string& d) { return Below(header, d); });
                const bool allowed = std::any_of(rule.allowed.begin(), rule.allowed.end(),
                                                 [&](const std::string& a) { return Below(header, a); });
                // An exception counts for its own rule alone: a header it lets through can still
                // be reported by another rule.
                if (denied && !allowed)
                    found.push_back({relative, number, header,
                                     rule.says + " (rules.txt:" + std::to_string(rule.line) + ")"});
            }
        }
    }
    return found;
}

}  // namespace layering
