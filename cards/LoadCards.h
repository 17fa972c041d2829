#pragma once
// LoadCards: prepares the card set's pictures for the player's current deck. It fixes the card
// size, installs the naming callbacks through which the card set finds its picture files, has
// the current deck's faces generated when needed and loads the faces, the back, the shadow
// and the deck-side model.

#include "cards/Cards.h"
#include "engine/core/EngLayout.h"

class CardsHost;

typedef char (*LoadCardsFourColourCB)(void *value);

// Card-size values kept for the whole program (table units), read by the rules engine and
// the game. Set by LoadCards::SetupDimensions.
struct _LoadCardsDimensions
{
    float x_scale, y_scale, mean_scale; // 1 at start
    float card_width, card_height, card_thickness;
    float half_width, half_height;
};
extern _LoadCardsDimensions load_cards_dimensions;

// A card at scale 1: 5.8 wide, 8.12 high, 0.05 thick. Each pointer may be null.
void LoadCardsGetCardBaseSizes(float *width, float *height, float *thickness);

// The print options of the card sheets: image size, shape and one yes/no.
struct _PrintCardsOptions
{
    EngUInt8 image_size;
    EngUInt8 shape;
    EngUInt8 flag;
};
static_assert(sizeof(_PrintCardsOptions) == 3);
void PrintCardsSetDefaultOptions(_PrintCardsOptions *options);

// The naming callbacks installed into the card set.
const char *LoadCardsGetPath(_CardsPathType type);
const char *LoadCardsGetXfileName(_CardsXfileType type);
const char *LoadCardsGetMcTextureFilenameCB(CardsHost *game, Cards *cards, _CardsTextureFilenameType type,
                                            char *half_size, char custom, void *value);

class LoadCards
{
public:
    // A game without a card set is fatal.
    explicit LoadCards(CardsHost *game);

    void SetupCallbacks(LoadCardsFourColourCB four_colour_cb, void *value, _EngLayout layout);
    void SetupDimensions(float x_scale, float y_scale, int layout);
    char IsFourColorDeckNeeded();
    char SetGenerateTextureSize(char print);
    char LoadCardFace(char deck_mark, _CardsSuit suit, _CardsRank rank);
    // Every face (which < 0) or the one of that render number; stops at the first failure.
    char LoadCardFaces(int which);
    char LoadAllCardFaces();
    char LoadCardBack();
    char LoadCardShadow();
    void DestroyGraphics();
    // -1 failure, otherwise the generator's result (0 when nothing had to be generated).
    signed char GenerateDeckIfNeeded(char keep_faces, char print, char apply_colours);
    // 1 done, 0 the faces could not be loaded, -1 without a game.
    signed char CreateGraphics();
    Cards *GetCards() const { return m_cards; }

private:
    // After a face that did not load was generated again and still does not load: every face that
    // loads is loaded, the first file that does not is named to the player. False when none loads.
    char LoadFacesNamingTheDamaged();
    char IsMobileLayout() const;
    void SetFaceModelDimensions();
    void SetCurrentDeck(short deck);

    CardsHost *m_game;
    Cards *m_cards;
    LoadCardsFourColourCB m_four_colour_cb;
    void *m_four_colour_value;
    int m_layout;
};
