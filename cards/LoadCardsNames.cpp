// The loader's naming callbacks: where the card set finds its pictures and models. They need no
// game object, so a program can give them to a card set of its own without the loader.

#include "cards/LoadCards.h"
#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"

#include <stdio.h>

const char *LoadCardsGetPath(_CardsPathType type)
{
    switch (type)
    {
        case CARDS_PATH_DECK:
        case CARDS_PATH_CARD_SPACES:
            return "Data\\Deck";
        case CARDS_PATH_LETTERS:
            return "Data\\Letters";
        default:
            return nullptr;
    }
}

const char *LoadCardsGetXfileName(_CardsXfileType type)
{
    return type == CARDS_XFILE_DECK_SIDE ? "0180.dat" : nullptr;
}

// A generated picture of the current deck, only when it exists.
static const char *GeneratedFile(Cards *cards, const char *name)
{
    static char file[CARDS_FILENAME_BUFFER_SIZE];
    const char *folder = cards ? cards->GetGeneratedCardsFolder() : nullptr;
    if (!folder || !folder[0])
        return nullptr;
    const int written = snprintf(file, sizeof(file), "%s/%s", folder, name);
    if (written < 0 || written >= (int)sizeof(file) || !EngFileExists(file, 0))
        return nullptr;
    return file;
}

const char *LoadCardsGetMcTextureFilenameCB(CardsHost *game, Cards *cards, _CardsTextureFilenameType type,
                                            char *half_size, char custom, void *value)
{
    DebugExitIfFalse(value != nullptr, ENG_FUNC, "No load cards");
    if (half_size)
        *half_size = 0;
    switch (type)
    {
        case CARDS_TEXTURE_BACK:
            return GeneratedFile(cards, "ba.tga");
        case CARDS_TEXTURE_BACK_FALLBACK:
            return "Data\\CardBacks\\Back Blue.jpg";
        case CARDS_TEXTURE_SHADOW:
            return "Data\\Main\\0157.dat";
        case CARDS_TEXTURE_DECK_SIDE:
            return GeneratedFile(cards, "ds.tga");
        default:
            return nullptr;
    }
}
