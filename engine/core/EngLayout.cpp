/*
 * Turns a layout number into one of the layout variants and answers what kind it is. The tests
 * pass their argument through EngLayoutGetLayout first, so a negative value asks about the running
 * device and 0 or more about that very layout.
 */
#include "engine/core/EngLayout.h"

#include "engine/core/EngMain.h"
#include "engine/core/EngPlatform.h"

_EngLayout EngLayoutGetLayout(int layout)
{
    if (layout >= 0)
        return (_EngLayout)layout;
    // Settled before form factor and orientation are asked, so neither can influence the result on
    // a desktop.
    if (EngPlatformIsDesktop())
        return ENG_LAYOUT_DESKTOP;
    bool tablet = EngPlatformGetFormFactor() != 0;
    switch (EngMainGetOrientation())
    {
        case ENG_ORIENTATION_PORTRAIT:
        case ENG_ORIENTATION_PORTRAIT_FLIPPED:
            return tablet ? ENG_LAYOUT_TABLET_PORTRAIT : ENG_LAYOUT_PHONE_PORTRAIT;
        case ENG_ORIENTATION_LANDSCAPE:
        case ENG_ORIENTATION_LANDSCAPE_FLIPPED:
            return tablet ? ENG_LAYOUT_TABLET_LANDSCAPE : ENG_LAYOUT_PHONE_LANDSCAPE;
        default:
            return ENG_LAYOUT_DESKTOP;
    }
}

char EngLayoutIsMobile(int layout)
{
    // Relies on the enum order: the desktop is 0 and the phone and tablet variants are numbered
    // above it.
    return EngLayoutGetLayout(layout) > ENG_LAYOUT_DESKTOP;
}

char EngLayoutIsPhone(int layout)
{
    _EngLayout l = EngLayoutGetLayout(layout);
    return l == ENG_LAYOUT_PHONE_PORTRAIT || l == ENG_LAYOUT_PHONE_LANDSCAPE;
}

char EngLayoutIsTablet(int layout)
{
    _EngLayout l = EngLayoutGetLayout(layout);
    return l == ENG_LAYOUT_TABLET_PORTRAIT || l == ENG_LAYOUT_TABLET_LANDSCAPE;
}

char EngLayoutIsPortrait(int layout)
{
    _EngLayout l = EngLayoutGetLayout(layout);
    return l == ENG_LAYOUT_DESKTOP || l == ENG_LAYOUT_PHONE_PORTRAIT || l == ENG_LAYOUT_TABLET_PORTRAIT;
}
