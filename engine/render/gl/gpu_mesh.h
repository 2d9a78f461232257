#pragma once
// A mesh in GL buffers with its vertex array: attributes 0-3 from the mesh, 4-8 per instance
// (the model matrix's columns and the colour) from the renderer's instance buffer.
#include "engine/render/mesh_data.h"
#include "engine/window/gl.h"

namespace rodovia {

class GpuMesh {
  public:
    explicit GpuMesh(const MeshData& data, bool dynamic = false);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the contents (for meshes built every frame, such as ribbons).
    void update(const MeshData& data);
    // Points the per-instance attributes at `offset` bytes into the bound instance buffer.
    void bindInstances(GLuint instanceBuffer, size_t offset) const;
    void draw(GLsizei instances) const;
    // Forgets the GL names without deleting them: their context is gone.
    void abandon() { vao_ = vbo_ = ibo_ = 0; }

    [[nodiscard]] GLsizei indexCount() const { return indexCount_; }
    [[nodiscard]] Vector3 boundsCenter() const { return center_; }
    [[nodiscard]] float boundsRadius() const { return radius_; }
    // Where the renderer sorts this mesh among the others (addresses would change the draw
    // order, and so pixels where two surfaces meet, from run to run).
    [[nodiscard]] int order() const { return order_; }
    void setOrder(int order) { order_ = order; }

    static constexpr GLsizei kInstanceStride = 20 * sizeof(float);

  private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei indexCount_ = 0;
    Vector3 center_;
    float radius_ = 0;
    bool dynamic_ = false;
    int order_ = 0;
};

}  // namespace rodovia
