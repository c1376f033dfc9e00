#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/backend/FbFunctions.h"
#include "game/core/data/PrefsData.h"
#include "tests/sdk/LocalBackendRig.h"
#include "tests/support/EngineTest.h"

namespace testing_support {

// A fresh engine with the local backend as the default client, FbFunctions bound to it.
class BackendTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rig = std::make_unique<LocalBackendRig>(engine());
        QEL::Firebase::Core::FbFunctions::Init();
    }
    void TearDown() override { rig.reset(); }

    // The backend answers, the worker reads the reply, and the next frame delivers it.
    void Deliver() {
        Step();
        rig->workers->RunAll();
        Step();
    }
    std::vector<sdk::backend::LocalCall> Calls(const std::string& name) const {
        return rig->backend->CallsTo(name);
    }

    // The shipped login reply as a profile.
    static std::shared_ptr<PrefsData> ShippedProfile();

    std::unique_ptr<LocalBackendRig> rig;
};

}  // namespace testing_support
