#include "game/duel/MatchFinishedPopup.h"

#include "engine/core/StaticReset.h"

engine::Event<bool> MatchFinishedPopup::OnSendBotData;

namespace {
std::optional<std::string> botTime;

const bool registered = engine::RegisterStaticReset([] {
    MatchFinishedPopup::OnSendBotData.Clear();
    botTime.reset();
});
}  // namespace

void MatchFinishedPopup::UpdateBotTime(const std::string& score) { botTime = score; }

const std::optional<std::string>& MatchFinishedPopup::BotTime() { return botTime; }
