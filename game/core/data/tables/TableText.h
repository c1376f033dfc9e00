#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading the designers' tab-separated sheets: one row a line, cells split at tabs.
// Numbers are read locale-independently, with a point.
namespace table_text {

// The rows of a sheet: lines split at "\n" (a trailing "\r" dropped); blank lines, such
// as the one after a final line break, are left out.
std::vector<std::string> SplitLines(std::string_view text);
std::vector<std::string_view> SplitCells(std::string_view line);

// Strict reads: the whole cell (blanks around it allowed) must be the number.
std::optional<int> ParseInt(std::string_view cell);
std::optional<float> ParseFloat(std::string_view cell);
// Lenient reads: a cell that is not a number gives 0.
int IntOrZero(std::string_view cell);
float FloatOrZero(std::string_view cell);

}  // namespace table_text
