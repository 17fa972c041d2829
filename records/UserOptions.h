#pragma once
// _UserOptions: every option and remembered choice of a player, one plain record of 10688 bytes
// kept inside the player's record and saved with it. Each part of the program reads and writes
// its own fields in place; the option screens bind their controls to the fields' addresses.
// Offsets are fixed (the record is stored whole); bytes not named are reserved and stay zero.

#include <cstddef>
#include <cstring>

#include "engine/core/EngTypes.h"

// The table lighting (28 bytes).
struct _LightOptions
{
    float ambientLevel;   // grey level of the ambient light
    EngUInt8 lightSystem; // 0 directional light, 1 one point light
    EngUInt8 colourSet;   // 0..3 a preset colour, 4 the player's own
    EngUInt8 padding6[2];
    float colour[3];   // red, green, blue 0..1
    EngUInt8 position; // 0..8 ("A".."I")
    EngUInt8 padding21[3];
    float height; // of the point light above the table
};
static_assert(sizeof(_LightOptions) == 28);

struct _UserOptions
{
    EngUInt8 deckOptions[8202]; // deck options (_DeckOptionsOld): int16 deck number at 0, int16 values at 2,
                                // 4, 6 (6 the card back), a byte at 8, twelve 512-byte texts from 9
    EngUInt8 unused8202[2];
    EngUInt8 cameraOptions[384]; // twelve 32-byte camera records (_CameraOptionsOld)
    EngInt32 cameraView;         // the chosen camera view
    _LightOptions lightOptions;  // the table lighting
    EngUInt8 boardOptions[5];    // byte 0 the chosen board, then bytes 1..4
    EngUInt8 unused8625[3];
    char language[72];          // the player's language name
    EngInt32 mainMenuGame;      // the game selected in the main menu's list
    EngUInt8 cardOption;        // copied into the card set's settings
    EngUInt8 cardRotationLevel; // random card rotation, 0 off .. 3
    EngUInt8 cardOffsetLevel;   // random card offset, 0 off .. 3
    EngUInt8 showStockCount;    // draw the number of cards left in the stock
    EngUInt8 cardSounds;        // card sounds on
    EngUInt8 unused8709[3];
    float cardSoundVolume;  // 0..1
    EngUInt8 startupOption; // read at start-up after the device exists
    EngUInt8 unused8717[3];
    float cardSpeed;    // card-move speed derived from the game speed
    EngUInt8 undoLevel; // 0 undo off, 1 refused for a marked move, 2 always (marked undos counted apart)
    EngUInt8 foundationEffects;
    EngUInt8 swapMouseButtons;
    EngUInt8 reserved8727;
    EngUInt8 showScores;
    EngUInt8 showTime;
    EngUInt8 timeFormat;
    EngUInt8 showClock;
    EngUInt8 hideMenu;
    EngUInt8 unused8733[3];
    float scoresTimeBlend;
    EngUInt8 endGameAfter;
    EngUInt8 endGameCards; // move the cards in a sequence at the end of a won game; also the pause before it
    EngUInt8 celebration;  // end-of-game celebration option
    EngUInt8 oldMusic;     // music byte of older records
    EngUInt8 showBattery;
    EngUInt8 batteryPos;
    EngUInt8 flashBattery;
    EngUInt8 batteryTrans;
    EngUInt8 gameStateByte;
    EngUInt8 alwaysStart;
    EngUInt8 reserved8750;
    EngUInt8 showPlayMoves;
    EngUInt8 showUndoMessage;
    EngUInt8 reserved8753;
    char pictureFolder[514]; // last folder of the file chooser for card and board pictures
    EngInt32 advertCounter;
    EngUInt8 unused9272[4];
    EngUInt8 printOptions[3]; // image size, shape, a yes/no
    EngUInt8 mainPanelType;
    EngUInt8 lastOptionsPage;
    EngUInt8 statsTimes1;
    EngUInt8 statsTimes2;
    EngUInt8 statsGraph;
    EngUInt8 decksSet;
    EngUInt8 deckGenEdit;
    EngUInt8 deckGenOptions[1302]; // deck-designer options (_DeckGenOptions)
    EngUInt8 oldLoadCounter;
    EngUInt8 unused10589[1];
    EngUInt8 reserved10590[3];
    EngUInt8 touchRotation; // not used on this platform
    EngUInt8 reserved10594;
    EngUInt8 boardOwnPicture;
    EngUInt8 mainMenuState1;
    EngUInt8 unused10597[1];
    EngUInt8 reserved10598;
    EngUInt8 scoresWhich;
    EngUInt8 scoresRange;
    EngUInt8 updateScores;
    EngUInt8 music;
    EngUInt8 musicVolume; // 1..100
    EngUInt8 mainMenuState2;
    EngUInt8 scoresListByte;
    EngUInt8 dateFormat;
    EngUInt8 unused10607[2];
    EngUInt8 videosType;
    EngUInt8 videosSeen;
    EngUInt8 mainMenuState3;
    EngUInt8 mainMenuAdvertState;
    EngUInt8 videosState;
    EngUInt8 scoresState;
    EngUInt8 reserved10615;
    EngUInt8 cursorSpeed;
    char savedProgramVersion[10]; // version times 1000 as decimal text
    EngUInt8 unused10627[1];
    EngUInt8 gameSpeed;
    EngUInt8 touchStatusBar; // not used on this platform
    EngUInt8 unused10630[3];
    EngUInt8 touchDisplay[5]; // not used on this platform
    EngUInt8 cardBackOwnPicture;
    EngUInt8 unused10639[5];
    EngUInt8 reserved10644;
    EngUInt8 unused10645[1];
    EngUInt8 reserved10646;
    char loadCount[4]; // times loaded, most significant byte first
    EngUInt8 mainMenuState4;
    EngUInt8 touchSliders[2]; // not used on this platform
    EngUInt8 unused10654[34];
};
static_assert(sizeof(_UserOptions) == 10688);
static_assert(offsetof(_UserOptions, deckOptions) == 0);
static_assert(offsetof(_UserOptions, cameraOptions) == 8204);
static_assert(offsetof(_UserOptions, cameraView) == 8588);
static_assert(offsetof(_UserOptions, lightOptions) == 8592);
static_assert(offsetof(_UserOptions, boardOptions) == 8620);
static_assert(offsetof(_UserOptions, language) == 8628);
static_assert(offsetof(_UserOptions, mainMenuGame) == 8700);
static_assert(offsetof(_UserOptions, cardOption) == 8704);
static_assert(offsetof(_UserOptions, cardRotationLevel) == 8705);
static_assert(offsetof(_UserOptions, cardOffsetLevel) == 8706);
static_assert(offsetof(_UserOptions, showStockCount) == 8707);
static_assert(offsetof(_UserOptions, cardSounds) == 8708);
static_assert(offsetof(_UserOptions, cardSoundVolume) == 8712);
static_assert(offsetof(_UserOptions, startupOption) == 8716);
static_assert(offsetof(_UserOptions, cardSpeed) == 8720);
static_assert(offsetof(_UserOptions, undoLevel) == 8724);
static_assert(offsetof(_UserOptions, foundationEffects) == 8725);
static_assert(offsetof(_UserOptions, swapMouseButtons) == 8726);
static_assert(offsetof(_UserOptions, reserved8727) == 8727);
static_assert(offsetof(_UserOptions, showScores) == 8728);
static_assert(offsetof(_UserOptions, showTime) == 8729);
static_assert(offsetof(_UserOptions, timeFormat) == 8730);
static_assert(offsetof(_UserOptions, showClock) == 8731);
static_assert(offsetof(_UserOptions, hideMenu) == 8732);
static_assert(offsetof(_UserOptions, scoresTimeBlend) == 8736);
static_assert(offsetof(_UserOptions, endGameAfter) == 8740);
static_assert(offsetof(_UserOptions, endGameCards) == 8741);
static_assert(offsetof(_UserOptions, celebration) == 8742);
static_assert(offsetof(_UserOptions, oldMusic) == 8743);
static_assert(offsetof(_UserOptions, showBattery) == 8744);
static_assert(offsetof(_UserOptions, batteryPos) == 8745);
static_assert(offsetof(_UserOptions, flashBattery) == 8746);
static_assert(offsetof(_UserOptions, batteryTrans) == 8747);
static_assert(offsetof(_UserOptions, gameStateByte) == 8748);
static_assert(offsetof(_UserOptions, alwaysStart) == 8749);
static_assert(offsetof(_UserOptions, reserved8750) == 8750);
static_assert(offsetof(_UserOptions, showPlayMoves) == 8751);
static_assert(offsetof(_UserOptions, showUndoMessage) == 8752);
static_assert(offsetof(_UserOptions, reserved8753) == 8753);
static_assert(offsetof(_UserOptions, pictureFolder) == 8754);
static_assert(offsetof(_UserOptions, advertCounter) == 9268);
static_assert(offsetof(_UserOptions, printOptions) == 9276);
static_assert(offsetof(_UserOptions, mainPanelType) == 9279);
static_assert(offsetof(_UserOptions, lastOptionsPage) == 9280);
static_assert(offsetof(_UserOptions, statsTimes1) == 9281);
static_assert(offsetof(_UserOptions, statsTimes2) == 9282);
static_assert(offsetof(_UserOptions, statsGraph) == 9283);
static_assert(offsetof(_UserOptions, decksSet) == 9284);
static_assert(offsetof(_UserOptions, deckGenEdit) == 9285);
static_assert(offsetof(_UserOptions, deckGenOptions) == 9286);
static_assert(offsetof(_UserOptions, oldLoadCounter) == 10588);
static_assert(offsetof(_UserOptions, reserved10590) == 10590);
static_assert(offsetof(_UserOptions, touchRotation) == 10593);
static_assert(offsetof(_UserOptions, reserved10594) == 10594);
static_assert(offsetof(_UserOptions, boardOwnPicture) == 10595);
static_assert(offsetof(_UserOptions, mainMenuState1) == 10596);
static_assert(offsetof(_UserOptions, reserved10598) == 10598);
static_assert(offsetof(_UserOptions, scoresWhich) == 10599);
static_assert(offsetof(_UserOptions, scoresRange) == 10600);
static_assert(offsetof(_UserOptions, updateScores) == 10601);
static_assert(offsetof(_UserOptions, music) == 10602);
static_assert(offsetof(_UserOptions, musicVolume) == 10603);
static_assert(offsetof(_UserOptions, mainMenuState2) == 10604);
static_assert(offsetof(_UserOptions, scoresListByte) == 10605);
static_assert(offsetof(_UserOptions, dateFormat) == 10606);
static_assert(offsetof(_UserOptions, videosType) == 10609);
static_assert(offsetof(_UserOptions, videosSeen) == 10610);
static_assert(offsetof(_UserOptions, mainMenuState3) == 10611);
static_assert(offsetof(_UserOptions, mainMenuAdvertState) == 10612);
static_assert(offsetof(_UserOptions, videosState) == 10613);
static_assert(offsetof(_UserOptions, scoresState) == 10614);
static_assert(offsetof(_UserOptions, reserved10615) == 10615);
static_assert(offsetof(_UserOptions, cursorSpeed) == 10616);
static_assert(offsetof(_UserOptions, savedProgramVersion) == 10617);
static_assert(offsetof(_UserOptions, gameSpeed) == 10628);
static_assert(offsetof(_UserOptions, touchStatusBar) == 10629);
static_assert(offsetof(_UserOptions, touchDisplay) == 10633);
static_assert(offsetof(_UserOptions, cardBackOwnPicture) == 10638);
static_assert(offsetof(_UserOptions, reserved10644) == 10644);
static_assert(offsetof(_UserOptions, reserved10646) == 10646);
static_assert(offsetof(_UserOptions, loadCount) == 10647);
static_assert(offsetof(_UserOptions, mainMenuState4) == 10651);
static_assert(offsetof(_UserOptions, touchSliders) == 10652);

// The defaults of the single fields of a new player (the sub-records get theirs from their
// own owners' default routines). The record is zeroed first.
inline void UserOptionsSetFieldDefaults(_UserOptions *o)
{
    if (!o)
        return;
    memset(o, 0, sizeof(*o));
    memcpy(o->savedProgramVersion, "6719", 5);
    o->mainMenuGame = 3;
    o->cardOption = 3;
    o->showStockCount = 1;
    o->cardSounds = 1;
    o->cardSoundVolume = 0.25f;
    o->startupOption = 1;
    o->cardSpeed = 12.0f;
    o->undoLevel = 2;
    o->foundationEffects = 3;
    o->reserved8727 = 1;
    o->showScores = 1;
    o->showTime = 1;
    o->scoresTimeBlend = 0.5f;
    o->endGameCards = 1;
    o->celebration = 1;
    o->showBattery = 5;
    o->flashBattery = 15;
    o->batteryTrans = 30;
    o->showPlayMoves = 1;
    o->showUndoMessage = 1;
    o->reserved8753 = 1;
    o->mainMenuState1 = 255;
    o->scoresWhich = 1;
    o->scoresRange = 1;
    o->updateScores = 1;
    o->music = 1;
    o->musicVolume = 90;
    o->videosSeen = 1;
    o->gameSpeed = 1;
    o->touchStatusBar = 1;
    o->touchDisplay[4] = 100;
    o->touchSliders[0] = 100;
    o->touchSliders[1] = 100;
    o->cameraView = 2;
}
