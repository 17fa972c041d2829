/*
 * Runs the device enumeration and the settings search against a fake Direct3D whose adapters,
 * modes and formats each test makes up, so the results don't depend on the machine's graphics
 * card. A test fills the fake's adapter list, enumerates, and then either reads the resulting
 * lists or asks for the best settings for a wanted size. The lists live in the engine's global
 * state, not in the fixture, so adapters must be set before enumerating and the lists are
 * destroyed after each test. The format bit counts are tested at the end without any enumeration.
 */
#include "engine/dx9/EngDeviceDX9Enum.h"

#include "DX9FakeObject.h"
#include "DX9TestSupport.h"

#include <cstring>

namespace
{

// Holds the fake Direct3D by value and lends its address to the engine's global pointer, so the
// pointer must not outlive a test.
class EnumerationTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The lists go first, while the global still points at a living object. The pointer is
        // then cleared because m_d3d dies with the fixture.
        DxutEnumerationDestroy();
        eng_dx9_d3d = nullptr;
    }
    void Enumerate()
    {
        // The adapters must be filled in by now: the lists are built from what the fake reports
        // during this call, and a later change to m_d3d needs another Enumerate().
        eng_dx9_d3d = &m_d3d;
        ASSERT_TRUE(DxutEnumerationInit());
        ASSERT_EQ(DxutEnumerationDoEnumerate(&m_d3d, EngDeviceDX9IsDeviceAcceptable), D3D_OK);
    }
    _DxutEnumAdapterInfo *Adapter(int i)
    {
        EngLinkedList *list = nullptr;
        DxutEnumerationGetAdapterInfoListNew(&list);
        return DxutEnumAdapterAt(list, i);
    }
    // Flattens the combinations of an adapter's devices into one vector. The pointers still belong
    // to the enumeration lists, so they are good until those are destroyed or rebuilt.
    std::vector<_DxutEnumDeviceSettingsCombo *> Combos(int adapter)
    {
        std::vector<_DxutEnumDeviceSettingsCombo *> out;
        _DxutEnumAdapterInfo *a = Adapter(adapter);
        for (int d = 0; d < a->deviceInfoList.GetNumElements(); d++)
        {
            _DxutEnumDeviceInfo *dev = DxutEnumDeviceAt(&a->deviceInfoList, d);
            for (int c = 0; c < dev->deviceSettingsComboList.GetNumElements(); c++)
                out.push_back(DxutEnumComboAt(&dev->deviceSettingsComboList, c));
        }
        return out;
    }
    // The search as the device asks for it: adapter and windowed kept, closest resolution.
    _DXUTDeviceSettings Find(bool windowed, UINT w, UINT h, HRESULT *result = nullptr)
    {
        _DXUTMatchOptions o{};
        o.eAdapterOrdinal = DXUTMT_PRESERVE_INPUT;
        o.eWindowed = DXUTMT_PRESERVE_INPUT;
        o.eResolution = DXUTMT_CLOSEST_TO_INPUT;
        o.eMultiSample = DXUTMT_PRESERVE_INPUT;
        _DXUTDeviceSettings s;
        // Zeroed because the struct has no initialiser and is also the input of the search. What
        // the caller doesn't choose goes in as 0.
        std::memset(&s, 0, sizeof(s));
        s.pp.Windowed = windowed;
        s.pp.BackBufferWidth = w;
        s.pp.BackBufferHeight = h;
        s.pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        // The same struct is input and output, so what comes back in s replaces the wishes written
        // above.
        HRESULT hr = DXUTFindValidDeviceSettings(&s, &s, &o);
        if (result)
            *result = hr;
        return s;
    }
    FakeD3D9 m_d3d;
};

// The modes given replace the fake's own list; its formats, desktop and description keep their
// defaults until a test changes them.
FakeAdapter AdapterWithModes(std::vector<D3DDISPLAYMODE> modes)
{
    FakeAdapter a;
    a.modes = std::move(modes);
    return a;
}

TEST_F(EnumerationTest, FullScreenResolutionIsTheNearestMode)
{
    m_d3d.adapters = {AdapterWithModes({{800, 600, 60, D3DFMT_X8R8G8B8},
                                        {1024, 768, 60, D3DFMT_X8R8G8B8},
                                        {1280, 1024, 60, D3DFMT_X8R8G8B8}})};
    Enumerate();
    struct Case
    {
        UINT w, h, want_w, want_h;
    };
    // An exact size, one between two modes, one near the smallest, and one beyond the largest.
    // 1000x700 is 24 and 68 away from 1024x768 but 200 and 100 away from 800x600, so the larger
    // mode wins. 5000x5000 fits no mode and gets the largest.
    const Case cases[] = {
        {1024, 768, 1024, 768}, {1000, 700, 1024, 768}, {810, 590, 800, 600}, {5000, 5000, 1280, 1024}};
    for (const Case &c : cases)
    {
        HRESULT hr;
        _DXUTDeviceSettings s = Find(false, c.w, c.h, &hr);
        ASSERT_EQ(hr, D3D_OK);
        EXPECT_FALSE(s.pp.Windowed);
        EXPECT_EQ(s.pp.BackBufferWidth, c.want_w) << c.w << "x" << c.h;
        EXPECT_EQ(s.pp.BackBufferHeight, c.want_h) << c.w << "x" << c.h;
        EXPECT_EQ(s.AdapterFormat, D3DFMT_X8R8G8B8);
        EXPECT_EQ(s.pp.BackBufferFormat, D3DFMT_X8R8G8B8);
        EXPECT_EQ(s.BehaviorFlags, static_cast<DWORD>(D3DCREATE_HARDWARE_VERTEXPROCESSING));
    }
}

TEST_F(EnumerationTest, WindowIsNoLargerThanTheDesktop)
{
    m_d3d.adapters = {AdapterWithModes({{1280, 1024, 60, D3DFMT_X8R8G8B8}})};
    Enumerate();
    // Both sides are too large: 1920 comes down to 1280 and 1080 to 1024.
    _DXUTDeviceSettings s = Find(true, 1920, 1080);
    EXPECT_TRUE(s.pp.Windowed);
    EXPECT_EQ(s.pp.BackBufferWidth, 1280u);
    EXPECT_EQ(s.pp.BackBufferHeight, 1024u);
    // Direct3D 9 requires a refresh rate of 0 for a windowed device.
    EXPECT_EQ(s.pp.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(s.pp.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
}

TEST_F(EnumerationTest, DepthFormatNearestFourTimesTheChannelBits)
{
    // Ignored depth option: |depth bits - 4 x 8| plus the stencil bits: D16 and D24S8 cost 16,
    // D24X8 costs 8.
    m_d3d.adapters = {AdapterWithModes({{1024, 768, 60, D3DFMT_X8R8G8B8}})};
    // The expected format stands in the middle, so a search that simply took the first or the last
    // one listed would fail.
    m_d3d.adapters[0].depth = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
    Enumerate();
    _DXUTDeviceSettings s = Find(false, 1024, 768);
    EXPECT_TRUE(s.pp.EnableAutoDepthStencil);
    EXPECT_EQ(s.pp.AutoDepthStencilFormat, D3DFMT_D24X8);
    EXPECT_EQ(s.pp.Flags, D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL);
}

TEST_F(EnumerationTest, RankAddsTheWeightsOfMatchingFields)
{
    m_d3d.adapters = {AdapterWithModes({{1024, 768, 60, D3DFMT_X8R8G8B8}})};
    Enumerate();
    _DXUTDeviceSettings in, ideal;
    std::memset(&in, 0, sizeof(in));
    // The rest of the input is zero, which makes Windowed false: together with the preserve option
    // below, that asks for full screen.
    in.pp.BackBufferWidth = 1024, in.pp.BackBufferHeight = 768;
    _DXUTMatchOptions o{};
    o.eResolution = DXUTMT_PRESERVE_INPUT;
    o.eWindowed = DXUTMT_PRESERVE_INPUT; // full screen wanted
    D3DDISPLAYMODE desktop = m_d3d.adapters[0].desktop;
    EngDeviceDX9MakeIdealSettings(&in, &o, desktop, &ideal);
    for (_DxutEnumDeviceSettingsCombo *c : Combos(0))
    {
        // The sum below holds just for full-screen combinations with the desktop's back buffer
        // format; others would lose the weights for windowed mode or back buffer.
        if (c->Windowed || c->BackBufferFormat != D3DFMT_X8R8G8B8)
            continue;
        // adapter 1000, device type 100, hardware 0.1, windowed 10, adapter format 1 + desktop 0.1,
        // hardware T&L 1 + 0.1, mode size 1, back buffer 1 + 0.1, multisample 1, depth D32 not listed,
        // refresh 0 not listed, interval default listed 1.
        EXPECT_NEAR(EngDeviceDX9RankSettingsCombo(c, &ideal, &desktop), 1116.4f, 1e-3);
    }
}

TEST_F(EnumerationTest, AdaptersWithTheSameDescriptionGetTheirOrdinal)
{
    struct Case
    {
        const char *first, *second;
        const char *want_first, *want_second;
    };
    // Descriptions are compared without regard to case, yet each keeps its own spelling in front
    // of the number. The second pair differs in its last letter, so no number is added.
    const Case cases[] = {
        {"Card", "CARD", "Card (#0)", "CARD (#1)"},
        {"Card A", "Card B", "Card A", "Card B"},
    };
    for (const Case &c : cases)
    {
        FakeAdapter a = AdapterWithModes({{1024, 768, 60, D3DFMT_X8R8G8B8}});
        m_d3d.adapters = {a, a};
        m_d3d.adapters[0].description = c.first;
        m_d3d.adapters[1].description = c.second;
        // Enumerates anew for each case within one test, so the second round also shows that no
        // names are left over from the first.
        Enumerate();
        EXPECT_STREQ(Adapter(0)->szUniqueDescription, c.want_first);
        EXPECT_STREQ(Adapter(1)->szUniqueDescription, c.want_second);
    }
}

TEST_F(EnumerationTest, CombinationsFollowModesAndBlending)
{
    // The first adapter has a 16-bit desktop and one 16-bit mode, which must give a full-screen
    // 16-bit combination. The second has no modes, so it can offer windowed combinations and
    // nothing else.
    FakeAdapter only16 = AdapterWithModes({{800, 600, 60, D3DFMT_R5G6B5}});
    only16.desktop.Format = D3DFMT_R5G6B5;
    FakeAdapter none = AdapterWithModes({});
    // A back buffer format that can't be blended must not appear in a combination, which the loop
    // over the second adapter checks.
    none.not_blendable = {D3DFMT_A8R8G8B8};
    m_d3d.adapters = {only16, none};
    Enumerate();
    bool full_16 = false;
    for (_DxutEnumDeviceSettingsCombo *c : Combos(0))
        if (!c->Windowed && c->AdapterFormat == D3DFMT_R5G6B5 && c->BackBufferFormat == D3DFMT_R5G6B5)
            full_16 = true;
    EXPECT_TRUE(full_16);
    for (_DxutEnumDeviceSettingsCombo *c : Combos(1))
    {
        EXPECT_TRUE(c->Windowed);
        EXPECT_NE(c->BackBufferFormat, D3DFMT_A8R8G8B8);
        // Windowed: never the intervals two and four, even where the device has them.
        for (int i = 0; i < c->presentIntervalList.GetNumElements(); i++)
        {
            UINT pi = *static_cast<UINT *>(c->presentIntervalList.GetElementData(i, sizeof(UINT)));
            EXPECT_NE(pi, D3DPRESENT_INTERVAL_TWO);
            EXPECT_NE(pi, D3DPRESENT_INTERVAL_FOUR);
        }
    }
    // Without this an empty list would pass the loop above unchecked.
    EXPECT_FALSE(Combos(1).empty());
}

TEST_F(EnumerationTest, ModesDifferingOnlyInRefreshAreBothListedLowerFirst)
{
    // Given with the higher rate first, so the order expected below can't come from merely keeping
    // the order of the input.
    m_d3d.adapters = {AdapterWithModes({{1024, 768, 75, D3DFMT_X8R8G8B8}, {1024, 768, 60, D3DFMT_X8R8G8B8}})};
    Enumerate();
    EngLinkedList *modes = &Adapter(0)->displayModeList;
    ASSERT_EQ(modes->GetNumElements(), 2);
    EXPECT_EQ(static_cast<D3DDISPLAYMODE *>(modes->GetElementData(0, sizeof(D3DDISPLAYMODE)))->RefreshRate,
              60u);
    EXPECT_EQ(static_cast<D3DDISPLAYMODE *>(modes->GetElementData(1, sizeof(D3DDISPLAYMODE)))->RefreshRate,
              75u);
}

TEST_F(EnumerationTest, NoAdaptersMeansNoCompatibleDevice)
{
    // Enumerating no adapters still succeeds, as Enumerate() asserts; it is the search afterwards
    // that reports the failure.
    Enumerate();
    HRESULT hr;
    Find(true, 640, 480, &hr);
    EXPECT_EQ(hr, DXUTERR_NOCOMPATIBLEDEVICES);
}

TEST(EnumerationBits, ChannelDepthAndStencilBitsOfFormats)
{
    struct Case
    {
        D3DFORMAT f;
        int channel, depth, stencil;
    };
    // The channel count is that of the colour channels, not of alpha: A2R10G10B10 gives 10. Where
    // they differ the smaller counts, so R5G6B5 gives 5 and not the 6 of green. Unused X bits
    // count for nothing, and a depth format has 0 channel bits, just as a colour format has 0
    // depth and stencil bits.
    const Case cases[] = {
        {D3DFMT_X8R8G8B8, 8, 0, 0},     {D3DFMT_R5G6B5, 5, 0, 0},   {D3DFMT_A4R4G4B4, 4, 0, 0},
        {D3DFMT_A2R10G10B10, 10, 0, 0}, {D3DFMT_D16, 0, 16, 0},     {D3DFMT_D15S1, 0, 15, 1},
        {D3DFMT_D24S8, 0, 24, 8},       {D3DFMT_D24X4S4, 0, 24, 4}, {D3DFMT_D32, 0, 32, 0},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(EngDeviceDX9GetColourChannelBits(c.f), c.channel) << c.f;
        EXPECT_EQ(EngDeviceDX9GetDepthBits(c.f), c.depth) << c.f;
        EXPECT_EQ(EngDeviceDX9GetStencilBits(c.f), c.stencil) << c.f;
    }
}

} // namespace
