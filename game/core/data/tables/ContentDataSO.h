#pragma once

#include <string>
#include <vector>

// A built-in table: a designer data asset filled from the rows of the designers' sheet
// (one text line per row, cells separated by tabs).
class ContentDataSO {
public:
    virtual ~ContentDataSO() = default;
    // Rebuilds the table from the sheet's rows.
    virtual void Init(const std::vector<std::string>& contentLines) = 0;
};
