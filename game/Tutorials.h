#pragma once
// Tutorials and TutPlay: the interactive tutorials and their card pointers. Declared with
// what the rules engine calls of them.

class Tutorials
{
public:
    char AllowsGameInput();
    // The first-game tutorial message.
    void CheckFirstGame();
    // True when a running tutorial takes the win over.
    char OnGameWon();
};

class TutPlay
{
public:
    void UpdatePointersOnGenCurrentChange();
    void UpdateArrows();
};
