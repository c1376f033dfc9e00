/*
 * Checks a condition that compares a game value with an optional target through one of six
 * operators. Each condition is built from two getters, the target's first and the game value's
 * second, and several tests steer it by changing the variables those getters read. The operator
 * table drives the same comparisons for ints and for bools; the single tests cover a changed
 * operator, the debug text, how often the getters run, and missing values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/services/rater/Condition.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::Rater::Condition;
using QEL::Rater::ConditionOperator;

// For each operator: whether g < t, g == t and g > t satisfy it.
struct OperatorCase {
    const char* name;
    ConditionOperator op;
    bool below;
    bool equal;
    bool above;
};
// GoogleTest finds this overload through the argument's namespace and prints a failing case by its
// name instead of dumping its bytes.
void PrintTo(const OperatorCase& c, std::ostream* os) { *os << c.name; }

const OperatorCase kOperators[] = {
    {"Equal", ConditionOperator::Equal, false, true, false},
    {"NotEqual", ConditionOperator::NotEqual, true, false, true},
    {"LessThan", ConditionOperator::LessThan, true, false, false},
    {"LEqualThan", ConditionOperator::LEqualThan, true, true, false},
    {"GreaterThan", ConditionOperator::GreaterThan, false, false, true},
    {"GEqualThan", ConditionOperator::GEqualThan, false, true, true},
};

class ConditionOperatorTest : public testing::TestWithParam<OperatorCase> {};

// The getter captures game by reference, so one condition serves all three values. LEqualThan, for
// instance, must answer true for 4 and for 5 and false for 6.
TEST_P(ConditionOperatorTest, IntComparesGameValueWithTarget) {
    const OperatorCase& c = GetParam();
    int game = 0;
    Condition<int> condition([] { return std::optional<int>(5); }, [&] { return game; }, c.op);
    game = 4;
    EXPECT_EQ(condition.IsSatisfied(), c.below) << "4 against 5";
    game = 5;
    EXPECT_EQ(condition.IsSatisfied(), c.equal) << "5 against 5";
    game = 6;
    EXPECT_EQ(condition.IsSatisfied(), c.above) << "6 against 5";
}

// With false below true, LessThan holds only for false against true. Equality is tried with both
// equal pairs, because a comparison that merely looked for two true values would pass on the first
// pair alone.
TEST_P(ConditionOperatorTest, BoolOrdersFalseBeforeTrue) {
    const OperatorCase& c = GetParam();
    bool game = false;
    bool target = true;
    Condition<bool> condition([&] { return std::optional<bool>(target); }, [&] { return game; }, c.op);
    EXPECT_EQ(condition.IsSatisfied(), c.below) << "false against true";
    game = true;
    EXPECT_EQ(condition.IsSatisfied(), c.equal) << "true against true";
    target = false;
    EXPECT_EQ(condition.IsSatisfied(), c.above) << "true against false";
    game = false;
    EXPECT_EQ(condition.IsSatisfied(), c.equal) << "false against false";
}

INSTANTIATE_TEST_SUITE_P(Operators, ConditionOperatorTest, testing::ValuesIn(kOperators),
                         testing_support::CaseName());

TEST(ConditionTest, AnOperatorChangedAfterConstructionDecidesTheNextEvaluation) {
    Condition<int> condition([] { return std::optional<int>(3); }, [] { return 3; },
                             ConditionOperator::GEqualThan);
    EXPECT_TRUE(condition.IsSatisfied());
    condition.SetComparisonOperator(ConditionOperator::GreaterThan);
    EXPECT_EQ(condition.ComparisonOperator(), ConditionOperator::GreaterThan);
    EXPECT_FALSE(condition.IsSatisfied());
    condition.SetComparisonOperator(static_cast<ConditionOperator>(9));
    EXPECT_FALSE(condition.IsSatisfied()) << "an operator outside the six keeps the test it had";
}

TEST(ConditionTest, DebugStringShowsValuesOperatorAndResult) {
    Condition<int> ints([] { return std::optional<int>(2); }, [] { return 3; },
                        ConditionOperator::GEqualThan);
    EXPECT_EQ(ints.GetDebugString(), "3 [GEqualThan] 2 = True");
    Condition<bool> bools([] { return std::optional<bool>(true); }, [] { return false; },
                          ConditionOperator::Equal);
    EXPECT_EQ(bools.GetDebugString(), "False [Equal] True = False");
}

TEST(ConditionTest, GettersRunAtEveryEvaluation) {
    int calls = 0;
    // Each evaluation raises the game value by one: 1 >= 2 fails, 2 >= 2 holds, then the debug
    // string prints 3 and evaluates once more with 4, which makes four calls.
    Condition<int> condition([] { return std::optional<int>(2); }, [&] { return ++calls; },
                             ConditionOperator::GEqualThan);
    EXPECT_FALSE(condition.IsSatisfied());
    EXPECT_TRUE(condition.IsSatisfied());
    EXPECT_EQ(condition.GetDebugString(), "3 [GEqualThan] 2 = True")
        << "the result piece runs the getters again";
    EXPECT_EQ(calls, 4);
}

TEST(ConditionTest, AMissingTargetOrGetterIsNotSatisfiedAndReadsNull) {
    // NotEqual is the telling operator here: a missing target treated as merely different from 3
    // would satisfy it.
    Condition<int> noTarget([] { return std::optional<int>(); }, [] { return 3; },
                            ConditionOperator::NotEqual);
    EXPECT_FALSE(noTarget.IsSatisfied());
    EXPECT_EQ(noTarget.GetDebugString(), "3 [NotEqual] null = False");
    Condition<int> noGetters({}, {}, ConditionOperator::NotEqual);
    EXPECT_FALSE(noGetters.IsSatisfied());
    EXPECT_EQ(noGetters.GetDebugString(), "null [NotEqual] null = False");
}

}  // namespace
