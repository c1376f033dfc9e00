/*
 * Runs three frames on the test engine and expects its frame count to read 3.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

using testing_support::EngineTest;

class Smoke : public EngineTest {};

TEST_F(Smoke, StepsFrames) {
    Step(3);
    EXPECT_EQ(engine().time().frameCount, 3);
}
