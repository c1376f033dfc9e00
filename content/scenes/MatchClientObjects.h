#pragma once

namespace content {

// The match client, its event hub and the duel's controller: objects of the boot scene that
// last the run.
void CreateMatchClient();

}  // namespace content
