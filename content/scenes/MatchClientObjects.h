#pragma once

namespace content {

// The match client and its event hub, objects of the boot scene that last the run.
void CreateMatchClient();

}  // namespace content
