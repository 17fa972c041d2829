#pragma once
// The program's interface skin for the widget toolkit: the interface atlas, the program's own
// texture buttons that the screen layouts name by id ("Back1", "Black", "Main" ...), its
// versions of the toolkit's standard texture buttons (every standard slot but 4, the labels'
// and tables' slot, which stays empty) and its control metrics. The buttons themselves are
// listed in KivMWinSkin.h.

class MWin;

// Registers the atlas and every texture button with its styles, extras and state colours.
// Runs once at start-up, before the device exists. Every step runs even after a failure (each
// failure is logged with the id it concerns); false when any step failed, or at once for a
// null toolkit or one without its texture registry.
char KivMWinSetupTexturesAndTexButs(MWin *mwin);

// Sets the control metrics of the five screen layouts and the two control switches of the
// toolkit's settings; false only for a null toolkit.
char KivMWinSetupControlMetrics(MWin *mwin);
