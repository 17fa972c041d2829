#include "engine/pc/EngWindowDevice.h"

#include "engine/core/EngDebug.h"
#include "engine/pc/EngWindow.h"

namespace
{
// --- The device front ---
// The graphics device front is not part of the build yet: device creation fails with a report,
// so the window never pretends to have a device.
EngDevice *FrontMake(EngWindow *)
{
    return nullptr;
}

void FrontRemove(EngDevice *) {}

char FrontCreate(EngDevice *, char, int, int, int, int)
{
    DebugErrorCode(ENG_FUNC, 'NIMP');
    return false;
}

char FrontIsCreated(EngDevice *)
{
    return false;
}

void FrontNothing(EngDevice *) {}

void FrontDrawCursor(EngDevice *, _EngWindowTextureCursor *) {}

void FrontCrop(EngDevice *, float, float, float, float) {}

const _EngWindowDeviceOps eng_window_front_ops = {
    FrontMake,    FrontRemove,  FrontCreate,  FrontIsCreated, FrontNothing,    FrontNothing,
    FrontNothing, FrontNothing, FrontNothing, FrontNothing,   FrontDrawCursor, FrontCrop,
};

const _EngWindowDeviceOps *eng_window_device_ops = &eng_window_front_ops;
} // namespace

void EngWindowDeviceSetOps(const _EngWindowDeviceOps *ops)
{
    eng_window_device_ops = ops ? ops : &eng_window_front_ops;
}

const _EngWindowDeviceOps *EngWindowDeviceGetOps()
{
    return eng_window_device_ops;
}

void EngWindowDeviceRenderDefault(EngWindow *window)
{
    if (window && window->IsDeviceCreated())
        eng_window_device_ops->render_default(window->GetDevice());
}

void EngWindowDeviceSyncAndSwap(EngWindow *window)
{
    if (window && window->IsDeviceCreated())
        eng_window_device_ops->sync_and_swap(window->GetDevice());
}

void EngWindowDeviceSwap(EngWindow *window)
{
    if (window && window->IsDeviceCreated())
        eng_window_device_ops->swap(window->GetDevice());
}
