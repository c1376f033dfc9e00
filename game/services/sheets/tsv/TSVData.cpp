/*
 * Turns tab-separated text into rows keyed by column name, or into a plain matrix of cells. Both
 * readers walk the text with ForEachLine and cut lines with SplitCells, taking their width from
 * the first line. The table reader learns its names from a descriptor line, and the rows below it
 * share that one name list. In a Row, names and values are parallel: the same index in both
 * belongs to one column.
 */
#include "game/services/sheets/tsv/TSVData.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/format/AsciiText.h"
#include "game/services/sheets/util/FileHelper.h"
#include "game/services/sheets/util/ListExtensions.h"

namespace QEL::GoogleDriveAccess {

namespace {

// Splits `text` into lines at "\r\n" or "\n", calling `line` for each (the last one too,
// empty when the text ends with a line break); stops when `line` returns false.
template <class F>
void ForEachLine(std::string_view text, F&& line) {
    // "a\r\nb\n" gives "a", "b" and "". The result of `line` does not matter for the last piece,
    // as the walk ends there anyway.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            line(text.substr(start));
            return;
        }
        std::size_t cut = end;
        // Only a '\r' right before the '\n' is cut. The test against `start` keeps an empty line
        // from looking back into the line before it.
        if (cut > start && text[cut - 1] == '\r') --cut;
        if (!line(text.substr(start, cut - start))) return;
        start = end + 1;
    }
}

std::size_t CountCells(std::string_view line) {
    // Cells are tabs plus one, so an empty line counts as one cell.
    std::size_t cells = 1;
    for (char c : line)
        if (c == '\t') ++cells;
    return cells;
}

// The first `columns` cells of a line into `cells`, missing ones empty.
void SplitCells(std::string_view line, std::size_t columns, std::vector<std::string_view>& cells) {
    // Clears what the previous line left in the reused vector. With three columns "a\tb" gives
    // "a", "b" and "", while with one column only "a" is kept. The views point into the caller's
    // text and must not outlive it.
    cells.assign(columns, std::string_view());
    std::size_t start = 0;
    for (std::size_t i = 0; i < columns; ++i) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells[i] = line.substr(start);
            return;
        }
        cells[i] = line.substr(start, tab - start);
        start = tab + 1;
    }
}

// Without a tab, find gives npos and the whole line is the first cell.
std::string_view FirstCell(std::string_view line) { return line.substr(0, line.find('\t')); }

}  // namespace

// A linear search for the exact name, case included; -1 when there is none.
int Row::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < keys_->size(); ++i)
        if ((*keys_)[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& Row::operator[](std::string_view name) const {
    const int index = IndexOf(name);
    if (index < 0) throw std::out_of_range("no column \"" + std::string(name) + "\" in the row");
    // The reference points into the row's own values, so a later Add may invalidate it.
    return values_[static_cast<std::size_t>(index)];
}

std::optional<std::string> Row::TryGetValue(std::string_view name) const {
    const int index = IndexOf(name);
    if (index < 0) return std::nullopt;
    return values_[static_cast<std::size_t>(index)];
}

bool Row::Add(std::string name, std::string value) {
    // A name already present leaves the row as it was, with its old value.
    if (ContainsKey(name)) return false;
    // The names may be shared with other rows of the table: this row gets its own copy.
    auto keys = std::make_shared<std::vector<std::string>>(*keys_);
    keys->push_back(std::move(name));
    keys_ = std::move(keys);
    // Name and value are appended together, which keeps the two lists the same length.
    values_.push_back(std::move(value));
    return true;
}

std::vector<std::pair<std::string, std::string>> Row::Entries() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) out.emplace_back((*keys_)[i], values_[i]);
    return out;
}

std::string Row::DebugKeysString() const { return ListExtensions::ToPrintableString(*keys_); }
std::string Row::DebugValsString() const { return ListExtensions::ToPrintableString(values_); }

std::string Row::ToDebugString() const {
    std::string out = "{";
    for (std::size_t i = 0; i < values_.size(); ++i) out += "\n\t" + (*keys_)[i] + ": " + values_[i];
    return out + "\n}";
}

TSVData TSVData::GetDataFromTSVText(std::string_view text, int descriptorRowNumber) {
    int descriptor = descriptorRowNumber;
    // -1 asks for the default silently; 0 and other negative numbers get it too, but with a
    // warning.
    if (descriptor == -1) {
        descriptor = DefaultDescriptorRowNumber;
    } else if (descriptor <= 0) {
        engine::Debug::LogWarning("TSVData: descriptor row " + std::to_string(descriptorRowNumber) +
                                  " reads as " + std::to_string(DefaultDescriptorRowNumber));
        descriptor = DefaultDescriptorRowNumber;
    }
    TSVData data;
    std::size_t columns = 0;
    int number = 0;
    std::vector<std::string_view> cells;
    // Which cell goes under which name, once the descriptor line has been read.
    std::vector<std::size_t> plan;
    std::shared_ptr<const std::vector<std::string>> names;
    ForEachLine(text, [&](std::string_view line) {
        ++number;
        if (number == 1) columns = CountCells(line);
        if (number < descriptor) return true;
        if (number == descriptor) {
            SplitCells(line, columns, cells);
            auto keys = std::make_shared<std::vector<std::string>>();
            for (std::size_t c = 0; c < columns; ++c) {
                if (cells[c].empty()) continue;
                std::string name(engine::ascii::Trim(cells[c]));
                bool taken = false;
                for (const auto& k : *keys) taken = taken || k == name;
                // The first of several equal names wins, compared after trimming. With four
                // columns, "id\t\tname\tid" gives the names "id" and "name" and the plan 0, 2.
                if (taken) continue;
                keys->push_back(std::move(name));
                plan.push_back(c);
            }
            names = std::move(keys);
            return true;
        }
        // Only a fully empty line is skipped; one made of tabs alone becomes a row of empty
        // values.
        if (line.empty()) return true;
        const std::string_view first = FirstCell(line);
        // The markers count only below the descriptor and must fill the first cell exactly.
        // "#IGNORE" drops its line, and "#EOF" ends the reading.
        if (first == "#IGNORE") return true;
        if (first == "#EOF") return false;
        SplitCells(line, columns, cells);
        std::vector<std::string> values;
        values.reserve(plan.size());
        // Values are copied as they stand, without the trimming that names get.
        for (std::size_t c : plan) values.emplace_back(cells[c]);
        data.rows.emplace_back(names, std::move(values));
        return true;
    });
    return data;
}

std::optional<TSVData> TSVData::GetDataFromTSVFile(const std::filesystem::path& path,
                                                   int descriptorRowNumber) {
    auto text = FileHelper::ReadAllText(path);
    // None means that the file gave no text; a file without data lines gives a table with no rows
    // instead.
    if (!text) return std::nullopt;
    return GetDataFromTSVText(*text, descriptorRowNumber);
}

std::vector<std::vector<std::string>> TSVData::GetMatrixFromTSVText(std::string_view text) {
    std::vector<std::vector<std::string>> matrix;
    std::size_t columns = 0;
    bool first = true;
    std::vector<std::string_view> cells;
    ForEachLine(text, [&](std::string_view line) {
        // Taken before the empty-line test, so a blank first line fixes the width at one cell.
        if (first) columns = CountCells(line);
        first = false;
        if (line.empty()) return true;
        SplitCells(line, columns, cells);
        // There are no names or markers here: "#IGNORE" lines come through as data. "a\tb\nc"
        // gives {"a", "b"} and {"c", ""}.
        matrix.emplace_back(cells.begin(), cells.end());
        return true;
    });
    return matrix;
}

std::optional<std::vector<std::vector<std::string>>> TSVData::GetMatrixFromTSVFile(
    const std::filesystem::path& path) {
    auto text = FileHelper::ReadAllText(path);
    if (!text) return std::nullopt;
    return GetMatrixFromTSVText(*text);
}

// Gives the first match in file order, or null. The pointer goes into `rows` and holds only until
// that vector changes.
const Row* TSVData::FindRow(const std::function<bool(const Row&)>& predicate) const {
    for (const Row& row : rows)
        if (predicate(row)) return &row;
    return nullptr;
}

}  // namespace QEL::GoogleDriveAccess
