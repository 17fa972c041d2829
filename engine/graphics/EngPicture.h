#pragma once
// EngPicture: an animated, layered picture described by a JSON picture description (".ttx"): a
// list of texture files and a list of sets, each a sequence of stages shown one after another.
// A stage draws one texture in a rectangle of the picture's draw area with its own blending,
// alpha, fade-in and fade-out, pulsing alpha (throb), a transition of its rectangle towards an
// end rectangle or between random positions, rotation and scrolling texture coordinates.
//
// The picture owns its textures. They are device resources: CreateGraphics loads them once the
// device exists, DestroyGraphics drops them when it goes. Callers draw in the device's 2D mode,
// in which the -1..1 square fills the viewport.

#include "engine/core/EngGeometry.h"
#include "engine/core/EngTypes.h"

#include <vector>

class EngTexture;

// Asked for each texture's real file: folder (the entry's, else the picture's) and file name in,
// the file to load out. False or an empty answer: the texture is not loaded.
typedef char (*EngPictureFilenameCB)(const char *folder, const char *file_name, char *out, int out_size);
// The one global callback; null removes it.
void EngPictureSetFilenameCallback(EngPictureFilenameCB fn);

struct _EngPictureTexture
{
    char folder[512];
    char file_name[64];
    EngTexture *texture; // owned, null until created
};

// Position record: areas in fractions of the draw area (0..1 across it, y downwards).
struct _EngPictureStagePos
{
    _Dimension main_area;
    signed char trans_type; // 0 none, 1 loop, 2 back and forth, 3 eased back and forth, 4 random moves
    float trans_speeds[2];  // their product is the speed
    _Dimension end_area;
    _Dimension random_area;
};

struct _EngPictureStageRotation
{
    char on;
    signed char mode;
    float start_angle, end_angle; // degrees
    float speed;                  // degrees a second
    float speed_factor;
};

struct _EngPictureStageAlpha
{
    char show;
    float times[4]; // fade-in, fade-out, visible, hidden tail (seconds)
    float level;
    signed char blend_type;
    char throb_on;
    float throb_min_level, throb_speed, throb_mult;
};

struct _EngPictureStageTexCoords
{
    char use_default; // 0, 0 to tile x, tile y
    float left, top, right, bottom;
    float tile_x, tile_y;
    char move;
    float speed_x, speed_y;
};

struct _EngPictureStagePosVars
{
    float progress;
    signed char direction;
    _Dimension current_area;
    float random_x, random_y;
};

struct _EngPictureStageRotationVars
{
    float angle;
    float phase;
    signed char direction;
};

struct _EngPictureStageAlphaVars
{
    float duration;
    float times[4];
    float throb_value;
    float throb_phase;
};

struct _EngPictureStage
{
    EngInt32 check;   // 102
    EngInt32 tex_num; // -1 none
    // On a stage other than the first of a set of several: use the first stage's position [0],
    // rotation [1], alpha [2] and texture coordinates [3] instead of its own.
    char locks[4];
    _EngPictureStagePos pos;
    _EngPictureStageRotation rotation;
    _EngPictureStageAlpha alpha;
    _EngPictureStageTexCoords tc;
    _EngPictureStagePosVars pos_vars;
    _EngPictureStageRotationVars rotation_vars;
    _EngPictureStageAlphaVars alpha_vars;
    float tc_current[4]; // left, top, right, bottom
};

struct _EngPictureSet
{
    char check; // 101
    char name[32];
    std::vector<_EngPictureStage> stages;
    EngInt32 current_stage;
    double start_time; // of the current stage, the engine's current time
};

class EngPicture
{
public:
    EngPicture();
    ~EngPicture();
    EngPicture(const EngPicture &) = delete;
    EngPicture &operator=(const EngPicture &) = delete;

    void Reset();
    void Destroy();
    void DestroySets();
    // Reads folder/name (".ttx" added with add_extension). A failed load leaves an empty picture.
    bool LoadFromFile(const char *folder, const char *name, char add_extension);
    bool SetPath(const char *folder);
    const char *GetPath() const { return m_path; }
    bool CreateGraphics();
    void DestroyGraphics();
    bool AreGraphicsCreated() const { return m_graphics_created != 0; }
    // Advances every set by frames x the main loop's frame period.
    void Tick(float frames);
    // True when no set changes with time (no stages taking turns, no moving, turning, throbbing
    // or scrolling stage): the picture draws the same at every tick.
    bool IsStill() const;
    void DrawSet(int set, float alpha);
    void DrawAllSets();
    void DrawAllSetsWithAlpha(float alpha);
    void SetDrawArea(const _Dimension *area);
    void SetDrawAreaValues(float x, float y, float w, float h);
    const _Dimension &GetDrawArea() const { return m_draw_area; }

    int GetNumTextures() const { return m_textures ? m_texture_count : 0; }
    int GetNumSets() const { return static_cast<int>(m_sets.size()); }
    _EngPictureTexture *GetTexture(int i);
    _EngPictureSet *GetSet(int i);
    void ResetSetVars(int set);

    // --- Internal steps ---
    _EngPictureTexture *AllocTexture();
    _EngPictureSet *AddSet();
    _EngPictureStage *AddStage(_EngPictureSet *set);
    bool IsSetOk(const _EngPictureSet *set, char allow_empty);
    void ClearSetStages(_EngPictureSet *set);
    void ResetStageVars(_EngPictureStage *stage);
    void ResetStageTimeVars(_EngPictureStage *stage);
    void ResetTextureCoordinates(_EngPictureStage *stage);
    void MoveToNextRandomPosition(const _EngPictureStagePos *pos, _EngPictureStagePosVars *vars);
    void TickCalcStageTransArea(const _EngPictureStagePos *pos, _EngPictureStagePosVars *vars,
                                float throb_value);

    // The records a stage uses (its own or, by its locks, the set's first stage's).
    static _EngPictureStage *PosStage(_EngPictureSet *set, int stage);
    static _EngPictureStage *RotationStage(_EngPictureSet *set, int stage);
    static _EngPictureStage *AlphaStage(_EngPictureSet *set, int stage);
    static _EngPictureStage *TexCoordStage(_EngPictureSet *set, int stage);
    // The alpha a stage is drawn with at the current time before its level and throb (the fades
    // of sets of several stages).
    static float FadedAlpha(const _EngPictureSet *set, float alpha);

private:
    bool ReadStage(const void *json_object, _EngPictureStage *stage, bool is_layer);
    bool IsTextureNeeded(int tex_num);

    char *m_path;
    char m_graphics_created;
    _EngPictureTexture *m_textures;
    EngInt32 m_texture_count;
    std::vector<_EngPictureSet> m_sets;
    _Dimension m_draw_area;
};
