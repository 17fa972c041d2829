#pragma once
// The data generator's work list: every file of the Data folder is made by one job, and the
// jobs run in parallel. Each job writes only its own files, so the result does not depend on
// the order in which they run.

#include <functional>
#include <string>
#include <vector>

#include "tools/datagen/DgFont.h"
#include "tools/datagen/DgRaster.h"

struct DgContext
{
    std::string out;      // the Data folder being written
    std::string source;   // the project's data/ folder
    std::string font_dir; // where the free TrueType fonts are installed
    std::string flags_dir = "/usr/share/iso-flags-png-320x240"; // Debian's country flag pictures
};

struct DgJob
{
    std::string name;
    std::function<bool(const DgContext &)> run;
};

// The jobs of each family, appended to the list.
void DgAddMainJobs(std::vector<DgJob> &jobs);    // font, highlight, shadow
void DgAddSpaceJobs(std::vector<DgJob> &jobs);   // card spaces, letters, empty-deck marks
void DgAddElementJobs(std::vector<DgJob> &jobs); // shapes, bases, suits, ranks, aces, courts, templates
void DgAddBackJobs(std::vector<DgJob> &jobs);    // card backs, overlay, deck sides
void DgAddDeckJobs(std::vector<DgJob> &jobs);    // standard deck settings, square-stack model
void DgAddSoundJobs(std::vector<DgJob> &jobs);   // sound effects and the end-of-game tune
void DgAddTextJobs(std::vector<DgJob> &jobs);    // language files
void DgAddLayoutJobs(std::vector<DgJob> &jobs);  // pile layouts
void DgAddSkinJobs(std::vector<DgJob> &jobs);    // the interface atlas
void DgAddFlagJobs(std::vector<DgJob> &jobs);    // country flags sheets
void DgAddTitleJobs(std::vector<DgJob> &jobs);   // title and splash pictures of the player screens
void DgAddBoardJobs(std::vector<DgJob> &jobs);   // board textures, table shape masks, menu backdrop
void DgAddBatteryJobs(std::vector<DgJob> &jobs); // the battery gauge texture
void DgAddHudJobs(std::vector<DgJob> &jobs);     // the HUD's score background, the menu's "new" badge
void DgAddEffectJobs(std::vector<DgJob> &jobs);  // the foundation sparkle and the celebration backdrop
// --- Deck screens and platform icons ---
void DgAddPlatformIconJobs(std::vector<DgJob> &jobs); // the platform icon atlas
// Recorded games: the tutorial videos and sample games.
void DgAddRecordingJobs(std::vector<DgJob> &jobs);
void DgAddAdvertJobs(std::vector<DgJob> &jobs);  // the advert pictures of the other-games screen
void DgAddProgramIconJobs(std::vector<DgJob> &jobs); // the program's icon of its window

// Runs every job on up to `threads` threads (0: one per processor). False when any failed.
bool DgRunAll(const DgContext &ctx, int threads);

// --- Shared drawing helpers ---

// The four suits in the order the cards number them.
enum DgSuit
{
    DG_HEARTS = 0,
    DG_SPADES = 1,
    DG_DIAMONDS = 2,
    DG_CLUBS = 3
};

// Adds the suit symbol, designed in a unit box, fitted into the design rectangle (x, y, w, h).
void DgAddSuit(DgPath &path, int suit, float x, float y, float w, float h);
// The classic red or black of a suit.
DgColour DgSuitColour(int suit);
bool DgSuitIsRed(int suit);

// Opens one of the fonts of the free font package by its file name ("DejaVuSans-Bold.ttf").
bool DgOpenFont(const DgContext &ctx, DgFont &font, const char *file);

// Visual aspect (width / height) of a card as the table shows it; every square picture that is
// stretched over a card is drawn in a design space of this aspect.
constexpr float DG_CARD_ASPECT = 5.8f / 8.12f;
