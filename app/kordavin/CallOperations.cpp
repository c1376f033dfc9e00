#include "app/kordavin/CallOperations.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/format/NumberFormat.h"
#include "game/backend/FbFunctions.h"
#include "game/core/data/BackendRecords.h"
#include "game/core/data/Prefs.h"
#include "game/core/data/Records.h"

namespace {

using QEL::Firebase::Prefs;
using QEL::Firebase::Core::FbFunctions;

std::string Amount(float value) { return engine::NumberFormat::ToString(value); }

FbFunctions::OnFailAction Failed(const CallDone& done) {
    return [done](const std::string& text) { done(false, "failed: " + text); };
}

// The comma-separated whole numbers of an operation's arguments, exactly N of them.
template <std::size_t N>
std::optional<std::array<std::int32_t, N>> ReadInts(std::string_view text) {
    std::array<std::int32_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t comma = text.find(',');
        const std::string_view part = i + 1 < N ? text.substr(0, comma) : text;
        if ((i + 1 < N && comma == std::string_view::npos)) return std::nullopt;
        auto value = engine::NumberParse::Int(part);
        if (!value) return std::nullopt;
        out[i] = *value;
        if (i + 1 < N) text.remove_prefix(comma + 1);
    }
    return out;
}

// An operation of N whole-number arguments: `Send` makes the call with them.
template <std::size_t N, void (*Send)(const std::array<std::int32_t, N>&, CallDone)>
CallStart WithInts(std::string_view arguments, std::string& reason) {
    auto values = ReadInts<N>(arguments);
    if (!values) {
        reason = "needs " + std::to_string(N) + " whole number" + (N == 1 ? "" : "s") +
                 (N > 1 ? " separated by commas" : "") + ", not '" + std::string(arguments) + "'";
        return {};
    }
    return [values = *values](CallDone done) { Send(values, std::move(done)); };
}

// An operation without arguments.
template <void (*Send)(CallDone)>
CallStart Plain(std::string_view arguments, std::string& reason) {
    if (!arguments.empty()) {
        reason = "takes no arguments, not '" + std::string(arguments) + "'";
        return {};
    }
    return [](CallDone done) { Send(std::move(done)); };
}

// ---- the jump event and the boosters

void EnterJumpEvent(CallDone done) {
    FbFunctions::EnterJumpEvent(
        [done] {
            // As the event menu does: a free attempt first, else a bought one.
            if (auto& p = Prefs::data) {
                if (p->jumpEventFreeAttempts > 0) {
                    p->jumpEventFreeAttempts -= 1;
                } else if (p->jumpEventBoughtAttempts > 0) {
                    p->jumpEventBoughtAttempts -= 1;
                }
            }
            done(true, "ok: an attempt spent");
        },
        Failed(done));
}

CallStart Landed(std::string_view arguments, std::string& reason) {
    const std::size_t comma = arguments.find(',');
    const auto distance = engine::NumberParse::Float(arguments.substr(0, comma));
    const auto difficulty = comma == std::string_view::npos
                                ? std::nullopt
                                : engine::NumberParse::Int(arguments.substr(comma + 1));
    if (!distance || !difficulty) {
        reason = "needs a distance in metres and a difficulty id, such as 75.5,0, not '" +
                 std::string(arguments) + "'";
        return {};
    }
    return [distance = *distance, difficulty = *difficulty](CallDone done) {
        FbFunctions::PlayerLandedInJumpEvent(
            distance, difficulty,
            [done](const EventRewardReturnData& reply) {
                // As the jump ride does: the landing's profile replaces the profile whole.
                Prefs::data = reply.userData;
                done(true, "ok: crate " + reply.reward.box_name + " with soft " + Amount(reply.reward.soft) +
                               ", hard " + Amount(reply.reward.hard) + " and " +
                               std::to_string(reply.reward.cardsInLootbox.size()) + " cards");
            },
            Failed(done));
    };
}

void WatchJumpEventAd(CallDone done) {
    FbFunctions::WatchJumpEventAd(
        [done](const JumpEventWatchAdReturnData& reply) {
            done(true, "ok: ads watched " + std::to_string(reply.watched) + ", attempts given " +
                           std::to_string(reply.received));
        },
        Failed(done));
}

void WatchFreeBoosterAd(CallDone done) {
    FbFunctions::WatchFreeBoosterAd(
        [done](const BoosterAdReturnData& reply) {
            done(true, "ok: booster " + std::to_string(reply.boosterId) + " won, ads today " +
                           std::to_string(reply.boostersAdsWatched));
        },
        Failed(done));
}

void BuyBooster(const std::array<std::int32_t, 2>& a, CallDone done) {
    FbFunctions::BuyBooster(
        a[0], a[1],
        [done](const BoostersReturnData& reply) { done(true, "ok: boosters " + CountsText(reply.boosters)); },
        Failed(done));
}

void UseBooster(const std::array<std::int32_t, 1>& a, CallDone done) {
    FbFunctions::UseBooster(
        a[0],
        [done](const BoostersReturnData& reply) {
            done(true, std::string(reply.boosterUsed ? "ok: used" : "ok: none used") + ", boosters " +
                           CountsText(reply.boosters));
        },
        Failed(done));
}

constexpr CallOperation kOperations[] = {
    {"EnterJumpEvent", "", "OnEnterJumpEvent", Plain<EnterJumpEvent>},
    {"PlayerLandedInJumpEvent", "DISTANCE,DIFFICULTY", "OnPlayerLandedInJumpEvent", Landed},
    {"WatchJumpEventAd", "", "OnWatchJumpEventAd", Plain<WatchJumpEventAd>},
    {"WatchFreeBoosterAd", "", "OnWatchFreeBoosterAd", Plain<WatchFreeBoosterAd>},
    {"BuyBooster", "BOOSTER,PACK", "OnBuyBooster", WithInts<2, BuyBooster>},
    {"UseBooster", "BOOSTER", "OnUseBooster", WithInts<1, UseBooster>},
};

}  // namespace

std::string CountsText(const std::vector<std::int32_t>& counts) {
    std::string out;
    for (std::size_t i = 0; i < counts.size(); ++i)
        out += (i ? "," : "") + engine::NumberFormat::ToString(counts[i]);
    return out.empty() ? "none" : out;
}

std::span<const CallOperation> CallOperations() { return kOperations; }

const CallOperation* FindCallOperation(std::string_view name) {
    for (const CallOperation& operation : kOperations)
        if (name == operation.name) return &operation;
    return nullptr;
}

std::string CallOperationsUsage() {
    std::string out = "the operations of --call, with the cloud function each calls:\n";
    for (const CallOperation& operation : kOperations) {
        std::string left = std::string("  ") + operation.name;
        if (*operation.arguments) left += std::string(":") + operation.arguments;
        if (left.size() < 46) left.resize(46, ' ');
        out += left + " " + operation.function + "\n";
    }
    return out;
}
