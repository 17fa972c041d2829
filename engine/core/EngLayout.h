#pragma once
// The five layout variants in which screens, card layouts and cameras are defined, and
// the resolution of "the running device" to one of them (always the desktop here).

enum _EngLayout : int
{
    ENG_LAYOUT_CURRENT = -1, // any negative value: the running device
    ENG_LAYOUT_DESKTOP = 0,
    ENG_LAYOUT_PHONE_PORTRAIT = 1,
    ENG_LAYOUT_PHONE_LANDSCAPE = 2,
    ENG_LAYOUT_TABLET_PORTRAIT = 3,
    ENG_LAYOUT_TABLET_LANDSCAPE = 4,
};

// A layout of 0 or more is returned as it is; a negative one resolves the running device.
_EngLayout EngLayoutGetLayout(int layout);
char EngLayoutIsMobile(int layout);
char EngLayoutIsPhone(int layout);
char EngLayoutIsTablet(int layout);
// The desktop counts as portrait.
char EngLayoutIsPortrait(int layout);
