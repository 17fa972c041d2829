#pragma once
// Sets: the boards object (board list, table picture, the card-cell rectangle). Declared here
// with only what the card subsystem calls of it; the options code implements it.

#include "engine/core/EngLayout.h"
#include "engine/core/EngTypes.h"

class Sets
{
public:
    // Stores a rectangle for the layout, moved by half its size when the centre flags are set.
    void SetCardCellRect(_EngLayout layout, float x, float y, float width, float height, char centre_x,
                         char centre_y);
    void SetTableTextureQuality(EngUInt8 quality);
    // Rebuild the board list and load the table picture.
    char UpdateSetsListDesktop();
    char BoardLoadTable();
};
