#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

// One line of the rule table: files below `from` may not include headers below any of
// `denied`, unless the header is below one of `allowed`.
struct Rule {
    std::string from;
    std::vector<std::string> denied;
    std::vector<std::string> allowed;
    std::string says;
    int line = 0;
};

struct Violation {
    std::string file;  // from the top of the tree
    int line = 0;
    std::string included;
    std::string rule;  // "<rule text> (rules.txt:N)"
};

// Reads the rule table; a line that does not parse is an error in `errors`.
std::vector<Rule> ReadRules(const std::string& text, std::vector<std::string>& errors);

// Every quoted #include of every C++ file below `root` (by its path from `root`, as the
// tree writes them) checked against `rules`.
std::vector<Violation> CheckTree(const std::filesystem::path& root, const std::vector<Rule>& rules);

}  // namespace layering
