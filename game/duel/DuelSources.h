#pragma once

class OnlineGameController;

// The duel's answers to the screens below and beside it: the race overlay's opponent card,
// the match summary's facts of the duel and the duel screens' link. The controller installs
// them when it is created; each reads the controller through a handle, so a source outliving
// it answers "no duel".
void InstallDuelSources(OnlineGameController& controller);
