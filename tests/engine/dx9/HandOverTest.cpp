// A frame of many draws that each change the texture or a state is handed to OpenGL in parts as it
// is sent, so that OpenGL does not hold the drawing state of every one of them until the frame
// ends; a frame whose draws share their state is not. Either way the picture is the frame's.

#include "tests/engine/dx9/DX9TestSupport.h"

#include <vector>

namespace
{
struct Vertex
{
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

// How a frame's draws follow one another.
enum class Turns
{
    TEXTURES,       // two textures taking turns
    ALPHA_TEST,     // the alpha test switched on and off in turns (every pixel passes it)
    TEXTURE_AGAIN,  // one texture, set again before each draw
    VERTICES_ALONE, // one texture, set once: only the vertices change
};

struct HandOverCase
{
    const char *what;
    Turns turns;
    bool handed_over;
};

const HandOverCase CASES[] = {
    {"two textures taking turns", Turns::TEXTURES, true},
    {"the alpha test on and off in turns", Turns::ALPHA_TEST, true},
    {"one texture set again before each draw", Turns::TEXTURE_AGAIN, false},
    {"one texture, only the vertices change", Turns::VERTICES_ALONE, false},
};

constexpr int COLUMNS = 16, ROWS = 15, CELLS = COLUMNS * ROWS; // cells of 10 x 8 pixels
constexpr D3DCOLOR HALF_GREY = 0xFF808080;

D3DCOLOR CellColour(int cell, int changed_cell)
{
    if (cell == changed_cell)
        return 0xFF10F010;
    return 0xFF000000 | static_cast<D3DCOLOR>((cell * 7) % 256) << 16 |
           static_cast<D3DCOLOR>((cell * 13) % 256) << 8 | 0xC8;
}

// The texture's texel modulating the cell's colour.
D3DCOLOR Modulated(D3DCOLOR c, D3DCOLOR texel)
{
    auto channel = [&](int shift)
    { return static_cast<D3DCOLOR>(((c >> shift) & 0xFF) * ((texel >> shift) & 0xFF) / 255) << shift; };
    return 0xFF000000 | channel(16) | channel(8) | channel(0);
}

class HandOverTest : public DX9DeviceFixture
{
protected:
    void SetUp() override
    {
        DX9DeviceFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MakeTexture(&m_white, 0xFFFFFFFF);
        MakeTexture(&m_grey, HALF_GREY);
    }
    void TearDown() override
    {
        for (IDirect3DTexture9 *t : {m_white, m_grey})
            if (t)
                t->Release();
        DX9DeviceFixture::TearDown();
    }
    void MakeTexture(IDirect3DTexture9 **t, D3DCOLOR texel)
    {
        ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, t, nullptr), D3D_OK);
        D3DLOCKED_RECT lr;
        ASSERT_EQ((*t)->LockRect(0, &lr, nullptr, 0), D3D_OK);
        for (int i = 0; i < 16; i++)
            static_cast<D3DCOLOR *>(lr.pBits)[i] = texel;
        (*t)->UnlockRect(0);
    }
    IDirect3DTexture9 *CellTexture(Turns turns, int cell) const
    {
        return turns == Turns::TEXTURES && cell % 2 ? m_grey : m_white;
    }
    // One frame of a quad for each cell, presented; the cell changed_cell in a colour of its own.
    // The hand-overs it made.
    unsigned Frame(Turns turns, int changed_cell = -1)
    {
        unsigned before = 0, after = 0;
        EXPECT_TRUE(D3D9GetHandOverCount(m_device, &before));
        EXPECT_EQ(m_device->BeginScene(), D3D_OK);
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        m_device->SetRenderState(D3DRS_LIGHTING, 0);
        m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_device->SetRenderState(D3DRS_ZENABLE, 0);
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        m_device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        m_device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        m_device->SetRenderState(D3DRS_ALPHAREF, 0);
        m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        m_device->SetTexture(0, m_white);
        for (int cell = 0; cell < CELLS; cell++)
        {
            if (turns == Turns::TEXTURES || turns == Turns::TEXTURE_AGAIN)
                m_device->SetTexture(0, CellTexture(turns, cell));
            if (turns == Turns::ALPHA_TEST)
                m_device->SetRenderState(D3DRS_ALPHATESTENABLE, cell % 2);
            const float x = static_cast<float>(cell % COLUMNS * 10),
                        y = static_cast<float>(cell / COLUMNS * 8);
            const D3DCOLOR c = CellColour(cell, changed_cell);
            const Vertex v[4] = {{x, y, 0, 1, c, 0, 0},
                                 {x + 10, y, 0, 1, c, 1, 0},
                                 {x, y + 8, 0, 1, c, 0, 1},
                                 {x + 10, y + 8, 0, 1, c, 1, 1}};
            m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex));
        }
        EXPECT_EQ(m_device->EndScene(), D3D_OK);
        m_device->Present(nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(D3D9GetHandOverCount(m_device, &after));
        return after - before;
    }
    // Each cell's middle pixel in the presented picture against the colour drawn there.
    void ExpectCells(Turns turns, int changed_cell, const char *what)
    {
        IDirect3DSurface9 *bb = nullptr;
        ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
        D3DLOCKED_RECT lr;
        ASSERT_EQ(bb->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
        int wrong = 0;
        for (int cell = 0; cell < CELLS; cell++)
        {
            const int x = cell % COLUMNS * 10 + 5, y = cell / COLUMNS * 8 + 4;
            D3DCOLOR got;
            std::memcpy(&got, static_cast<const uint8_t *>(lr.pBits) + y * lr.Pitch + x * 4, 4);
            const D3DCOLOR texel = CellTexture(turns, cell) == m_grey ? HALF_GREY : 0xFFFFFFFF;
            const D3DCOLOR want = Modulated(CellColour(cell, changed_cell), texel);
            if (!ColourNear(got | 0xFF000000, want) && wrong++ < 3)
                ADD_FAILURE() << what << ": cell " << cell << " is " << std::hex << got << ", drawn " << want;
        }
        bb->UnlockRect();
        bb->Release();
        EXPECT_EQ(wrong, 0) << what;
    }
    IDirect3DTexture9 *m_white = nullptr, *m_grey = nullptr;
};
} // namespace

TEST_F(HandOverTest, DrawsThatChangeStateAreHandedOverInPartsAndThePictureStaysTheFrames)
{
    for (const HandOverCase &c : CASES)
    {
        SCOPED_TRACE(c.what);
        const unsigned handed = Frame(c.turns);
        ExpectCells(c.turns, -1, c.what);
        if (c.handed_over)
        {
            // Never the states of more than 32 differing draws held at once, nor a hand-over for
            // every few draws.
            EXPECT_GE(handed, static_cast<unsigned>(CELLS / 32));
            EXPECT_LE(handed, static_cast<unsigned>(CELLS / 8));
        }
        else
            EXPECT_EQ(handed, 0u) << "draws that share their state are held together";
        // One cell changed: drawn again in part, where only the draws that meet it are sent.
        unsigned partial_before = 0, partial_after = 0;
        ASSERT_TRUE(D3D9GetPartialFrameCount(m_device, &partial_before));
        Frame(c.turns, CELLS / 2);
        ASSERT_TRUE(D3D9GetPartialFrameCount(m_device, &partial_after));
        EXPECT_EQ(partial_after, partial_before + 1) << "one changed cell is drawn in part";
        ExpectCells(c.turns, CELLS / 2, c.what);
    }
}
