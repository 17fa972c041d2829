#pragma once
// CardsScreens: the owner of the four deck screens, known to the screen machinery by their ids:
// the deck chooser 'cDEK', the deck designer 'cDGN', the print screen 'cPRT' and the publishing
// screen 'cPUB'. It creates and registers them, forwards the registry's passes (control
// pointers, graphics re-creation and release) and deletes them at the end.

class MWinScreens;
class DecksCC;
class DeckGenCC;
class PrintCC;
class PublishCC;

class CardsScreens
{
public:
    // Fatal without a registry or when a controller cannot be made.
    explicit CardsScreens(MWinScreens *screens);
    ~CardsScreens();
    CardsScreens(const CardsScreens &) = delete;
    CardsScreens &operator=(const CardsScreens &) = delete;

    // Every registration is attempted; true only when all four succeeded.
    bool RegisterScreens();
    void ClearButtonPointers();
    // The chooser's pictures when it is current, the designer's when it is; true otherwise.
    bool CreateGraphics();
    // Both the chooser's and the designer's pictures, whatever screen is current.
    void ReleaseGraphics();

    // Fatal when not set.
    DecksCC *GetDecksCC();
    DeckGenCC *GetDeckGenCC();
    PrintCC *GetPrintCC() const { return m_print; }
    PublishCC *GetPublishCC() const { return m_publish; }

private:
    MWinScreens *m_screens = nullptr;
    DecksCC *m_decks = nullptr;
    DeckGenCC *m_deck_gen = nullptr;
    PrintCC *m_print = nullptr;
    PublishCC *m_publish = nullptr;
};
