#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QEL::GoogleDriveAccess {

// One row of a table: cells by column name, in column order. The rows of one table share
// their column names.
class Row {
public:
    Row() : keys_(std::make_shared<std::vector<std::string>>()) {}
    Row(std::shared_ptr<const std::vector<std::string>> keys, std::vector<std::string> values)
        : keys_(std::move(keys)), values_(std::move(values)) {}

    // The cell of a column; a name the row does not hold throws std::out_of_range.
    const std::string& operator[](std::string_view name) const;
    std::optional<std::string> TryGetValue(std::string_view name) const;
    bool ContainsKey(std::string_view name) const { return IndexOf(name) >= 0; }
    // A name already held is refused (the first column of a name wins).
    bool Add(std::string name, std::string value);
    int Count() const { return static_cast<int>(values_.size()); }

    const std::vector<std::string>& Keys() const { return *keys_; }
    const std::vector<std::string>& Values() const { return values_; }
    std::vector<std::pair<std::string, std::string>> Entries() const;

    // The printable lists of the names and of the values ("[a, b]").
    std::string DebugKeysString() const;
    std::string DebugValsString() const;
    // "{" + "\n\t" + name + ": " + value for each cell + "\n}"
    std::string ToDebugString() const;

private:
    int IndexOf(std::string_view name) const;
    std::shared_ptr<const std::vector<std::string>> keys_;
    std::vector<std::string> values_;
};

// A table parsed from tab-separated text: the line `descriptorRowNumber` (from 1; -1 stands
// for 2) names the columns, the lines after it are rows. The first line sets how many
// columns there are; a line's cells past that are dropped and missing ones read empty. A
// line of no characters is no row (so the final line break adds none). A row whose first
// cell is "#IGNORE" is skipped, and "#EOF" ends the table. There is no quoting: a cell is
// the text between two TABs. Lines end at "\r\n" or "\n"; a lone "\r" stays in its cell.
class TSVData {
public:
    static constexpr int DefaultDescriptorRowNumber = 2;

    std::vector<Row> rows;

    // Numbers of 0 and below other than -1 read as 2, with a warning.
    static TSVData GetDataFromTSVText(std::string_view text, int descriptorRowNumber = -1);
    // None when the file cannot be read (logged).
    static std::optional<TSVData> GetDataFromTSVFile(const std::filesystem::path& path,
                                                     int descriptorRowNumber = -1);
    // Every line that has characters, cut or filled to the first line's width.
    static std::vector<std::vector<std::string>> GetMatrixFromTSVText(std::string_view text);
    static std::optional<std::vector<std::vector<std::string>>> GetMatrixFromTSVFile(
        const std::filesystem::path& path);

    Row& operator[](std::size_t index) { return rows.at(index); }
    const Row& operator[](std::size_t index) const { return rows.at(index); }
    int Count() const { return static_cast<int>(rows.size()); }
    void Add(Row row) { rows.push_back(std::move(row)); }
    // The first row for which `predicate` holds, or null.
    const Row* FindRow(const std::function<bool(const Row&)>& predicate) const;

    auto begin() const { return rows.begin(); }
    auto end() const { return rows.end(); }
};

}  // namespace QEL::GoogleDriveAccess
