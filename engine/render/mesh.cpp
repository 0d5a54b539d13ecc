/*
 * Holds triangle data on the CPU and mirrors it into GL buffers only when a draw asks for it. The
 * setters change the CPU copy and raise dirty_; BindForDrawing later creates the GL objects if
 * they are not live, fills in postponed normals, checks the indices and uploads. All GL calls sit
 * in BindForDrawing and ReleaseGl, so meshes can be built and edited without a context. The second
 * half turns a resource path into a mesh, from a named built-in, a JSON shape generator or
 * explicit JSON arrays, and registers that loader with Resources.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cstddef>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/render/bitmap.h"
#include "engine/render/internal/gl.h"
#include "engine/render/internal/render_device.h"
#include "engine/render/internal/vertex_layout.h"

namespace eng {

Mesh::Mesh(MeshData data) : data_(std::move(data)) { data_.RecalculateBounds(); }
Mesh::~Mesh() { ReleaseGl(); }

AssetPtr<Mesh> Mesh::Create(MeshData data) { return AssetPtr<Mesh>::Make(std::move(data)); }

// Goes through Resources under the "Builtin/" prefix, which LoadMesh below recognises. The
// predicate accepts only Mesh objects, and the static_cast relies on that. The caller gets a plain
// pointer, not an AssetPtr of its own.
Mesh* Mesh::Builtin(std::string_view name) {
    Object* o = Resources::Get().LoadAny("Builtin/" + std::string(name),
                                         [](Object* x) { return dynamic_cast<Mesh*>(x) != nullptr; });
    return static_cast<Mesh*>(o);
}

AssetPtr<Mesh> Mesh::Clone() const {
    // Data() rather than data_, so postponed normals are computed before the copy is taken. GL
    // names are not copied: the clone makes its own buffers on its first draw.
    auto m = Create(Data());
    m->name = name;
    m->dynamic = dynamic;
    return m;
}

void Mesh::SetData(MeshData data) {
    data_ = std::move(data);
    // The new data brings its own normals, so a pending recalculation must not overwrite them.
    normalsStale_ = false;
    data_.RecalculateBounds();
    dirty_ = true;
    invalidLogged_ = false;
}

void Mesh::SetVertices(const std::vector<Vec3>& vertices) {
    // Assign in place: a mesh bent every frame keeps its storage.
    data_.vertices.assign(vertices.begin(), vertices.end());
    const size_t n = data_.vertices.size();
    // A channel survives only if its length still fits: going from 100 vertices to 80 drops
    // normals, tangents, UVs and colours, so set those after the positions. Indices are left alone
    // and may now point past the end; BindForDrawing checks for that.
    if (data_.normals.size() != n) data_.normals.clear();
    if (data_.tangents.size() != n) data_.tangents.clear();
    if (data_.uvs.size() != n) data_.uvs.clear();
    if (data_.colors.size() != n) data_.colors.clear();
    data_.RecalculateBounds();
    dirty_ = true;
    invalidLogged_ = false;
}

void Mesh::SetNormals(const std::vector<Vec3>& normals) {
    data_.normals.assign(normals.begin(), normals.end());
    normalsStale_ = false;
    dirty_ = true;
}

// The length is not checked here. On upload, a UV array that does not match the vertex count is
// replaced by zeros; normals and colours get defaults in the same way.
void Mesh::SetUVs(const std::vector<Vec2>& uvs) {
    data_.uvs.assign(uvs.begin(), uvs.end());
    dirty_ = true;
}

void Mesh::SetColors(const std::vector<Color>& colors) {
    data_.colors.assign(colors.begin(), colors.end());
    dirty_ = true;
}

void Mesh::SetTriangles(const std::vector<uint32_t>& indices) {
    data_.indices.assign(indices.begin(), indices.end());
    dirty_ = true;
    invalidLogged_ = false;
}

void Mesh::RecalculateNormals() {
    ComputeNormals();
    dirty_ = true;
}

// Const because Data() may trigger it through FillStaleNormals; it writes only mutable members. It
// leaves dirty_ alone, so whoever asks for new normals has to raise that flag.
void Mesh::ComputeNormals() const {
    normalsStale_ = false;
    const size_t n = data_.vertices.size();
    data_.normals.assign(n, Vec3(0));
    const auto& v = data_.vertices;
    const auto& idx = data_.indices;
    // The bound i + 2 skips one or two leftover indices at the end, and triangles with an index
    // out of range are passed over instead of read.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        // Unnormalised: larger faces weigh more, as area weighting does.
        Vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        data_.normals[a] += face;
        data_.normals[b] += face;
        data_.normals[c] += face;
    }
    for (Vec3& nrm : data_.normals) {
        float len = glm::length(nrm);
        // Vertices used by no triangle, or only by degenerate ones, have a sum near zero; they get
        // +y instead of a division by zero.
        nrm = len > 1e-12f ? nrm / len : Vec3(0, 1, 0);
    }
}

void Mesh::ReleaseGl() {
    if (vao_.Live()) {
        GLuint id = vao_.id;
        glDeleteVertexArrays(1, &id);
    }
    if (vbo_.Live()) {
        GLuint id = vbo_.id;
        glDeleteBuffers(1, &id);
    }
    if (ibo_.Live()) {
        GLuint id = ibo_.id;
        glDeleteBuffers(1, &id);
    }
    // Resets the names so that a later BindForDrawing would create fresh objects.
    vao_ = vbo_ = ibo_ = {};
}

bool Mesh::BindForDrawing() {
    // The context test comes first because everything below calls GL.
    if (!RenderDevice::HasContext() || data_.indices.empty() || data_.vertices.empty()) return false;
    if (!vao_.Live()) {
        GLuint ids[2] = {0, 0}, vao = 0;
        glGenVertexArrays(1, &vao);
        glGenBuffers(2, ids);
        const uint32_t gen = RenderDevice::Generation();
        vao_ = {vao, gen};
        vbo_ = {ids[0], gen};
        ibo_ = {ids[1], gen};
        // New buffers have no storage yet. Zero capacities send the first upload through
        // glBufferData, even for a dynamic mesh.
        vboCapacity_ = iboCapacity_ = 0;
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_.id);
        // Bound while the vertex array is bound, which records the element buffer. That is why the
        // index upload below needs no bind of its own.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.id);
        using render::Vertex;
        glEnableVertexAttribArray(render::kPosition);
        glVertexAttribPointer(render::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(render::kNormal);
        glVertexAttribPointer(render::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(render::kUv);
        glVertexAttribPointer(render::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(render::kColor);
        // GL_TRUE normalises the bytes: 255 reaches the shader as 1.0.
        glVertexAttribPointer(render::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        // The data may be unchanged, but these buffers are empty and must be filled.
        dirty_ = true;
    } else {
        glBindVertexArray(vao_.id);
    }
    // Has to run before the upload, which packs the normals into the vertices.
    FillStaleNormals();
    if (dirty_) {
        dirty_ = false;
        const size_t n = data_.vertices.size();
        for (uint32_t i : data_.indices) {
            if (i >= n) {
                if (!invalidLogged_)
                    Log::Error("mesh " + name + ": a triangle index is past the last vertex; not drawn");
                invalidLogged_ = true;
                // With no indices left, later calls return false at the top instead of scanning
                // again, until new triangles are set.
                data_.indices.clear();
                return false;
            }
        }
        // One scratch buffer per thread, shared by all meshes, so repeated uploads reuse its
        // storage.
        thread_local std::vector<render::Vertex> scratch;
        scratch.resize(n);
        const bool hasN = data_.normals.size() == n, hasUv = data_.uvs.size() == n, hasC = data_.colors.size() == n;
        for (size_t i = 0; i < n; ++i) {
            render::Vertex& v = scratch[i];
            v.position = data_.vertices[i];
            v.normal = hasN ? data_.normals[i] : Vec3(0, 0, -1);
            v.uv = hasUv ? data_.uvs[i] : Vec2(0);
            Color c = hasC ? data_.colors[i] : Color(1, 1, 1, 1);
            v.color[0] = ToByte(c.r);
            v.color[1] = ToByte(c.g);
            v.color[2] = ToByte(c.b);
            v.color[3] = ToByte(c.a);
        }
        const GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
        // The array buffer binding is not part of the vertex array's state, so it is bound again
        // for each upload.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_.id);
        const size_t vbytes = n * sizeof(render::Vertex);
        // A dynamic mesh reuses its storage while the data fits: after 100 vertices, an upload of
        // 60 overwrites the front, and the stale tail is never indexed.
        if (vbytes > vboCapacity_ || !dynamic) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), scratch.data(), usage);
            vboCapacity_ = vbytes;
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), scratch.data());
        }
        const size_t ibytes = data_.indices.size() * sizeof(uint32_t);
        if (ibytes > iboCapacity_ || !dynamic) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), data_.indices.data(), usage);
            iboCapacity_ = ibytes;
        } else {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), data_.indices.data());
        }
    }
    return true;
}

// ---- loading by path ------------------------------------------------------------

namespace {

// A missing or non-array key leaves the output empty. An element of the wrong type throws, and
// LoadMesh catches it.
template <class T>
void ReadArray(const Json& j, const char* key, std::vector<T>& out) {
    if (!j.contains(key) || !j[key].is_array()) return;
    for (const auto& e : j[key]) out.push_back(e.get<T>());
}

// Indices are whole numbers a uint32_t holds: 3e40 or -1 is refused, not
// converted (the conversion would be undefined, or wrap to a valid-looking index).
void ReadIndices(const Json& j, std::vector<uint32_t>& out) {
    if (!j.contains("indices") || !j["indices"].is_array()) return;
    for (const auto& e : j["indices"]) {
        const std::optional<uint32_t> index = WholeNumber<uint32_t>(e);
        if (!index) throw std::runtime_error("an index is not a whole number from 0 to 4294967295: " + JsonText(e));
        out.push_back(*index);
    }
}

float Num(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? FloatOfJsonNumber(*it) : fallback;
}

// A count clamped while still a float: 1e30 segments must not be an undefined conversion.
int Count(const Json& j, const char* key, int fallback, int lo, int hi) {
    // The cast drops fractions after clamping: with limits 3 to 256, 24.7 gives 24 and 1000 gives
    // 256.
    return static_cast<int>(
        std::clamp(Num(j, key, static_cast<float>(fallback)), static_cast<float>(lo), static_cast<float>(hi)));
}

MeshData GenerateShape(const Json& j, const std::string& shape) {
    using namespace shapes;
    const int segments = Count(j, "segments", 24, 3, 256);
    if (shape == "cube") {
        Vec3 size(1);
        if (j.contains("size")) size = j["size"].get<Vec3>();
        return Cube(size);
    }
    if (shape == "sphere") return Sphere(Num(j, "radius", 0.5f), segments, Count(j, "rings", 16, 2, 256));
    if (shape == "cylinder") return Cylinder(Num(j, "radius", 0.5f), Num(j, "height", 2), segments);
    if (shape == "capsule") return Capsule(Num(j, "radius", 0.5f), Num(j, "height", 2), segments);
    if (shape == "torus")
        return Torus(Num(j, "radius", 0.5f), Num(j, "tube", 0.15f), segments, Count(j, "tubeSegments", 12, 3, 256));
    if (shape == "plane") {
        Vec2 size(10);
        if (j.contains("size")) size = j["size"].get<Vec2>();
        return Plane(size, Count(j, "subdivisions", 10, 1, 256));
    }
    if (shape == "quad") {
        Vec2 size(1);
        if (j.contains("size")) size = j["size"].get<Vec2>();
        return Quad(size);
    }
    // Empty data tells LoadMesh that the shape name is unknown. Names here are lower case, unlike
    // the "Builtin/" ones.
    return {};
}

std::unique_ptr<Object> LoadMesh(Resources& res, const std::string& path) {
    if (path.starts_with("Builtin/")) {
        // "Builtin/" is 8 characters, so "Builtin/Cube" asks for "Cube".
        MeshData d = shapes::ByName(std::string_view(path).substr(8));
        if (d.Empty()) return nullptr;
        auto m = std::make_unique<Mesh>(std::move(d));
        m->name = path.substr(8);
        return m;
    }
    const Json* j = res.LoadJson(path);
    if (!j || !j->is_object() || JsonStringOr(*j, "assetType", "") != "Mesh") return nullptr;
    MeshData d;
    try {
        if (j->contains("shape") && (*j)["shape"].is_string()) {
            d = GenerateShape(*j, (*j)["shape"].get<std::string>());
            if (d.Empty()) {
                Log::Error("mesh " + path + ": unknown shape " + (*j)["shape"].get<std::string>());
                return nullptr;
            }
        } else {
            ReadArray(*j, "vertices", d.vertices);
            ReadArray(*j, "normals", d.normals);
            ReadArray(*j, "uvs", d.uvs);
            ReadArray(*j, "colors", d.colors);
            ReadIndices(*j, d.indices);
        }
    } catch (const std::exception& e) {
        Log::Error("mesh " + path + ": " + e.what());
        return nullptr;
    }
    // Generated shapes pass through the same checks as explicit arrays. When several fail, the
    // last problem found is the one logged.
    std::string problem;
    const size_t n = d.vertices.size();
    if (d.indices.size() % 3 != 0) problem = "the index count is not a multiple of 3";
    for (uint32_t i : d.indices)
        if (i >= n) problem = "an index is past the last vertex";
    if ((!d.normals.empty() && d.normals.size() != n) || (!d.uvs.empty() && d.uvs.size() != n) ||
        (!d.colors.empty() && d.colors.size() != n))
        problem = "a channel's length differs from the vertex count";
    if (!problem.empty()) {
        Log::Error("mesh " + path + ": " + problem);
        return nullptr;
    }
    auto m = std::make_unique<Mesh>(std::move(d));
    // The lengths were checked above, so a mismatch here means the asset gave no normals.
    if (m->Data().normals.size() != m->VertexCount()) m->RecalculateNormals();
    m->name = path;
    return m;
}

// Registration is a side effect of initialising this constant; the comma expression then yields
// true.
[[maybe_unused]] const bool kMeshLoader =
    (Resources::RegisterLoader("mesh", LoadMesh, Resources::UnloadPolicy::WhenUnused), true);

}  // namespace

}  // namespace eng
