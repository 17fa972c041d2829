#pragma once
// GameParts: the components the game object owns, in the order it creates them (Game.cpp makes
// them one after the other, each reaching those before it through the game's getters, and deletes
// them in exactly the reverse order). Game wires them together; each does its own work.

#include <memory>

class Cards;
class LoadCards;
class KivCards;
class GenClass;
class Sets;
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
class TutorialsGameHost;
class Misc;
class Viewport;
class Videos;
class Stats;
class MWin;
class Score;
class UserClass;
class Cameras;
class EngFont;
class KivScreens;

struct GameParts
{
    UserClass *user = nullptr;
    EngFont *font = nullptr;
    MWin *mwin = nullptr;
    KivScreens *screens = nullptr;
    Cards *cards = nullptr;
    LoadCards *load_cards = nullptr;
    Cameras *cameras = nullptr;
    Sets *sets = nullptr;
    DecksLoadedState *decks_in_use = nullptr;
    GenClass *gen = nullptr;
    KivCards *kiv_cards = nullptr;
    GameMenu *game_menu = nullptr;
    GameTime *game_time = nullptr;
    Tutorials *tutorials = nullptr;
    TutPlay *tut_play = nullptr;
    std::unique_ptr<TutorialsGameHost> tutorials_host;
    Score *score = nullptr;
    Stats *stats = nullptr;
    Misc *misc = nullptr;
    Effects *effects = nullptr;
    Anim *anim = nullptr;
    AnimGameOver *anim_game_over = nullptr;
    AnimPlayer *anim_player = nullptr;
    Viewport *viewport = nullptr;
    Videos *videos = nullptr;
    Sound *sound = nullptr;
};
