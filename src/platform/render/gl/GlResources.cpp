/*
 * Owns the OpenGL objects behind shaders, meshes, textures and per-draw data. A Program compiles
 * two stages and remembers its uniform locations. The ResourceCache compares the version stored
 * with each upload against that of the object asked for, sends the data again on a mismatch, and
 * stamps the entry with the current frame so that evictUnused can judge its age. Mesh vertex
 * arrays leave the instance attributes enabled but without a source; StreamBuffer supplies the
 * data and bindInstanceAttributes points at it before each draw.
 */
#include "platform/render/gl/GlResources.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Diagnostics.h"
#include "platform/render/DrawBatcher.h"

namespace ironlap::gl {
namespace {
// Returns 0 after logging a failure. The header goes in as a separate first string because
// #version has to lead the source, so the body must not carry its own. ES needs the precision
// lines, as its fragment shaders have no default for floats or shadow samplers.
GLuint compile(const char* name, GLenum stage, const char* body, bool openGlEs) {
    const char* header = openGlEs ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                    "precision highp sampler2DShadow;\n"
                                  : "#version 330 core\n";
    const char* sources[2] = {header, body};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        logError(std::string("Shader \"") + name + "\" (" +
                 (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + "): " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Rounds to the nearest step: 0.5 gives 127.5 and so 128, while 1.2 is clamped to 255.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// Expects a fresh Program, because neither an earlier id nor cached locations are dropped here.
// Both stages are compiled before either result is tested, so one run logs the errors of both.
bool Program::build(const char* name, const char* vertex, const char* fragment, bool openGlEs) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertex, openGlEs);
    const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment, openGlEs);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // The shaders are only marked for deletion while attached; they go away together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        logError(std::string("Shader \"") + name + "\" (link): " + log);
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

// A uniform the linker did not keep gives -1, which is cached too and which the glUniform calls
// ignore. Setting a value still needs use() first, since those calls act on the current program.
GLint Program::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(id_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

ResourceCache::~ResourceCache() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
}

// The returned reference survives later insertions, as unordered_map does not move its elements,
// but not the eviction of this entry. A new entry has version 0, so a mesh must carry another
// version to get its first upload.
const GpuMesh& ResourceCache::mesh(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[mesh.id()];
    gpu.lastUsed = frame_;
    if (gpu.version == mesh.version()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
    }
    const MeshData& d = mesh.data();
    std::vector<MeshVertex> vertices(d.positions.size());
    // Normals, colours and uvs are read by the position's index, so each list needs at least as
    // many entries as positions.
    for (size_t i = 0; i < vertices.size(); ++i) {
        MeshVertex& v = vertices[i];
        for (int k = 0; k < 3; ++k) {
            v.position[k] = d.positions[i][k];
            v.normal[k] = d.normals[i][k];
        }
        for (int k = 0; k < 4; ++k) v.colour[k] = toByte(d.colours[i][k]);
        v.uv[0] = d.uvs[i].x;
        v.uv[1] = d.uvs[i].y;
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this index buffer, so it must be bound while gpu.vao is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
                 d.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes to 0..1, so the shader sees 255 as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          bufferOffset(offsetof(MeshVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, bufferOffset(offsetof(MeshVertex, uv)));
    // A divisor of 1 moves these on once per instance instead of once per vertex.
    for (GLuint a = 4; a <= 11; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(d.indices.size());
    gpu.version = mesh.version();
    return gpu;
}

// An upload leaves the texture bound to whichever unit is active, while a cached one is not bound
// at all, so callers bind the result themselves.
GLuint ResourceCache::texture(const Texture& texture) {
    GpuTexture& gpu = textures_[texture.id()];
    gpu.lastUsed = frame_;
    if (gpu.version == texture.version()) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    const Image& image = texture.image();
    // Rows go up bottom first so that texture coordinate (0, 0) is the picture's bottom left.
    const size_t row = static_cast<size_t>(std::max(image.width, 0)) * 4;
    std::vector<uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rgba.begin() + static_cast<long>(static_cast<size_t>(image.height - 1 - y) * row),
                    row, flipped.begin() + static_cast<long>(static_cast<size_t>(y) * row));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An empty image still gets storage of 1 by 1, with no pixels supplied.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(image.width, 1), std::max(image.height, 1), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.empty() ? nullptr : flipped.data());
    const bool mip = texture.filter() == TextureFilter::Mipmapped;
    const GLint mag = texture.filter() == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    // Magnifying cannot use mip levels, so only the minifying filter differs for mipmapped
    // textures.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mip ? GL_LINEAR_MIPMAP_LINEAR : mag);
    const GLint wrap = texture.repeat() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The smaller levels are computed from level 0, so this has to follow its upload.
    if (mip) glGenerateMipmap(GL_TEXTURE_2D);
    gpu.version = texture.version();
    return gpu.id;
}

// With frames at 600, an entry last used in frame 100 stays in frame 700 and goes in frame 701.
// Evicting something still in use elsewhere costs only a new upload, because the next lookup
// starts a fresh entry.
void ResourceCache::evictUnused(uint64_t frames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > frames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertices);
            glDeleteBuffers(1, &it->second.indices);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > frames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

StreamBuffer::~StreamBuffer() {
    if (id_) glDeleteBuffers(1, &id_);
}

// The name is made on first use, so a StreamBuffer can be constructed before there is a context.
GLuint StreamBuffer::id() {
    if (!id_) glGenBuffers(1, &id_);
    return id_;
}

// Capacity at least doubles when it grows and never shrinks: from 1000 bytes, a request for 1500
// reserves 2000 and one for 5000 reserves 5000. The buffer stays bound to target.
void StreamBuffer::upload(GLenum target, const void* data, size_t bytes) {
    glBindBuffer(target, id());
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Shifting the pointers stands in for a base instance, which OpenGL 3.3 and ES 3.0 draw calls
// cannot take. The pointers are stored in the bound vertex array, so bind the mesh's first. The
// model matrix fills slots 4 to 7, a column each.
void bindInstanceAttributes(size_t first) {
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const size_t base = first * sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              bufferOffset(base + offsetof(InstanceData, model) + c * sizeof(Vec4)));
    glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(base + offsetof(InstanceData, normalX)));
    glVertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(base + offsetof(InstanceData, normalY)));
    glVertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(base + offsetof(InstanceData, normalZ)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride,
                          bufferOffset(base + offsetof(InstanceData, colour)));
}

}  // namespace ironlap::gl
