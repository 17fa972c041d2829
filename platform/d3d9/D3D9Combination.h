#ifndef PLATFORM_D3D9_D3D9COMBINATION_H
#define PLATFORM_D3D9_D3D9COMBINATION_H

// Software OpenGL builds and compiles a program for each combination of fixed-function states it
// meets (lighting and its lights, colour material, the vertex arrays, texture formats, ...). A
// draw whose states give the same picture as a simpler combination is sent as that combination,
// so that fewer programs are compiled.
// How the device draws, file by file: platform/d3d9/README.md.

#include "platform/d3d9/D3D9Types.h"

// The states of one transformed draw that decide its lighting.
struct D3D9LitDraw
{
    bool lighting;
    bool normals;        // the vertices carry normals (otherwise the normal is zero)
    bool vertex_colours; // the vertices carry a diffuse colour
    // The vertex colour stands in for the material's: 0 none, 1 diffuse, 2 ambient, 3 both.
    int colour_material;
    bool normalise;
    const D3DLIGHT9 *lights; // lights[i] valid where on[i]
    const bool *on;          // the lights that reach the draw
    int light_count;
    D3DMATERIAL9 material;
    D3DCOLOR ambient; // the scene's ambient light
};

// What reaches OpenGL for such a draw.
struct D3D9GLLighting
{
    bool lighting;     // OpenGL's lighting on
    bool colour_array; // the vertex colours are sent
    bool normal_array; // the normals are sent
    // Without lighting and without colours: the constant colour of every vertex.
    float colour[4];
};

// Lighting that comes to one colour for every vertex (no light can shine on a vertex without a
// normal or when no light is on, and the vertex colours are not used) is sent as that colour,
// unlit; vertex colours lighting does not use and normals nothing unlit uses are not sent.
D3D9GLLighting D3D9ChooseLighting(const D3D9LitDraw &draw);

// What stage 0 of a draw computes, from its operations and arguments (indexed as the stage's
// states, D3DTSS_COLOROP to D3DTSS_ALPHAARG2).
struct D3D9FirstStage
{
    DWORD states[8];
    bool texture_opaque; // the stage's texture has no alpha of its own (or none is bound)
    bool diffuse_opaque; // the colour every vertex brings is opaque
    bool factor_opaque;  // the texture factor is opaque
};

// True when a white opaque texture in stage 0 gives exactly the stage's colour and alpha without a
// texture: the vertex colour unchanged. An untextured draw then reaches OpenGL as a textured one
// of the same operations, one program for both.
bool D3D9WhiteTexturePassesColourOn(const DWORD stage_states[8]);

// True when stage 0 (the only stage that draws) comes to an alpha of 1 at every pixel: blending
// by that alpha then leaves the drawn colour as it is, so an opaque draw can share the program of
// the blended draws.
bool D3D9FirstStageAlphaIsOne(const D3D9FirstStage &stage);

// True for a texture format without alpha of its own: every texel samples an alpha of 1.
bool D3D9FormatIsOpaque(D3DFORMAT format);

// The alpha operation of a stage whose texture has an alpha of 1 at every texel, {operation,
// argument 1, argument 2} as the stage's D3DTSS_ALPHAOP to D3DTSS_ALPHAARG2: an argument times the
// texture's alpha, an argument selected and a blend by the texture's alpha all come to that
// argument, and are made the one form of them, that argument blended by the texture's alpha
// towards the texture's (the form of the draws of pictures with alpha), so that software OpenGL
// builds one program for all of them. Any other operation is left as it is.
void D3D9OpaqueTextureAlpha(DWORD alpha[3]);

#endif
