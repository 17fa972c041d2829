// Cards: picture names, loading the pictures of faces, back, shadow, spaces and letters, and
// drawing cards, piles and empty spaces through the graphics device.

#include "cards/Cards.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngFunctionName.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMath.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngXfile.h"
#include "engine/graphics/EngTexture.h"

#include <stdio.h>
#include <string.h>

// Direct3D 9 blend factors used for the highlight and the standard card blending.
#define CARDS_BLEND_STANDARD 0

// --- Picture names ---

const char *Cards::GetCardFilenameLetters(int suit, int rank)
{
    static const char suit_letters[4] = {'h', 's', 'd', 'c'};
    // Index 0 is a filler, since rank 0 returns before the table is read. Ranks 1 and 14 both give
    // 'a', so an ace has the same picture whether it counts low or high.
    static const char rank_letters[15] = {0,   'a', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 't', 'j', 'q', 'k', 'a'};
    // The end mark is set first because the normal path below writes just the two letters. Rank
    // goes first, then suit: suit 1 with rank 10 gives "ts". The result lives in a member buffer,
    // so the next call overwrites it.
    m_letters_buffer[2] = 0;
    // Ranks 0 and -1 name pictures without a suit, so they return before the suit is checked and
    // may come with any suit value.
    if (rank == 0)
    {
        EngSafeStrcpy(m_letters_buffer, "ba", sizeof(m_letters_buffer));
        return m_letters_buffer;
    }
    if (rank == -1)
    {
        EngSafeStrcpy(m_letters_buffer, "ds", sizeof(m_letters_buffer));
        return m_letters_buffer;
    }
    if (suit >= 0 && suit <= 3)
        m_letters_buffer[1] = suit_letters[suit];
    else
    {
        DebugError(ENG_FUNC, "Invalid suit specified");
        m_letters_buffer[1] = '?';
    }
    if (rank >= 1 && rank <= 14)
        m_letters_buffer[0] = rank_letters[rank];
    else
    {
        DebugError(ENG_FUNC, "Invalid rank specified");
        m_letters_buffer[0] = '?';
    }
    return m_letters_buffer;
}

// Builds folder, prefix and extension in m_filename and returns that buffer, so a caller must copy
// the name before calling again. Null means no usable name. The generated folder, when set,
// replaces the callback's folder for CARDS_PATH_GENERATED_CARDS alone; the other types still need
// m_path_cb.
const char *Cards::GetTextureFileName(const char *prefix, _CardsPathType type, char png)
{
    if (!prefix || !prefix[0] || strlen(prefix) >= CARDS_MAX_PREFIX_LENGTH)
    {
        DebugError(ENG_FUNC, "Invalid prefix");
        return nullptr;
    }
    // The format strings add no dot, so m_texture_ext has to carry its own, as ".png" does here.
    const char *ext = png ? ".png" : m_texture_ext;
    int written;
    const char *generated = GetGeneratedCardsFolder();
    if (type == CARDS_PATH_GENERATED_CARDS && generated[0])
        written = snprintf(m_filename, sizeof(m_filename), "%s/%s%s", generated, prefix, ext);
    else
    {
        if (!m_path_cb)
        {
            DebugError(ENG_FUNC, "No path filename cb setup");
            return nullptr;
        }
        const char *folder = m_path_cb(type);
        if (folder && folder[0])
            written = snprintf(m_filename, sizeof(m_filename), "%s/%s%s", folder, prefix, ext);
        else
            written = snprintf(m_filename, sizeof(m_filename), "%s%s", prefix, ext);
    }
    // snprintf returns the length the full name would have had, so a value equal to the buffer
    // size already means a cut name: the end mark needs one byte.
    if (written < 0 || written >= (int)sizeof(m_filename))
    {
        DebugError(ENG_FUNC, "File name too long");
        return nullptr;
    }
    return m_filename;
}

const char *Cards::GetCardFacePicName(int suit, int rank)
{
    // With neither a generated folder nor a callback there is no folder to build from, so this
    // stops before the letters buffer is touched.
    if (!GetGeneratedCardsFolder()[0] && !m_path_cb)
    {
        DebugError(ENG_FUNC, "No path filename cb setup");
        return nullptr;
    }
    return GetTextureFileName(GetCardFilenameLetters(suit, rank), CARDS_PATH_GENERATED_CARDS, 0);
}

// --- Card quads ---

void Cards::SetupCardQuad(EngTexture *texture, char reversed)
{
    if (!texture || !texture->IsOk())
        return;
    // The two corners are opposite ones, upper left and lower right, around the origin. A width of
    // 2 and a height of 3 give (-1, 1.5) and (1, -1.5). Being centred, a card turns about its own
    // middle when a rotation is applied.
    _Vector3d a = {-m_card_width / 2, m_card_height / 2, 0};
    _Vector3d b = {m_card_width / 2, -m_card_height / 2, 0};
    texture->SetPositions3dVec3(0, &a, &b);
    texture->SetNormal(0, 0, -1);
    texture->Set3dDrawDir(0);
    // Swapping both coordinate pairs turns the picture by half a turn. Without the flag the
    // coordinates are left as they are, not reset, so a quad once reversed stays reversed.
    if (reversed)
        texture->SetTextureCoordinates(1, 1, 0, 0);
}

void Cards::UpdateAllPictureQuads()
{
    // A resize only moves the corners; the texture coordinates stay.
    _Vector3d a = {-m_card_width / 2, m_card_height / 2, 0};
    _Vector3d b = {m_card_width / 2, -m_card_height / 2, 0};
    // m_space_blank is left out because it serves as a source for copying and is not drawn here.
    EngTexture *all[4] = {m_back, m_shadow, m_spaces, m_letters};
    for (int i = 0; i < CARDS_NUM_RENDER_NUMBERS; i++)
        if (m_faces[i] && m_faces[i]->IsOk())
            m_faces[i]->SetPositions3dVec3(0, &a, &b);
    for (EngTexture *t : all)
        if (t && t->IsOk())
            t->SetPositions3dVec3(0, &a, &b);
}

void Cards::ResizeCardQuad(EngTexture *texture)
{
    if (!texture || !texture->IsOk())
        return;
    _Vector3d a = {-m_card_width / 2, m_card_height / 2, 0};
    _Vector3d b = {m_card_width / 2, -m_card_height / 2, 0};
    texture->SetPositions3dVec3(0, &a, &b);
}

// Looks for a record that matches in texture, file, rank and letters count, and requires the
// texture to be still loaded. A match also rebuilds the quad, because the card size may have
// changed since the space was made.
char Cards::SpaceShows(const SpaceMade &made)
{
    for (const SpaceMade &m : m_spaces_made)
        if (m.space == made.space && made.space->IsOk() && m.file == made.file && m.rank == made.rank &&
            m.letters_made == made.letters_made)
        {
            SetupCardQuad(made.space, 1);
            return true;
        }
    return false;
}

// Compares the file but not the rank, so it also finds a space that carries another letter.
// SetCardSpaceRank uses this to decide whether replacing the letter cell is enough.
char Cards::SpaceShowsPicture(const EngTexture *space, const std::string &file) const
{
    for (const SpaceMade &m : m_spaces_made)
        if (m.space == space && m.file == file)
            return true;
    return false;
}

void Cards::ForgetSpaceMade(const EngTexture *space)
{
    // After an erase the next record moves into the same index, so the index advances only when
    // nothing was removed.
    for (size_t i = 0; i < m_spaces_made.size();)
        if (m_spaces_made[i].space == space)
            m_spaces_made.erase(m_spaces_made.begin() + static_cast<long>(i));
        else
            i++;
}

// Expects a texture object that is not null; it may be empty or loaded. On failure the texture
// stays unloaded and without a record.
char Cards::LoadTextureAsQuad(EngTexture *texture, const char *file, char reversed)
{
    // A new deck or back replaces the picture the texture holds.
    texture->Unload();
    // The record goes before the load, so a failed load cannot leave an entry claiming that the
    // space still shows its old picture.
    ForgetSpaceMade(texture);
    if (!texture->LoadFromFile(file, m_pictures_have_alpha, m_alpha_kind, 0))
        return false;
    SetupCardQuad(texture, reversed);
    return true;
}

EngTexture *Cards::GetFaceTexture(int render_num)
{
    if (render_num < 0 || render_num >= CARDS_NUM_RENDER_NUMBERS)
        return nullptr;
    return m_faces[render_num];
}

// --- Loading ---

char Cards::LoadCardFace(_CardsSuit suit, _CardsRank rank)
{
    // Flat face pictures are not used with models, so this counts as success and leaves the
    // textures alone.
    if (m_models)
        return true;
    // The range is tested before the conversion, so the number function sees real cards only. The
    // special ranks 0 and -1, which have file names of their own, end up as -1 here and are
    // refused.
    const int num =
        (suit >= 0 && suit <= 3 && rank >= 1 && rank <= 14) ? CardsGetNumberFromSuitAndRank(suit, rank) : -1;
    if (num < 0)
    {
        DebugError(ENG_FUNC, "Could not get mod tex num for [%d,%d]", suit, rank);
        return false;
    }
    const char *name = GetCardFacePicName(suit, rank);
    if (!name)
    {
        DebugError(ENG_FUNC, "Cannot get card face pic name for card [%d,%d]", suit, rank);
        return false;
    }
    if (!LoadTextureAsQuad(m_faces[num], name, 1))
    {
        DebugError(ENG_FUNC, "Could not load card texture [%d:%d]", suit, rank);
        return false;
    }
    return true;
}

// Tries up to three pictures in order: custom, normal, fallback. A missing custom or normal name
// is tolerated, but without a fallback name the load fails before anything is tried, even if the
// other two exist.
char Cards::LoadCardBack(CardsHost *game)
{
    DebugExitIfFalse(game != nullptr, ENG_FUNC, "No game");
    if (m_models)
        return true;
    if (!m_texture_cb)
    {
        DebugError(ENG_FUNC, "Texture filename CB not setup");
        return false;
    }
    // Each name is copied before the next callback call, so a callback that returns the same
    // buffer each time still gives three separate names.
    char custom[CARDS_FILENAME_BUFFER_SIZE] = "", normal[CARDS_FILENAME_BUFFER_SIZE] = "";
    char fallback[CARDS_FILENAME_BUFFER_SIZE] = "";
    char half = 0, unused = 0;
    const char *name = m_texture_cb(game, this, CARDS_TEXTURE_BACK, &half, 1, m_texture_value);
    if (name)
        EngSafeStrcpy(custom, name, sizeof(custom));
    name = m_texture_cb(game, this, CARDS_TEXTURE_BACK, &unused, 0, m_texture_value);
    if (name)
        EngSafeStrcpy(normal, name, sizeof(normal));
    else
        DebugError(ENG_FUNC, "No texture filename (normal)"); // the fall-back stands in below
    name = m_texture_cb(game, this, CARDS_TEXTURE_BACK_FALLBACK, &unused, 0, m_texture_value);
    if (!name)
    {
        DebugError(ENG_FUNC, "No texture filename (fallback)");
        return false;
    }
    EngSafeStrcpy(fallback, name, sizeof(fallback));
    // When the custom name equals the normal one there is no separate custom picture, and clearing
    // it avoids trying the same file twice. Two missing names are both empty and also compare
    // equal.
    if (strcmp(custom, normal) == 0)
        custom[0] = 0;
    if (custom[0] && !EngFileExists(custom, 0))
    {
        DebugError(ENG_FUNC, "Custom file does not exist - using normal.");
        custom[0] = 0;
    }
    // From here on normal holds either an existing file or the fallback name, so the load below
    // has something to try.
    if (!normal[0] || !EngFileExists(normal, 0))
    {
        DebugError(ENG_FUNC, "Normal texture does not exist - using fallback");
        EngSafeStrcpy(normal, fallback, sizeof(normal));
    }
    if (custom[0])
    {
        m_back->Unload();
        // The callback sets half for a custom picture that must be shrunk. That loader builds no
        // card quad, which is why SetupCardQuad follows for both ways of loading.
        const char ok =
            half ? m_back->LoadFromFileAndShrinkToHalfSize(custom) : LoadTextureAsQuad(m_back, custom, 0);
        if (ok)
        {
            SetupCardQuad(m_back, 0);
            return true;
        }
        DebugError(ENG_FUNC, "Could not load custom texture - trying normal");
    }
    if (LoadTextureAsQuad(m_back, normal, 0))
        return true;
    DebugError(ENG_FUNC, "Could not load normal texture - trying fallback");
    if (LoadTextureAsQuad(m_back, fallback, 0))
        return true;
    DebugError(ENG_FUNC, "Could not load texture");
    return false;
}

char Cards::LoadCardShadow(CardsHost *game)
{
    if (m_models)
        return true;
    if (!m_texture_cb)
    {
        DebugError(ENG_FUNC, "Texture filename CB not setup");
        return false;
    }
    char unused = 0;
    const char *name = m_texture_cb(game, this, CARDS_TEXTURE_SHADOW, &unused, 0, m_texture_value);
    // The quad is loaded with its coordinates unreversed, because RenderCardShadow passes the
    // reversed ones at draw time. The back works the same way, while faces and single spaces are
    // reversed once at loading and drawn plainly.
    if (!name || !LoadTextureAsQuad(m_shadow, name, 0))
    {
        DebugError(ENG_FUNC, "Could not load card shadow texture");
        return false;
    }
    return true;
}

char Cards::LoadCardSpaces()
{
    if (!m_texture_cb)
    {
        DebugError(ENG_FUNC, "Texture filename CB not setup");
        return false;
    }
    char half = 0;
    const char *name = m_texture_cb(m_game, this, CARDS_TEXTURE_SPACES_SHEET, &half, 0, m_texture_value);
    if (!name)
    {
        DebugError(ENG_FUNC, "No texture filename");
        return false;
    }
    // The callback chooses the shrinking loader through half. As that one sets no corners, the
    // quad is set up after the success check.
    const char ok =
        half ? m_spaces->LoadFromFileAndShrinkToHalfSize(name) : LoadTextureAsQuad(m_spaces, name, 0);
    if (!ok)
    {
        DebugError(ENG_FUNC, "Could not load texture");
        return false;
    }
    SetupCardQuad(m_spaces, 0);
    return true;
}

// Loads the sheet from which SetCardSpaceRank copies single letters. A sheet already loaded is
// replaced, not kept.
char Cards::LoadLettersTexture()
{
    if (m_letters->IsOk())
    {
        DebugError(ENG_FUNC, "Warning: Already loaded.");
        m_letters->Unload();
    }
    if (!m_path_cb)
    {
        DebugError(ENG_FUNC, "No path filename cb setup");
        return false;
    }
    char file[CARDS_FILENAME_BUFFER_SIZE];
    const char *folder = m_path_cb(CARDS_PATH_LETTERS);
    snprintf(file, sizeof(file), "%s\\Letters.png", folder ? folder : ".");
    if (!EngFileExists(file, 0))
    {
        DebugError(ENG_FUNC, "Letters file does not exist.");
        return false;
    }
    // The count is part of each space's record, so raising it makes all earlier records stop
    // matching in SpaceShows, and spaces get their letter from the new sheet. It rises before the
    // load, so a failed load outdates them as well.
    m_letters_made++;
    if (!m_letters->LoadFromFile(file, 1, m_alpha_kind, 0))
    {
        DebugError(ENG_FUNC, "Could not load letters texture");
        return false;
    }
    return true;
}

// The letter cell (column, row) of a rank in the letters picture; false for an unknown rank.
static char GetLetterCell(int rank, int *column, int *row)
{
    // The ace has a cell of its own below the other ranks, shared by its low value 1 and its high
    // value 14.
    if (rank == 1 || rank == 14)
    {
        *column = 0;
        *row = 3;
        return true;
    }
    if (rank < 2 || rank > 13)
        return false;
    // Four letters to a row: rank 10 gives index 8, so column 0 and row 2; rank 13 gives index 11,
    // so column 3 and row 2.
    const int index = rank - 2; // 2..5 row 0, 6..9 row 1, 10..K row 2
    *column = index % 4;
    *row = index / 4;
    return true;
}

// Puts the space picture into the texture and, unless no_letter is set, copies the rank's letter
// onto it. Three ways lead there: keep the texture as it is, restore just the letter cell, or load
// the picture again.
char Cards::SetCardSpaceRank(int unused, EngTexture *space, int rank, char no_letter)
{
    if (m_models)
    {
        DebugError(ENG_FUNC, "Not implemented yet");
        return false;
    }
    if (!space)
    {
        DebugError(ENG_FUNC, "Texture not specified");
        return false;
    }
    int column = 0, row = 0;
    // Letter and rank are checked before the space is touched, so an unknown rank or a missing
    // letters sheet leaves the space with its old picture.
    if (!no_letter)
    {
        if (!m_letters->IsOk())
        {
            DebugError(ENG_FUNC, "Letters tex not ok.");
            return false;
        }
        if (!GetLetterCell(rank, &column, &row))
        {
            DebugError(ENG_FUNC, "Unknown rank %d", rank);
            return false;
        }
    }
    const char *name = GetTextureFileName("CardSpace", CARDS_PATH_CARD_SPACES, 1);
    if (!name)
    {
        DebugError(ENG_FUNC, "Could not get card space name");
        return false;
    }
    // A space is set for each deal. When it already shows this picture with this letter (the same
    // game dealt again), it is kept: loading it anew costs the new deal's first frame a picture
    // decoded and given to OpenGL for each space, and makes the board's unchanged calls look new.
    const SpaceMade made{space, name, no_letter ? -1 : rank, m_letters_made};
    // The record uses -1 for no letter and -2 for a custom picture. Ranks with a letter run from 1
    // to 14, so the three kinds cannot be confused.
    if (SpaceShows(made))
        return true;
    // A space showing this picture with another letter (a game whose spaces take the rank of a
    // card dealt) gets the letter's cell back as the picture has it, and the new letter there:
    // the picture is not read and decoded again for each deal.
    const int cell = 96, cell_size = 64;
    // The tests run from left to right and the copy comes last, so it happens only when both
    // textures are loaded from the same file. If the copy itself fails, control falls to the full
    // load below. The cell covers 96 to 160 in both directions.
    if (space->IsOk() && SpaceShowsPicture(space, made.file) && m_space_blank->IsOk() &&
        m_space_blank_file == made.file &&
        space->CopyPartFromAnotherTextureInts(m_space_blank, cell, cell, cell_size, cell_size, cell, cell,
                                              cell_size, cell_size, 0, nullptr))
        ForgetSpaceMade(space);
    else
    {
        // Otherwise its old picture goes first.
        if (space->IsOk())
            space->Unload();
        if (!LoadTextureAsQuad(space, name, 1))
        {
            DebugError(ENG_FUNC, "Could not load texture");
            return false;
        }
        if (!m_space_blank->IsOk() || m_space_blank_file != made.file)
        {
            // Read within the same frame as the space, the picture is decoded once for both.
            m_space_blank->Unload();
            // The name is cleared before loading and set again only on success. If the load fails,
            // the empty name keeps the quick way closed and later calls load the picture in full.
            m_space_blank_file.clear();
            if (m_space_blank->LoadFromFile(name, m_pictures_have_alpha, m_alpha_kind, 0))
                m_space_blank_file = made.file;
        }
    }
    // Needed after the quick way too, which changes pixels only: the card size may differ from
    // when this quad was built.
    SetupCardQuad(space, 1);
    // For rank 12 the cell is column 2, row 2, so the letter is read from (128, 128) in the sheet
    // and written at (96, 96) in the space.
    if (!no_letter && !space->CopyPartFromAnotherTextureInts(m_letters, column * cell_size, row * cell_size, cell_size,
                                                             cell_size, cell, cell, cell_size, cell_size, 1, nullptr))
    {
        DebugError(ENG_FUNC, "Could not copy letter");
        return false;
    }
    // Recorded only once the letter is in place. After a failed copy the space has no record, so
    // the next call builds it anew.
    m_spaces_made.push_back(made);
    return true;
}

char Cards::LoadCardSpace(int unused, EngTexture *space)
{
    if (m_models)
    {
        DebugError(ENG_FUNC, "Could not load card space model");
        return false;
    }
    // The rank 0 is not looked at, because no_letter is set; the record gets -1 instead.
    return SetCardSpaceRank(unused, space, 0, 1);
}

// Without on_space the file itself becomes the space's picture. With it, the usual space picture
// is loaded and the file is copied over it.
char Cards::SetCardSpaceToCustomPic(int unused, char on_space, EngTexture *space, const char *file)
{
    if (m_models)
    {
        DebugError(ENG_FUNC, "Not implemented yet");
        return true;
    }
    if (!file || !file[0])
    {
        DebugError(ENG_FUNC, "No filename");
        return false;
    }
    if (!space)
    {
        DebugError(ENG_FUNC, "Texture not specified");
        return false;
    }
    // Set again the same way for each deal: kept, as a space's rank letter is.
    if (!on_space)
    {
        const SpaceMade made{space, file, -2, m_letters_made};
        if (SpaceShows(made))
            return true;
        if (space->IsOk())
            space->Unload();
        if (!LoadTextureAsQuad(space, file, 1))
        {
            DebugError(ENG_FUNC, "Could not load texture (2) <%s>", file);
            return false;
        }
        m_spaces_made.push_back(made);
        return true;
    }
    char custom_file[CARDS_FILENAME_BUFFER_SIZE];
    EngSafeStrcpy(custom_file, file, sizeof(custom_file)); // the name buffer is reused below
    const char *name = GetTextureFileName("CardSpace", CARDS_PATH_CARD_SPACES, 1);
    if (!name)
    {
        DebugError(ENG_FUNC, "Could not get card space name");
        return false;
    }
    // Both names go into the record, so a change of either picture forces a rebuild. The joined
    // name also differs from the plain space name, so SetCardSpaceRank does not take an overlaid
    // space for one where swapping the letter cell would do.
    const SpaceMade made{space, std::string(name) + '\n' + custom_file, -2, m_letters_made};
    if (SpaceShows(made))
        return true;
    if (space->IsOk())
        space->Unload();
    if (!LoadTextureAsQuad(space, name, 1))
    {
        DebugError(ENG_FUNC, "Could not load texture");
        return false;
    }
    EngTexture overlay("CardSpaceOverlay");
    if (!overlay.LoadFromFile(custom_file, 1, m_alpha_kind, 0))
    {
        DebugError(ENG_FUNC, "Could not load texture (1) <%s>", custom_file);
        return false;
    }
    // The whole overlay goes onto the whole space, with both sizes given, so the two pictures need
    // not be equally large. On failure no record is written and the next call starts over.
    if (!space->CopyPartFromAnotherTextureInts(&overlay, 0, 0, overlay.GetWidth(), overlay.GetHeight(), 0, 0,
                                               space->GetWidth(), space->GetHeight(), 1, nullptr))
        return false;
    m_spaces_made.push_back(made);
    return true;
}

// Plain function that LoadModel hands to the model loader. The loader passes back the value given
// with it, the Cards object, and the call goes on to its method.
char *CardsMaterialOverwrite(EngXfile *model, int material, char *folder, char *texture_file_name,
                             void *value, void *unused)
{
    Cards *cards = (Cards *)value;
    if (!cards)
    {
        DebugError(ENG_FUNC, "No cards");
        return nullptr;
    }
    return cards->MaterialOverwrite(model, material, folder, texture_file_name);
}

// Chooses another picture for a model's material by its exact texture name, including upper and
// lower case. Deck side and back come from the texture callback, so they follow the current deck,
// and the blank one comes from the letters folder.
char *Cards::MaterialOverwrite(EngXfile *model, int material, char *folder, char *name)
{
    if (!name)
        return nullptr;
    const char *file = nullptr;
    if (strcmp(name, "DeckSide.bmp") == 0 || strcmp(name, "Back.bmp") == 0)
    {
        if (!m_texture_cb)
        {
            DebugError(ENG_FUNC, "Texture Filename CB not setup");
            return nullptr;
        }
        char unused = 0;
        const _CardsTextureFilenameType type =
            strcmp(name, "DeckSide.bmp") == 0 ? CARDS_TEXTURE_DECK_SIDE : CARDS_TEXTURE_BACK;
        file = m_texture_cb(m_game, this, type, &unused, 0, m_texture_value);
    }
    else if (strcmp(name, "Blank.png") == 0 || strcmp(name, "Blank.bmp") == 0)
        file = GetTextureFileName("Blank", CARDS_PATH_LETTERS, 0);
    if (!file)
        return nullptr; // the material keeps its own texture
    // The name may sit in m_filename or in the callback's own buffer, so it is copied to a buffer
    // kept for materials. Each replaced material overwrites it.
    EngSafeStrcpy(m_material_file, file, sizeof(m_material_file));
    return m_material_file;
}

char Cards::LoadModel(CardsHost *game, _CardsXfileType type, EngXfile *model)
{
    if (!m_path_cb || !m_xfile_cb)
    {
        DebugError(ENG_FUNC, "No path or xfile filename callback specified");
        return false;
    }
    if (!model)
    {
        DebugError(ENG_FUNC, "Invalid xfile");
        return false;
    }
    // The check also protects the cast below: the type is reused as a path type, so the values in
    // this range must mean matching folders in both enumerations.
    if (type < CARDS_XFILE_DECK_SIDE || type > CARDS_XFILE_TYPE_3)
    {
        DebugError(ENG_FUNC, "Unknown xfile type [%d]", type);
        return false;
    }
    const char *name = m_xfile_cb(type);
    if (!name)
    {
        DebugError(ENG_FUNC, "Invalid xfile");
        return false;
    }
    const char *folder = m_path_cb((_CardsPathType)type);
    return model->LoadFromFile(folder, name, m_model_x * m_model_factor, m_model_y * m_model_factor,
                               m_model_z * m_model_factor, nullptr, m_pictures_have_alpha, m_alpha_kind,
                               CardsMaterialOverwrite, this, nullptr);
}

// The size reaches LoadModel through the m_model members, so they are changed for this one load
// and put back whether it succeeds or not. A negative x, y or z keeps the current value for that
// axis, while 0 is taken as a size.
char Cards::LoadDeckSide(CardsHost *game, float x, float y, float z)
{
    const float keep_x = m_model_x, keep_y = m_model_y, keep_z = m_model_z;
    if (x >= 0)
        m_model_x = x;
    if (y >= 0)
        m_model_y = y;
    if (z >= 0)
        m_model_z = z;
    // Without a deck side object the right side is skipped, and the case is reported like a failed
    // load.
    const char ok = m_deck_side && LoadModel(game, CARDS_XFILE_DECK_SIDE, m_deck_side);
    m_model_x = keep_x;
    m_model_y = keep_y;
    m_model_z = keep_z;
    if (!ok)
        DebugError(ENG_FUNC, "Could not load deck side");
    return ok;
}

char Cards::IsDeckSideLoaded() const
{
    return m_deck_side && m_deck_side->IsLoaded();
}

void Cards::RenderStackBlock(CardGroup *group, int cards_below)
{
    // The deck-side model scaled to the height of the cards below the top two; without the
    // model only the top cards show.
    if (!IsDeckSideLoaded() || !eng_current_device)
        return;
    // The group's own height is borrowed for the calculation and restored before drawing, so the
    // group leaves unchanged. A thickness of 0.5 with 10 cards below gives a height of 5.
    const float keep = group->stack_height;
    group->stack_height = m_card_thickness * cards_below;
    EngMatrix world;
    world.SetScale(m_side_scale_x, m_side_scale_y, group->stack_height);
    // The scale is set first and the group's matrix follows, so the block is stretched along its
    // own axes and then placed with the pile.
    world.Multiply(&group->matrix);
    group->stack_height = keep;
    eng_current_device->SetWorldMatrix(world.m);
    eng_current_device->DisableBlending();
    m_deck_side->Draw();
    // The cards on top are drawn right after the block and rely on blending, so it is switched on
    // again here.
    eng_current_device->EnableBlendingType(CARDS_BLEND_STANDARD);
}

// Empties the textures and the model but keeps the objects, so the load methods can fill them
// again later.
void Cards::DestroyGraphics()
{
    if (m_deck_side)
        m_deck_side->Destroy();
    for (int i = 0; i < CARDS_NUM_RENDER_NUMBERS; i++)
        if (m_faces[i])
            m_faces[i]->Unload();
    EngTexture *all[5] = {m_back, m_shadow, m_spaces, m_letters, m_space_blank};
    for (EngTexture *t : all)
        if (t)
            t->Unload();
    // The name must go together with the picture, since it states what m_space_blank holds.
    m_space_blank_file.clear();
}

// --- Drawing ---

void Cards::EnableCardBlending()
{
    // The same condition stands in DisableCardBlending, so a pair of calls either changes the
    // device twice or not at all.
    if (!m_models && m_pictures_have_alpha && eng_current_device)
        eng_current_device->EnableBlendingType(CARDS_BLEND_STANDARD);
}

void Cards::DisableCardBlending()
{
    if (!m_models && m_pictures_have_alpha && eng_current_device)
        eng_current_device->DisableBlending();
}

// The card's matrix is relative to its group, so the group's matrix is applied after it. With a
// null group the card's matrix is already the world matrix.
void Cards::GetCardWorldMatrix(const CardGroup *group, const Card *card, EngMatrix *out)
{
    out->Copy(&card->matrix);
    if (group)
        out->Multiply(&group->matrix);
}

// A null or unloaded texture draws nothing and reports nothing, so a missing picture does not fill
// the log on each frame.
void Cards::DrawTextureWithMatrix(EngTexture *texture, const EngMatrix *world, char reversed_coords)
{
    if (!texture || !texture->IsOk() || !eng_current_device)
        return;
    eng_current_device->SetWorldMatrix(world->m);
    if (reversed_coords)
        texture->DrawWithTextureCoordinates(1, 1, 0, 0);
    else
        texture->Draw();
}

void Cards::RenderCard(CardGroup *group, int index, Card *card)
{
    // A hidden card leaves here, so its highlight callback is skipped as well.
    if (!card || card->hidden)
        return;
    EngMatrix world;
    GetCardWorldMatrix(group, card, &world);
    // A number outside the table gives a null face, which DrawTextureWithMatrix ignores; the back
    // can still be drawn.
    EngTexture *face = card->render_num >= 0 && card->render_num < CARDS_NUM_RENDER_NUMBERS
                           ? m_faces[card->render_num]
                           : nullptr;
    if (card->two_sided)
    {
        // The back is turned half a turn about the card's own vertical axis, so the two pictures
        // look in opposite directions. The side that is up is drawn last. m_forced_face has no
        // effect on such cards.
        EngMatrix turned, back_world;
        turned.SetRotationY(ENG_MATH_PI);
        back_world.Copy(&world);
        back_world.PreMultiply(&turned);
        if (card->face_up)
        {
            DrawTextureWithMatrix(m_back, &back_world, 1);
            DrawTextureWithMatrix(face, &world, 0);
        }
        else
        {
            DrawTextureWithMatrix(face, &world, 0);
            DrawTextureWithMatrix(m_back, &back_world, 1);
        }
    }
    else
    {
        // m_forced_face overrides the card: -1 shows the back even of a card lying face up, 1
        // shows the face even of one lying face down, and other values leave the choice to
        // face_up.
        const char show_back = (!card->face_up && m_forced_face != 1) || m_forced_face == -1;
        if (show_back)
            DrawTextureWithMatrix(m_back, &world, 1);
        else
            DrawTextureWithMatrix(face, &world, 0);
    }
    if (card->highlighted && m_custom_draw_cb)
    {
        // The callback draws with the card's world matrix (also when the card's own picture
        // was not drawn, or its back was drawn last).
        if (eng_current_device)
            eng_current_device->SetWorldMatrix(world.m);
        m_custom_draw_cb(card, m_custom_draw_value);
    }
}

void Cards::RenderCardShadow(CardGroup *group, int index, Card *card)
{
    if (!card || card->hidden)
        return;
    EngMatrix world;
    GetCardWorldMatrix(group, card, &world);
    DrawTextureWithMatrix(m_shadow, &world, 1);
}

// An empty space is placed by the group's position and angle, not by the group's matrix as its
// cards are.
void Cards::RenderCardSpace(CardGroup *group)
{
    if (!group)
        return;
    RenderCardModelOrTex(group->space_rank, group->space_texture, group->position.x, group->position.y,
                         group->position.z, group->angle);
}

void Cards::RenderCardModelOrTex(int space_rank, EngTexture *texture, float x, float y, float z, float angle)
{
    if (m_models)
    {
        if (space_rank >= 0)
            DebugError(ENG_FUNC, "Models not implemented");
        return;
    }
    EngMatrix world, step;
    world.SetTranslation(x, y, z);
    // The rotation goes in front of the translation, so the space turns about its own centre and
    // stays at x, y, z.
    if (angle != 0)
        world.PreMultiply(step.SetRotationZ(angle));
    DrawTextureWithMatrix(texture, &world, 0);
}

// Draws a group as an empty space, as a block with two cards, or card by card. The card array must
// exist even for an empty group, or its space is not drawn.
void Cards::RenderCardGroup(CardGroup *group)
{
    if (!group || !group->card)
        return;
    const int count = group->num_cards;
    if (count == 0)
    {
        if (group->draw_empty_space)
            RenderCardSpace(group);
        return;
    }
    // With one or two cards there is nothing to replace by a block, so such stacks take the loop
    // below.
    if (group->alignment == CARDS_ALIGN_STACK && count > 2)
    {
        // The block under the top two cards stands for the rest of the stack.
        RenderStackBlock(group, count - 1);
        // The second card from the top is drawn before the top one, so it is there when the top
        // card is lifted or see-through at its edges. In a stack of 10 these are indexes 8 and 9.
        RenderCard(group, count - 2, &group->card[count - 2]);
        RenderCard(group, count - 1, &group->card[count - 1]);
        return;
    }
    // Index order is drawing order, so in an overlapping row a later card is painted after the
    // earlier ones.
    for (int i = 0; i < count; i++)
        RenderCard(group, i, &group->card[i]);
}

// Stacks get no card shadows at all, whatever their count; the other alignments get one for each
// card that is not hidden.
void Cards::RenderCardGroupShadows(CardGroup *group)
{
    if (!group || !group->card || group->alignment == CARDS_ALIGN_STACK)
        return;
    for (int i = 0; i < group->num_cards; i++)
        RenderCardShadow(group, i, &group->card[i]);
}

void Cards::AnimRenderAll()
{
    // Checked once here, so no slot is rendered without a device. Slots go in index order, which
    // makes a higher slot draw later.
    if (!eng_current_device)
        return;
    for (int i = 0; i < CARDS_ANIM_NUM_SLOTS; i++)
        AnimDoRender(i);
}
