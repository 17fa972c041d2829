#pragma once
// CardsDecks: the decks part of the card set. It keeps the list of decks (the standard decks of
// the data folder, then the player's own deck folders), reads and writes each deck's settings
// file, lists the standard element pictures by type, creates and deletes player decks, and holds
// the card-face generator that composes a deck's card pictures from its element pictures and
// writes them as TGA files into the deck's generated-pictures folder.
//
// The card set (Cards) derives from it, so these are the card set's own members. Main thread only: several
// results live in shared buffers that the next call overwrites.

#include "cards/DeckSettings.h"
#include "engine/core/EngTypes.h"
#include "engine/graphics/EngTga.h"

#include <vector>

class EngTexture;

#define DECKS_PATH_SIZE 412
#define DECKS_MAX_DECKS 50
#define DECKS_NAME_SIZE 32
#define DECKS_LOCATION_STANDARD 255
#define DECKS_LOCATION_DOCUMENTS 0
#define DECKS_LOCATION_COMMON 1

// Generator elements.
enum _CardsGenElement : EngInt32
{
    CARDS_GEN_SHAPE = 0,
    CARDS_GEN_BASE = 1,
    CARDS_GEN_SUITS = 2,
    CARDS_GEN_RANKS = 3,
    CARDS_GEN_ACES = 4,
    CARDS_GEN_KINGS = 5,
    CARDS_GEN_QUEENS = 6,
    CARDS_GEN_JACKS = 7,
    CARDS_GEN_BACK = 8,
    CARDS_GEN_BACK_OVERLAY = 9,
    CARDS_GEN_SIDE = 10,
    CARDS_GEN_NUM_ELEMENTS = 11,
};

#define CARDS_GEN_PATH_SIZE 512

struct _CardsGenElementSlot
{
    char path[CARDS_GEN_PATH_SIZE]; // without extension; empty for none
    EngTga image;
    // A court picture read in part: rows[r] is the row of image holding the picture's row r (-1:
    // none, as no card reads it), of full_h rows; empty when image holds the whole picture.
    std::vector<int> rows;
    EngInt32 full_h = 0;
    EngInt32 cell_w, cell_h;
    EngUInt8 loaded;
    EngUInt8 file_kind; // 1 TGA, 2 PNG, 0 any other format
};

// Keeps or drops a deck (by name) or a court set while listing.
typedef char (*DecksFilterCB)(void *value, const char *name);

class CardsDecks
{
public:
    CardsDecks();
    ~CardsDecks();
    CardsDecks(const CardsDecks &) = delete;
    CardsDecks &operator=(const CardsDecks &) = delete;

    // The set-up defaults of the deck fields and of the generator.
    void DecksSetDefaults();
    // Empties the element slots and allows generating.
    void GenerateInit();

    // --- Deck folders (Decks.cpp) ---
    // Checks and stores the folders, then lists the element types and the decks. A custom
    // decks path is refused.
    char DecksSetPaths(const char *settings_path, const char *elements_path, const char *custom_path,
                       const char *deck_gen_path);
    char DecksSetDeckGenPath(const char *path);
    const char *DecksGetDeckGenPath();
    // True when the flag changed.
    char DecksSetUseFourColours(char on);
    char DecksGetUseFourColours() const { return m_four_colours; }
    // True when at least one standard deck was found.
    char DecksGetDecksDesktop();
    const char *DecksGetDeckNameDesktop(int deck);
    // The user decks folder of location 1 (common) or 0 (documents); size at least 12.
    char DecksGetUserDecksFolder(char *out, int size, char common, char create);
    // The user decks folder with "\" + sub appended; a shared buffer, or null.
    const char *DecksGetUserDecksDirectory(const char *sub, char create, char common);
    char DecksLoadDeckSettings(int deck);
    char DecksSaveDeckSettings(int deck);
    char DecksSetupElementPathsForDeck(int deck, char print);
    void DecksApplyAcesSettings();
    char DecksUpdateGeneratedPathForDeck(int deck);
    // -1 failed, 0 up to date, 1 generated (or, with check only, would be generated).
    signed char DecksGenerateDeckIfNeeded(int deck, char print, char check_only);
    void DecksResetDeckList();
    // Copies the current deck's generated back and side over those of every other deck.
    char DecksUpdateCardBacksAndSidesForAllDecksWithCurrentDecksCardBack();

    // Player decks: 1 done, 0 failed, -1 the folder exists, -2 it could not be created (or the
    // name is not a permitted deck name).
    signed char DecksCreateUserDeck(const char *name);
    // Deletes a player deck's folder and its files, then its generated pictures.
    char DecksDeleteUserDeck(int deck);
    // A deck name a player may give: 1 to 31 characters of letters, digits, blanks and
    // "-_.,()'&+!#", not starting with a dot or a blank, no "..".
    static char DecksIsPermittedDeckName(const char *name);

    int DecksGetNumStandardDecks() const { return m_num_std_decks; }
    int DecksGetNumDecks() const { return m_num_decks; }
    int DecksGetCurrentGeneratedDeck() const { return m_current_gen_deck; }
    EngUInt8 DecksGetDeckLocation(int deck) const;
    char DecksArePathsSet() const { return m_paths_set; }
    void DecksSetDeckFilter(DecksFilterCB cb, void *value);
    void DecksSetCourtsFilter(DecksFilterCB cb, void *value);
    _CardsMcgSettings *DecksGetMcgSettings() { return &m_mcg; }
    _CardsDgSettings *DecksGetDgSettings() { return &m_dg; }
    const _CardsElementTypeList *DecksGetElementTypeList(int type) const;

    // The phone and tablet variants are not used on this platform.
    int DecksGetMobileDecks();
    const char *DecksGetDeckNameTablet(int deck);

    // --- Card-face generator (CardFaceGenerator.cpp) ---
    char GenerateSetCardTextureSize(int size, char halvings, int blur_passes);
    char GenerateSetCardTextureSizeFromQuality(int quality, char print);
    int GenerateGetCardTextureSize() const { return m_tex_w; }
    int GenerateGetNumHalvings() const { return m_halvings; }
    int GenerateGetBlurPasses() const { return m_blur_passes; }
    char GenerateSetGeneratedCardsPath(const char *folder, const char *sub, char create, int value);
    const char *GenerateGetGeneratedCardsPath() const;
    char GenerateSetElementPathAndFilename(int element, const char *folder, const char *file);
    char GenerateSetElementFilename(int element, const char *path);
    // 1, 0 when any of the eight is missing, -1 for a bad folder.
    signed char GenerateSetFrontElementsPath(const char *folder, char report);
    char GenerateCheckElementFileExists(int element, char report);
    // The element's picture file with its extension; a shared buffer, "" when there is none.
    const char *GenerateGetElementFilename(int element, char report);
    const char *GenerateGetElementPath(int element) const;
    const char *GenerateLoadElementTexture(int element, EngTexture *texture, char name_only);
    void GenerateForceRegeneration() { m_force = 1; }
    char GenerateIsRegenerationForced() const { return m_force; }
    char GenerateIsGenerationNeeded();
    signed char GeneratePrepareForGenerating();
    char GenerateASingleCard(int suit, int rank);
    // Prepares as GeneratePrepareForGenerating (its answer; nothing is made unless it answers 1)
    // and makes the count cards given by suits and ranks (as GenerateASingleCard), each ace,
    // court, back and side picture held only while the cards that draw it are made; made (when
    // given) counts the cards made. The sheets stay held until GenerateFreeElementTextures.
    signed char GenerateSomeCards(const int *suits, const int *ranks, int count, int *made);
    signed char GenerateAllCards();
    char GenerateRankAndSuitsTex();
    void GenerateSetRanksAndSuitsWanted(char on, int size);
    char GenerateCreateRanksAndSuitsTexture();
    void GenerateSetRanksAndSuitsTextureColour(float r, float g, float b, float a);
    void GenerateUnloadRanksAndSuitsTexture();
    EngTexture *GenerateGetRanksAndSuitsTexture() { return m_rs_texture; }
    void GenerateFreeElementTextures();
    // Whether an element's picture is held now, and how often it was loaded since the last
    // preparing; how many coloured suit sheets are held (the rank sheet is held as read, each
    // card colouring its own rank's cell); with a callback told of each
    // card GenerateAllCards or GenerateSomeCards has written.
    char GenerateIsElementHeld(int element) const { return m_el[element].image.GetData() != nullptr; }
    int GenerateGetColouredSheetsHeld() const
    {
        int held = 0;
        for (int s = 0; s < 4; s++)
            held += m_col_suits[s].GetData() != nullptr;
        return held;
    }
    int GenerateGetElementLoads(int element) const { return m_el_loads[element]; }
    // How many element pictures were read from JPEG files a row at a time (not through a texture).
    int GenerateGetElementsReadByRows() const { return m_el_rows_read; }
    // The rows of an element's picture held now (a court picture read in part holds fewer).
    int GenerateGetElementRowsHeld(int element) const
    {
        return m_el[element].image.GetData() ? m_el[element].image.GetHeight() : 0;
    }
    typedef void (*GenerateCardMadeCB)(int suit, int rank, void *value);
    void GenerateSetCardMadeCallback(GenerateCardMadeCB cb, void *value)
    {
        m_card_made_cb = cb;
        m_card_made_value = value;
    }
    char GenerateDeleteGeneratedFiles();
    _CardsMcgSettings *GenerateGetSettings() { return &m_gen; }
    // The output file of a card ("ah", "ts", ..., "ba" for rank 0, "ds" for rank -1).
    static const char *GenerateCardLetters(int suit, int rank, char out[3]);

private:
    int DecksCurrentLocationFolder(int deck, char *out, int size);
    char DecksGetTypes();
    char GenerateLoadElementPart(int element);
    char GenerateLoadElementThroughTexture(const char *file, bool whole_card, bool gif, char alpha_type,
                                           EngTga *image);
    // Loads an element, or in place of a required one that cannot be read an empty picture
    // (false then); counts the loads in m_el_loads.
    char GenerateLoadOrEmptyElement(int element);
    void GenerateReleaseElement(int element);
    // As GeneratePrepareForGenerating; with defer_pictures the ace, court, back and side
    // pictures are left to be loaded card by card.
    signed char GeneratePrepare(char defer_pictures);
    const char *GenerateFindElementFile(int element, const char *const *exts, int num_exts);
    char GenerateSetupSuitAndRankDatas();
    void GenerateSetupCellOffsets();

    // Deck list
    char m_paths_set;
    char m_settings_path[DECKS_PATH_SIZE];
    char m_elements_path[DECKS_PATH_SIZE];
    char m_deck_gen_path[DECKS_PATH_SIZE];
    char m_four_colours;
    int m_current_gen_deck;
    int m_num_std_decks;
    int m_num_decks;
    char m_names[DECKS_MAX_DECKS][DECKS_NAME_SIZE];
    EngUInt8 m_location[DECKS_MAX_DECKS];
    DecksFilterCB m_deck_filter;
    void *m_deck_filter_value;
    DecksFilterCB m_courts_filter;
    void *m_courts_filter_value;
    _CardsMcgSettings m_mcg;
    _CardsDgSettings m_dg;
    _CardsElementTypeList m_types[CARDS_NUM_ELEMENT_TYPES];

    // Generator
    int m_tex_w, m_tex_h;
    char m_size_set;
    char m_halvings;
    int m_blur_passes;
    _CardsMcgSettings m_gen;
    int m_suit_x[4], m_suit_y[4];
    int m_rank_x[13], m_rank_y[13];
    EngTga m_col_suits[4];
    // The colour of each suit's ranks.
    const float *m_rank_colour[4] = {};
    // The coloured suit sheet a suit draws with: a suit of the same colour as an earlier one (a
    // deck of two colours) draws with that one's, not with a copy of its own.
    int m_col_sheet[4] = {0, 1, 2, 3};
    // The suits in one coloured sheet (each suit's cell in its own colour) where no drawing
    // tells the copies apart: m_col_suits[0] then serves every suit.
    char m_one_suits_sheet = 0;
    EngTga *ColouredSuits(int suit) { return &m_col_suits[m_one_suits_sheet ? 0 : m_col_sheet[suit]]; }
    // A rank's cell of the rank sheet in the colour rgb, as the cell of a coloured copy of the
    // whole sheet reads (the colouring takes each pixel alone).
    bool GenerateColouredRankCell(int rank, const float rgb[3], EngTga *cell);
    char m_out_path[CARDS_GEN_PATH_SIZE];
    char m_out_set;
    int m_out_value;
    char m_force;
    char m_rs_wanted;
    int m_rs_size;
    EngTexture *m_rs_texture;
    float m_rs_colour[4];
    char m_init_done;
    _CardsGenElementSlot m_el[CARDS_GEN_NUM_ELEMENTS];
    int m_el_loads[CARDS_GEN_NUM_ELEMENTS] = {};
    int m_el_rows_read = 0;
    GenerateCardMadeCB m_card_made_cb = nullptr;
    void *m_card_made_value = nullptr;
    char GenerateMadeCard(int suit, int rank);
    char m_file_buffer[CARDS_GEN_PATH_SIZE + 8];
};

// The deck-list text callback of the list controls: the deck's name ("???" outside the list).
const char *CardsDecksGetDeckNameDesktop(int index, void *button, void *value);

// Blurs the image passes times with a 3 x 3 weighted mean (edge 0.5, corner 0.25). The image
// must be square, 33 pixels or more, with a side of 64 to 2048 that is a power of two.
char CardsGenerateApplyBlurToData(int passes, EngTga *image);
