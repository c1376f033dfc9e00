#pragma once

#include <string>

namespace QEL::Rater {

// One named show condition of the rating prompt.
class ICondition {
public:
    virtual ~ICondition() = default;
    virtual bool IsSatisfied() const = 0;
    // One line: the values compared, the operator and the result.
    virtual std::string GetDebugString() const = 0;
};

}  // namespace QEL::Rater
