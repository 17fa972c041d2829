#pragma once
// What OpenGL's fixed-function state holds now, kept so that the replay sends only changes (see
// platform/d3d9/README.md).

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9Record.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace d3d9gl
{

// --- Vertex layout of a flexible vertex format ---
struct VertexLayout
{
    bool rhw = false;
    bool normal = false;
    bool diffuse = false;
    bool specular = false;
    int tex_sets = 0;
    int pos_offset = 0, normal_offset = 0, diffuse_offset = 0, specular_offset = 0, tex_offset = 0;
    int size = 0;
};

VertexLayout DecodeFVF(DWORD fvf);
void SwapColourBytes(uint8_t *vertices, int count, int stride, int offset);
void ColourToFloats(D3DCOLOR c, float out[4]);
GLenum GLBlend(DWORD b);
GLenum GLCompare(DWORD c);
void GLFormat(D3DFORMAT f, GLint *internal, GLenum *format, GLenum *type);
int VertexCount(D3DPRIMITIVETYPE type, UINT n);
GLenum GLPrimitive(D3DPRIMITIVETYPE type);

struct FixedFunctionCache
{
    bool transforms_dirty = true; // the projection (or the viewport it depends on)
    bool modelview_dirty = true;
    bool gl_is_2d = false;
    bool lights_dirty = true;
    bool material_dirty = true;
    int gl_colour_material = -1;
    bool gl_specular_zeroed = false;
    GLuint bound_name[MAX_STAGES]{};
    bool unit_enabled[MAX_STAGES]{};
    bool coord_array_on[MAX_STAGES]{};
    int active_unit = 0;
    bool vertex_array_on = false, normal_array_on = false, colour_array_on = false;
    std::vector<uint8_t> packed; // the arrays of the draw being sent, packed
    // A white opaque texel that stands in for no texture (see ApplyStages), made at its first use.
    GLuint white = 0;
    GLint white_min = -1, white_mag = -1, white_wrap_s = -1, white_wrap_t = -1;
    bool white_on = false;        // stage 0 samples it in the draw being sent
    bool blend_as_opaque = false; // the draw being sent is opaque, sent blended (ApplyPipeline)
    int client_unit = 0;
    DWORD env_key[MAX_STAGES][6]{};
    bool env_valid[MAX_STAGES]{};
    bool gl_lighting = false;
};

} // namespace d3d9gl
