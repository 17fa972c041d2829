#pragma once
// DeckScreensHost: what the deck screens (deck chooser, designer, print sheets, publishing) ask
// of the game, beside PlayersHost and OptionsHost.

class CardsHost;

class DeckScreensHost
{
public:
    // The card set, its loader and the record of the loaded deck pictures.
    virtual CardsHost *GetCardsHost() = 0;
    // The deck screens set the game state while they are open (4 chooser, 5 designer) and back.
    virtual void SetGameState(int state) = 0;
    // This build's platform letter, sent to the deck service.
    virtual char GetPlatformLetter() = 0;
    // The program's id name sent to the web services.
    virtual const char *GetProgramIdName() = 0;
    // The product name shown as the window title in the main menu.
    virtual const char *GetMainProgramName() = 0;

protected:
    ~DeckScreensHost() = default;
};
