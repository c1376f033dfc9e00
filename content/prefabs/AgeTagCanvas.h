#pragma once

namespace content {

// The age window's template "AgeTagCanvas" (AgeTagWindow): a canvas over the loading canvas
// and the login popup with the prompt, the error line, the day, month and year lists, and
// the confirm and privacy buttons bound to the window's actions.
void RegisterAgeTagCanvas();

}  // namespace content
