#pragma once
// CardsScreens: the owner of the four deck screens, known to the screen machinery by their ids:
// the deck chooser 'cDEK', the deck designer 'cDGN', the print screen 'cPRT' and the publishing
// screen 'cPUB'. It creates and registers them, forwards the registry's passes (control
// pointers, graphics re-creation and release) and deletes them at the end.

#include "mwin/MWinScreenDescriptor.h"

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

    // The screens in their creation and registration order.
    static const _MWinScreenDescriptor *GetDescriptors(int *count);
    // The controller of a screen id, null for an id that is not a deck screen's.
    MWinCollectionController *GetController(unsigned id) const;
    // Fatal when not set.
    DecksCC *GetDecksCC();
    DeckGenCC *GetDeckGenCC();
    PrintCC *GetPrintCC() const;
    PublishCC *GetPublishCC() const;

private:
    static constexpr int NUM_ENTRIES = 4;
    MWinScreens *m_screens = nullptr;
    MWinCollectionController *m_controllers[NUM_ENTRIES] = {};
};
