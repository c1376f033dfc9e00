/*
 * Plays the scripted ad network: ad types log a call with Record, fetch its script with NextLoad
 * or NextShow, and hand the outcome to Answer. Answers wait in a queue that each frame start
 * counts down.
 */
#include "sdk/ads/AdNetwork.h"

#include <utility>

namespace sdk::ads {

AdNetwork& AdNetwork::Current() { return engine::Engine::Current().GetSystem<AdNetwork>(); }

int AdNetwork::Count(Kind kind, const std::string& unitId) const {
    int n = 0;
    for (const Call& call : calls_)
        if (call.kind == kind && (unitId.empty() || call.unitId == unitId)) ++n;
    return n;
}

// Uses up a one-off script if the unit has one; otherwise the standing script, then the default,
// applies.
LoadScript AdNetwork::NextLoad(const std::string& unitId) {
    auto it = units_.find(unitId);
    if (it == units_.end()) return defaultLoad_;
    Unit& unit = it->second;
    if (!unit.loads.empty()) {
        LoadScript once = unit.loads.front();
        unit.loads.pop_front();
        return once;
    }
    return unit.load.value_or(defaultLoad_);
}

ShowScript AdNetwork::NextShow(const std::string& unitId, bool take) {
    auto it = units_.find(unitId);
    if (it == units_.end()) return defaultShow_;
    Unit& unit = it->second;
    if (!unit.shows.empty()) {
        ShowScript once = unit.shows.front();
        // Without take the script stays queued, so a caller can look ahead.
        if (take) unit.shows.pop_front();
        return once;
    }
    return unit.show.value_or(defaultShow_);
}

void AdNetwork::Record(Kind kind, const std::string& unitId) {
    calls_.push_back({kind, unitId});
    onCall_.Raise(calls_.back());
}

void AdNetwork::Answer(int frames, std::function<void()> answer) {
    if (!answer) return;
    if (frames <= 0) {
        answer();
        return;
    }
    pending_.push_back({frames, std::move(answer)});
}

void AdNetwork::OnFrameStart() {
    // Answers given now may ask for more; those wait for a later frame.
    std::deque<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // An answer asked for with 2 frames drops to 1 at the next frame start and is posted at
        // the one after. Queue order is kept among answers due together.
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) worker_.Post(std::move(p.answer));
}

}  // namespace sdk::ads
