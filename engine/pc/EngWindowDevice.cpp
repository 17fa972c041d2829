/*
 * Connects the window code to EngDevice through a table of plain functions, which
 * EngWindowDeviceSetOps can replace. The Front functions are the default table and mostly forward
 * to the device. Creation and release also load and free the cursor texture held in the window's
 * record, so that it never outlives the device it was loaded on. The EngWindowDevice calls at the
 * end go through the current table and do nothing unless the window has a created device.
 */
#include "engine/pc/EngWindowDevice.h"

#include "engine/core/EngDebug.h"
#include "engine/graphics/EngDevice.h"
#include "engine/graphics/EngFont.h"
#include "engine/graphics/EngTexture.h"
#include "engine/pc/EngWindow.h"

namespace
{
// --- The device front ---

// The cursor picture lives with the device: loaded after each creation, released before each release.
void LoadTextureCursor(EngWindow *window)
{
    _EngWindowTextureCursor *cursor = window->GetTextureCursor();
    // A texture that is still loaded is kept, so repeated calls do not load it twice.
    if (!cursor->active || cursor->texture)
        return;
    EngTexture *texture = new EngTexture("TextureCursor");
    if (!texture->LoadFromFile(cursor->file, cursor->load_flag_1, cursor->load_flag_2, 0))
    {
        DebugError(ENG_FUNC, "Could not create texture cursor <%s>", cursor->file);
        delete texture;
        // Turning the cursor off stops later device creations from trying the same file again. If
        // the system pointer had been hidden in its favour it is shown again, unless the program
        // itself wants it hidden.
        cursor->active = false;
        if (cursor->system_cursor_hidden_for_it)
        {
            cursor->system_cursor_hidden_for_it = false;
            if (window->IsSystemCursorShown())
                window->ShowCursor_PC();
        }
        return;
    }
    cursor->texture = texture;
    float scale_x = cursor->use_interface_scale ? eng_window_interface_scale_x : 1.0f;
    float scale_y = cursor->use_interface_scale ? eng_window_interface_scale_y : 1.0f;
    // Virtual units become whole pixels, rounded down: a width of 32 at 800 x 600 has ratio 1.25
    // and gives 40. The values are worked out at load time, so the screen ratios must be current
    // by then.
    cursor->pixel_width = (int)((float)cursor->width * scale_x * eng_window_ratio_x);
    cursor->pixel_height = (int)((float)cursor->height * scale_y * eng_window_ratio_y);
    cursor->pixel_hot_x = (int)((float)cursor->hot_x * eng_window_ratio_x);
    cursor->pixel_hot_y = (int)((float)cursor->hot_y * eng_window_ratio_y);
}

void ReleaseTextureCursor(EngWindow *window)
{
    if (!window)
        return;
    _EngWindowTextureCursor *cursor = window->GetTextureCursor();
    if (cursor->texture)
    {
        // The texture is unloaded and deleted while the device still exists; nulling the pointer
        // makes a second release harmless and lets the next creation load it anew.
        cursor->texture->Unload();
        delete cursor->texture;
        cursor->texture = nullptr;
    }
}

EngDevice *FrontMake(EngWindow *window)
{
    return new EngDevice(window);
}

// Accepts null. After FrontRelease the cursor texture is already gone; releasing it here covers a
// device removed without that step.
void FrontRemove(EngDevice *device)
{
    if (device)
        ReleaseTextureCursor(device->GetWindow());
    delete device;
}

char FrontCreate(EngDevice *device, char windowed, int width, int height, int bpp, int anti_alias)
{
    if (!device->Create(windowed != 0, width, height, bpp, anti_alias))
        return false;
    // Loading needs a working device, so it follows a successful Create. A cursor that fails to
    // load does not make the creation fail.
    if (device->GetWindow())
        LoadTextureCursor(device->GetWindow());
    return true;
}

char FrontIsCreated(EngDevice *device)
{
    return device->IsCreated();
}

void FrontRelease(EngDevice *device)
{
    ReleaseTextureCursor(device->GetWindow());
    device->Destroy();
}

void FrontScreenSizeChanged(EngDevice *device)
{
    device->ScreenSizeChanged();
}

void FrontWindowResized(EngDevice *device)
{
    device->WindowResized();
}

void FrontRenderDefault(EngDevice *device)
{
    device->SetClearColour(0.2f, 0.4f, 0.3f);
    device->ClearScreenAndZBuffer();
}

void FrontSyncAndSwap(EngDevice *device)
{
    device->SyncWithGPU();
    device->SwapBuffers();
}

void FrontSwap(EngDevice *device)
{
    device->SwapBuffers();
}

// Draws over a finished frame and puts back the state it changed, in roughly the reverse order.
// The begun, prepared and depth_was_on results record what this call itself switched, so that
// rendering or 2D state set up by the caller is left running. The cursor's texture must be loaded.
void FrontDrawCursor(EngDevice *device, _EngWindowTextureCursor *cursor)
{
    bool begun = device->BeginRenderingIfNotAlready();
    EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(true);
    bool prepared = device->PrepareFor2DIfNeeded(true);
    bool blending = false;
    int source = 0, destination = 0;
    device->GetBlendingState(&blending, &source, &destination);
    bool depth_was_on = device->TurnOffZBufferIfOn();
    device->PushTransformMatrix();
    device->SetWorldMatrixToIdentity();
    device->EnableBlendingType(3);
    float scale_x = cursor->use_interface_scale ? eng_window_interface_scale_x : 1.0f;
    float scale_y = cursor->use_interface_scale ? eng_window_interface_scale_y : 1.0f;
    _Dimension at = {cursor->x, cursor->y, (float)cursor->width * scale_x, (float)cursor->height * scale_y};
    cursor->texture->DrawAtRatioed(&at);
    device->PopTransformMatrix();
    if (depth_was_on)
        device->TurnOnZBuffer();
    device->SetBlendingState(blending, source, destination);
    if (prepared)
        device->RestoreAfter2D();
    EngFontSaveAndUnPrepareStateOrRestoreAndPrepareState(false);
    if (begun)
        device->EndRendering();
}

void FrontCrop(EngDevice *device, float x, float y, float width, float height)
{
    device->TurnOnCrop(x, y, width, height);
}

// Entries are matched by position, so their order must follow the fields of _EngWindowDeviceOps.
const _EngWindowDeviceOps eng_window_front_ops = {
    FrontMake,          FrontRemove,        FrontCreate,
    FrontIsCreated,     FrontRelease,       FrontScreenSizeChanged,
    FrontWindowResized, FrontRenderDefault, FrontSyncAndSwap,
    FrontSwap,          FrontDrawCursor,    FrontCrop,
};

const _EngWindowDeviceOps *eng_window_device_ops = &eng_window_front_ops;
} // namespace

// Null goes back to the default table. Only the pointer is kept, so the table must live as long as
// it is in use, and it should be set before a device is made: a device from one table would
// otherwise be handed to the functions of another.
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
    // IsDeviceCreated asks the same table, so a device released while the window is inactive is
    // skipped here and in the two calls below.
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
