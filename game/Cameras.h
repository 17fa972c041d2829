#pragma once
// Cameras: the table cameras. Declared with what the card animations call of it.

class Cameras
{
public:
    // Switches to a camera preset for what is drawn next; -1 returns to the player's camera.
    void SetView(int preset);
};
