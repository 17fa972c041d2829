/*
 * Defines the plain data that callers and the device layer pass to each other: 32-bit scalar
 * types, result codes, numbered options and records without behaviour. The numbers are Direct3D
 * 9's own, and different groups reuse the same ones, so a value has a meaning only together with
 * the parameter or field it is given to. Callers describe what they want with the enums, flags and
 * records; methods answer with an HRESULT and fill records through pointers, as LockRect takes a
 * RECT and fills a D3DLOCKED_RECT. The enums are fixed at 32 bits, so they turn into a DWORD
 * implicitly, but a DWORD needs a cast to become one of them.
 */
#pragma once
// The value types, constants and result codes of the 3D device layer. The names are the ones the
// engine's device code uses; the layer implements them on OpenGL 2.1 fixed function.
// How the device draws, file by file: platform/d3d9/README.md.

#include <cstdint>

// The widths are spelled out because long has 8 bytes on 64-bit Linux and macOS, while these types
// have 4 on every platform. HRESULT must stay signed: failure is told by its top bit, that is, by
// a negative value.
typedef int32_t HRESULT;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t BOOL;
typedef uint32_t ULONG;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef int32_t LONG;
// Packed as 0xAARRGGBB. On a little-endian processor 0xFF102030 lies in memory as 30 20 10 FF
// (blue, green, red, alpha), which is why VertexBuffer::ConvertedFor swaps bytes before OpenGL
// reads vertex colours.
typedef DWORD D3DCOLOR;

// Goes through uint32_t so that a code with its top bit set becomes a negative number with the
// same bits: 0x8876086C gives -2005530516.
#define D3D_MAKE_HRESULT(v) (static_cast<HRESULT>(static_cast<uint32_t>(v)))

// --- Result codes ---
constexpr HRESULT D3D_OK = 0;
constexpr HRESULT S_OK = 0;
// A success that is not zero: a test for >= 0 accepts it, a comparison with S_OK does not.
constexpr HRESULT S_FALSE = 1;
// The top bit is clear, so this is a success code too, unlike the 0x8876 codes below.
constexpr HRESULT D3DOK_NOAUTOGEN = D3D_MAKE_HRESULT(0x0876086F);
constexpr HRESULT E_NOTIMPL = D3D_MAKE_HRESULT(0x80004001);
constexpr HRESULT E_NOINTERFACE = D3D_MAKE_HRESULT(0x80004002);
constexpr HRESULT E_FAIL = D3D_MAKE_HRESULT(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = D3D_MAKE_HRESULT(0x8007000E);
constexpr HRESULT E_INVALIDARG = D3D_MAKE_HRESULT(0x80070057);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = D3D_MAKE_HRESULT(0x8876017C);
constexpr HRESULT D3DERR_WASSTILLDRAWING = D3D_MAKE_HRESULT(0x8876021C);
constexpr HRESULT D3DERR_DRIVERINTERNALERROR = D3D_MAKE_HRESULT(0x88760827);
constexpr HRESULT D3DERR_NOTFOUND = D3D_MAKE_HRESULT(0x88760866);
constexpr HRESULT D3DERR_DEVICELOST = D3D_MAKE_HRESULT(0x88760868);
constexpr HRESULT D3DERR_DEVICENOTRESET = D3D_MAKE_HRESULT(0x88760869);
constexpr HRESULT D3DERR_NOTAVAILABLE = D3D_MAKE_HRESULT(0x8876086A);
constexpr HRESULT D3DERR_INVALIDCALL = D3D_MAKE_HRESULT(0x8876086C);

// --- Formats ---
enum D3DFORMAT : uint32_t
{
    // Names list the channels from the highest bits down, so on a little-endian processor A8R8G8B8
    // is stored blue first and A8B8G8R8 red first. X marks bits that carry no alpha.
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_R3G3B2 = 27,
    D3DFMT_A8 = 28,
    D3DFMT_A8R3G3B2 = 29,
    D3DFMT_X4R4G4B4 = 30,
    D3DFMT_A2B10G10R10 = 31,
    D3DFMT_A8B8G8R8 = 32,
    D3DFMT_X8B8G8R8 = 33,
    D3DFMT_A2R10G10B10 = 35,
    D3DFMT_A16B16G16R16 = 36,
    D3DFMT_L8 = 50,
    D3DFMT_A8L8 = 51,
    D3DFMT_D16_LOCKABLE = 70,
    D3DFMT_D32 = 71,
    D3DFMT_D15S1 = 73,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D24X4S4 = 79,
    D3DFMT_D16 = 80,
    D3DFMT_D32F_LOCKABLE = 82,
    D3DFMT_D24FS8 = 83,
    // Not a running number but the characters D, X, T, 1 packed with the first in the lowest byte:
    // 0x31545844.
    D3DFMT_DXT1 = 827611204,
};

enum D3DDEVTYPE : uint32_t
{
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
    D3DDEVTYPE_SW = 3,
};

enum D3DMULTISAMPLE_TYPE : uint32_t
{
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_NONMASKABLE = 1,
    D3DMULTISAMPLE_2_SAMPLES = 2,
    D3DMULTISAMPLE_16_SAMPLES = 16,
};

enum D3DSWAPEFFECT : uint32_t
{
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
};

enum D3DPOOL : uint32_t
{
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
};

enum D3DRESOURCETYPE : uint32_t
{
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_TEXTURE = 3,
};

constexpr UINT D3DADAPTER_DEFAULT = 0;
constexpr UINT D3D_SDK_VERSION = 32;

constexpr DWORD D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr DWORD D3DPRESENT_INTERVAL_ONE = 1;
constexpr DWORD D3DPRESENT_INTERVAL_TWO = 2;
// These are bits, not counts, so that a set of them fits in D3DCAPS9::PresentationIntervals: three
// is 4 and four is 8.
constexpr DWORD D3DPRESENT_INTERVAL_THREE = 4;
constexpr DWORD D3DPRESENT_INTERVAL_FOUR = 8;
constexpr DWORD D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;
constexpr DWORD D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL = 2;

constexpr DWORD D3DCREATE_PUREDEVICE = 0x10;
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

constexpr DWORD D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
// Reported in DevCaps; the bit that asks for such a device at creation is D3DCREATE_PUREDEVICE, a
// different number.
constexpr DWORD D3DDEVCAPS_PUREDEVICE = 0x100000;

constexpr DWORD D3DUSAGE_RENDERTARGET = 0x1;
constexpr DWORD D3DUSAGE_DEPTHSTENCIL = 0x2;
constexpr DWORD D3DUSAGE_WRITEONLY = 0x8;
constexpr DWORD D3DUSAGE_DYNAMIC = 0x200;
// The generated levels stay hidden from the caller: Texture::GetLevelCount returns 1 with or
// without this flag.
constexpr DWORD D3DUSAGE_AUTOGENMIPMAP = 0x400;
constexpr DWORD D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING = 0x80000;

// VertexBuffer::Lock does not look at these flags: it hands out the same storage, old contents
// included, even for a discard.
constexpr DWORD D3DLOCK_READONLY = 0x10;
constexpr DWORD D3DLOCK_NOOVERWRITE = 0x1000;
constexpr DWORD D3DLOCK_DISCARD = 0x2000;

constexpr DWORD D3DCLEAR_TARGET = 1;
constexpr DWORD D3DCLEAR_ZBUFFER = 2;
constexpr DWORD D3DCLEAR_STENCIL = 4;

// --- Flexible vertex formats ---
constexpr DWORD D3DFVF_POSITION_MASK = 0x400E;
// The position kinds are values under D3DFVF_POSITION_MASK, so mask first and compare. For 0x142
// the mask leaves 0x2 (XYZ), 0x40 is the diffuse colour and 0x100 is one set of texture
// coordinates.
constexpr DWORD D3DFVF_XYZ = 0x2;
constexpr DWORD D3DFVF_XYZRHW = 0x4;
constexpr DWORD D3DFVF_NORMAL = 0x10;
constexpr DWORD D3DFVF_DIFFUSE = 0x40;
constexpr DWORD D3DFVF_SPECULAR = 0x80;
constexpr DWORD D3DFVF_TEXCOUNT_MASK = 0xF00;
// The texture field holds a count, not flags: two sets are 0x200, and shifting the masked value
// right by 8 gives the number.
constexpr DWORD D3DFVF_TEX1 = 0x100;

enum D3DPRIMITIVETYPE : uint32_t
{
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

enum D3DTRANSFORMSTATETYPE : uint32_t
{
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0 = 16,
    D3DTS_WORLD = 256,
};

// --- Render states ---
enum D3DRENDERSTATETYPE : uint32_t
{
    // The numbers have gaps and reach 174, so an array indexed directly by state needs at least
    // 175 entries.
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_SHADEMODE = 9,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_DITHERENABLE = 26,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_TEXTUREFACTOR = 60,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_COLORVERTEX = 141,
    D3DRS_LOCALVIEWER = 142,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_DIFFUSEMATERIALSOURCE = 145,
    D3DRS_SPECULARMATERIALSOURCE = 146,
    D3DRS_AMBIENTMATERIALSOURCE = 147,
    D3DRS_EMISSIVEMATERIALSOURCE = 148,
    D3DRS_MULTISAMPLEANTIALIAS = 161,
    D3DRS_SCISSORTESTENABLE = 174,
};

constexpr DWORD D3DZB_FALSE = 0;
constexpr DWORD D3DZB_TRUE = 1;
constexpr DWORD D3DFILL_POINT = 1;
constexpr DWORD D3DFILL_WIREFRAME = 2;
constexpr DWORD D3DFILL_SOLID = 3;
constexpr DWORD D3DSHADE_FLAT = 1;
constexpr DWORD D3DSHADE_GOURAUD = 2;
constexpr DWORD D3DMCS_MATERIAL = 0;
constexpr DWORD D3DMCS_COLOR1 = 1;
constexpr DWORD D3DMCS_COLOR2 = 2;

// Numbering starts at 1, so a zeroed variable names no factor. SRCALPHA with INVSRCALPHA is the
// usual transparency: an alpha of 0.25 gives a quarter of the source plus three quarters of the
// destination.
enum D3DBLEND : uint32_t
{
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
};

// Names the winding that is thrown away, not the one that counts as the front.
enum D3DCULL : uint32_t
{
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3,
};

// In the same order as OpenGL's comparisons, which run from GL_NEVER (0x0200) to GL_ALWAYS
// (0x0207): LESSEQUAL, 4, corresponds to 0x0203, GL_LEQUAL. Reordering would break that match.
enum D3DCMPFUNC : uint32_t
{
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

// --- Texture stages and samplers ---
enum D3DTEXTURESTAGESTATETYPE : uint32_t
{
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
};

// Each operation combines the stage's two arguments. ADDSIGNED is their sum less 0.5, and the
// BLEND operations weigh the first by the named alpha and the second by one minus it.
enum D3DTEXTUREOP : uint32_t
{
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
    D3DTOP_ADDSIGNED = 8,
    D3DTOP_SUBTRACT = 10,
    D3DTOP_BLENDDIFFUSEALPHA = 12,
    D3DTOP_BLENDTEXTUREALPHA = 13,
};

constexpr DWORD D3DTA_DIFFUSE = 0;
constexpr DWORD D3DTA_CURRENT = 1;
constexpr DWORD D3DTA_TEXTURE = 2;
constexpr DWORD D3DTA_TFACTOR = 3;
// The source is in the low four bits; Direct3D keeps modifiers above them, so mask before
// comparing with a D3DTA value.
constexpr DWORD D3DTA_SELECTMASK = 0xF;

enum D3DSAMPLERSTATETYPE : uint32_t
{
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    D3DSAMP_MIPFILTER = 7,
};

// MINFILTER and MIPFILTER are separate here but one setting in OpenGL: LINEAR with a mip filter of
// POINT is GL_LINEAR_MIPMAP_NEAREST, and a mip filter of NONE samples the first level alone.
enum D3DTEXTUREFILTERTYPE : uint32_t
{
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
};

constexpr DWORD D3DTADDRESS_WRAP = 1;
constexpr DWORD D3DTADDRESS_MIRROR = 2;
constexpr DWORD D3DTADDRESS_CLAMP = 3;

enum D3DLIGHTTYPE : uint32_t
{
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};

enum D3DQUERYTYPE : uint32_t
{
    D3DQUERYTYPE_EVENT = 8,
};
// Query::Issue flushes and marks the query as issued when this bit is set; without it the call
// changes nothing.
constexpr DWORD D3DISSUE_END = 1;
constexpr DWORD D3DGETDATA_FLUSH = 1;

enum D3DBACKBUFFER_TYPE : uint32_t
{
    D3DBACKBUFFER_TYPE_MONO = 0,
};

// --- Records ---
struct RECT
{
    // Right and bottom lie just outside the rectangle: {10, 20, 30, 25} is 20 wide and 5 high.
    LONG left, top, right, bottom;
};

struct D3DRECT
{
    LONG x1, y1, x2, y2;
};

struct D3DVECTOR
{
    float x, y, z;
};

struct D3DCOLORVALUE
{
    float r, g, b, a;
};

// 4x4 floats, row-major, for row vectors: a point is transformed as row x matrix; the
// translation is in _41, _42, _43.
struct D3DMATRIX
{
    // Two views of the same 16 floats: _43 is m[3][2], the float at index 14. OpenGL's
    // column-major matrices for column vectors also keep the translation at 12 to 14, so the
    // memory order agrees without a transpose.
    union
    {
        struct
        {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};

struct D3DVIEWPORT9
{
    // Y counts down from the top of the target, while glViewport counts up from the bottom: in a
    // target 600 high, Y 100 and Height 200 become 600 - 100 - 200 = 300.
    DWORD X, Y, Width, Height;
    float MinZ, MaxZ;
};

struct D3DMATERIAL9
{
    D3DCOLORVALUE Diffuse, Ambient, Specular, Emissive;
    float Power;
};

struct D3DLIGHT9
{
    D3DLIGHTTYPE Type;
    D3DCOLORVALUE Diffuse, Specular, Ambient;
    D3DVECTOR Position;
    D3DVECTOR Direction;
    float Range, Falloff;
    // Light at distance d is divided by Attenuation0 + Attenuation1 * d + Attenuation2 * d * d:
    // with 1, 0 and 0.25, a distance of 2 halves it.
    float Attenuation0, Attenuation1, Attenuation2;
    float Theta, Phi;
};

struct D3DDISPLAYMODE
{
    UINT Width, Height, RefreshRate;
    D3DFORMAT Format;
};

struct D3DADAPTER_IDENTIFIER9
{
    char Driver[512];
    char Description[512];
    char DeviceName[32];
    DWORD VendorId, DeviceId, SubSysId, Revision;
};

// The capabilities the engine reads. The layer fills every field it declares.
struct D3DCAPS9
{
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD Caps, Caps2, Caps3;
    DWORD PresentationIntervals;
    DWORD DevCaps;
    DWORD PrimitiveMiscCaps, RasterCaps, ZCmpCaps, SrcBlendCaps, DestBlendCaps, AlphaCmpCaps;
    DWORD TextureCaps, TextureFilterCaps, TextureAddressCaps;
    DWORD MaxTextureWidth, MaxTextureHeight;
    DWORD MaxTextureBlendStages, MaxSimultaneousTextures;
    DWORD MaxActiveLights;
    DWORD MaxStreams;
    DWORD MaxPrimitiveCount;
};

struct D3DPRESENT_PARAMETERS
{
    UINT BackBufferWidth, BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    // A pointer to a type named here for the first time: the header needs no definition of it.
    struct Win32WindowRecord *hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

struct D3DSURFACE_DESC
{
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    UINT Width, Height;
};

struct D3DLOCKED_RECT
{
    // Bytes from one row to the next, which can exceed the bytes of a row's pixels, so step by
    // this and not by the width. With 4-byte pixels and a pitch of 1024, column 5 of row 3 is 3 *
    // 1024 + 5 * 4 = 3092 bytes from pBits.
    int Pitch;
    // Not to be used after UnlockRect: a texture may then let go of the memory it points to.
    void *pBits;
};
