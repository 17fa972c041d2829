#pragma once
// Cards: the card set. One object, owned by the game, holding the geometry shared by all cards,
// the random-messiness settings, the callbacks through which the game names picture files, the
// pictures of the faces, the back, the shadow, the empty spaces and the rank letters, the
// model of a deck's side, and the four card-move animation slots. It draws single cards,
// piles and empty spaces through the graphics device.

#include "cards/Card.h"
#include "cards/CardGroup.h"
#include "cards/CardsAnim.h"
#include "cards/CardsDecks.h"

#include <string>
#include <vector>

class CardsHost;
class EngTexture;
class EngXfile;

// Folders asked of the path callback.
enum _CardsPathType : EngInt32
{
    CARDS_PATH_DECK = 0,
    CARDS_PATH_GENERATED_CARDS = 4,
    CARDS_PATH_CARD_SPACES = 5,
    CARDS_PATH_LETTERS = 6,
};

// Pictures asked of the picture-name callback.
enum _CardsTextureFilenameType : EngInt32
{
    CARDS_TEXTURE_BACK = 0,
    CARDS_TEXTURE_BACK_FALLBACK = 1,
    CARDS_TEXTURE_SHADOW = 2,
    CARDS_TEXTURE_DECK_SIDE = 3,
    CARDS_TEXTURE_SPACES_SHEET = 4,
};

// Models named by the model-name callback.
enum _CardsXfileType : EngInt32
{
    CARDS_XFILE_DECK_SIDE = 0,
    CARDS_XFILE_TYPE_1 = 1,
    CARDS_XFILE_TYPE_2 = 2,
    CARDS_XFILE_TYPE_3 = 3,
};

typedef void (*CardsGroupSetupCB)(CardGroup *group, void *value);
typedef const char *(*CardsPathFilenameCB)(_CardsPathType type);
typedef const char *(*CardsXfileFilenameCB)(_CardsXfileType type);
typedef const char *(*CardsTextureFilenameCB)(CardsHost *game, Cards *cards, _CardsTextureFilenameType type,
                                              char *flag_out, char custom, void *value);
typedef void (*CardsCustomDrawCB)(Card *card, void *value);

// The material-name hook of the models (value: the card set).
char *CardsMaterialOverwrite(EngXfile *model, int material, char *folder, char *texture_file_name,
                             void *value, void *unused);

#define CARDS_FILENAME_BUFFER_SIZE 512
#define CARDS_MAX_PREFIX_LENGTH 60

// The deck folders and the card-face generator are the card set's own members (CardsDecks).
class Cards : public CardsDecks
{
public:
    // A null game is fatal.
    explicit Cards(CardsHost *game);
    ~Cards();
    Cards(const Cards &) = delete;
    Cards &operator=(const Cards &) = delete;

    // --- Settings ---
    void SetDefaults();
    CardsHost *GetGame() const { return m_game; }
    // Each value above 0 is stored; the picture quads follow.
    void SetCardDimensions(float width, float height, float thickness, float side_x, float side_y,
                           float side_z);
    float GetCardWidth() const { return m_card_width; }
    float GetCardHeight() const { return m_card_height; }
    float GetCardThickness() const { return m_card_thickness; }
    float GetHalfCardWidth() const { return m_half_width; }
    float GetHalfCardHeight() const { return m_half_height; }
    // Each switched on when 0 < amount < 1, otherwise off.
    void SetRandomGaps(float horizontal, float vertical);
    void SetRandomOffsets(float horizontal, float vertical) { SetRandomGaps(horizontal, vertical); }
    // Degrees; each on when above 0.
    void SetRandomAngles(float row_degrees, float stack_degrees, float spread_degrees);
    void SetRandomRotations(float row_degrees, float stack_degrees, float spread_degrees)
    {
        SetRandomAngles(row_degrees, stack_degrees, spread_degrees);
    }
    // The largest random angle (radians) of a card in a pile of this alignment.
    float GetRandomAngleForAlignment(_CardsGroupAlignType type) const;
    char IsRandomHorzGapOn() const { return m_random_horz_gap_on; }
    char IsRandomVertGapOn() const { return m_random_vert_gap_on; }
    float GetRandomHorzGap() const { return m_random_horz_gap; }
    float GetRandomVertGap() const { return m_random_vert_gap; }
    void SetGroupSetupCB(CardsGroupSetupCB cb, void *value);
    void CallGroupSetupCB(CardGroup *group);
    void SetBottomLimit(char on, float y);
    char IsBottomLimitOn() const { return m_bottom_limit_on; }
    float GetBottomLimit() const { return m_bottom_limit; }
    char IsRightLimitOn() const { return m_right_limit_on; }
    float GetRightLimit() const { return m_right_limit; }
    void SetAcesHigh(char on) { m_aces_high = on; }
    char AreAcesHigh() const { return m_aces_high; }
    void SetPathFilenameCB(CardsPathFilenameCB cb) { m_path_cb = cb; }
    void SetXfileFilenameCB(CardsXfileFilenameCB cb) { m_xfile_cb = cb; }
    void SetTextureFilenameCB(CardsTextureFilenameCB cb, void *value);
    void SetTextureDefaults();
    void SetModelDimensions(float x, float y, float z, float factor);
    // The folder of the generated faces: the generator's output folder, or the one set here
    // (a folder of ready-made faces) when the generator has none.
    void SetGeneratedCardsFolder(const char *folder);
    const char *GetGeneratedCardsFolder() const;
    void ForceAllCardsFaceUp() { m_forced_face = 1; }
    void ForceAllCardsFaceDown() { m_forced_face = -1; }
    void ClearForcedCardFaces() { m_forced_face = 0; }
    signed char GetForcedFace() const { return m_forced_face; }
    void SetForcedFace(signed char face) { m_forced_face = face; }
    void SetCustomDrawCB(CardsCustomDrawCB cb, void *value);

    // --- Picture names ---
    // Rank letter then suit letter ("ah", "ts", "kc"); "ba" for rank 0, "ds" for rank -1.
    const char *GetCardFilenameLetters(int suit, int rank);
    // Valid until the next call.
    const char *GetTextureFileName(const char *prefix, _CardsPathType type, char png);
    const char *GetCardFacePicName(int suit, int rank);

    // --- Loading pictures ---
    char LoadCardFace(_CardsSuit suit, _CardsRank rank);
    char LoadCardBack(CardsHost *game);
    char LoadCardShadow(CardsHost *game);
    char LoadCardSpaces();
    char LoadLettersTexture();
    char SetCardSpaceRank(int unused, EngTexture *space, int rank, char no_letter);
    char LoadCardSpace(int unused, EngTexture *space);
    char SetCardSpaceToCustomPic(int unused, char on_space, EngTexture *space, const char *file);
    char LoadModel(CardsHost *game, _CardsXfileType type, EngXfile *model);
    // The texture a model material gets instead of its own: "DeckSide.bmp" the deck side,
    // "Back.bmp" the back, "Blank.png"/"Blank.bmp" the blank letters picture; null keeps it.
    char *MaterialOverwrite(EngXfile *model, int material, char *folder, char *name);
    char LoadDeckSide(CardsHost *game, float x, float y, float z);
    void DestroyGraphics();
    // Sets a picture up as a card quad centred on the origin; faces and spaces reversed.
    void SetupCardQuad(EngTexture *texture, char reversed);
    void UpdateAllPictureQuads();
    // Moves the corners of a loaded card quad to the current card size.
    void ResizeCardQuad(EngTexture *texture);
    // Loads a picture with the card set's alpha options and sets it up as a card quad.
    char LoadCardQuadPicture(EngTexture *texture, const char *file, char reversed)
    {
        return LoadTextureAsQuad(texture, file, reversed);
    }
    EngTexture *GetFaceTexture(int render_num);
    EngTexture *GetBackTexture() { return m_back; }
    EngTexture *GetShadowTexture() { return m_shadow; }
    EngTexture *GetLettersTexture() { return m_letters; }
    char IsDeckSideLoaded() const;

    // --- Drawing ---
    void EnableCardBlending();
    void DisableCardBlending();
    void RenderCard(CardGroup *group, int index, Card *card);
    void RenderCardShadow(CardGroup *group, int index, Card *card);
    void RenderCardGroup(CardGroup *group);
    void RenderCardGroupShadows(CardGroup *group);
    void RenderCardSpace(CardGroup *group);
    void RenderCardModelOrTex(int space_rank, EngTexture *texture, float x, float y, float z, float angle);
    // The card's matrix followed by its pile's (identity for no pile).
    static void GetCardWorldMatrix(const CardGroup *group, const Card *card, EngMatrix *out);

    // --- Animations (CardsAnim.cpp) ---
    char AnimMoveCardsFromGroupToGroup(int count, int together, char timed, char order, CardGroup *from,
                                       CardGroup *to, int from_index, EngUInt8 face_at_end, float speed,
                                       CardsAnimSlotCB finish_cb, void *value, char call_card_callback);
    char AnimMoveCardsFromEndOfGroupToGroup(int count, int together, char order, CardGroup *from,
                                            CardGroup *to, EngUInt8 face_at_end, float speed,
                                            CardsAnimSlotCB finish_cb, void *value, char call_card_callback);
    char AnimMoveOneCardFromGroupToGroup(CardGroup *from, CardGroup *to, int from_index, EngUInt8 face_at_end,
                                         float speed, CardsAnimSlotCB finish_cb, void *value,
                                         char call_card_callback);
    char AnimMoveTopCardToGroup(CardGroup *from, CardGroup *to, EngUInt8 face_at_end, float speed,
                                CardsAnimSlotCB finish_cb, void *value, char call_card_callback);
    char AnimMoveCardsBetweenGroupsBegin(int count, int together, float speed, CardsAnimSlotCB finish_cb,
                                         void *value);
    char AnimMoveCardsBetweenGroupsAddCard(CardGroup *from, int from_index, CardGroup *to, int to_index,
                                           EngUInt8 face_at_end, char call_card_callback);
    char AnimMoveCardsBetweenGroupsEnd(char timed);
    char AnimSwapTwoCardsInAGroup(CardGroup *group, int a, int b, float speed, CardsAnimSlotCB finish_cb,
                                  void *value, char call_card_callback);
    char SetupCustomAnimation(int count, float speed, CardsAnimSlotCB start_cb, CardsAnimSlotCB tick_cb,
                              CardsAnimCardCB card_setup_cb, CardsAnimCardCB card_tick_cb,
                              CardsAnimSlotCB finish_cb, void *value, char unused);
    char AnimEnd(int slot, char run_callbacks);
    char AnimEndFirst(char run_callbacks) { return AnimEnd(0, run_callbacks); }
    char AnimCancel(int slot);
    void AnimCancelAll();
    char AnimIsOn(int slot);
    char AnimIsAnyOn();
    char AnimIsRunning() { return AnimIsAnyOn(); }
    char AnimIsFinishedCBSetup(int slot);
    char AnimIsPostFinishedCBSetup(int slot);
    char AnimIsCurrentFinishedCBSetup() { return AnimIsFinishedCBSetup(m_current_slot); }
    char AnimIsCurrentPostFinishedCBSetup() { return AnimIsPostFinishedCBSetup(m_current_slot); }
    char RegisterOnEndOrCancelCB(int slot, CardsAnimSlotCB cb, void *value);
    char RegisterOnEndOrCancelCBForCurrent(CardsAnimSlotCB cb, void *value)
    {
        return RegisterOnEndOrCancelCB(m_current_slot, cb, value);
    }
    char AnimSetSoundsForAllCardsCB(CardsAnimSoundNumberCB start_fn, CardsAnimSoundNumberCB end_fn,
                                    void *value);
    void SetAnimSoundCB(CardsAnimSoundCB cb, void *value);
    void SetCardSoundCB(CardsAnimSoundCB cb, void *value) { SetAnimSoundCB(cb, value); }
    // Null returns to the own factor 1.
    void SetAnimSpeedPointer(float *factor);
    float GetAnimSpeedFactor() const { return *m_speed_factor; }
    void SetTimedLaunchRate(float cards_per_second) { m_launch_rate = cards_per_second; }
    float GetTimedLaunchRate() const { return m_launch_rate; }
    float GetLiftHeight() const { return m_lift_height; }
    char DoAnimTick(int slot);
    char DoAnimTickAll();
    char AnimTickAll() { return DoAnimTickAll(); }
    void AnimDoRender(int slot);
    void AnimRenderAll();
    int GetCurrentAnimSlotNum() const { return m_current_slot; }
    // The slot record (the game application writes the post-finish callback and the deal mark
    // of slot 0 directly); null with a report for a bad number.
    _CardsAnimSlot *GetAnimSlot(int slot);
    void AnimTickGetCardRenderPosAndRots(_CardsAnimSlot *slot, _CardsAnimCard *card);

private:
    char CheckSlotNumber(int slot) const;
    void AnimClearSlot(_CardsAnimSlot *slot);
    char AnimStart(_CardsAnimSlot *slot, CardsAnimSlotCB finish_cb, void *value, float speed);
    char AnimComputeTimedEndPositions(_CardsAnimSlot *slot);
    void AnimLaunchCard(_CardsAnimSlot *slot, _CardsAnimCard *card, int index);
    char AnimLandCard(_CardsAnimSlot *slot, _CardsAnimCard *card);
    char AnimTickOneByOne(int slot_num, _CardsAnimSlot *slot);
    char AnimTickTimed(int slot_num, _CardsAnimSlot *slot);
    char AnimTickGroup(int slot_num, _CardsAnimSlot *slot);
    char AnimTickSwap(int slot_num, _CardsAnimSlot *slot);
    void AnimCleanSources(_CardsAnimSlot *slot);
    void AnimPlaySound(_CardsAnimSlot *slot, _CardsAnimCard *card, char is_start);
    void AnimRenderCard(_CardsAnimSlot *slot, _CardsAnimCard *card);
    float FrameProgress(float speed) const;
    void DrawTextureWithMatrix(EngTexture *texture, const EngMatrix *world, char reversed_coords);
    char LoadTextureAsQuad(EngTexture *texture, const char *file, char reversed);
    void RenderStackBlock(CardGroup *group, int cards_below);

    CardsHost *m_game;
    char m_models = 0;
    char m_aces_high = 0;
    float m_card_width, m_card_height, m_card_thickness;
    float m_half_width, m_half_height, m_half_thickness;
    float m_side_scale_x, m_side_scale_y, m_side_scale_z;
    char m_pictures_have_alpha;
    char m_alpha_kind;
    CardsGroupSetupCB m_group_setup_cb;
    void *m_group_setup_value;
    char m_bottom_limit_on;
    float m_bottom_limit;
    char m_right_limit_on;
    float m_right_limit;
    char m_random_vert_gap_on;
    float m_random_vert_gap;
    char m_random_horz_gap_on;
    float m_random_horz_gap;
    char m_row_angle_on;
    float m_row_angle;
    char m_stack_angle_on;
    float m_stack_angle;
    char m_spread_angle_on;
    float m_spread_angle;

    // Animations
    _CardsAnimSlot *m_slots[CARDS_ANIM_NUM_SLOTS];
    int m_current_slot;
    float m_own_speed_factor;
    float *m_speed_factor;
    float m_launch_rate;
    float m_lift_height;
    CardsAnimSlotCB m_end_or_cancel_cb[CARDS_ANIM_NUM_SLOTS];
    void *m_end_or_cancel_value[CARDS_ANIM_NUM_SLOTS];
    CardsAnimSoundCB m_sound_cb;
    void *m_sound_value;

    float m_model_x, m_model_y, m_model_z, m_model_factor;
    CardsPathFilenameCB m_path_cb;
    CardsXfileFilenameCB m_xfile_cb;
    char m_texture_ext[5];
    char m_generated_folder[CARDS_FILENAME_BUFFER_SIZE];
    char m_filename[CARDS_FILENAME_BUFFER_SIZE];
    char m_letters_buffer[3];
    char m_material_file[CARDS_FILENAME_BUFFER_SIZE];
    EngXfile *m_deck_side;
    EngTexture *m_faces[CARDS_NUM_RENDER_NUMBERS];
    CardsTextureFilenameCB m_texture_cb;
    void *m_texture_value;
    signed char m_forced_face;
    CardsCustomDrawCB m_custom_draw_cb;
    void *m_custom_draw_value;
    EngTexture *m_back;
    EngTexture *m_shadow;
    EngTexture *m_spaces;
    EngTexture *m_letters;
    // The card spaces made from a picture and a rank letter, so that a space set again the same
    // way keeps what it shows (rank -1: no letter); letters_made counts loadings of the letters.
    struct SpaceMade
    {
        EngTexture *space;
        std::string file;
        int rank;
        unsigned letters_made;
    };
    std::vector<SpaceMade> m_spaces_made;
    unsigned m_letters_made = 0;
    // The card space picture last loaded, without a letter (named by its file): a space that
    // shows it with another letter gets the letter's cell back from it, then the new letter.
    EngTexture *m_space_blank;
    std::string m_space_blank_file;
    char SpaceShowsPicture(const EngTexture *space, const std::string &file) const;
    char SpaceShows(const SpaceMade &made); // the space shows this already (its quad set anew)
    void ForgetSpaceMade(const EngTexture *space);
};
