#pragma once
// _MWinScreenDescriptor: one screen as a screen registry makes it. A screen's behaviour class
// declares its id (SCREEN_ID, a name from records/GameIds.h), its name (SCREEN_NAME) and the
// controls its window lays out (ScreenControlId) beside itself; MWinScreenDescriptorOf<XCC>()
// reads them and adds how the controller is made and deleted, so a registry's table lists only
// the classes.

#include <cstddef>
#include <new>
#include <type_traits>

#include "mwin/MWinCollectionController.h"

class MWinScreens;

struct _MWinScreenDescriptor
{
    unsigned id;
    const char *name;
    // owner: the registry that makes the screen, for the screens made with one (null for the
    // others). Null when out of memory.
    MWinCollectionController *(*create)(MWinScreens *screens, void *owner);
    void (*destroy)(MWinCollectionController *controller);
    // The id of the i-th control the screen's window lays out when it opens (its layout table;
    // rows, pages and pictures it adds as it runs are not named), null past the last.
    const char *(*control)(int i);
};

template <class T> MWinCollectionController *MWinScreenCreate(MWinScreens *screens, void *)
{
    return new (std::nothrow) T(screens);
}
template <class T, class Owner>
MWinCollectionController *MWinScreenCreateOwned(MWinScreens *screens, void *owner)
{
    return new (std::nothrow) T(screens, static_cast<Owner *>(owner));
}
template <class T> void MWinScreenDestroy(MWinCollectionController *controller)
{
    delete static_cast<T *>(controller);
}
// Owner: the registry class the screen's constructor takes after the screens (void: none).
template <class T, class Owner = void> constexpr _MWinScreenDescriptor MWinScreenDescriptorOf()
{
    if constexpr (std::is_void_v<Owner>)
        return {T::SCREEN_ID, T::SCREEN_NAME, MWinScreenCreate<T>, MWinScreenDestroy<T>, T::ScreenControlId};
    else
        return {T::SCREEN_ID, T::SCREEN_NAME, MWinScreenCreateOwned<T, Owner>, MWinScreenDestroy<T>,
                T::ScreenControlId};
}

// The id of the i-th entry of a screen's control table (each entry has its control's id in id).
template <class Def, std::size_t N> const char *MWinScreenTableControlId(const Def (&table)[N], int i)
{
    return i >= 0 && (std::size_t)i < N ? table[i].id : nullptr;
}
// The same for a list of the ids themselves.
template <std::size_t N> const char *MWinScreenTableControlId(const char *const (&ids)[N], int i)
{
    return i >= 0 && (std::size_t)i < N ? ids[i] : nullptr;
}
