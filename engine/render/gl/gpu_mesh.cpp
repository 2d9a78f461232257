/*
 * Keeps one mesh in a vertex and an index buffer, with a vertex array that remembers their layout.
 * The constructor records the layout and fills the buffers through update(), which can later
 * replace the contents. To draw, bindInstances() must first aim the per-instance attributes at a
 * batch, then draw() issues it.
 */
#include "engine/render/gl/gpu_mesh.h"

#include <cstdint>

namespace rodovia {

namespace {
// GL takes buffer offsets as pointers.
const void* at(size_t offset) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the form GL gives buffer offsets
    return reinterpret_cast<const void*>(offset);
}
}  // namespace

GpuMesh::GpuMesh(const MeshData& data, bool dynamic) : dynamic_(dynamic) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, r)));
    // These get no pointer here, so drawing before bindInstances() has no instance data to read.
    // Divisor 1 advances them once per instance instead of per vertex.
    for (GLuint a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    update(data);
}

GpuMesh::~GpuMesh() {
    // GL ignores the name 0, so after abandon() these calls delete nothing.
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::update(const MeshData& data) {
    const GLenum usage = dynamic_ ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // The index buffer binding belongs to the vertex array, so this also selects ibo_ for the
    // upload below.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), usage);
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(data.indices.size());
    center_ = data.boundsCenter;
    radius_ = data.boundsRadius;
}

void GpuMesh::bindInstances(GLuint instanceBuffer, size_t offset) const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint i = 0; i < 5; ++i) {
        // With an 80-byte stride, a batch starting at instance 3 has offset 240, and its colour (i
        // = 4) is read from byte 304.
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              at(offset + size_t{i} * 4 * sizeof(float)));
    }
}

void GpuMesh::draw(GLsizei instances) const {
    glBindVertexArray(vao_);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, instances);
}

}  // namespace rodovia
