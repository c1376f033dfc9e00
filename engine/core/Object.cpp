/*
 * Numbers objects atomically from 1 and ties each to a control block that can outlive it.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<InstanceId> nextId{1};
}

Object::Object() : control_(std::make_shared<ObjectControlBlock>()), id_(nextId++) { control_->object = this; }

Object::~Object() {
    control_->alive = false;
    control_->object = nullptr;
}

}  // namespace engine
