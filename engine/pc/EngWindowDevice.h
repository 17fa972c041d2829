#pragma once
// The main window's calls into the graphics device front, gathered in one place. The window and
// the frame reach the device only through these functions.

#include "engine/core/EngTypes.h"

class EngDevice;
class EngWindow;
struct _EngWindowTextureCursor;

// The device operations the window uses. Tests install their own table to watch the life
// cycle without a renderer; null restores the device front.
struct _EngWindowDeviceOps
{
    EngDevice *(*make)(EngWindow *window);
    void (*remove)(EngDevice *device); // deletes the device object
    char (*create)(EngDevice *device, char windowed, int width, int height, int bits_per_pixel,
                   int anti_alias);
    char (*is_created)(EngDevice *device);
    void (*release)(EngDevice *device); // releases the device and its resources; the object stays
    void (*screen_size_changed)(EngDevice *device);
    void (*window_resized)(EngDevice *device);
    void (*render_default)(EngDevice *device); // clears screen and depth buffer to (0.2, 0.4, 0.3)
    void (*sync_and_swap)(EngDevice *device);
    void (*swap)(EngDevice *device);
    void (*draw_texture_cursor)(EngDevice *device, _EngWindowTextureCursor *cursor);
    void (*turn_on_crop)(EngDevice *device, float x, float y, float width, float height); // virtual units
};

void EngWindowDeviceSetOps(const _EngWindowDeviceOps *ops);
const _EngWindowDeviceOps *EngWindowDeviceGetOps();

// Convenience calls for the frame; each does nothing without a window or a created device.
void EngWindowDeviceRenderDefault(EngWindow *window);
void EngWindowDeviceSyncAndSwap(EngWindow *window);
void EngWindowDeviceSwap(EngWindow *window);
