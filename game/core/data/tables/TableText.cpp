/*
 * Splits sheet text into rows and cells and converts cells to numbers. SplitLines copies its rows,
 * while SplitCells returns views into the text it was given, which must outlive them. The strict
 * parsers return nullopt for a bad cell, and the lenient ones wrap them and put 0 in its place.
 */
#include "game/core/data/tables/TableText.h"

#include <charconv>
#include <cmath>

#include "engine/format/AsciiText.h"

namespace table_text {

using engine::ascii::Trim;

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Trimming only decides whether the line is blank; it is stored untrimmed, so that leading
        // and trailing tabs still mark empty cells.
        if (!Trim(line).empty()) lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    while (true) {
        std::size_t tab = line.find('\t');
        cells.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
    return cells;
}

std::optional<int> ParseInt(std::string_view cell) {
    cell = Trim(cell);
    // std::from_chars accepts a minus sign but no plus, so a leading plus is dropped first.
    if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
    if (cell.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // "12a" stops before the end, and a number too large for int sets ec; both are refused.
    if (ec != std::errc() || end != cell.data() + cell.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view cell) {
    cell = Trim(cell);
    if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
    if (cell.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] =
        std::from_chars(cell.data(), cell.data() + cell.size(), value, std::chars_format::general);
    // std::from_chars also reads "inf" and "nan", hence the isfinite test.
    if (ec != std::errc() || end != cell.data() + cell.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

int IntOrZero(std::string_view cell) { return ParseInt(cell).value_or(0); }
float FloatOrZero(std::string_view cell) { return ParseFloat(cell).value_or(0.0f); }

}  // namespace table_text
