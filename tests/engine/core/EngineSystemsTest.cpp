#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/EngineTest.h"

namespace {

std::vector<std::string> heard;

// Each system a hook's first use creates while the engine walks its systems.
template <int N>
class LateSystem : public engine::EngineSystem {
public:
    using EngineSystem::EngineSystem;
    void OnFrameStart() override { heard.push_back("start " + std::to_string(N)); }
};

class Spawner : public engine::EngineSystem {
public:
    using EngineSystem::EngineSystem;
    void OnFrameStart() override {
        heard.push_back("spawner");
        // Enough new systems to move the list's storage while it is being walked.
        engine_.GetSystem<LateSystem<1>>();
        engine_.GetSystem<LateSystem<2>>();
        engine_.GetSystem<LateSystem<3>>();
        engine_.GetSystem<LateSystem<4>>();
        engine_.GetSystem<LateSystem<5>>();
    }
};

class EngineSystemsTest : public testing_support::EngineTest {};

TEST_F(EngineSystemsTest, ASystemCreatedDuringAPhaseJoinsFromTheNextOne) {
    heard.clear();
    engine().GetSystem<Spawner>();
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"spawner"});
    heard.clear();
    Step();
    EXPECT_EQ(heard.size(), 6u);
    EXPECT_NE(std::find(heard.begin(), heard.end(), "start 5"), heard.end());
}

}  // namespace
