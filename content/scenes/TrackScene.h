#pragma once

namespace content {

// "Track", the race scene loaded over a map scene: the race hub (which spawns a single
// ride's bike at the map's marker), the race camera that follows it, the finish camera,
// the race overlay and the match summary.
void RegisterTrackScene();

}  // namespace content
