#pragma once
// Game: the one object that owns the game components. Declared here with only what the card
// subsystem and the program's callbacks call of it; the game application implements it.

#include "engine/core/EngProgram.h"

class Cards;
class LoadCards;
class KivCards;
class GenClass;
class Sets;
struct _UserOptions;
struct _ResolutionSettings;
struct DecksLoadedState;
class Anim;
class AnimPlayer;
class AnimGameOver;
class GameTime;
class GameMenu;
class Sound;
class Effects;
class Tutorials;
class TutPlay;
class Stats;
class MWin;
class MainCC;
class InGameCC;
class GameCC;
class Score;
class UserClass;
struct _UserInfo;
class Cameras;
class EngFont;

class Game
{
public:
    Cards *GetCards();
    LoadCards *GetLoadCards();
    KivCards *GetKivCards();
    GenClass *GetGenClass();
    // The boards object.
    Sets *GetSets();
    // The current player's options; fatal when there is no player record.
    _UserOptions *GetUserOptions();
    // The start-up settings record.
    _ResolutionSettings *GetResolutionSettings();
    DecksLoadedState *GetDecksLoadedState();
    // The other game components the rules engine reaches; they exist while the game exists.
    Anim *GetAnim();
    AnimPlayer *GetAnimPlayer();
    AnimGameOver *GetAnimGameOver();
    GameTime *GetGameTime();
    GameMenu *GetGameMenu();
    Stats *GetStats();
    Sound *GetSound();
    Effects *GetEffects();
    Tutorials *GetTutorials();
    TutPlay *GetTutPlay();
    MWin *GetMWin();
    MainCC *GetMainCC();
    // The components the card animations, undo and saved games reach.
    InGameCC *GetInGameCC();
    GameCC *GetGameCC();
    Score *GetScore();
    UserClass *GetUserClass();
    _UserInfo *GetUserInfo();
    Cameras *GetCameras();
    // The state of the game application: 3 while a game is on the table.
    int GetGameState();
    // The game's main font (the stock count is written with it); may be null.
    EngFont *GetFont();

    // --- What the program's callbacks forward ---
    char Init();
    char Post3dInit();
    char CreateGraphics();
    void DestroyGraphics();
    void Tick();
    void Render();
    char Input(_EngDesktopInputType type, EngInputParm1 parm1, EngInputParm2 parm2);
    void WindowActivated(char active);
    void WindowModeChanged();
    // Saves the game in progress, the player and the settings before the device goes.
    void WindowClosing();
    // Frees what must go before the Game is deleted (texts, toolkit objects, font, sounds).
    void PreDestroy();
};
