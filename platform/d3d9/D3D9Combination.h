#ifndef PLATFORM_D3D9_D3D9COMBINATION_H
#define PLATFORM_D3D9_D3D9COMBINATION_H

// Software OpenGL builds and compiles a program for each combination of fixed-function states it
// meets (lighting and its lights, colour material, the vertex arrays, texture formats, ...). A
// draw whose states give the same picture as a simpler combination is sent as that combination,
// so that fewer programs are compiled.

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

#endif
