#pragma once
// EngXfile: a static model read from a ".x" model file, with one texture per material, an
// optional conversion of its vertices at load time, its bounding sphere and optimised copies
// of which the best is drawn. The portable members forward to the Direct3D 9 part
// (EngXfileDX9) when the main device type is Direct3D 9 and do nothing otherwise.
//
// Models are device resources: their owners destroy them with their other graphics objects and
// load them again afterwards.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"

#include <cstddef>

class EngXfile;
class EngXfileDX9;

// Conversion of the vertex data at load time; each field acts only when set.
struct _XfileConvert
{
    char negate_normal_x, negate_normal_y, negate_normal_z;
    char negate_position_x, negate_position_y, negate_position_z;
    // 0: rotate about z, then y, then x; otherwise about x, then y, then z.
    char rotation_order;
    char spare_0;
    float rotation_x, rotation_y, rotation_z; // radians; 0 skips that rotation
    char swap_position_yz;
    char swap_normal_yz;
    char swap_uv;
    char flip_u; // u becomes 1 - u
    char flip_v; // v becomes 1 - v
    char reverse_winding;
    char spare_1[2];
};
static_assert(offsetof(_XfileConvert, rotation_order) == 6 && offsetof(_XfileConvert, rotation_x) == 8 &&
                  offsetof(_XfileConvert, rotation_z) == 16 &&
                  offsetof(_XfileConvert, swap_position_yz) == 20 &&
                  offsetof(_XfileConvert, reverse_winding) == 25,
              "_XfileConvert layout");

// Asked for each material's texture file; a non-null result replaces the material's texture path.
typedef char *(*EngXfileTextureNameCB)(EngXfile *model, int material, char *folder, char *texture_file_name,
                                       void *context1, void *context2);

class EngXfile
{
public:
    EngXfile();
    ~EngXfile();
    EngXfile(const EngXfile &) = delete;
    EngXfile &operator=(const EngXfile &) = delete;

    void InitVariables();
    // Reads folder/file (or file without a folder), scaled by (sx, sy, sz) and converted when a
    // conversion is given. with_alpha and alpha_type are passed to every material texture load.
    bool LoadFromFile(const char *folder, const char *file, float sx, float sy, float sz,
                      const _XfileConvert *convert, char with_alpha, char alpha_type,
                      EngXfileTextureNameCB cb, void *context1, void *context2);
    bool SetMaterialTextureFromFile(int material, const char *file, char with_alpha, char alpha_type,
                                    char only_if_loaded);
    // Draws the best optimised copy: vertex cache, else strip order, else attribute order.
    void Draw();
    void Destroy();

    EngXfileDX9 *GetDX9() const { return m_dx9; }
    bool IsLoaded() const;
    // The bounding sphere of the loaded (converted) vertices; false when nothing is loaded.
    bool GetBoundingSphere(_Vector3d *centre, float *radius) const;

private:
    bool IsDX9() const;

    EngXfileDX9 *m_dx9;
};
