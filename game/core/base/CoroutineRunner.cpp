#include "game/core/base/CoroutineRunner.h"

namespace QEL {

CoroutineRunnerBridge* CoroutineRunner::Bridge() {
    // Hidden and never saved in an editor; a headless engine has neither to mark.
    return CoroutineRunnerBridge::Instance();
}

engine::RoutineHandle CoroutineRunner::StartCoroutine(engine::Routine routine) {
    CoroutineRunnerBridge* bridge = Bridge();
    if (bridge == nullptr) return {};
    return bridge->StartCoroutine(std::move(routine));
}

void CoroutineRunner::StopCoroutine(engine::RoutineHandle& handle) {
    if (CoroutineRunnerBridge* bridge = Bridge()) bridge->StopCoroutine(handle);
}

void CoroutineRunner::StopAllCoroutines() {
    if (CoroutineRunnerBridge* bridge = Bridge()) bridge->StopAllCoroutines();
}

}  // namespace QEL
