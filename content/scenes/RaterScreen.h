#pragma once

namespace content {

// The main menu's rating screen ("RaterScreen"), kept for the run by its first copy: the
// question ("Panel/Question": Later, Low, High), the feedback form ("Panel/Feedback":
// FeedbackInput, Send) and the reward claim ("Panel/Claim": RewardHard, RewardSoft, Claim).
void BuildRaterScreen();

}  // namespace content
