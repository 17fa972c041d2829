#include "engine/core/EngMenuBar.h"

#include "engine/core/EngGeometry.h"
#include "engine/pc/EngWindow.h"
#include "engine/pc/EngWindowDevice.h"

namespace
{
// The bar's state. Nothing in this program turns the bar on, so every hook answers as for an
// absent menu and the state keeps its initial values.
struct EngMenuState
{
    char on = false;
    char active = false;
    int open_column = -1;
    char press_taken = false;
};
EngMenuState eng_menu;
} // namespace

char EngMenuIsOn()
{
    return eng_menu.on;
}

int EngMenuGetVisibleHeight()
{
    return 0;
}

char EngMenuMouseMove(int, int)
{
    return false;
}

char EngMenuMousePress(char, char)
{
    return false;
}

char EngMenuIsActive()
{
    return eng_menu.on ? eng_menu.active : false;
}

char EngMenuDeactivate()
{
    if (!eng_menu.on)
        return false;
    eng_menu.active = false;
    eng_menu.open_column = -1;
    eng_menu.press_taken = false;
    return true;
}

char EngMenuActivate()
{
    if (!eng_menu.on)
        return false;
    eng_menu.active = true;
    return true;
}

void EngMenuTurnOnCropToDimension(const _Dimension *dimension)
{
    if (!dimension)
        return;
    EngMenuTurnOnCrop(dimension->x, dimension->y, dimension->width, dimension->height);
}

void EngMenuTurnOnCrop(float x, float y, float width, float height)
{
    if (eng_main_window && eng_main_window->IsDeviceCreated())
        EngWindowDeviceGetOps()->turn_on_crop(eng_main_window->GetDevice(), x, y, width, height);
}
