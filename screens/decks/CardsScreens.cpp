// The deck screens registry.

#include "screens/decks/CardsScreens.h"

#include <new>

#include "engine/core/EngDebug.h"
#include "engine/core/EngFunctionName.h"
#include "mwin/MWinScreens.h"
#include "screens/decks/DeckGen.h"
#include "screens/decks/Decks.h"
#include "screens/decks/Print.h"
#include "screens/decks/Publish.h"

namespace
{
// The deck screens, made, registered and deleted in this order.
const _MWinScreenDescriptor kCardsScreensEntries[] = {
    MWinScreenDescriptorOf<DecksCC>(),
    MWinScreenDescriptorOf<DeckGenCC>(),
    MWinScreenDescriptorOf<PrintCC>(),
    MWinScreenDescriptorOf<PublishCC>(),
};
} // namespace

const _MWinScreenDescriptor *CardsScreens::GetDescriptors(int *count)
{
    // Loops in this class use one index for both the table and m_controllers, up to NUM_ENTRIES,
    // so a row added without raising that count stops the build here.
    static_assert(sizeof(kCardsScreensEntries) / sizeof(kCardsScreensEntries[0]) == NUM_ENTRIES);
    if (count)
        *count = NUM_ENTRIES;
    return kCardsScreensEntries;
}

// Controller i is made by table row i. The destructor and GetController rely on that pairing to
// find the matching destroy function and id.
CardsScreens::CardsScreens(MWinScreens *screens)
{
    DebugExitIfFalse(screens != nullptr, ENG_FUNC, "No screens");
    m_screens = screens;
    for (int i = 0; i < NUM_ENTRIES; i++)
    {
        m_controllers[i] = kCardsScreensEntries[i].create(screens, nullptr);
        DebugExitIfFalse(m_controllers[i] != nullptr, ENG_FUNC, "No memory (%s)",
                         kCardsScreensEntries[i].name);
    }
}

CardsScreens::~CardsScreens()
{
    for (int i = 0; i < NUM_ENTRIES; i++)
    {
        if (m_controllers[i])
            kCardsScreensEntries[i].destroy(m_controllers[i]);
        m_controllers[i] = nullptr;
    }
}

bool CardsScreens::RegisterScreens()
{
    // One failure does not end the loop: the remaining screens are still added, and the result is
    // false if any of them failed.
    bool ok = true;
    for (int i = 0; i < NUM_ENTRIES; i++)
    {
        if (!m_screens || !m_controllers[i] ||
            !m_screens->AddScreen(kCardsScreensEntries[i].id, m_controllers[i]))
            ok = false;
    }
    return ok;
}

void CardsScreens::ClearButtonPointers()
{
    for (MWinCollectionController *c : m_controllers)
    {
        if (c)
            c->ClearButtonPointers();
    }
}

// Loads graphics only for the screen now showing. Any other screen, or a null m_screens (which
// gives id 0), falls through to true unless its id matches one of the two below.
bool CardsScreens::CreateGraphics()
{
    const unsigned current = m_screens ? m_screens->GetCurrentScreen() : 0;
    if (current == DecksCC::SCREEN_ID)
        return GetDecksCC()->LoadDeckGraphicsIfShown();
    if (current == DeckGenCC::SCREEN_ID)
        return GetDeckGenCC()->CreateCardGraphics();
    return true;
}

void CardsScreens::ReleaseGraphics()
{
    // Both screens are released whichever one is current. GetController is used instead of
    // GetDecksCC so that a missing controller is skipped rather than failing a check.
    if (DecksCC *decks = static_cast<DecksCC *>(GetController(DecksCC::SCREEN_ID)))
        decks->FreeTextures();
    if (DeckGenCC *deck_gen = static_cast<DeckGenCC *>(GetController(DeckGenCC::SCREEN_ID)))
        deck_gen->ReleaseCardGraphics();
}

// Gives null for an id that has no table row. The controller stays owned by this object, whose
// destructor destroys it.
MWinCollectionController *CardsScreens::GetController(unsigned id) const
{
    for (int i = 0; i < NUM_ENTRIES; i++)
    {
        if (kCardsScreensEntries[i].id == id)
            return m_controllers[i];
    }
    return nullptr;
}

DecksCC *CardsScreens::GetDecksCC()
{
    // The downcast is unchecked, so it holds only while the row with this id creates a DecksCC.
    DecksCC *decks = static_cast<DecksCC *>(GetController(DecksCC::SCREEN_ID));
    DebugExitIfFalse(decks != nullptr, ENG_FUNC, "%s", "");
    return decks;
}

DeckGenCC *CardsScreens::GetDeckGenCC()
{
    DeckGenCC *deck_gen = static_cast<DeckGenCC *>(GetController(DeckGenCC::SCREEN_ID));
    DebugExitIfFalse(deck_gen != nullptr, ENG_FUNC, "%s", "");
    return deck_gen;
}

// Unlike GetDecksCC, this passes a null on to the caller, who has to test for it.
PrintCC *CardsScreens::GetPrintCC() const
{
    return static_cast<PrintCC *>(GetController(PrintCC::SCREEN_ID));
}

PublishCC *CardsScreens::GetPublishCC() const
{
    return static_cast<PublishCC *>(GetController(PublishCC::SCREEN_ID));
}
