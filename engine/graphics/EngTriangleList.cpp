/*
 * Forwards the portable triangle-list calls to the Direct3D 9 half while eng_main_device_type is
 * ENG_DEVICE_TYPE_DX9. The type is looked up afresh on each call and not stored in the list. On
 * another device type Create returns false, and the setters and drawing calls do nothing.
 * Construction and destruction skip that test.
 */
#include "engine/graphics/EngTriangleList.h"

#include "engine/core/EngProgram.h"

EngTriangleList::EngTriangleList()
{
    // The class gives its fields no initialisers, so this runs whatever the device type is.
    InitVariables_DX9();
}

EngTriangleList::~EngTriangleList()
{
    Destroy();
}

bool EngTriangleList::IsDX9() const
{
    return eng_main_device_type == ENG_DEVICE_TYPE_DX9;
}

bool EngTriangleList::Create(_EngTriangleListType type, EngTexture *texture, unsigned count)
{
    // The && stops on another device type, so Create_DX9 is not reached and the result is false.
    return IsDX9() && Create_DX9(type, texture, count);
}

void EngTriangleList::SetPositions(unsigned t, float x0, float y0, float z0, float x1, float y1, float z1,
                                   float x2, float y2, float z2)
{
    if (IsDX9())
        SetPositions_DX9(t, x0, y0, z0, x1, y1, z1, x2, y2, z2);
}

void EngTriangleList::SetPositions2d(unsigned t, float x0, float y0, float z0, float x1, float y1, float z1,
                                     float x2, float y2, float z2)
{
    if (IsDX9())
        SetPositions2d_DX9(t, x0, y0, z0, x1, y1, z1, x2, y2, z2);
}

void EngTriangleList::SetNormals(unsigned t, float x0, float y0, float z0, float x1, float y1, float z1,
                                 float x2, float y2, float z2)
{
    if (IsDX9())
        SetNormals_DX9(t, x0, y0, z0, x1, y1, z1, x2, y2, z2);
}

void EngTriangleList::SetTextureCoordinates(unsigned t, float u0, float v0, float u1, float v1, float u2,
                                            float v2)
{
    if (IsDX9())
        SetTextureCoordinates_DX9(t, u0, v0, u1, v1, u2, v2);
}

void EngTriangleList::SetColour(unsigned t, float r, float g, float b, float a)
{
    if (IsDX9())
        SetColour_DX9(t, r, g, b, a);
}

void EngTriangleList::SetColourFromColour(unsigned t, const _ColourRGBA *colour)
{
    if (!IsDX9())
        return;
    // Null is resolved here, so SetColour_DX9 receives plain floats in either case.
    if (colour)
        SetColour_DX9(t, colour->r, colour->g, colour->b, colour->a);
    else
        SetColour_DX9(t, 1, 1, 1, 1);
}

void EngTriangleList::SetCornerColour(unsigned t, int corner, const _ColourRGBA *colour)
{
    // Unlike in SetColourFromColour, a null colour is passed on as it is.
    if (IsDX9())
        SetCornerColour_DX9(t, corner, colour);
}

void EngTriangleList::Draw()
{
    if (IsDX9())
        Draw_DX9();
}

void EngTriangleList::BeginDrawParts()
{
    if (IsDX9())
        BeginDrawParts_DX9();
}

void EngTriangleList::DrawPart(unsigned first, unsigned count)
{
    if (IsDX9())
        DrawPart_DX9(first, count);
}

void EngTriangleList::EndDrawParts()
{
    if (IsDX9())
        EndDrawParts_DX9();
}

void EngTriangleList::Destroy()
{
    // Made without the device test, so a list created under Direct3D 9 still reaches its clean-up
    // after the type has changed.
    Destroy_DX9();
}
