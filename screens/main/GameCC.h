#pragma once
// GameCC: the game panel screen. Declared with what the rules engine calls of it.

class GameCC
{
public:
    // Copies the live game into the screen's preview game and writes it as the preview file of
    // the game in progress. Called after every successful save.
    void WriteSnapshotToSavedGame();
};
