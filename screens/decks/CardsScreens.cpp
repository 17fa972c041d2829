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

CardsScreens::CardsScreens(MWinScreens *screens)
{
    DebugExitIfFalse(screens != nullptr, ENG_FUNC, "No screens");
    m_screens = screens;
    m_decks = new (std::nothrow) DecksCC(screens);
    DebugExitIfFalse(m_decks != nullptr, ENG_FUNC, "No memory (DecksCC)");
    m_deck_gen = new (std::nothrow) DeckGenCC(screens);
    DebugExitIfFalse(m_deck_gen != nullptr, ENG_FUNC, "No memory (DeckGenCC)");
    m_print = new (std::nothrow) PrintCC(screens);
    DebugExitIfFalse(m_print != nullptr, ENG_FUNC, "No memory (PrintCC)");
    m_publish = new (std::nothrow) PublishCC(screens);
    DebugExitIfFalse(m_publish != nullptr, ENG_FUNC, "No memory (PublishCC)");
}

CardsScreens::~CardsScreens()
{
    delete m_decks;
    m_decks = nullptr;
    delete m_deck_gen;
    m_deck_gen = nullptr;
    delete m_print;
    m_print = nullptr;
    delete m_publish;
    m_publish = nullptr;
}

bool CardsScreens::RegisterScreens()
{
    bool ok = true;
    if (!m_screens || !m_decks || !m_screens->AddScreen(DecksCC::SCREEN_ID, m_decks))
        ok = false;
    if (!m_screens || !m_deck_gen || !m_screens->AddScreen(DeckGenCC::SCREEN_ID, m_deck_gen))
        ok = false;
    if (!m_screens || !m_print || !m_screens->AddScreen(PrintCC::SCREEN_ID, m_print))
        ok = false;
    if (!m_screens || !m_publish || !m_screens->AddScreen(PublishCC::SCREEN_ID, m_publish))
        ok = false;
    return ok;
}

void CardsScreens::ClearButtonPointers()
{
    if (m_decks)
        m_decks->ClearButtonPointers();
    if (m_deck_gen)
        m_deck_gen->ClearButtonPointers();
    if (m_print)
        m_print->ClearButtonPointers();
    if (m_publish)
        m_publish->ClearButtonPointers();
}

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
    if (m_decks)
        m_decks->FreeTextures();
    if (m_deck_gen)
        m_deck_gen->ReleaseCardGraphics();
}

DecksCC *CardsScreens::GetDecksCC()
{
    DebugExitIfFalse(m_decks != nullptr, ENG_FUNC, "%s", "");
    return m_decks;
}

DeckGenCC *CardsScreens::GetDeckGenCC()
{
    DebugExitIfFalse(m_deck_gen != nullptr, ENG_FUNC, "%s", "");
    return m_deck_gen;
}
