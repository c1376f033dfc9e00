#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "game/services/rater/ConditionOperator.h"
#include "game/services/rater/ICondition.h"

namespace QEL::Rater {

// The texts of a compared value: "True" and "False", integers in plain decimal.
std::string ConditionValueText(bool value);
std::string ConditionValueText(int value);

// A live game value compared with a configured target by one operator. Nothing is cached:
// both getters run at every evaluation, the game value first. A target that cannot be had
// (the getter answers none: no such key in the configuration, or a value of another type)
// never satisfies the condition and reads "null", as does a missing getter.
template <class T>
class Condition final : public ICondition {
public:
    using GameValueGetter = std::function<T()>;
    using TargetValueGetter = std::function<std::optional<T>()>;

    Condition(TargetValueGetter targetValueGetter, GameValueGetter gameValueGetter,
              ConditionOperator comparisonOperator)
        : targetValueGetter_(std::move(targetValueGetter)), gameValueGetter_(std::move(gameValueGetter)) {
        SetComparisonOperator(comparisonOperator);
    }

    ConditionOperator ComparisonOperator() const { return comparisonOperator_; }
    // Stores the operator and rebuilds the test; a value outside the six keeps the test it had.
    void SetComparisonOperator(ConditionOperator op) {
        comparisonOperator_ = op;
        if (auto evaluator = EvaluatorFor(op)) conditionEvaluator_ = std::move(evaluator);
    }

    bool IsSatisfied() const override {
        if (!gameValueGetter_ || !targetValueGetter_ || !conditionEvaluator_) return false;
        const T game = gameValueGetter_();
        const std::optional<T> target = targetValueGetter_();
        if (!target) return false;
        return conditionEvaluator_(Compare(game, *target));
    }

    std::string GetDebugString() const override {
        std::string line = gameValueGetter_ ? ConditionValueText(gameValueGetter_()) : std::string("null");
        line += " [";
        line += NameOf(comparisonOperator_);
        line += "] ";
        std::optional<T> target;
        if (targetValueGetter_) target = targetValueGetter_();
        line += target ? ConditionValueText(*target) : std::string("null");
        line += " = ";
        line += ConditionValueText(IsSatisfied());
        return line;
    }

private:
    // -1 when g comes before t, 0 when equal, +1 after (false before true).
    static int Compare(const T& g, const T& t) { return g < t ? -1 : (t < g ? 1 : 0); }

    static std::function<bool(int)> EvaluatorFor(ConditionOperator op) {
        switch (op) {
            case ConditionOperator::Equal:
                return [](int c) { return c == 0; };
            case ConditionOperator::NotEqual:
                return [](int c) { return c != 0; };
            case ConditionOperator::LessThan:
                return [](int c) { return c == -1; };
            case ConditionOperator::LEqualThan:
                return [](int c) { return c == -1 || c == 0; };
            case ConditionOperator::GreaterThan:
                return [](int c) { return c == 1; };
            case ConditionOperator::GEqualThan:
                return [](int c) { return c == 0 || c == 1; };
        }
        return {};
    }

    TargetValueGetter targetValueGetter_;
    GameValueGetter gameValueGetter_;
    ConditionOperator comparisonOperator_ = ConditionOperator::Equal;
    std::function<bool(int)> conditionEvaluator_;
};

}  // namespace QEL::Rater
