// Damaged pictures loaded as textures on the real device: each is refused from what its file
// shows, before the decoder allocates the picture it claims (under the address sanitizer every
// allocation the load makes is watched).

#include "tests/engine/dx9/DX9TestSupport.h"

#include "platform/d3d9/D3DXTexture.h"
#include "tests/support/TestBytes.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestPictures.h"

#include <atomic>
#include <cstddef>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime calls these on every allocation and release (its header is not
// installed with this compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*on_allocation)(const volatile void *, size_t),
                                                         void (*on_free)(const volatile void *));
#define CORVELLA_WATCH_ALLOCATIONS 1
#endif

namespace
{
// The largest block allocated while watching.
std::atomic<bool> watching{false};
std::atomic<size_t> largest{0};

#if CORVELLA_WATCH_ALLOCATIONS
void OnAllocation(const volatile void *, size_t size)
{
    if (!watching)
        return;
    size_t seen = largest;
    while (size > seen && !largest.compare_exchange_weak(seen, size))
    {
    }
}
void OnFree(const volatile void *) {}
#endif

using DamagedPicturesTest = DX9DeviceFixture;
} // namespace

TEST_F(DamagedPicturesTest, AreRefusedBeforeThePictureTheyClaimIsAllocated)
{
#if CORVELLA_WATCH_ALLOCATIONS
    __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree);
#endif
    TempFolder dir("corvella-damaged");
    for (const TestDamagedPicture &picture : TestDamagedPictures())
    {
        SCOPED_TRACE(picture.name);
        const std::string file = dir.File(picture.name);
        TestWriteBytes(file, picture.bytes);
        IDirect3DTexture9 *texture = nullptr;
        largest = 0;
        watching = true;
        const HRESULT hr = D3DXCreateTextureFromFileExA(m_device, file.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1,
                                                        0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                        D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
        watching = false;
        EXPECT_EQ(hr, D3DXERR_INVALIDDATA);
        EXPECT_EQ(texture, nullptr);
        if (texture)
            texture->Release();
#if CORVELLA_WATCH_ALLOCATIONS
        // The file's own bytes and the checks' small buffers, never the claimed picture.
        EXPECT_LE(largest.load(), size_t{1} << 20);
#endif
    }
#if CORVELLA_WATCH_ALLOCATIONS
    __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
#endif
}
