#pragma once
// Platform icons: the one-letter platform mark of every online score (and of the deck service's
// requests) and its small picture. The atlas "Data\Common\Platform.png" holds 4 x 4 equal cells,
// one icon a cell; this build's own platform letter is 'W'.

struct _Dimension;

// Loads the atlas unless it is loaded already; false ("Could not create texture") when the
// picture cannot be read, and every icon then draws nothing.
char PlatformCreateGraphics();
// Releases the atlas's device resources.
void PlatformReleaseGraphics();
// Draws the icon of a platform letter stretched over the area of the 640 x 480 screen with the
// colour 1, 1, 1, alpha. Letters without an icon are reported at most 20 times a run.
void PlatformDrawIcon(char platform, const _Dimension *area, float alpha);
// This build's platform letter.
char PlatformGetCurrentPlatform();
// True for the letters of the known platforms; "Invalid platform '%d'." when report is set.
char PlatformIsPlatformValid(char platform, char report);

// The atlas cell of a letter (column and row, 0 to 3); false for a letter without an icon.
bool PlatformGetIconCell(char platform, int *column, int *row);
// The texture coordinates of a cell: a margin of 0.01 of the whole picture inside it.
void PlatformGetCellTexCoords(int column, int row, float *left, float *top, float *right, float *bottom);
// How many unknown-letter reports were made this run (at most 20); tests reset it.
int PlatformGetUnknownReportCount();
void PlatformResetUnknownReportCount();
