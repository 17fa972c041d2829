#pragma once
// _MWinScreenDescriptor: one screen as a screen registry makes it. A screen's behaviour class
// declares its id (SCREEN_ID, a name from records/GameIds.h) and its name (SCREEN_NAME) beside
// itself; MWinScreenDescriptorOf<XCC>() reads them and adds how the controller is made and
// deleted, so a registry's table lists only the classes.

#include <new>

#include "mwin/MWinCollectionController.h"

class MWinScreens;

struct _MWinScreenDescriptor
{
    unsigned id;
    const char *name;
    MWinCollectionController *(*create)(MWinScreens *screens); // null when out of memory
    void (*destroy)(MWinCollectionController *controller);
};

template <class T> MWinCollectionController *MWinScreenCreate(MWinScreens *screens)
{
    return new (std::nothrow) T(screens);
}
template <class T> void MWinScreenDestroy(MWinCollectionController *controller)
{
    delete static_cast<T *>(controller);
}
template <class T> constexpr _MWinScreenDescriptor MWinScreenDescriptorOf()
{
    return {T::SCREEN_ID, T::SCREEN_NAME, MWinScreenCreate<T>, MWinScreenDestroy<T>};
}
