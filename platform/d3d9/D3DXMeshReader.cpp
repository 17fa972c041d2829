// The reader of text ".x" model files: the lexer, the parser of the objects it knows (Frames,
// Meshes with their normals, texture coordinates, vertex colours and material lists, Materials),
// and the joining of the file's meshes into one mesh and its material list.
#include "platform/d3d9/D3DXMesh.h"
#include "platform/d3d9/D3DXMeshInternal.h"
#include "platform/win32/Win32Path.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

// --- The text reader ---

enum TokenKind
{
    // The default kind of a Token, so Scan returns it simply by leaving its fresh token untouched
    // at the end of the text.
    TK_END,
    TK_OPEN,
    TK_CLOSE,
    TK_SEMI,
    TK_COMMA,
    TK_NAME,
    TK_NUMBER,
    TK_STRING,
    // An unterminated string or class id, or a character that starts no token.
    TK_BAD,
};

// text is filled for names, numbers and strings; for punctuation the kind says it all. A string's
// text comes without its quotes, a class id's with its angle brackets.
struct Token
{
    TokenKind kind = TK_END;
    std::string text;
};

// Cuts the text into tokens on demand, with one token of lookahead. It keeps pointers into the
// caller's text and copies only token texts, so that text must outlive the lexer. The text needs
// no terminating zero: each read is checked against m_end first.
class Lexer
{
public:
    Lexer(const char *p, const char *end) : m_p(p), m_end(end) {}

    Token Next()
    {
        // A token already scanned by Peek goes out first; scanning again here would lose it.
        if (m_has_peek)
        {
            m_has_peek = false;
            return m_peek;
        }
        return Scan();
    }
    // Scans at most once until Next takes the token. The reference points to m_peek, which a later
    // Peek overwrites, so use it at once or copy it.
    const Token &Peek()
    {
        if (!m_has_peek)
        {
            m_peek = Scan();
            m_has_peek = true;
        }
        return m_peek;
    }

private:
    Token Scan()
    {
        Token t;
        // Loops because a comment may be followed by more blanks and further comments; it leaves
        // only when neither is found.
        for (;;)
        {
            // The cast matters: isspace and its relatives are undefined for negative values, which
            // a plain char can hold for bytes above 127.
            while (m_p < m_end && std::isspace(static_cast<unsigned char>(*m_p)))
                m_p++;
            if (m_p < m_end && (*m_p == '#' || (*m_p == '/' && m_p + 1 < m_end && m_p[1] == '/')))
            {
                while (m_p < m_end && *m_p != '\n')
                    m_p++;
                continue;
            }
            break;
        }
        // m_p stays at the end, so further calls keep giving TK_END.
        if (m_p >= m_end)
            return t;
        char c = *m_p;
        switch (c)
        {
            case '{':
                m_p++;
                t.kind = TK_OPEN;
                return t;
            case '}':
                m_p++;
                t.kind = TK_CLOSE;
                return t;
            case ';':
                m_p++;
                t.kind = TK_SEMI;
                return t;
            case ',':
                m_p++;
                t.kind = TK_COMMA;
                return t;
            default:
                break;
        }
        if (c == '"')
        {
            // There are no escapes: a backslash is an ordinary character, so a path is kept
            // exactly as written. A string must close on its own line.
            const char *s = ++m_p;
            while (m_p < m_end && *m_p != '"' && *m_p != '\n')
                m_p++;
            if (m_p >= m_end || *m_p != '"')
            {
                t.kind = TK_BAD;
                return t;
            }
            t.kind = TK_STRING;
            t.text.assign(s, m_p);
            m_p++;
            return t;
        }
        if (c == '<')
        {
            // A class id in a template: skipped as a name.
            const char *s = m_p;
            while (m_p < m_end && *m_p != '>')
                m_p++;
            if (m_p >= m_end)
            {
                t.kind = TK_BAD;
                return t;
            }
            // Steps past the '>' before taking the text, so both brackets are part of it.
            m_p++;
            t.kind = TK_NAME;
            t.text.assign(s, m_p);
            return t;
        }
        // Only gathers the characters a number can have; whether they form one is decided by
        // ReadFloat and ReadDword. "1.2.3" is one token here and is refused there.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.')
        {
            const char *s = m_p;
            m_p++;
            // A sign continues the number only straight after an 'e' or 'E': "1e-3" is one token,
            // "1-3" is two. m_p[-1] is within the text because the first character has already
            // been passed.
            while (m_p < m_end &&
                   (std::isdigit(static_cast<unsigned char>(*m_p)) || *m_p == '.' || *m_p == 'e' ||
                    *m_p == 'E' || ((*m_p == '-' || *m_p == '+') && (m_p[-1] == 'e' || m_p[-1] == 'E'))))
                m_p++;
            t.kind = TK_NUMBER;
            t.text.assign(s, m_p);
            return t;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
        {
            const char *s = m_p;
            // After the first character, digits, '-' and '.' belong to the name too, so "Mat-01.a"
            // is one token.
            while (m_p < m_end && (std::isalnum(static_cast<unsigned char>(*m_p)) || *m_p == '_' ||
                                   *m_p == '-' || *m_p == '.'))
                m_p++;
            t.kind = TK_NAME;
            t.text.assign(s, m_p);
            return t;
        }
        m_p++;
        t.kind = TK_BAD;
        return t;
    }

    const char *m_p, *m_end;
    Token m_peek;
    bool m_has_peek = false;
};

// Value-initialised, so a field that ParseMaterial does not set, such as Ambient, stays 0. An
// empty texture means none.
struct ParsedMaterial
{
    D3DMATERIAL9 material{};
    std::string texture;
};

struct Corner
{
    DWORD position, normal;
};

// One Mesh object as read, with polygons not yet split. Once ParseMesh succeeds, the indices have
// been checked against their lists: normal_faces is empty or matches faces corner for corner, uv
// is empty or has a pair for each position, and face_materials has one entry for each face while
// has_material_list is set. BuildMesh indexes without further checks and relies on this.
struct ParsedMesh
{
    std::vector<D3DXVECTOR3> positions;
    std::vector<std::vector<DWORD>> faces;
    std::vector<D3DXVECTOR3> normals;
    // Indices into normals, not positions: a corner can pair any position with any normal.
    std::vector<std::vector<DWORD>> normal_faces;
    std::vector<float> uv; // 2 per vertex
    // Packed as 0xAARRGGBB, one for each position.
    std::vector<DWORD> colours;
    bool has_colours = false;
    std::vector<DWORD> face_materials;
    std::vector<ParsedMaterial> materials;
    bool has_material_list = false;
};

// Numbers can be large in damaged files; these bound what a list may claim before it is read.
constexpr DWORD kMaxListEntries = 4u * 1024 * 1024;
// Frames nest by recursion: a file nesting them deeper than any real model is refused before
// the stack runs out.
constexpr int kMaxFrameDepth = 64;

// A recursive descent parser. The methods that read an object's body start after its opening brace
// and, on success, have taken its closing one. The first false ends the whole parse, and the
// caller then drops what was gathered. Vectors and maps may throw when memory runs out;
// D3DXLoadMeshFromXInMemory catches that.
class XParser
{
public:
    XParser(const char *p, const char *end) : m_lex(p, end) {}

    // The end of the text is accepted only here, between top-level objects; inside an object it is
    // an error. Top-level objects start from the identity transform.
    bool Parse()
    {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        for (;;)
        {
            Token t = m_lex.Next();
            if (t.kind == TK_END)
                return true;
            if (t.kind != TK_NAME)
                return false;
            if (!ParseObject(t.text, identity))
                return false;
        }
    }

    // Finished meshes in file order, with the transforms of their Frames already applied.
    std::vector<ParsedMesh> meshes;

private:
    // The type word has been taken by the caller. transform matters only to Frame and Mesh; a
    // Material is stored without it.
    bool ParseObject(const std::string &type, const D3DXMATRIX &transform)
    {
        if (type == "template")
        {
            if (m_lex.Next().kind != TK_NAME || m_lex.Next().kind != TK_OPEN)
                return false;
            return SkipBody();
        }
        std::string name;
        // The object's name is optional, and only a Material's is kept.
        if (m_lex.Peek().kind == TK_NAME)
            name = m_lex.Next().text;
        if (m_lex.Next().kind != TK_OPEN)
            return false;
        if (type == "Frame")
        {
            // The 64th nested Frame still passes (the depth is 63 on entry) and the 65th is
            // refused. Only Frames recurse through ParseObject; SkipBody counts braces instead and
            // so uses no stack for deep nesting.
            if (m_frame_depth >= kMaxFrameDepth)
                return false;
            m_frame_depth++;
            const bool ok = ParseFrame(transform);
            m_frame_depth--;
            return ok;
        }
        if (type == "Mesh")
            return ParseMesh(transform);
        if (type == "Material")
        {
            ParsedMaterial m;
            if (!ParseMaterial(&m))
                return false;
            // A later material of the same name replaces the earlier one for the references that
            // follow it.
            if (!name.empty())
                m_named_materials[name] = m;
            return true;
        }
        return SkipBody();
    }

    // After the opening brace: skips to the matching closing one.
    bool SkipBody()
    {
        // Starts at 1 for the brace the caller took: for "a { } }" the depth goes 1, 2, 1, 0. A
        // brace inside a string does not count, since the lexer returns the string as one token.
        int depth = 1;
        while (depth > 0)
        {
            Token t = m_lex.Next();
            if (t.kind == TK_END || t.kind == TK_BAD)
                return false;
            if (t.kind == TK_OPEN)
                depth++;
            else if (t.kind == TK_CLOSE)
                depth--;
        }
        return true;
    }

    // Any run of semicolons and commas counts as one gap, so "1;2;3;;," and "1,2,3" read alike.
    // Peeking leaves the first other token for the caller.
    void SkipSeparators()
    {
        while (m_lex.Peek().kind == TK_SEMI || m_lex.Peek().kind == TK_COMMA)
            m_lex.Next();
    }

    // Skips separators before the number, not after it. Whoever expects a closing brace after the
    // last value must call SkipSeparators first.
    bool ReadFloat(float *out)
    {
        SkipSeparators();
        Token t = m_lex.Next();
        if (t.kind != TK_NUMBER)
            return false;
        char *end = nullptr;
        double v = std::strtod(t.text.c_str(), &end);
        // The whole token must convert: for "1.2.3" strtod stops at ".3", so *end is not zero. The
        // finite test refuses "1e999", which strtod turns into infinity.
        if (!end || *end || !std::isfinite(v))
            return false;
        *out = static_cast<float>(v);
        return true;
    }

    bool ReadDword(DWORD *out)
    {
        SkipSeparators();
        Token t = m_lex.Next();
        if (t.kind != TK_NUMBER)
            return false;
        char *end = nullptr;
        unsigned long long v = std::strtoull(t.text.c_str(), &end, 10);
        // strtoull accepts a minus sign and wraps the value round, so the sign is tested
        // separately. "3.0" and "1e3" leave characters over and are refused. A number too long for
        // 64 bits comes back as the largest value and fails the range test.
        if (!end || *end || t.text[0] == '-' || v > 0xFFFFFFFFull)
            return false;
        *out = static_cast<DWORD>(v);
        return true;
    }

    // The limit is tested before the callers size their vectors, so a false count in a short file
    // cannot ask for gigabytes: 4194304 positions of 12 bytes are 48 MB.
    bool ReadCount(DWORD *out) { return ReadDword(out) && *out <= kMaxListEntries; }

    // A "{ Name }" reference after its opening brace.
    bool ReadReference(std::string *name)
    {
        Token t = m_lex.Next();
        if (t.kind != TK_NAME)
            return false;
        *name = t.text;
        if (m_lex.Peek().kind == TK_NAME) // an optional class id
            m_lex.Next();
        return m_lex.Next().kind == TK_CLOSE;
    }

    bool ParseFrame(const D3DXMATRIX &parent)
    {
        D3DXMATRIX local;
        D3DXMatrixIdentity(&local);
        // Until a FrameTransformMatrix is read, children get the parent's transform alone, so the
        // matrix acts only on objects after it. It is combined with parent and not with world, so
        // a second matrix replaces the first instead of adding to it.
        D3DXMATRIX world = parent;
        for (;;)
        {
            Token t = m_lex.Next();
            if (t.kind == TK_CLOSE)
                return true;
            // A reference is checked for its form and passed over; the object it names is not
            // added again.
            if (t.kind == TK_OPEN)
            {
                std::string ref;
                if (!ReadReference(&ref))
                    return false;
                continue;
            }
            if (t.kind != TK_NAME)
                return false;
            if (t.text == "FrameTransformMatrix")
            {
                if (m_lex.Peek().kind == TK_NAME)
                    m_lex.Next();
                if (m_lex.Next().kind != TK_OPEN)
                    return false;
                // Row by row: value 13 goes to m[3][1], the y of the translation.
                for (int i = 0; i < 16; i++)
                    if (!ReadFloat(&local.m[i / 4][i % 4]))
                        return false;
                SkipSeparators();
                if (m_lex.Next().kind != TK_CLOSE)
                    return false;
                // Row vectors: the frame's own transform applies before its parent's.
                D3DXMatrixMultiply(&world, &local, &parent);
                continue;
            }
            // Nested Frames, Meshes and Materials, and unknown objects to skip, all go through
            // here with the combined transform.
            if (!ParseObject(t.text, world))
                return false;
        }
    }

    // Reads eleven numbers in a fixed order: diffuse r, g, b, a, then the power, then specular and
    // emissive r, g, b. Inner objects up to the closing brace follow.
    bool ParseMaterial(ParsedMaterial *m)
    {
        D3DMATERIAL9 &d = m->material;
        if (!ReadFloat(&d.Diffuse.r) || !ReadFloat(&d.Diffuse.g) || !ReadFloat(&d.Diffuse.b) ||
            !ReadFloat(&d.Diffuse.a) || !ReadFloat(&d.Power) || !ReadFloat(&d.Specular.r) ||
            !ReadFloat(&d.Specular.g) || !ReadFloat(&d.Specular.b) || !ReadFloat(&d.Emissive.r) ||
            !ReadFloat(&d.Emissive.g) || !ReadFloat(&d.Emissive.b))
            return false;
        // The file has no alpha for these two colours, so they are made opaque.
        d.Specular.a = 1;
        d.Emissive.a = 1;
        SkipSeparators();
        for (;;)
        {
            Token t = m_lex.Next();
            if (t.kind == TK_CLOSE)
                return true;
            if (t.kind != TK_NAME)
                return false;
            if (m_lex.Peek().kind == TK_NAME)
                m_lex.Next();
            if (m_lex.Next().kind != TK_OPEN)
                return false;
            // Both spellings are accepted, and a second file name replaces the first.
            if (t.text == "TextureFilename" || t.text == "TextureFileName")
            {
                Token s = m_lex.Next();
                if (s.kind != TK_STRING)
                    return false;
                m->texture = s.text;
                SkipSeparators();
                if (m_lex.Next().kind != TK_CLOSE)
                    return false;
            }
            else if (!SkipBody())
                return false;
        }
    }

    // Each face is its corner count followed by that many indices, as in "4;0,1,2,3;". Indices
    // must be below index_limit, so with an empty list (limit 0) any face fails. The corner limit
    // of 64 is tested before the face is sized.
    bool ReadFaces(DWORD count, DWORD index_limit, std::vector<std::vector<DWORD>> *faces)
    {
        faces->resize(count);
        for (DWORD f = 0; f < count; f++)
        {
            DWORD corners = 0;
            if (!ReadDword(&corners) || corners < 3 || corners > 64)
                return false;
            std::vector<DWORD> &face = (*faces)[f];
            face.resize(corners);
            for (DWORD c = 0; c < corners; c++)
                if (!ReadDword(&face[c]) || face[c] >= index_limit)
                    return false;
        }
        return true;
    }

    // Sizes the list at once, so count must already have passed ReadCount.
    bool ReadVectors(DWORD count, std::vector<D3DXVECTOR3> *out)
    {
        out->resize(count);
        for (DWORD i = 0; i < count; i++)
            if (!ReadFloat(&(*out)[i].x) || !ReadFloat(&(*out)[i].y) || !ReadFloat(&(*out)[i].z))
                return false;
        return true;
    }

    // Positions and faces come first, because the inner objects are checked against their sizes.
    // The transform is applied at the end, when the normals are known too.
    bool ParseMesh(const D3DXMATRIX &transform)
    {
        ParsedMesh mesh;
        DWORD n = 0;
        if (!ReadCount(&n) || !ReadVectors(n, &mesh.positions))
            return false;
        DWORD nf = 0;
        if (!ReadCount(&nf) || !ReadFaces(nf, n, &mesh.faces))
            return false;
        SkipSeparators();
        for (;;)
        {
            Token t = m_lex.Next();
            if (t.kind == TK_CLOSE)
                break;
            // Passed over here: a reference to a material counts only inside a MeshMaterialList.
            if (t.kind == TK_OPEN)
            {
                std::string ref;
                if (!ReadReference(&ref))
                    return false;
                continue;
            }
            if (t.kind != TK_NAME)
                return false;
            if (m_lex.Peek().kind == TK_NAME)
                m_lex.Next();
            if (m_lex.Next().kind != TK_OPEN)
                return false;
            bool ok;
            if (t.text == "MeshNormals")
                ok = ParseNormals(&mesh);
            else if (t.text == "MeshTextureCoords")
                ok = ParseTextureCoords(&mesh);
            else if (t.text == "MeshVertexColors")
                ok = ParseColours(&mesh);
            else if (t.text == "MeshMaterialList")
                ok = ParseMaterialList(&mesh);
            else
                ok = SkipBody();
            if (!ok)
                return false;
        }
        // Positions and normals into the frame's space.
        for (D3DXVECTOR3 &p : mesh.positions)
            D3DXVec3TransformCoord(&p, &p, &transform);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // An exact comparison of the bytes: any difference, however small, makes the normals go
        // through the transform and come out renormalised.
        bool moved = std::memcmp(&identity, &transform, sizeof(D3DXMATRIX)) != 0;
        // The file's own normals stay as written unless a frame turns them.
        for (D3DXVECTOR3 &v : mesh.normals)
        {
            if (!moved)
                break;
            // Uses only the upper three rows. The translation in the fourth moves points but must
            // not change a direction. The result goes to r first, since each component needs the
            // old x, y and z.
            D3DXVECTOR3 r(v.x * transform._11 + v.y * transform._21 + v.z * transform._31,
                          v.x * transform._12 + v.y * transform._22 + v.z * transform._32,
                          v.x * transform._13 + v.y * transform._23 + v.z * transform._33);
            D3DXVec3Normalize(&v, &r);
        }
        try
        {
            meshes.push_back(std::move(mesh));
        }
        catch (...)
        {
            return false;
        }
        return true;
    }

    // Ends an object that is just lists. A list longer than its count fails here, as a number
    // stands where the brace should be.
    bool EndOfObject()
    {
        SkipSeparators();
        return m_lex.Next().kind == TK_CLOSE;
    }

    bool ParseNormals(ParsedMesh *mesh)
    {
        DWORD n = 0, nf = 0;
        if (!ReadCount(&n) || !ReadVectors(n, &mesh->normals))
            return false;
        // The limit is n, the number of normals, not of positions. There must be exactly one
        // normal face for each face of the mesh.
        if (!ReadCount(&nf) || nf != mesh->faces.size() || !ReadFaces(nf, n, &mesh->normal_faces))
            return false;
        // BuildMesh reads normal_faces[f][c] with c counted over the corners of faces[f], so the
        // two must have equal lengths.
        for (DWORD f = 0; f < nf; f++)
            if (mesh->normal_faces[f].size() != mesh->faces[f].size())
                return false;
        return EndOfObject();
    }

    // Coordinates belong to positions and have no indices of their own, so the counts must agree.
    bool ParseTextureCoords(ParsedMesh *mesh)
    {
        DWORD n = 0;
        if (!ReadCount(&n) || n != mesh->positions.size())
            return false;
        mesh->uv.resize(static_cast<size_t>(n) * 2);
        for (float &f : mesh->uv)
            if (!ReadFloat(&f))
                return false;
        return EndOfObject();
    }

    bool ParseColours(ParsedMesh *mesh)
    {
        DWORD n = 0;
        if (!ReadCount(&n))
            return false;
        // Positions the list does not name stay opaque white. The list may be shorter than the
        // mesh, and for an index given twice the last colour wins.
        mesh->colours.assign(mesh->positions.size(), 0xFFFFFFFFu);
        mesh->has_colours = true;
        for (DWORD i = 0; i < n; i++)
        {
            DWORD index = 0;
            float c[4];
            if (!ReadDword(&index) || index >= mesh->positions.size())
                return false;
            for (float &f : c)
                if (!ReadFloat(&f))
                    return false;
            // Clamps, then rounds to the nearest: 0.5 gives 127.5 + 0.5 = 128.
            auto byte = [](float v) { return static_cast<DWORD>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            // The file's order is r, g, b, a, while the packed colour has alpha on top: 1, 0, 0, 1
            // becomes 0xFFFF0000.
            mesh->colours[index] = (byte(c[3]) << 24) | (byte(c[0]) << 16) | (byte(c[1]) << 8) | byte(c[2]);
        }
        return EndOfObject();
    }

    bool ParseMaterialList(ParsedMesh *mesh)
    {
        DWORD count = 0, indexed = 0;
        // The index list may be shorter than the face list but not longer.
        if (!ReadCount(&count) || !ReadCount(&indexed) || indexed > mesh->faces.size())
            return false;
        mesh->has_material_list = true;
        // Sized for all faces, then filled in two steps: with five faces and the indices 0, 1, 1
        // the result is 0, 1, 1, 1, 1.
        mesh->face_materials.resize(mesh->faces.size(), 0);
        for (DWORD f = 0; f < indexed; f++)
            if (!ReadDword(&mesh->face_materials[f]) || mesh->face_materials[f] >= count)
                return false;
        // Faces the list leaves out take the last material named.
        for (size_t f = indexed; f < mesh->faces.size(); f++)
            mesh->face_materials[f] = indexed ? mesh->face_materials[indexed - 1] : 0;
        SkipSeparators();
        for (;;)
        {
            Token t = m_lex.Next();
            if (t.kind == TK_CLOSE)
                break;
            if (t.kind == TK_OPEN)
            {
                std::string ref;
                if (!ReadReference(&ref))
                    return false;
                // Only materials read so far can be found, so a reference to one further on in the
                // file fails. The entry is copied, and a later material of the same name does not
                // change it.
                auto it = m_named_materials.find(ref);
                if (it == m_named_materials.end())
                    return false;
                mesh->materials.push_back(it->second);
                continue;
            }
            if (t.kind != TK_NAME)
                return false;
            std::string name;
            if (m_lex.Peek().kind == TK_NAME)
                name = m_lex.Next().text;
            if (m_lex.Next().kind != TK_OPEN)
                return false;
            if (t.text == "Material")
            {
                ParsedMaterial m;
                if (!ParseMaterial(&m))
                    return false;
                // A material defined inside a list can be referenced by the lists of later meshes.
                if (!name.empty())
                    m_named_materials[name] = m;
                mesh->materials.push_back(m);
            }
            else if (!SkipBody())
                return false;
            SkipSeparators();
        }
        // The face indices were checked against count, so the list must really hold that many
        // materials for them to be in range.
        if (mesh->materials.size() != count)
            return false;
        // A list that names no material (and so indexes no face) leaves the mesh's faces with the
        // default material, as a mesh without a list has.
        if (count == 0)
        {
            // If the flag stayed set, BuildMesh would add no material for this mesh, and its faces
            // would take the number of the next mesh's first one.
            mesh->has_material_list = false;
            mesh->face_materials.clear();
        }
        return true;
    }

    Lexer m_lex;
    // Named materials of the whole file, filled from top-level objects, Frames and material lists
    // alike.
    std::map<std::string, ParsedMaterial> m_named_materials;
    int m_frame_depth = 0;
};

// Ambient and Power keep the 0 they are initialised with.
ParsedMaterial DefaultMaterial()
{
    ParsedMaterial m;
    m.material.Diffuse = {1, 1, 1, 1};
    m.material.Specular = {0, 0, 0, 1};
    m.material.Emissive = {0, 0, 0, 1};
    return m;
}

// Joins the meshes of a file into one mesh and its material list.
HRESULT BuildMesh(const std::vector<ParsedMesh> &meshes, DWORD options, IDirect3DDevice9 *device,
                  ID3DXMesh **out, std::vector<ParsedMaterial> *materials)
{
    // The joined mesh has one vertex format, so a part that any of the meshes has is given to all
    // of them. Meshes without it get zero normals or coordinates, or white.
    bool normals = false, uv = false, colours = false;
    for (const ParsedMesh &m : meshes)
    {
        normals |= !m.normals.empty();
        uv |= !m.uv.empty();
        colours |= m.has_colours;
    }
    DWORD fvf =
        D3DFVF_XYZ | (normals ? D3DFVF_NORMAL : 0) | (colours ? D3DFVF_DIFFUSE : 0) | (uv ? D3DFVF_TEX1 : 0);

    // Refers to the source data by index; the bytes are written once the number of vertices is
    // known. normal is 0xFFFFFFFF when the mesh has none.
    struct OutVertex
    {
        size_t mesh;
        DWORD position, normal;
    };
    std::vector<OutVertex> vertices;
    std::vector<WORD> indices;
    std::vector<DWORD> attributes;
    for (size_t mi = 0; mi < meshes.size(); mi++)
    {
        const ParsedMesh &m = meshes[mi];
        // Shifts the mesh's material numbers past those of the meshes before it: after a mesh with
        // two materials, this mesh's material 1 becomes 3. Equal materials of different meshes are
        // not merged.
        DWORD material_base = static_cast<DWORD>(materials->size());
        if (m.has_material_list)
            materials->insert(materials->end(), m.materials.begin(), m.materials.end());
        else
            materials->push_back(DefaultMaterial());
        // A vertex for each pair of position and normal the faces use.
        std::map<std::pair<DWORD, DWORD>, DWORD> made;
        for (size_t f = 0; f < m.faces.size(); f++)
        {
            const std::vector<DWORD> &face = m.faces[f];
            std::vector<DWORD> corner(face.size());
            for (size_t c = 0; c < face.size(); c++)
            {
                // A position used with several normals needs several vertices: a cube of 8
                // positions with one normal for each side makes 24. Without normals the key
                // depends on the position alone.
                DWORD n = m.normal_faces.empty() ? 0xFFFFFFFFu : m.normal_faces[f][c];
                auto key = std::make_pair(face[c], n);
                auto it = made.find(key);
                if (it == made.end())
                {
                    // Tested before adding, so there are at most 65535 vertices and the highest
                    // index, 65534, fits the WORD casts below.
                    if (vertices.size() >= D3DX_MAX_MESH_VERTICES)
                        return D3DXERR_INVALIDMESH;
                    // The new vertex's number is the size before the push, so these two steps
                    // belong together.
                    it = made.emplace(key, static_cast<DWORD>(vertices.size())).first;
                    vertices.push_back({mi, face[c], n});
                }
                corner[c] = it->second;
            }
            // A fan around corner 0 that keeps the corner order: five corners give 0-1-2, 0-2-3
            // and 0-3-4, and a triangle gives just itself.
            for (size_t c = 1; c + 1 < face.size(); c++)
            {
                indices.push_back(static_cast<WORD>(corner[0]));
                indices.push_back(static_cast<WORD>(corner[c]));
                indices.push_back(static_cast<WORD>(corner[c + 1]));
                // One attribute for each triangle, not polygon, so the size of attributes is the
                // face count of the final mesh.
                attributes.push_back(material_base + (m.has_material_list ? m.face_materials[f] : 0));
            }
        }
    }
    // Only corners of faces make vertices, so a file with positions but no faces ends here as
    // well.
    if (vertices.empty() || attributes.empty())
        return D3DXERR_INVALIDMESH;

    // The new mesh is all zero, and the copying below depends on it for the normals and
    // coordinates it leaves out.
    ID3DXMesh *mesh = D3DXMakeMesh(options, fvf, device, static_cast<DWORD>(vertices.size()),
                                   static_cast<DWORD>(attributes.size()));
    if (!mesh)
        return E_OUTOFMEMORY;
    const D3DXFvfLayout l = D3DXDecodeFvfLayout(fvf);
    BYTE *vertex_bytes = nullptr;
    void *index_bytes = nullptr;
    DWORD *attribute_words = nullptr;
    mesh->LockVertexBuffer(0, reinterpret_cast<void **>(&vertex_bytes));
    mesh->LockIndexBuffer(0, &index_bytes);
    mesh->LockAttributeBuffer(0, &attribute_words);
    for (size_t i = 0; i < vertices.size(); i++)
    {
        const OutVertex &v = vertices[i];
        const ParsedMesh &m = meshes[v.mesh];
        BYTE *dst = vertex_bytes + i * static_cast<size_t>(l.size);
        std::memcpy(dst, &m.positions[v.position], 12);
        // The format may have normals because of another mesh while this one has none; those
        // vertices keep the zeros.
        if (l.normal >= 0 && v.normal != 0xFFFFFFFFu)
            std::memcpy(dst + l.normal, &m.normals[v.normal], 12);
        if (l.diffuse >= 0)
        {
            DWORD c = m.has_colours ? m.colours[v.position] : 0xFFFFFFFFu;
            std::memcpy(dst + l.diffuse, &c, 4);
        }
        if (l.tex >= 0 && !m.uv.empty())
            std::memcpy(dst + l.tex, &m.uv[static_cast<size_t>(v.position) * 2], 8);
    }
    std::memcpy(index_bytes, indices.data(), indices.size() * sizeof(WORD));
    std::memcpy(attribute_words, attributes.data(), attributes.size() * sizeof(DWORD));
    mesh->UnlockVertexBuffer();
    mesh->UnlockIndexBuffer();
    mesh->UnlockAttributeBuffer();
    *out = mesh;
    return D3D_OK;
}

} // namespace

// Checks the header, parses, builds the mesh, then makes the optional buffers. The mesh and
// buffers are handed out only at the very end, so after a failure past the argument check those
// pointers are null. On success the caller owns a reference to each object it asked for.
HRESULT D3DXLoadMeshFromXInMemory(const void *data, DWORD size, DWORD options, IDirect3DDevice9 *device,
                                  ID3DXBuffer **adjacency, ID3DXBuffer **materials,
                                  ID3DXBufferEffects **effects, DWORD *material_count, ID3DXMesh **mesh)
{
    if (!mesh || !data || effects)
        return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    if (adjacency)
        *adjacency = nullptr;
    if (materials)
        *materials = nullptr;
    // The indices are written as 16-bit words, so a 32-bit index buffer cannot be asked for.
    if (options & D3DXMESH_32BIT)
        return D3DERR_INVALIDCALL;
    const char *text = static_cast<const char *>(data);
    // The header is 16 bytes, for example "xof 0303txt 0032": signature, version, format, float
    // size. The size is tested first so that the comparisons stay inside the data. The version
    // digits are not compared.
    if (size < 16 || std::memcmp(text, "xof ", 4) != 0)
        return D3DXFERR_BADFILETYPE;
    if (std::memcmp(text + 8, "txt ", 4) != 0)
        return D3DXFERR_BADFILETYPE; // binary and compressed files are not read
    // The float size makes no difference to text: ReadFloat reads the numbers through a double
    // either way.
    if (std::memcmp(text + 12, "0032", 4) != 0 && std::memcmp(text + 12, "0064", 4) != 0)
        return D3DXFERR_BADFILETYPE;

    std::vector<ParsedMaterial> parsed_materials;
    // Declared outside the try block so that the handler can release it.
    ID3DXMesh *built = nullptr;
    try
    {
        XParser parser(text + 16, text + size);
        if (!parser.Parse())
            return D3DXFERR_PARSEERROR;
        if (parser.meshes.empty())
            return D3DXERR_INVALIDMESH;
        HRESULT hr = BuildMesh(parser.meshes, options, device, &built, &parsed_materials);
        if (hr != D3D_OK)
            return hr;
    }
    catch (...)
    {
        if (built)
            built->Release();
        return E_OUTOFMEMORY;
    }

    ID3DXBuffer *adjacency_buffer = nullptr, *materials_buffer = nullptr;
    if (adjacency)
    {
        // From here on each failure has to release by hand what has been made so far.
        if (D3DXCreateBuffer(built->GetNumFaces() * 3 * sizeof(DWORD), &adjacency_buffer) != D3D_OK)
        {
            built->Release();
            return E_OUTOFMEMORY;
        }
        built->GenerateAdjacency(0, static_cast<DWORD *>(adjacency_buffer->GetBufferPointer()));
    }
    if (materials)
    {
        // The entries first, then the names they point to.
        size_t bytes = parsed_materials.size() * sizeof(D3DXMATERIAL);
        // Room for each name and its terminating zero: two materials, one with the texture
        // "a.bmp", need two entries plus 6 bytes.
        for (const ParsedMaterial &m : parsed_materials)
            if (!m.texture.empty())
                bytes += m.texture.size() + 1;
        if (D3DXCreateBuffer(static_cast<DWORD>(bytes), &materials_buffer) != D3D_OK)
        {
            if (adjacency_buffer)
                adjacency_buffer->Release();
            built->Release();
            return E_OUTOFMEMORY;
        }
        BYTE *base = static_cast<BYTE *>(materials_buffer->GetBufferPointer());
        D3DXMATERIAL *entries = reinterpret_cast<D3DXMATERIAL *>(base);
        // The names start right behind the last entry. They live in the same buffer, so the
        // texture pointers are valid only until it is released.
        char *names = reinterpret_cast<char *>(base + parsed_materials.size() * sizeof(D3DXMATERIAL));
        for (size_t i = 0; i < parsed_materials.size(); i++)
        {
            entries[i].MatD3D = parsed_materials[i].material;
            entries[i].pTextureFilename = nullptr;
            const std::string &t = parsed_materials[i].texture;
            if (!t.empty())
            {
                // The extra byte copies the terminating zero that c_str provides.
                std::memcpy(names, t.c_str(), t.size() + 1);
                entries[i].pTextureFilename = names;
                names += t.size() + 1;
            }
        }
    }
    // Nothing can fail any more, so the results are handed out together.
    if (adjacency)
        *adjacency = adjacency_buffer;
    if (materials)
        *materials = materials_buffer;
    if (material_count)
        *material_count = static_cast<DWORD>(parsed_materials.size());
    *mesh = built;
    return D3D_OK;
}

// Reads the whole file into memory and leaves the rest, including the check of effects, to
// D3DXLoadMeshFromXInMemory.
HRESULT D3DXLoadMeshFromXA(const char *file, DWORD options, IDirect3DDevice9 *device, ID3DXBuffer **adjacency,
                           ID3DXBuffer **materials, ID3DXBufferEffects **effects, DWORD *material_count,
                           ID3DXMesh **mesh)
{
    if (!file || !mesh)
        return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    const std::string path = Win32SystemPath(file);
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return D3DXFERR_FILENOTFOUND;
    std::vector<char> text;
    char chunk[4096];
    size_t n;
    bool ok = true;
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart after
    // the loop.
    while (ok && (n = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
    {
        // Caught here so that the file is still closed when memory runs out.
        try
        {
            text.insert(text.end(), chunk, chunk + n);
        }
        catch (...)
        {
            ok = false;
        }
        // A file of exactly 64 MB passes. The test after each chunk stops a larger one at most
        // 4096 bytes past the limit, and the size always fits the DWORD cast below.
        if (text.size() > 64u * 1024 * 1024)
            ok = false;
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    if (!ok)
        return D3DXFERR_PARSEERROR;
    // An empty vector's data pointer may be null, which the call below would report as an invalid
    // call instead of a bad file.
    if (text.empty())
        return D3DXFERR_BADFILETYPE;
    return D3DXLoadMeshFromXInMemory(text.data(), static_cast<DWORD>(text.size()), options, device, adjacency,
                                     materials, effects, material_count, mesh);
}

