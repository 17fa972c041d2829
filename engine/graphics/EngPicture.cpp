/*
 * Loads a picture description from JSON, animates it over time and owns the textures it names. A
 * load fills a flat texture list and a list of sets made of stages, and stages refer to textures
 * by index. Tick picks the current stage of a set from the clock, then advances its position,
 * rotation, alpha throb and texture scrolling, writing into the stage's running variables and
 * leaving the loaded parameters alone. A stage can borrow these groups from stage 0 through its
 * locks, so the running state may be shared between stages. Image files are opened by
 * CreateGraphics, which has to come after a load, because loading drops the graphics first.
 */
#include "engine/graphics/EngPicture.h"

#include "engine/core/EngDebug.h"
#include "engine/core/EngFile.h"
#include "engine/core/EngJson.h"
#include "engine/core/EngMain.h"
#include "engine/core/EngMath.h"
#include "engine/core/EngMemory.h"
#include "engine/core/EngMiscValues.h"
#include "engine/core/EngString.h"
#include "engine/graphics/EngTexture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <strings.h>

namespace
{

// Marker that AddSet writes and IsSetOk tests, to catch a pointer that does not lead to a set made
// here.
constexpr char kSetCheck = 101;
constexpr EngInt32 kStageCheck = 102;
constexpr float kPi = 3.14159265f;

// One callback shared by every picture. While it is set, CreateGraphics asks it for texture paths
// instead of joining folder and name itself.
EngPictureFilenameCB g_filename_cb = nullptr;

bool EndsWithNoCase(const char *s, const char *ending)
{
    // The length test comes first so that s + n - m cannot point before the string. For "a.png"
    // and ".png", n is 5 and m is 4, and the comparison starts at offset 1.
    size_t n = std::strlen(s), m = std::strlen(ending);
    return n >= m && strcasecmp(s + n - m, ending) == 0;
}

// A required string member, copied with at most size - 1 characters.
void ReadRequiredString(const EngJsonObject &o, const char *key, char *out, size_t size)
{
    // A missing key or a value that is not a string throws here, and LoadFromFile catches it and
    // gives up the load.
    const std::string &s = o.at(key).get_ref<const std::string &>();
    std::snprintf(out, size, "%s", s.c_str());
}

float ReadRequiredNumber(const EngJsonObject &o, const char *key)
{
    const EngJsonObject &v = o.at(key);
    // Tested by hand so that the error names the key. A JSON true or false does not count as a
    // number.
    if (!v.is_number())
        throw std::runtime_error(std::string("[json.exception.type_error] \"") + key + "\" is not a number");
    return v.get<float>();
}

// A required byte: missing or not a number fails the load.
char ReadRequiredChar(const EngJsonObject &o, const char *key)
{
    // A missing key throws in at and a wrong type throws below, so the helper is reached only with
    // a number.
    if (!o.at(key).is_number())
        throw std::runtime_error(std::string("[json.exception.type_error] \"") + key + "\" is not a number");
    char c = 0;
    EngJsonGetCharFromObject(o, key, &c);
    return c;
}

// Optional reads: a missing key keeps the default (the JSON helper logs why).
void ReadChar(const EngJsonObject &o, const char *key, char *out)
{
    // Reads into a copy and stores it only on success, so a failed read cannot disturb the
    // caller's default.
    char v = *out;
    if (EngJsonGetCharFromObject(o, key, &v))
        *out = v;
}

void ReadArea(const EngJsonObject &o, const char *key, _Dimension *out)
{
    EngJsonGetDimensionFromObject(o, key, out);
}

void ReadPair(const EngJsonObject &o, const char *key, float *a, float *b)
{
    // Seeded with the current pair, so if the read leaves v alone the same two values are written
    // back.
    _Vector2d v = {*a, *b};
    EngJsonGetVector2dFromObject(o, key, &v);
    *a = v.x;
    *b = v.y;
}

} // namespace

// Passing null returns CreateGraphics to building the paths itself.
void EngPictureSetFilenameCallback(EngPictureFilenameCB fn)
{
    g_filename_cb = fn;
}

EngPicture::EngPicture()
{
    // These members must be set before Reset, because it calls DestroySets, which reads the
    // texture list and its count.
    m_path = nullptr;
    m_graphics_created = 0;
    m_textures = nullptr;
    m_texture_count = 0;
    Reset();
}

EngPicture::~EngPicture()
{
    Destroy();
}

// Empties the picture and restores the default draw area. The path is kept, so a folder given to
// SetPath beforehand still serves a load that names no folder.
void EngPicture::Reset()
{
    DestroySets();
    m_graphics_created = 0;
    m_draw_area = {0, 0, 640, 480};
}

void EngPicture::Destroy()
{
    // Goes first because it nulls the texture pointers it deletes, so DestroySets does not meet
    // them again.
    DestroyGraphics();
    DestroySets();
    if (m_path)
        EngFree(m_path, 0, "EngPicture::Destroy");
    m_path = nullptr;
}

void EngPicture::DestroySets()
{
    // Textures still held (graphics not destroyed first) would be lost with the list.
    if (m_textures)
        for (int i = 0; i < m_texture_count; i++)
            if (m_textures[i].texture)
            {
                m_textures[i].texture->Unload();
                delete m_textures[i].texture;
            }
    // The list was grown with realloc, so it is freed as raw memory and no destructors run. That
    // is why the textures are deleted by hand above.
    std::free(m_textures);
    m_textures = nullptr;
    m_texture_count = 0;
    for (_EngPictureSet &s : m_sets)
        ClearSetStages(&s);
    m_sets.clear();
}

bool EngPicture::SetPath(const char *folder)
{
    // Checked before the old path is freed, so a refused folder leaves the previous one in force.
    if (folder && std::strlen(folder) > 512)
    {
        DebugError(ENG_FUNC, "Path too long");
        return false;
    }
    if (m_path)
        EngFree(m_path, 0, "EngPicture::SetPath");
    m_path = nullptr;
    // A null or empty folder just clears the path, and this counts as success.
    if (folder && *folder)
        m_path = EngMallocStringFromString(folder, 0, "EngPicture::SetPath");
    return true;
}

// --- Loading ---

_EngPictureTexture *EngPicture::AllocTexture()
{
    // Grows by one entry a call. The block may move, so pointers to earlier entries do not survive
    // another call; stages keep indices instead. On failure realloc leaves the old block intact
    // and m_textures still owns it.
    void *grown =
        std::realloc(m_textures, sizeof(_EngPictureTexture) * static_cast<size_t>(m_texture_count + 1));
    if (!grown)
    {
        if (m_textures)
            DebugError(ENG_FUNC, "No memory (realloc)");
        else
            DebugErrorCode(ENG_FUNC, 'OMEM');
        return nullptr;
    }
    m_textures = static_cast<_EngPictureTexture *>(grown);
    _EngPictureTexture *t = &m_textures[m_texture_count++];
    // Zeroing makes the texture pointer null, which DestroySets and CreateGraphics rely on to tell
    // whether a texture exists.
    std::memset(t, 0, sizeof(*t));
    return t;
}

_EngPictureSet *EngPicture::AddSet()
{
    try
    {
        m_sets.emplace_back();
    }
    catch (...)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return nullptr;
    }
    _EngPictureSet *s = &m_sets.back();
    s->check = kSetCheck;
    s->name[0] = 0;
    // The new set is the last one, hence the index. This also starts its clock at the current
    // time.
    ResetSetVars(GetNumSets() - 1);
    return s;
}

_EngPictureStage *EngPicture::AddStage(_EngPictureSet *set)
{
    if (!set)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return nullptr;
    }
    // Empty sets are allowed here, since a set has no stages until its first one is added.
    if (!IsSetOk(set, 1))
        return nullptr;
    _EngPictureStage stage;
    std::memset(&stage, 0, sizeof(stage));
    stage.check = kStageCheck;
    // -1 means no texture. The zero left by memset would have selected the first entry.
    stage.tex_num = -1;
    try
    {
        set->stages.push_back(stage);
    }
    catch (...)
    {
        DebugErrorCode(ENG_FUNC, 'OMEM');
        return nullptr;
    }
    return &set->stages.back();
}

bool EngPicture::IsSetOk(const _EngPictureSet *set, char allow_empty)
{
    if (!set)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return false;
    }
    // A wrong marker is reported with its value and the set is refused, before its stage list is
    // touched.
    if (set->check != kSetCheck)
    {
        DebugError(ENG_FUNC, "Check value is %d.", set->check);
        return false;
    }
    if (!allow_empty && set->stages.empty())
    {
        DebugError(ENG_FUNC, "No stages [%d].", static_cast<int>(set->stages.size()));
        return false;
    }
    return true;
}

void EngPicture::ClearSetStages(_EngPictureSet *set)
{
    if (!set)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    set->stages.clear();
    set->current_stage = 0;
}

// Fills a stage zeroed by AddStage, so an optional key that is missing leaves zero unless a
// default is set first. The textures must already be loaded, because the index is checked against
// their count.
bool EngPicture::ReadStage(const void *json_object, _EngPictureStage *stage, bool is_layer)
{
    const EngJsonObject &o = *static_cast<const EngJsonObject *>(json_object);
    // Required: throws (caught by the load) when missing or not a number.
    int tex = EngMathRoundFloat(ReadRequiredNumber(o, "TexNum"));
    // An index outside the list becomes -1. With 3 textures, 2 is kept and 3 turns into -1.
    stage->tex_num = tex < -1 || tex >= m_texture_count ? -1 : tex;
    if (!is_layer)
    {
        // Five numbers are read but only the first four are kept: position, rotation, alpha and
        // texture coordinates, in that order. A layer has a single stage, so it has no use for
        // locks.
        char locks[5] = {0, 0, 0, 0, 0};
        EngJsonReadNumbersFromObject(o, "Locks", &locks[0], &locks[1], &locks[2], &locks[3], &locks[4]);
        std::memcpy(stage->locks, locks, 4);
    }
    stage->pos.main_area = {0, 0, 1, 1};
    ReadArea(o, "Main Area", &stage->pos.main_area);
    char trans = 0;
    ReadChar(o, "Trans Type", &trans);
    // An unknown type is logged and treated as 0, no transition, and the load goes on.
    if (trans < 0 || trans > 4)
    {
        DebugError(ENG_FUNC, "Invalid trans type %d.", trans);
        trans = 0;
    }
    stage->pos.trans_type = trans;
    EngJsonReadNumbersFromObject(o, "Trans Speeds", &stage->pos.trans_speeds[0], &stage->pos.trans_speeds[1],
                                 nullptr, nullptr);
    ReadArea(o, "Trans End Area", &stage->pos.end_area);
    // Tested first, so a file without this area keeps the zeroed one and no read is tried.
    if (EngJsonDoesElementExistInObject(o, "Trans Random Area", 0))
        ReadArea(o, "Trans Random Area", &stage->pos.random_area);
    // Of the five flags read, only the first two are used.
    char rot_flags[5] = {0, 0, 0, 0, 0};
    EngJsonReadNumbersFromObject(o, "RotFlags", &rot_flags[0], &rot_flags[1], &rot_flags[2], &rot_flags[3],
                                 &rot_flags[4]);
    stage->rotation.on = rot_flags[0];
    stage->rotation.mode = rot_flags[1];
    EngJsonReadNumbersFromObject(o, "RotValues", &stage->rotation.start_angle, &stage->rotation.end_angle,
                                 &stage->rotation.speed, &stage->rotation.speed_factor);
    // Missing means 0, hidden, and a hidden stage does not cause its texture to be loaded.
    ReadChar(o, "Show", &stage->alpha.show);
    // Unlike the optional reads around it, this one throws when the key is missing, and so do the
    // throb values below.
    stage->alpha.level = ReadRequiredNumber(o, "Alpha Level");
    char blend = 0;
    ReadChar(o, "Alpha Blend Type", &blend);
    stage->alpha.blend_type = blend;
    if (!is_layer)
        EngJsonReadNumbersFromObject(o, "Alpha Times", &stage->alpha.times[0], &stage->alpha.times[1],
                                     &stage->alpha.times[2], &stage->alpha.times[3]);
    stage->alpha.throb_on = ReadRequiredChar(o, "Alpha Throb On");
    stage->alpha.throb_min_level = ReadRequiredNumber(o, "Alpha Throb Min Level");
    stage->alpha.throb_speed = ReadRequiredNumber(o, "Alpha Throb Speed");
    stage->alpha.throb_mult = ReadRequiredNumber(o, "Alpha Throb Mult");
    ReadChar(o, "TC Default", &stage->tc.use_default);
    // The four numbers are edges, not a position and a size: width holds the right edge and height
    // the bottom edge.
    _Dimension tc = {0, 0, 0, 0};
    ReadArea(o, "TC TC", &tc);
    stage->tc.left = tc.x;
    stage->tc.top = tc.y;
    stage->tc.right = tc.width;
    stage->tc.bottom = tc.height;
    ReadPair(o, "TC Tile", &stage->tc.tile_x, &stage->tc.tile_y);
    ReadChar(o, "TC Move", &stage->tc.move);
    ReadPair(o, "TC Speed", &stage->tc.speed_x, &stage->tc.speed_y);
    // Must stay last, as it derives the running state from the parameters read above.
    ResetStageVars(stage);
    return true;
}

bool EngPicture::LoadFromFile(const char *folder, const char *name, char add_extension)
{
    // Must precede Reset, which empties the texture list that DestroyGraphics walks.
    DestroyGraphics();
    Reset();
    if (!name || !*name)
    {
        DebugError(ENG_FUNC, "No filename");
        return false;
    }
    char path[1024];
    int n;
    if (folder && *folder)
    {
        // The folder is also remembered, because CreateGraphics uses it for textures that have no
        // folder of their own.
        SetPath(folder);
        n = std::snprintf(path, sizeof(path), "%s/%s%s", folder, name, add_extension ? ".ttx" : "");
    }
    else
        n = std::snprintf(path, sizeof(path), "%s%s", name, add_extension ? ".ttx" : "");
    // snprintf returns the length it wanted to write, so n at or above the buffer size means a
    // cut-off path. That is refused before the file is looked for.
    if (n < 0 || n >= static_cast<int>(sizeof(path)) || !EngFileExists(path, 0))
    {
        DebugError(ENG_FUNC, "File not found <%s>", path);
        DestroySets();
        return false;
    }
    m_draw_area = {0, 0, 640, 480};
    EngJsonObject root;
    if (!EngJsonReadObjectFromFile(root, path))
    {
        DestroySets();
        return false;
    }
    const bool has_sets = root.is_object() && root.contains("Sets");
    const bool has_layers = root.is_object() && root.contains("Layers");
    if (!has_sets && !has_layers)
    {
        DebugError(ENG_FUNC, "Needed elements not found file [%s]", name);
        return false;
    }
    // Any missing or mistyped required key inside throws. The handler drops the sets and textures
    // read so far, so a failed load does not leave a half-built list.
    try
    {
        ReadArea(root, "Draw Area", &m_draw_area);
        // Textures are read before the stages because ReadStage checks its index against the
        // finished count.
        for (const EngJsonObject &t : root.at("Textures"))
        {
            _EngPictureTexture *entry = AllocTexture();
            if (!entry)
            {
                DestroySets();
                return false;
            }
            ReadRequiredString(t, "Path", entry->folder, sizeof(entry->folder));
            ReadRequiredString(t, "Filename", entry->file_name, sizeof(entry->file_name));
        }
        // When a file has both lists, Sets wins and Layers is ignored.
        const EngJsonObject &list = has_sets ? root.at("Sets") : root.at("Layers");
        if (!list.is_array())
            throw std::runtime_error(std::string("[json.exception.type_error] \"") +
                                     (has_sets ? "Sets" : "Layers") + "\" is not an array");
        for (const EngJsonObject &s : list)
        {
            _EngPictureSet *set = AddSet();
            if (!set)
            {
                DestroySets();
                return false;
            }
            const int index = GetNumSets() - 1;
            ReadRequiredString(s, "Name", set->name, sizeof(set->name));
            // An empty name is replaced by a number counted from 0, so the first unnamed set
            // becomes "Set 0".
            if (!set->name[0])
                std::snprintf(set->name, sizeof(set->name), has_sets ? "Set %d" : "Layer %d", index);
            if (has_sets)
            {
                // An empty list is accepted. Such a set stays in place, but Tick skips it and
                // GetSet refuses it.
                for (const EngJsonObject &st : s.at("Stages"))
                {
                    _EngPictureStage *stage = AddStage(&m_sets[index]);
                    if (!stage)
                    {
                        DestroySets();
                        return false;
                    }
                    ReadStage(&st, stage, false);
                }
            }
            else
            {
                // A layer becomes a set with exactly one stage, read from the layer object itself,
                // so the rest of the class needs no separate case for layers.
                _EngPictureStage *stage = AddStage(&m_sets[index]);
                if (!stage)
                {
                    DestroySets();
                    return false;
                }
                ReadStage(&s, stage, true);
            }
        }
    }
    catch (const std::exception &e)
    {
        DebugError(ENG_FUNC, "json::Exception <%s>", e.what());
        DestroySets();
        return false;
    }
    // One step works out the animated values, such as the throb level, before the first draw.
    Tick(1);
    return true;
}

// --- State ---

void EngPicture::ResetSetVars(int set)
{
    if (set < 0 || set >= GetNumSets())
    {
        DebugError(ENG_FUNC, "Invalid set num %d (%d)", set, GetNumSets());
        return;
    }
    // Restarts the set at its first stage. Tick and FadedAlpha both measure from start_time, so
    // the two fields belong together.
    m_sets[set].current_stage = 0;
    m_sets[set].start_time = eng_main_current_time;
}

void EngPicture::ResetStageTimeVars(_EngPictureStage *stage)
{
    if (!stage)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    _EngPictureStageAlphaVars &a = stage->alpha_vars;
    std::memcpy(a.times, stage->alpha.times, sizeof(a.times));
    // The time a stage stays current, fades included. Times of 0.5, 0.5, 3 and 1 give 5.
    a.duration = a.times[0] + a.times[1] + a.times[2] + a.times[3];
}

void EngPicture::ResetTextureCoordinates(_EngPictureStage *stage)
{
    if (!stage)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    // By default the window starts at 0 and spans the tile count, so a tile_x of 2 runs from 0 to
    // 2. Otherwise the loaded edges are used as they are.
    if (stage->tc.use_default)
    {
        stage->tc_current[0] = 0;
        stage->tc_current[1] = 0;
        stage->tc_current[2] = stage->tc.tile_x;
        stage->tc_current[3] = stage->tc.tile_y;
    }
    else
    {
        stage->tc_current[0] = stage->tc.left;
        stage->tc_current[1] = stage->tc.top;
        stage->tc_current[2] = stage->tc.right;
        stage->tc_current[3] = stage->tc.bottom;
    }
}

void EngPicture::ResetStageVars(_EngPictureStage *stage)
{
    if (!stage)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    stage->pos_vars.progress = 0;
    stage->pos_vars.direction = 1;
    stage->pos_vars.current_area = stage->pos.main_area;
    stage->rotation_vars.angle = stage->rotation.start_angle;
    stage->rotation_vars.phase = 0;
    stage->rotation_vars.direction = 1;
    stage->alpha_vars.throb_value = 0;
    stage->alpha_vars.throb_phase = 0;
    ResetStageTimeVars(stage);
    ResetTextureCoordinates(stage);
    // Picks the first random position for type 4; without it the area would sit at the old values
    // until a throb cycle ends.
    MoveToNextRandomPosition(&stage->pos, &stage->pos_vars);
}

void EngPicture::MoveToNextRandomPosition(const _EngPictureStagePos *pos, _EngPictureStagePosVars *vars)
{
    if (!pos || !vars)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    if (pos->trans_type != 4)
        return;
    const _Dimension &r = pos->random_area;
    // The range stops short by the main size, so an area of that size stays inside. With x 100,
    // width 300 and a main width of 50, x falls between 100 and 350.
    vars->random_x = EngMiscRandFloatInRange(r.x, r.x + r.width - pos->main_area.width, 0);
    vars->random_y = EngMiscRandFloatInRange(r.y, r.y + r.height - pos->main_area.height, 0);
}

void EngPicture::TickCalcStageTransArea(const _EngPictureStagePos *pos, _EngPictureStagePosVars *vars,
                                        float throb_value)
{
    if (!pos || !vars)
    {
        DebugErrorCode(ENG_FUNC, 'BAPA');
        return;
    }
    switch (pos->trans_type)
    {
        case 1:
        case 2:
            EngMathLerpDimension(&pos->main_area, &pos->end_area, vars->progress, &vars->current_area);
            break;
        case 3:
        {
            // Cosine easing: slow near both ends, fastest in the middle. Progress 0.25 gives about
            // 0.146 and 0.5 gives 0.5.
            float e = (1 - std::cos(kPi * vars->progress)) / 2;
            EngMathLerpDimension(&pos->main_area, &pos->end_area, e, &vars->current_area);
            break;
        }
        case 4:
            // Here the throb value drives the size in place of progress. Main width 100, end width
            // 200 and throb 0.25 give 125.
            vars->current_area.width =
                pos->main_area.width + (pos->end_area.width - pos->main_area.width) * throb_value;
            vars->current_area.height =
                pos->main_area.height + (pos->end_area.height - pos->main_area.height) * throb_value;
            vars->current_area.x = vars->random_x;
            vars->current_area.y = vars->random_y;
            break;
        default:
            break;
    }
}

// Finds the stage whose position data applies: stage 0 when this one is locked to it, else itself.
// The next three do the same for rotation, alpha and texture coordinates. Tick writes through the
// result, so a locked stage carries on stage 0's motion instead of starting its own. The index
// must be valid.
_EngPictureStage *EngPicture::PosStage(_EngPictureSet *set, int stage)
{
    return stage > 0 && set->stages.size() > 1 && set->stages[stage].locks[0] ? &set->stages[0]
                                                                              : &set->stages[stage];
}

_EngPictureStage *EngPicture::RotationStage(_EngPictureSet *set, int stage)
{
    return stage > 0 && set->stages.size() > 1 && set->stages[stage].locks[1] ? &set->stages[0]
                                                                              : &set->stages[stage];
}

_EngPictureStage *EngPicture::AlphaStage(_EngPictureSet *set, int stage)
{
    return stage > 0 && set->stages.size() > 1 && set->stages[stage].locks[2] ? &set->stages[0]
                                                                              : &set->stages[stage];
}

_EngPictureStage *EngPicture::TexCoordStage(_EngPictureSet *set, int stage)
{
    return stage > 0 && set->stages.size() > 1 && set->stages[stage].locks[3] ? &set->stages[0]
                                                                              : &set->stages[stage];
}

bool EngPicture::IsStill() const
{
    for (const _EngPictureSet &set : m_sets)
    {
        // Two or more stages replace each other over time, so such a set is not still even if no
        // stage moves.
        if (set.stages.size() >= 2)
            return false;
        // Rotation in mode 0 holds the start angle, so it does not count as movement.
        for (const _EngPictureStage &stage : set.stages)
            if (stage.pos.trans_type > 0 || (stage.rotation.on && stage.rotation.mode > 0) || stage.alpha.throb_on ||
                stage.tc.move)
                return false;
    }
    return true;
}

void EngPicture::Tick(float frames)
{
    // Motion scales with the frames passed in, while stage changes below follow the clock.
    const float step = frames * eng_main_frame_period;
    const double now = eng_main_current_time;
    for (_EngPictureSet &set : m_sets)
    {
        const int count = static_cast<int>(set.stages.size());
        // Also skips sets without stages: with count 0, current_stage 0 already fails the test.
        if (set.current_stage < 0 || set.current_stage >= count)
            continue;
        if (count >= 2)
        {
            const _EngPictureStage *a = AlphaStage(&set, set.current_stage);
            // Moves on by at most one stage a call and wraps after the last. The new stage starts
            // from now, so time overrun by the old one is not carried over.
            if (now >= set.start_time + a->alpha_vars.duration)
            {
                set.current_stage = (set.current_stage + 1) % count;
                set.start_time = now;
            }
        }
        // Read after the switch, so a newly current stage is animated in this same call.
        const int i = set.current_stage;
        _EngPictureStage *ps = PosStage(&set, i);
        _EngPictureStage *rs = RotationStage(&set, i);
        _EngPictureStage *as = AlphaStage(&set, i);
        _EngPictureStage *ts = TexCoordStage(&set, i);

        // --- Transition ---
        if (ps->pos.trans_type > 0)
        {
            _EngPictureStagePosVars &v = ps->pos_vars;
            const float amount = ps->pos.trans_speeds[0] * ps->pos.trans_speeds[1] * step;
            switch (ps->pos.trans_type)
            {
                case 1:
                    // Type 1 runs one way and keeps the overshoot when it wraps: 0.98 plus 0.05
                    // continues at 0.03.
                    v.progress += amount;
                    if (v.progress >= 1)
                        v.progress -= 1;
                    break;
                case 2:
                case 3:
                    // Types 2 and 3 run back and forth. Progress is clamped at each end before
                    // turning, so it stays within 0 to 1 for the interpolation.
                    v.progress += v.direction * amount;
                    if (v.progress >= 1)
                    {
                        v.progress = 1;
                        v.direction = -1;
                    }
                    else if (v.progress <= 0)
                    {
                        v.progress = 0;
                        v.direction = 1;
                    }
                    break;
                default:
                    break;
            }
            // The throb block comes later, so type 4 sizes its area with the throb value of the
            // previous call.
            TickCalcStageTransArea(&ps->pos, &v, as->alpha_vars.throb_value);
        }

        // --- Rotation ---
        if (rs->rotation.on)
        {
            const _EngPictureStageRotation &r = rs->rotation;
            _EngPictureStageRotationVars &v = rs->rotation_vars;
            const float turn = r.speed_factor * r.speed * step;
            // Sorted so that the swinging modes below work whichever of the two angles is larger.
            const float lo = r.start_angle < r.end_angle ? r.start_angle : r.end_angle;
            const float hi = r.start_angle < r.end_angle ? r.end_angle : r.start_angle;
            if (r.mode <= 0)
                v.angle = r.start_angle;
            else if (r.mode == 1)
            {
                // Mode 1 sweeps to the end angle, then jumps back to exactly the start angle,
                // dropping any overshoot.
                v.angle += turn;
                if (v.angle >= r.end_angle)
                    v.angle = r.start_angle;
            }
            else if (r.mode == 2)
            {
                // Mode 2 spins on and ignores the end angle. The wrap keeps the overshoot: 358
                // plus 5 becomes 3.
                v.angle += turn;
                if (v.angle >= 360)
                    v.angle -= 360;
            }
            else if (r.mode == 3)
            {
                // With equal angles there is nothing to swing between, so the angle simply keeps
                // turning.
                if (lo == hi)
                    v.angle += turn;
                else
                {
                    v.angle += v.direction * turn;
                    if (v.angle >= hi)
                    {
                        v.angle = hi;
                        v.direction = -1;
                    }
                    else if (v.angle <= lo)
                    {
                        v.angle = lo;
                        v.direction = 1;
                    }
                }
            }
            else if (lo == hi)
                v.angle = r.start_angle;
            else
            {
                // Any higher mode swings with cosine easing. The turn is divided by the range to
                // move a phase from 0 to 1; equal angles were handled above, which avoids dividing
                // by zero. Between 0 and 90 degrees, phase 0.25 gives about 13.2.
                v.phase += v.direction * turn / (hi - lo);
                if (v.phase >= 1)
                {
                    v.phase = 1;
                    v.direction = -1;
                }
                else if (v.phase <= 0)
                {
                    v.phase = 0;
                    v.direction = 1;
                }
                v.angle = lo + (1 - std::cos(kPi * v.phase)) / 2 * (hi - lo);
            }
        }

        // --- Throb ---
        if (as->alpha.throb_on)
        {
            _EngPictureStageAlphaVars &v = as->alpha_vars;
            char cycled = 0;
            float value = EngMiscThrobTick(&v.throb_phase,
                                           as->alpha.throb_speed * step * as->alpha.throb_mult, &cycled);
            // Maps the returned value onto the range from the minimum level to the alpha level.
            // With 0.2, 1 and a value of 0.5 the result is 0.6.
            v.throb_value = as->alpha.throb_min_level + value * (as->alpha.level - as->alpha.throb_min_level);
            // A type 4 area jumps to its next random place when the throb reports a completed
            // cycle.
            if (cycled)
                MoveToNextRandomPosition(&ps->pos, &ps->pos_vars);
        }

        // --- Scrolling texture coordinates ---
        if (ts->tc.move)
        {
            const _EngPictureStageTexCoords &tc = ts->tc;
            float *cur = ts->tc_current;
            const float speeds[2] = {tc.speed_x, tc.speed_y};
            const float tiles[2] = {tc.tile_x, tc.tile_y};
            const float starts[2] = {tc.left, tc.top};
            const float ends[2] = {tc.right, tc.bottom};
            for (int axis = 0; axis < 2; axis++)
            {
                // An axis without speed keeps the coordinates it was given at reset.
                if (speeds[axis] == 0)
                    continue;
                float &first = cur[axis];
                float &second = cur[axis + 2];
                // Scaled by the tile count, so more tiles scroll proportionally faster in texture
                // units.
                first += speeds[axis] * step * tiles[axis];
                if (tc.use_default)
                {
                    // Moving both edges by a whole 1 shows the same part of a repeating texture
                    // while keeping the numbers small. With 2 tiles, a first edge reaching 1.01
                    // becomes 0.01 and the second 2.01.
                    if (first >= 1)
                        first -= 1;
                    else if (first < 0)
                        first += 1;
                    second = first + tiles[axis];
                }
                else
                {
                    second = first + (ends[axis] - starts[axis]) * tiles[axis];
                    // Once the first edge has passed the loaded end, the window returns to its
                    // loaded edges.
                    if (first > ends[axis])
                    {
                        first = starts[axis];
                        second = ends[axis];
                    }
                }
            }
        }
    }
}

// --- Access ---

_EngPictureTexture *EngPicture::GetTexture(int i)
{
    if (!m_textures)
    {
        DebugError(ENG_FUNC, "No textures");
        return nullptr;
    }
    // The returned pointer lasts only until the list is grown or emptied, for example by another
    // load.
    if (i < 0 || i >= m_texture_count)
    {
        DebugError(ENG_FUNC, "Invalid tex num %d (%d)", i, m_texture_count);
        return nullptr;
    }
    return &m_textures[i];
}

_EngPictureSet *EngPicture::GetSet(int i)
{
    if (i < 0 || i >= GetNumSets())
    {
        DebugError(ENG_FUNC, "Invalid set num %d (%d)", i, GetNumSets());
        return nullptr;
    }
    // Sets without stages are refused, so a caller given a set can rely on at least one stage
    // being there.
    if (m_sets[i].stages.empty())
    {
        DebugError(ENG_FUNC, "Set num %d has no stages [%d]", i, static_cast<int>(m_sets[i].stages.size()));
        return nullptr;
    }
    return &m_sets[i];
}

// Null leaves the area as it is. The next load replaces whatever was set here.
void EngPicture::SetDrawArea(const _Dimension *area)
{
    if (area)
        m_draw_area = *area;
}

void EngPicture::SetDrawAreaValues(float x, float y, float w, float h)
{
    m_draw_area = {x, y, w, h};
}

// Scales alpha by where the set is in its current stage. Times of 0.5, 0.5, 3 and 1 rise for 0.5,
// hold until 3.5, fall until 4 and stay at 0 until 5. Sets with a single stage are not faded.
float EngPicture::FadedAlpha(const _EngPictureSet *set, float alpha)
{
    const int count = static_cast<int>(set->stages.size());
    if (count < 2)
        return alpha;
    // The const_cast is only needed to call AlphaStage; nothing is written through the result.
    const _EngPictureStage *a = AlphaStage(const_cast<_EngPictureSet *>(set), set->current_stage);
    const float *t = a->alpha_vars.times;
    const double start = set->start_time, now = eng_main_current_time;
    const double end = start + a->alpha_vars.duration;
    if (t[0] > 0 && now < start + t[0])
        alpha *= static_cast<float>((now - start) / t[0]);
    // The fade-out ends where the blank time t[3] begins. In the example above, 3.75 after the
    // start the factor is 1 - 0.25 / 0.5, or 0.5.
    if (t[1] > 0 && now >= end - t[3] - t[1])
        alpha *= static_cast<float>(1 - (now - (end - t[3] - t[1])) / t[1]);
    if (t[3] > 0 && now >= end - t[3])
        alpha = 0;
    // Past the end of the fade-out the factor goes negative, so the result is held at 0.
    return alpha < 0 ? 0 : alpha;
}

// --- Graphics ---

bool EngPicture::IsTextureNeeded(int tex_num)
{
    // Visibility is taken from the stage that supplies the alpha, which may be stage 0. A stage
    // shown only after CreateGraphics ran has no image unless another visible stage uses the same
    // texture or graphics are created again.
    for (_EngPictureSet &set : m_sets)
        for (int i = 0; i < static_cast<int>(set.stages.size()); i++)
            if (set.stages[i].tex_num == tex_num && AlphaStage(&set, i)->alpha.show)
                return true;
    return false;
}

bool EngPicture::CreateGraphics()
{
    // A picture without textures succeeds, and the created flag stays clear.
    if (m_texture_count == 0)
        return true;
    if (!m_textures)
    {
        DebugError(ENG_FUNC, "No textures");
        return false;
    }
    // Only a warning: texture objects that already exist are reused below and loaded again.
    if (m_graphics_created)
        DebugError(ENG_FUNC, "Graphics already created (continuing...)");
    // One bad texture does not stop the others. The result is false, but the remaining ones are
    // still loaded.
    bool ok = true;
    for (int i = 0; i < m_texture_count; i++)
    {
        _EngPictureTexture &t = m_textures[i];
        if (!t.file_name[0])
        {
            DebugError(ENG_FUNC, "No texture filename");
            ok = false;
            continue;
        }
        if (!IsTextureNeeded(i))
            continue;
        char file[1024];
        if (g_filename_cb)
        {
            // The entry's own folder comes first, then the picture's path, then none; the branches
            // without a callback follow the same order.
            const char *folder = t.folder[0] ? t.folder : (m_path ? m_path : "");
            // Cleared beforehand so that a callback that reports success but writes nothing is
            // still caught.
            file[0] = 0;
            if (!g_filename_cb(folder, t.file_name, file, sizeof(file)) || !file[0])
            {
                DebugError(ENG_FUNC, "No file returned for <%s>", t.file_name);
                ok = false;
                continue;
            }
            // Ends the string even if the callback filled the whole buffer.
            file[sizeof(file) - 1] = 0;
        }
        else if (t.folder[0])
            std::snprintf(file, sizeof(file), "%s/%s", t.folder, t.file_name);
        else if (m_path)
            std::snprintf(file, sizeof(file), "%s/%s", m_path, t.file_name);
        else
            std::snprintf(file, sizeof(file), "%s", t.file_name);
        if (!EngFileExists(file, 0))
        {
            DebugError(ENG_FUNC, "File not found: <%s>", file);
            ok = false;
            continue;
        }
        if (!t.texture)
        {
            t.texture = new (std::nothrow) EngTexture("EngPicture");
            if (!t.texture)
            {
                DebugErrorCode(ENG_FUNC, 'OMEM');
                ok = false;
                continue;
            }
        }
        // Alpha is requested by the extension in the picture file, not by that of the path a
        // callback returned.
        const char alpha = EndsWithNoCase(t.file_name, ".png") || EndsWithNoCase(t.file_name, ".tga");
        if (!t.texture->LoadFromFile(file, alpha, 2, 0))
            ok = false;
    }
    // Set even after failures, because DestroyGraphics does nothing without it and some textures
    // may have been loaded.
    m_graphics_created = 1;
    return ok;
}

// Releases the textures but keeps the list entries, so CreateGraphics can build them again. A
// second call returns at once.
void EngPicture::DestroyGraphics()
{
    if (!m_graphics_created)
        return;
    for (int i = 0; i < m_texture_count && m_textures; i++)
    {
        if (m_textures[i].texture)
        {
            m_textures[i].texture->Unload();
            delete m_textures[i].texture;
            m_textures[i].texture = nullptr;
        }
    }
    m_graphics_created = 0;
}

void EngPicture::DrawAllSets()
{
    DrawAllSetsWithAlpha(1);
}

void EngPicture::DrawAllSetsWithAlpha(float alpha)
{
    // Sets are drawn in index order, so a later set is drawn after the earlier ones.
    for (int i = 0; i < GetNumSets(); i++)
        DrawSet(i, alpha);
}
