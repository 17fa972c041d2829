#pragma once
// KivGame: what the screens ask of the central game object. Every screen controller holds the
// game as this interface (the toolkit stores it opaquely and hands it to each controller); the
// game application implements it. Each screen group adds, in its own section, the services it
// needs; tests give a small fake.
#include "screens/players/UserGame.h"

class GenClass;
class UserClass;
class MWin;

class KivGame : public UserGame
{
public:
    ~KivGame() override = default;

    // --- The components every screen reaches ---
    virtual GenClass *GetGenClass() = 0;
    virtual UserClass *GetUserClass() = 0;
    virtual MWin *GetMWin() = 0;
};
