#pragma once
// OpenGL objects of the backend: shader programs, meshes and textures on the graphics card
// (uploaded on first use, refreshed when their version changes, freed when unused for a while)
// and streaming vertex buffers. Internal to the OpenGL backend.

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace ironlap::gl {

/// A linked shader program with its uniform locations looked up once.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    /// Compiles and links; false, with an error naming the program and the log, on failure.
    bool build(const char* name, const char* vertex, const char* fragment, bool openGlEs);
    void use() const { glUseProgram(id_); }
    GLint location(const char* uniform);
    void set(const char* uniform, float v) { glUniform1f(location(uniform), v); }
    void set(const char* uniform, int v) { glUniform1i(location(uniform), v); }
    void set(const char* uniform, Vec2 v) { glUniform2f(location(uniform), v.x, v.y); }
    void set(const char* uniform, Vec3 v) { glUniform3f(location(uniform), v.x, v.y, v.z); }
    void set(const char* uniform, const Mat4& m) {
        glUniformMatrix4fv(location(uniform), 1, GL_FALSE, &m[0][0]);
    }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

/// Interleaved mesh vertex as uploaded.
struct MeshVertex {
    float position[3];
    float normal[3];
    uint8_t colour[4];
    float uv[2];
};

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
};

struct GpuTexture {
    GLuint id = 0;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
};

/// Mesh and texture uploads, keyed by the objects' ids.
class ResourceCache {
public:
    ~ResourceCache();
    /// The mesh's vertex array (vertex attributes 0..3 bound; the instance ones are set per draw).
    const GpuMesh& mesh(const Mesh& mesh);
    GLuint texture(const Texture& texture);
    /// Frees what has not been used for `frames` frames (meshes and textures whose owners are gone).
    void evictUnused(uint64_t frames);
    void nextFrame() { ++frame_; }
    size_t meshCount() const { return meshes_.size(); }

private:
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    uint64_t frame_ = 1;
};

/// A vertex (and optional index) buffer refilled every draw.
class StreamBuffer {
public:
    ~StreamBuffer();
    /// Replaces the contents (orphaning the old storage so the driver need not wait).
    void upload(GLenum target, const void* data, size_t bytes);
    GLuint id();

private:
    GLuint id_ = 0;
    size_t capacity_ = 0;
};

/// OpenGL takes offsets into bound buffers as pointers.
inline const void* bufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

/// Points attributes 4..11 (model matrix, normal matrix, colour) at instance `first` of the
/// instance buffer bound to GL_ARRAY_BUFFER.
void bindInstanceAttributes(size_t first);

}  // namespace ironlap::gl
