#pragma once
// Deck settings as the deck folders store them, and the square-stack model.

#include <string>
#include <vector>

// One deck's face layout and element choices; the defaults are those the game loads a
// settings file onto, except the suit colours, which a standard deck sets.
struct DgDeckSettings
{
    float fade_level = 0.0f;
    int use_base_colour = 0;
    float base_colour[3] = {1.0f, 1.0f, 1.0f};
    int court_mirrored = 0;
    float court_w = 0.5f, court_h = 0.742f, court_x = 0.0f, court_y = 0.0f;
    int court_trans = 0;
    int court_pips = 1;
    float court_pips_x = 0.1f, court_pips_y = 0.1f, court_pips_w = 1.0f, court_pips_h = 1.0f;
    int num_ace_pics = 0;
    int ace_centre_pip = 1;
    float hearts[3], spades[3], diamonds[3], clubs[3];
    int suits_trans = 0, suits_no_colours = 0;
    int ranks_on = 1;
    float rank_x = 0.1f, rank_y = 0.05f, rank_w = 1.0f, rank_h = 1.0f;
    int rank_trans = 0;
    int main_pips_on = 1;
    float main_pip_w = 1.0f, main_pip_h = 1.0f, main_pips_w = 0.85f, main_pips_h = 1.0f;
    float main_pips_x = 0.0f, main_pips_y = 0.0f;
    int side_pips_on = 2;
    float side_pips_x = 0.16f, side_pips_y = 0.15f, side_pips_w = 1.0f, side_pips_h = 1.0f;
    int base_type = 0, suits_type = 0, ranks_type = 0, aces_type = 0;
    int kings_type = 0, queens_type = 0, jacks_type = 0;
    std::string shape = "Normal", base = "Plain", suits = "Type 1", ranks = "Type 1", aces = "Use Suits";
    std::string jacks = "Classic", queens = "Classic", kings = "Classic";
    int aces_have_centre_pip = 1;

    DgDeckSettings();
};

// The settings file text: the 56 keys in their fixed order, each line ended by CR LF.
std::string DgDeckSettingsText(const DgDeckSettings &settings);

struct DgStandardDeck
{
    std::string name;
    DgDeckSettings settings;
};
std::vector<DgStandardDeck> DgStandardDecks();

// The text ".x" mesh of the block under a square stack's top cards.
std::string DgStackModelText();
