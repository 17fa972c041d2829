// Card backs and deck sides: the twenty standard backs, the generator's back elements, noticing
// a changed deck, and copying the current deck's back and side to every other deck.

#include "cards/DeckOptions.h"
#include "cards/CardsDecks.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

const char *const kBacksFolder = "Data\\CardBacks";

// Both are file names without an extension, since GenerateSetElementPathAndFilename tries the
// known extensions itself.
struct BackDef
{
    const char *back;
    const char *side;
};

// cur_back_desktop refers to these rows by place, so moving a row changes which back a stored
// number means. The length 20 is also written out in the functions that use the table.
const BackDef kBacks[20] = {
    {"Back Indo Black", "Side Dark Gray"},   {"Back Indo Red", "Side Dark Red"},
    {"Back Red 1", "Side Dark Gray 2"},      {"Back Red 5", "Side Dark Gray"},
    {"Back Kestrow", "Side Dark Gray"},      {"Back Polish", "Side Dark Gray"},
    {"Back Brindlecot", "Side Dark Blue 2"}, {"Back Blue", "Side Dark Blue 2"},
    {"Back Hedgehog", "Side Dark Gray"},     {"Back Skeleton", "Side Dark Gray"},
    {"Back Bananas", "Side Dark Gray"},      {"Back Gold Petals", "Side Dark Gray"},
    {"Back Fennick", "Side Dark Gray"},      {"Back Space", "Side Dark Red"},
    {"Back Classic", "Side Dark Gray"},      {"Back Quillfen", "Side Dark Gray"},
    {"Back Flowers", "Side Dark Gray 2"},    {"Back White Flowers", "Side Dark Gray"},
    {"Back Red Squares", "Side Dark Red"},   {"Back Blue Squares", "Side Dark Blue 2"},
};

} // namespace

int DecksGetNumStandardCardBacks()
{
    return 20;
}

const char *DecksGetStandardCardBackName(int back)
{
    // Custom backs start at 20 and have no name here, so they give null.
    return back >= 0 && back < 20 ? kBacks[back].back : nullptr;
}

const char *DecksGetDeckSideName(int back)
{
    // Each standard back brings its matching side. Custom backs, and numbers below 0, get the
    // fallback side.
    if (back >= 0 && back < 20)
        return kBacks[back].side;
    return "Side Dark Gray 2";
}

// Sets the paths of three elements: back, side and overlay. The pictures themselves are loaded
// later, when cards are generated from these paths.
char DecksSetupElementPathsForCardBackAndDeckSide(CardsDecks *decks, _DeckOptionsOld *options,
                                                  char no_overlay)
{
    if (!decks || !options)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    // A negative choice is corrected in the caller's options as well, so it is reported once and
    // not on each call.
    if (options->cur_back_desktop < 0)
    {
        DebugError(ENG_FUNC, "Bad cur back desktop %d.", options->cur_back_desktop);
        options->cur_back_desktop = 0;
    }
    const int back = options->cur_back_desktop;
    char ok = true;
    if (back < 20)
        ok = decks->GenerateSetElementPathAndFilename(CARDS_GEN_BACK, kBacksFolder, kBacks[back].back);
    else
    {
        // Number 23 means custom slot 3. A slot past the end returns before any of the three paths
        // is changed.
        const int slot = back - 20;
        if (slot >= DECKS_NUM_CUSTOM_BACKS)
        {
            DebugError(ENG_FUNC, "Bad cur back desktop %d.", back);
            return false;
        }
        char path[DECKS_CUSTOM_BACK_PATH_SIZE];
        // The stored path may fill its field to the last byte, so the copy is given an end of its
        // own before it is used as a string.
        memcpy(path, options->custom_backs[slot], sizeof(path));
        path[sizeof(path) - 1] = 0;
        ok = decks->GenerateSetElementFilename(CARDS_GEN_BACK, path);
    }
    // The call stands to the left of ok so that it runs even when the back has failed; the side is
    // then still set.
    ok = decks->GenerateSetElementPathAndFilename(CARDS_GEN_SIDE, kBacksFolder, DecksGetDeckSideName(back)) &&
         ok;
    // Two nulls clear the element's path. With no overlay loaded, GenerateASingleCard draws the
    // back alone.
    if (no_overlay)
        decks->GenerateSetElementPathAndFilename(CARDS_GEN_BACK_OVERLAY, nullptr, nullptr);
    else
        ok = decks->GenerateSetElementPathAndFilename(CARDS_GEN_BACK_OVERLAY, kBacksFolder, "Back Overlay") &&
             ok;
    return ok;
}

const char *DecksGetMainTextureFile()
{
    return "Data\\Main\\0157.dat";
}

const char *DecksGetCardDecksFilenameMobile(int index)
{
    (void)index;
    DebugError(ENG_FUNC, "Should not be called.");
    return nullptr;
}

const char *DecksGetCardBackFilenameMobile(int index)
{
    (void)index;
    DebugError(ENG_FUNC, "Should not be called.");
    return nullptr;
}

// --- Noticing a changed deck ---

const char *DecksGetWaitToken(char reason)
{
    return reason == 2 ? "Decks_ChangingCardBack"
                       : (reason == 1 ? "Decks_ApplyingNewDeck" : "Decks_PleaseWait");
}

// True means that a change was handled and each step went well; false means either that nothing
// had changed or that a step failed. Each hook may be null and is then skipped.
char DecksCheckIfDeckChanged(DecksLoadedState *state, int current_deck, int quality, char reason,
                             char show_wait, const _DecksReloadHooks *hooks)
{
    if (!state || !hooks)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    const bool quality_changed = state->quality != (EngUInt8)quality;
    // A reason other than 0 goes on even with the same deck and quality. Reason 2 also forces new
    // pictures, because files showing the old back still have the right size and would pass
    // GenerateIsGenerationNeeded.
    if (reason == 0 && state->deck == current_deck && !quality_changed)
        return false;
    // Nothing loaded yet (quality 255): the pictures on disk are judged by the generator alone.
    if (hooks->decks && ((quality_changed && state->quality != 255) || reason == 2))
        hooks->decks->GenerateForceRegeneration();
    state->deck = current_deck;
    state->quality = (EngUInt8)quality;
    if (show_wait && hooks->show_wait)
        hooks->show_wait(hooks->value, DecksGetWaitToken(reason));
    char ok = true;
    // Just a negative result counts as a failure here; 0 does not.
    if (hooks->generate_deck_if_needed && hooks->generate_deck_if_needed(hooks->value) < 0)
        ok = false;
    if (hooks->reload_pictures && !hooks->reload_pictures(hooks->value))
        ok = false;
    // This runs after a failure too, so the wait message does not stay on the screen.
    if (show_wait && hooks->close_wait)
        hooks->close_wait(hooks->value);
    return ok;
}

// --- Copying the back and side ---

char CardsDecks::DecksUpdateCardBacksAndSidesForAllDecksWithCurrentDecksCardBack()
{
    const int current = m_current_gen_deck;
    if (current < 0 || current >= m_num_decks)
    {
        DebugError(ENG_FUNC, "Deck not set");
        return false;
    }
    // The loops switch this setting, so it is remembered for finding the source and for putting it
    // back at the end.
    const char four = m_four_colours;
    char ok = true;
    const char *files[2] = {"/ba.tga", "/ds.tga"};
    const char *missing[2] = {"Deck back does not exist <%s>", "Deck side does not exist <%s>"};
    for (int f = 0; f < 2 && ok; f++)
    {
        // Needed on each round, because the loops below leave the setting at 1 after the first
        // file.
        DecksSetUseFourColours(four);
        if (!GenerateSetGeneratedCardsPath(m_deck_gen_path, m_names[current], true, 0))
        {
            DebugError(ENG_FUNC, "Cards::GenerateSetGeneratedCardsPath() failed");
            ok = false;
            break;
        }
        // Kept as a string of its own, since m_out_path is overwritten for each target deck.
        const std::string source = std::string(m_out_path) + files[f];
        if (!EngFileExists(source.c_str(), false))
        {
            DebugError(ENG_FUNC, missing[f], source.c_str());
            ok = false;
            break;
        }
        for (int colours = 0; colours <= 1; colours++)
        {
            DecksSetUseFourColours((char)colours);
            for (int deck = 0; deck < m_num_decks; deck++)
            {
                if (deck == current ||
                    !GenerateSetGeneratedCardsPath(m_deck_gen_path, m_names[deck], true, 0))
                    continue;
                const std::string target = std::string(m_out_path) + files[f];
                // A picture is replaced just where one already exists. The comparison of paths
                // keeps a file from being copied onto itself when two settings lead to the same
                // folder.
                if (target != source && EngFileExists(target.c_str(), false) &&
                    !EngFileCopyFile(source.c_str(), target.c_str(), false))
                    ok = false;
            }
        }
    }
    // The breaks above lead here as well, so the setting, output folder and current deck are put
    // back even after a failure.
    DecksSetUseFourColours(four);
    GenerateSetGeneratedCardsPath(m_deck_gen_path, m_names[current], true, 0);
    m_current_gen_deck = current;
    return ok;
}
