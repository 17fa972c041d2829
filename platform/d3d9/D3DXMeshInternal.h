#pragma once
// Shared between the mesh object and the model reader of the 3D layer: where each part of a
// vertex lies in a layout, and the making of an empty mesh for the reader to fill.

#include "platform/d3d9/D3DXMesh.h"

// The byte offsets of a vertex layout's parts (-1: not in it) and its size.
struct D3DXFvfLayout
{
    int size = 0;
    int normal = -1, diffuse = -1, specular = -1, tex = -1;
    int tex_sets = 0;
};

D3DXFvfLayout D3DXDecodeFvfLayout(DWORD fvf);

// A mesh of the layout fvf with vertices vertices and faces triangles, every byte 0 (its vertices,
// 16-bit indices and face attributes written through its locks); null when memory runs out.
ID3DXMesh *D3DXMakeMesh(DWORD options, DWORD fvf, IDirect3DDevice9 *device, DWORD vertices, DWORD faces);
