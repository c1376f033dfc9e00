#pragma once

// Where a duel stands. Stored and passed as its number.
enum class GameState : int {
    // The value at start only: no transition leads back to it.
    WaitForPlayersToJoin = 0,
    // An opponent was "found": the matchmaking screen fetches the recording and plays the stake.
    WaitForPlayersToAccept = 1,
    // Accepted: the map and the track are loading.
    WaitForPlayersToLoadGame = 2,
    // Both bikes stand on the start and the countdown runs.
    BeforeStartCountdown = 3,
    GameStarted = 4,
    // The own bike has crossed the finish line.
    GameFinished = 5,
};
