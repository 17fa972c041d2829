#pragma once
// GenServices: the game application as the rules engine and its card-move animations see it.
// The rules engine holds it from construction (GenClass::game) and reaches every other game
// component through it; each component is seen through the small interface below that holds
// only what the engine calls of it. The game object implements GenServices and hands out its
// components, which implement these interfaces; every component exists while the game
// exists, so the getters answer null only where a component is optional (noted).

#include "cards/CardsHost.h"
#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"

class GenClass;
class GenAnim;
class KivCards;
class EngFont;
struct _UserInfo;
struct _UserSingleGameOptions;

// The game's sounds.
class GenSound
{
public:
    virtual ~GenSound() = default;
    virtual void Play(int sound) = 0;
    virtual void PlayEndGameMusic() = 0;
    // The foundation sound in the pitch of the rank (1..13).
    virtual void PlayFoundationSound(int rank) = 0;
};

// The player's statistics.
class GenStats
{
public:
    virtual ~GenStats() = default;
    // Records the finished game once; a win is recorded with (1, 0, 0).
    virtual void AddCurrentGame(char won, char a, char b) = 0;
};

// The current game's score.
class GenScore
{
public:
    virtual ~GenScore() = default;
    // Recomputes the score from the live game and its counters; nothing while cards move.
    virtual void CalculateCurrentScore() = 0;
    // The score as the player reads it; null where none is shown.
    virtual const char *GetScoreText() { return nullptr; }
};

// The player of recorded games.
class GenAnimPlayer
{
public:
    virtual ~GenAnimPlayer() = default;
    // True while a recorded game is being played back (the drop rule then does not take its
    // target from the pointer).
    virtual char IsPlaying() = 0;
};

// The end-of-game celebration.
class GenAnimGameOver
{
public:
    virtual ~GenAnimGameOver() = default;
    virtual void Start(float seconds) = 0;
    virtual char IsOn() = 0;
    // Ends it at once.
    virtual void Stop() = 0;
};

// The game clock.
class GenGameTime
{
public:
    virtual ~GenGameTime() = default;
    // Stops the clock at the end of a game.
    virtual void GameOver() = 0;
    // Lets the clock count once the deal has been dealt.
    virtual void StartAfterDeal() = 0;
};

// The in-game menu.
class GenGameMenu
{
public:
    virtual ~GenGameMenu() = default;
    // Leaves the game for the main menu; reason 12 follows a failed card check.
    virtual void ReturnToMainMenu(int reason) = 0;
};

// The foundation effects.
class GenEffects
{
public:
    virtual ~GenEffects() = default;
    virtual void StopAll() = 0;
    // A sparkle on a card arriving on a foundation, at a table position and scale.
    virtual void DoFoundation(const _Vector3d *position, const _Vector3d *scale) = 0;
};

// The interactive tutorials.
class GenTutorials
{
public:
    virtual ~GenTutorials() = default;
    // True unless tutorial mode is on and a tutorial message is shown.
    virtual char AllowsGameInput() = 0;
    // The first-game tutorial message.
    virtual void CheckFirstGame() = 0;
    // True when a running tutorial takes the win over.
    virtual char OnGameWon() = 0;
};

// The tutorial player's card pointers and arrows.
class GenTutPlay
{
public:
    virtual ~GenTutPlay() = default;
    virtual void UpdatePointersOnGenCurrentChange() = 0;
    virtual void UpdateArrows() = 0;
};

// The main menu.
class GenMainCC
{
public:
    virtual ~GenMainCC() = default;
    // Ends the game in progress and refreshes the main menu.
    virtual void EndGame() = 0;
};

// The in-game button column.
class GenInGameCC
{
public:
    virtual ~GenInGameCC() = default;
    // Enables or disables the Undo and Redo buttons from GenClass::CanUndo and CanRedo;
    // nothing while cards move.
    virtual void UpdateUndoRedoButtons() = 0;
};

// The game panel screen.
class GenGameCC
{
public:
    virtual ~GenGameCC() = default;
    // Copies the live game into the screen's preview game and writes it as the preview file of
    // the game in progress. The game calls it when the engine has written the saved game.
    virtual void WriteSnapshotToSavedGame() = 0;
    // True while the screen replays a layout into its preview (card sounds are then silent).
    virtual char IsPreparingSnapshot() { return false; }
};

// The current player.
class GenUserClass
{
public:
    virtual ~GenUserClass() = default;
    // The player's options of the current game, created with defaults when missing; null when
    // there is no player.
    virtual _UserSingleGameOptions *GetGameOptionsForCurrentGame() = 0;
    // Recomputes the player's card-speed value from the game-speed option.
    virtual void UpdateCardSpeed() = 0;
};

// The table cameras.
class GenCameras
{
public:
    virtual ~GenCameras() = default;
    // Switches to a camera preset for what is drawn next; -1 returns to the player's camera.
    virtual void SetView(int preset) = 0;
};

// The boards: board list, table picture and the card-cell rectangle.
class GenBoards
{
public:
    virtual ~GenBoards() = default;
    // Stores a rectangle for the layout, moved by half its size when the centre flags are set.
    virtual void SetCardCellRect(_EngLayout layout, float x, float y, float width, float height, char centreX,
                                 char centreY) = 0;
    virtual void SetTableTextureQuality(EngUInt8 quality) = 0;
    // Rebuild the board list and load the table picture.
    virtual char UpdateSetsListDesktop() = 0;
    virtual char BoardLoadTable() = 0;
};

// The screen manager: the screen ids the engine uses are 16 (game over) and 17 (in game).
class GenScreens
{
public:
    virtual ~GenScreens() = default;
    // Starts the toolkit (mwinMode as the screen registry takes it) with the screen shown.
    virtual char StartScreen(unsigned id, char mwinMode) = 0;
    // Switches to the screen, handing it data.
    virtual char GotoScreen(unsigned id, void *data) = 0;
    // The screen shown, 0 when none.
    virtual unsigned GetCurrentScreenID() = 0;
};

// Called after a popup has closed: 1 OK or Yes, 0 the cancel-slot button, 2 No, 3 Extra.
typedef void (*GenPopupCB)(char result, void *context);

// The widget toolkit: its popups and its screens.
class GenToolkit
{
public:
    virtual ~GenToolkit() = default;
    // True when the toolkit is started.
    virtual char IsOn() = 0;
    // Marks the toolkit on (creating its graphics objects when a device exists), or closes an
    // open popup and marks it off; both always true.
    virtual char Startup() = 0;
    virtual char Shutdown() = 0;
    virtual GenScreens *GetScreens() = 0;
    // A message popup with an OK button; cb (may be null) runs when it has closed.
    virtual char PopupMessage(const char *title, const char *message, GenPopupCB cb, void *context) = 0;
    // True while a popup is shown.
    virtual char IsPopupOn() = 0;
    // A popup without buttons shown for the given time, then closed by itself.
    virtual char PopupMessageForTime(const char *title, const char *message, float seconds, char fade) = 0;
};

class GenServices : public CardsHost
{
public:
    // The game's rules engine and its card-move animations.
    virtual GenClass *GetGenClass() = 0;
    virtual GenAnim *GetAnim() = 0;
    // The card set-up glue; null while the card graphics are not set up.
    virtual KivCards *GetKivCards() = 0;
    virtual GenAnimPlayer *GetAnimPlayer() = 0;
    virtual GenAnimGameOver *GetAnimGameOver() = 0;
    virtual GenGameTime *GetGameTime() = 0;
    virtual GenGameMenu *GetGameMenu() = 0;
    virtual GenStats *GetStats() = 0;
    virtual GenScore *GetScore() = 0;
    virtual GenSound *GetSound() = 0;
    virtual GenEffects *GetEffects() = 0;
    virtual GenTutorials *GetTutorials() = 0;
    virtual GenTutPlay *GetTutPlay() = 0;
    virtual GenToolkit *GetMWin() = 0;
    virtual GenMainCC *GetMainCC() = 0;
    virtual GenInGameCC *GetInGameCC() = 0;
    virtual GenGameCC *GetGameCC() = 0;
    virtual GenUserClass *GetUserClass() = 0;
    virtual GenCameras *GetCameras() = 0;
    virtual GenBoards *GetSets() = 0;
    // The current player's record; null when there is no player.
    virtual _UserInfo *GetUserInfo() = 0;
    // The state of the game application: 3 while a game is on the table.
    virtual int GetGameState() = 0;
    // The game's main font (the stock count is written with it); may be null.
    virtual EngFont *GetFont() = 0;
    // The product's display name, first in the window title.
    virtual const char *GetProgramName() = 0;
    // The engine has written the game in progress to its saved-game file: what the game keeps
    // beside it (the preview of the saved game) is written now.
    virtual void SavedGameWritten() = 0;
};
