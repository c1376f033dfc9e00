/*
 * Keeps the installed duel link next to its owner's control block, so Current() can tell whether
 * the owner lives without touching the link. A later Install replaces the pair.
 */
#include "game/duel/DuelFlowLink.h"

#include "engine/core/StaticReset.h"

namespace {

struct Installed {
    std::shared_ptr<engine::ObjectControlBlock> owner;
    DuelFlowLink* link = nullptr;
};

Installed& Slot() {
    static Installed slot;
    [[maybe_unused]] static const bool registered = engine::RegisterStaticReset([] { Slot() = {}; });
    return slot;
}

}  // namespace

DuelFlowLink* DuelFlowLink::Current() {
    const Installed& slot = Slot();
    // An empty slot has no owner, so that is tested before the alive flag is read.
    return slot.owner && slot.owner->alive ? slot.link : nullptr;
}

void DuelFlowLink::Install(const engine::Object& owner, DuelFlowLink& link) {
    Slot() = Installed{owner.controlBlock(), &link};
}
