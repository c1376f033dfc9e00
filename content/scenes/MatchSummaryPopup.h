#pragma once

namespace content {

// The match summary of the race scene: a canvas "MatchFinishedPopup" over the race overlay,
// hidden until a ride ends, with its texts, the crate group, the avatars, three presentation
// steps and the continue button ("Continue", bound to OnLeave).
void BuildMatchSummary();

}  // namespace content
