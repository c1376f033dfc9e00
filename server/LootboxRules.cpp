// Crates on the server: a held crate's timer is started (one at a time), a finished crate
// is opened and paid, or an unfinished one is opened at once for hard currency. The
// tutorial's crate times and pays by the server's own tutorial configuration.
#include <algorithm>
#include <cmath>
#include <memory>

#include "game/core/data/BackendRecords.h"
#include "game/core/data/content/ContentData.h"
#include "server/CrateContents.h"
#include "server/GameServer.h"
#include "server/MetaRules.h"

namespace server {

using namespace meta;

namespace {
constexpr std::int64_t kTicksPerSecond = engine::TimeSpan::TicksPerSecond;
constexpr std::int64_t kTicksPerMinute = engine::TimeSpan::TicksPerMinute;

// Searches the content's crates one by one for the id; null when the content or its crate list is
// absent or no id matches, which OpenCrate answers with NOT_FOUND. The pointer leads into the
// content itself, so it holds only while that content lives.
const LootboxData* CrateDefinition(const ContentData* content, std::int32_t id) {
    if (!content || !content->lootboxes) return nullptr;
    for (const LootboxData& box : content->lootboxes->lootboxes) {
        if (box.Id == id) return &box;
    }
    return nullptr;
}
}  // namespace

// Both start calls end here, with `mutex_` held and inside ChangeProfile; they differ only in
// where `seconds` comes from.
LocalAnswer GameServer::StartOpening(PrefsData& profile, std::int32_t slot, std::int64_t seconds) {
    Lootbox* box = SlotAt(profile, slot);
    if (!box) return NotFound("no crate in that slot");
    const std::int64_t now = NowTicks();
    // `isActive` stays true once the time has run out, so a finished crate is refused here too
    // instead of being timed again.
    if (box->isActive) return Refuse("the crate's timer runs already");
    // Only a timer still running blocks: a crate that has finished but was not opened leaves the
    // way free for the next. SlotAt found a crate, so `lootboxes` is not null here.
    const bool another = std::any_of(profile.lootboxes->begin(), profile.lootboxes->end(),
                                     [now](const Lootbox& other) { return IsOpening(other, now); });
    if (another) return Refuse("another crate is opening");
    box->isActive = true;
    // A negative time counts as 0, which makes the crate finished at once, as OpenCrate accepts an
    // `openDate` equal to now. 180 minutes arrive as 10800 seconds and add 108,000,000,000 ticks.
    box->openDate = now + std::max<std::int64_t>(0, seconds) * kTicksPerSecond;
    return ReplyWith(*profile.lootboxes);
}

LocalAnswer GameServer::StartOpeningLootbox(const Payload& payload) {
    auto request = ReadRecord<OpenLootboxData>(payload);
    if (!request) return Invalid("not a crate slot request");
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        const Lootbox* box = SlotAt(profile, request->lootboxIndex);
        // The time depends on the crate's id, so the slot is looked up inside the profile change.
        // An empty slot gives 0 minutes here and is refused by StartOpening.
        const std::int64_t minutes = box ? configs_.lootboxOpenTime.GetTime(box->lootBoxId) : 0;
        return StartOpening(profile, request->lootboxIndex, minutes * 60);
    });
}

LocalAnswer GameServer::StartOpeningTutorialLootbox(const Payload& payload) {
    auto request = ReadRecord<TutorialLootboxTime>(payload);
    if (!request) return Invalid("not a tutorial crate request");
    // The time the client sends is not read: the tutorial crate's own time holds.
    const auto seconds = static_cast<std::int64_t>(std::ceil(configs_.tutorial.Lootbox.box_opening_time));
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom&) {
        return StartOpening(profile, request->lootboxIndex, seconds);
    });
}

// All four open calls end here. Every refusal comes before the first change to the profile; after
// that the order is charge, remove, roll, grant, reply.
LocalAnswer GameServer::OpenCrate(PrefsData& profile, ServerRandom& random, std::int32_t slot, bool withHard,
                                  bool tutorial) {
    Lootbox* box = SlotAt(profile, slot);
    if (!box) return NotFound("no crate in that slot");
    // The tutorial's definition is a member of `configs_` and so never null; only a crate looked
    // up by id can be unknown.
    const LootboxData* definition =
        tutorial ? &configs_.tutorial.Lootbox : CrateDefinition(content_.get(), box->lootBoxId);
    if (!definition) return NotFound("the crate is unknown");
    const std::int64_t now = NowTicks();
    // A crate never started is not finished, whatever its `openDate` says.
    const bool finished = box->isActive && box->openDate <= now;
    if (!withHard && !finished) return Refuse("the crate has not finished opening");
    // A finished crate skips the charge, so opening it through a hard currency call costs nothing.
    if (withHard && !finished) {
        // Ticks left on a running timer; a crate not yet started is priced by its full time
        // instead, given in seconds for the tutorial and in minutes otherwise.
        std::int64_t remaining = box->openDate - now;
        if (!box->isActive) {
            remaining = tutorial ? static_cast<std::int64_t>(std::ceil(definition->box_opening_time)) *
                                       kTicksPerSecond
                                 : configs_.lootboxOpenTime.GetTime(box->lootBoxId) * kTicksPerMinute;
        }
        // A started minute counts whole: 61 seconds left are priced as 2 minutes.
        const double minutes =
            std::ceil(static_cast<double>(remaining) / static_cast<double>(kTicksPerMinute));
        const float perMinute = content_ && content_->lootboxes ? content_->lootboxes->hardPerMinute : 0.0f;
        // Rounded up to a whole amount and never below 1, even when absent content makes the rate
        // 0. At 0.5 a minute, 3 minutes give 1.5 and cost 2.
        const float price = std::max(1.0f, std::ceil(perMinute * static_cast<float>(minutes)));
        if (profile.hard < price) return Refuse("not enough hard currency");
        profile.hard -= price;
    }
    // Copied first because `box` points into the vector that the erase shifts; `box` must not be
    // used after it. Every entry with this slot index goes, duplicates included.
    const std::int32_t index = box->lootboxIndex;
    profile.lootboxes->erase(
        std::remove_if(profile.lootboxes->begin(), profile.lootboxes->end(),
                       [index](const Lootbox& held) { return held.lootboxIndex == index; }),
        profile.lootboxes->end());
    OpenLootboxReturnData reply;
    reply.reward = RollCrate(*definition, content_ ? content_->rarity.get() : nullptr, random);
    GrantCrate(profile, reply.reward);
    // The reply carries a copy of the profile, so it is taken after the charge, the removal and
    // the grant to show all three.
    reply.userData = std::make_shared<PrefsData>(profile);
    return ReplyWith(reply);
}

// The payload is a bare slot number here, where the other calls send a record. It is read before
// the lock, so a malformed one is refused without waiting.
LocalAnswer GameServer::OpenLootbox(const Payload& payload) {
    auto slot = ReadNumber(payload);
    if (!slot) return Invalid("not a slot number");
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom& random) {
        return OpenCrate(profile, random, *slot, false, false);
    });
}

LocalAnswer GameServer::OpenLootboxWithHard(const Payload& payload) {
    auto request = ReadRecord<OpenLootboxData>(payload);
    if (!request) return Invalid("not a crate slot request");
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom& random) {
        return OpenCrate(profile, random, request->lootboxIndex, true, false);
    });
}

LocalAnswer GameServer::OpenTutorialLootbox(const Payload& payload) {
    // The crate the client describes is not read: the tutorial crate's own content pays.
    auto request = ReadRecord<TutorialLootbox>(payload);
    if (!request) return Invalid("not a tutorial crate request");
    std::lock_guard lock(mutex_);
    return ChangeProfile([&](PrefsData& profile, ServerRandom& random) {
        return OpenCrate(profile, random, request->lootboxIndex, false, true);
    });
}

LocalAnswer GameServer::OpenTutorialLootboxWithHard(const Payload& payload) {
    auto request = ReadRecord<TutorialLootbox>(payload);
    if (!request) return Invalid("not a tutorial crate request");
    std::lock_guard lock(mutex_);
    // Only the slot index is taken from the request. If the timer was never started, the price
    // follows the tutorial's own time: 15 seconds round up to one minute.
    return ChangeProfile([&](PrefsData& profile, ServerRandom& random) {
        return OpenCrate(profile, random, request->lootboxIndex, true, true);
    });
}

}  // namespace server
