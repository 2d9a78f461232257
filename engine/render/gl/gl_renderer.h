#pragma once
// Draws a World with OpenGL ES 3.0 (or GL 3.3 core): forward shading with one sun and its
// shadow map (soft edges), ambient light from the sky's gradient, distance fog, sRGB output.
// Each enabled camera draws in depth order into its viewport, seeing its culling mask's layers;
// renderers outside a camera's view are culled, and renderers sharing a mesh and a texture go
// out in one instanced draw call. Below full scale, or multisampled, the 3D scene goes into an
// sRGB target at the render scale, which is then drawn over the whole screen, so the GUI that
// follows keeps the screen's resolution; at full scale with one sample it goes straight onto
// the screen, encoded to sRGB in the shaders. A steady frame allocates nothing and
// uniforms are looked up once. Meshes come from the World's MeshLibrary and textures from
// main-memory Textures; their GL copies, the programs and the targets belong to this renderer
// and die with it, so it must be destroyed while its GL context is current. When the context
// is lost (a phone sending the app away), contextRestored() forgets every GL object of the old
// context without deleting it and builds again in the new one; meshes and textures upload
// again on their next use, from main memory.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/result.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gpu_mesh.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/render/renderer.h"

namespace rodovia {

class Camera;

class GlRenderer : public Renderer {
  public:
    // Builds the shaders with the context's preamble.
    static Result<std::unique_ptr<GlRenderer>> create(const char* shaderPreamble);
    ~GlRenderer() override;

    void setTargetSize(int width, int height);  // the drawable, in pixels
    // Off: frames run as before but nothing is drawn (to measure what drawing costs).
    void setDrawing(bool on) { drawing_ = on; }
    void onRender(World& world) override;
    [[nodiscard]] const RenderStats& stats() const override { return stats_; }

    // The GL copy of a mesh in main memory, uploaded on first use.
    const GpuMesh& gpuMesh(const std::shared_ptr<const MeshData>& mesh);
    [[nodiscard]] size_t meshCount() const { return meshes_.size(); }
    // A new context is current in place of a lost one: forgets the old GL objects (deleting
    // them would reach into the new context) and makes programs and buffers again. Meshes and
    // textures upload again as they are drawn. The message says what could not be made.
    std::optional<std::string> contextRestored();
    [[nodiscard]] const TextureCache& textures() const { return textures_; }

    // What a quality tier spends.
    struct Tier {
        int shadowTaps;        // 0 none, 1 one filtered comparison, 2 two
        float shadowDistance;  // share of RenderSettings::shadowDistance
        float maxScale;        // the largest render scale
        int samples;           // anti-aliasing samples asked for (where the GPU has them)
        float drawDistance;    // share of each camera's far plane that is drawn
        float anisotropy;      // texture filtering taps along a slanted surface
    };
    static const Tier& tier(RenderQuality quality);
    // The render scale a screen of that many pixels starts at (a quarter of a phone's pixels
    // cost what all of a 1280x720 window's do).
    static float defaultScale(int width, int height);

  private:
    struct Item;
    struct Line;
    struct View;
    struct SceneUniforms {
        GLint viewProj, lightViewProj, shadowTaps, shadowDepthPerMetre, shadowTexel, toSun,
            sunLight, skyLight, groundLight, eye, fogDensity, fogColor, unlit, textured, encode;
    };
    struct SkyUniforms {
        GLint ray, zenith, horizon, ground, toSun, sunLight, encode;
    };
    GlRenderer() = default;
    std::optional<std::string> build();
    void chooseScale(World& world, const Tier& t);
    void prepareTarget(int width, int height, int samples);
    void releaseTarget();
    void composite();
    void collect(World& world);
    void renderShadows(const View& main, int cullingMask);
    void renderCamera(const Camera& camera, const View& view, bool cleared);
    // The opaque or the transparent ones of `list` (all of them for the shadow map).
    void drawBatches(std::vector<const Item*>& list, bool shadowPass, bool opaque);
    void drawSky(const View& view);
    void drawLines(const View& view, int cullingMask);

    struct Uploaded {
        std::weak_ptr<const MeshData> data;
        std::unique_ptr<GpuMesh> mesh;
    };
    void sweepMeshes();

    std::string preamble_;
    GlProgram scene_, shadow_, sky_, composite_;
    SceneUniforms su_{};
    SkyUniforms ku_{};
    GLint shadowViewProj_ = -1, compositeEncode_ = -1;
    bool es_ = true;
    bool rawSrgbRead_ = false;  // the target's bytes can be sampled without decoding
    int maxSamples_ = 1;
    float maxAnisotropy_ = 1;  // 1: no anisotropic filtering
    bool software_ = false;    // a software rasteriser (no GPU)
    // The scene target: an sRGB colour texture and depth, plus multisampled buffers resolved
    // into it when anti-aliasing is on.
    GLuint targetFbo_ = 0, targetColour_ = 0, targetDepth_ = 0;
    GLuint msFbo_ = 0, msColour_ = 0, msDepth_ = 0;
    int targetW_ = 0, targetH_ = 0, targetSamples_ = 0;
    int sceneW_ = 1280, sceneH_ = 720;     // of this frame's scene
    float autoScale_ = 0, autoStart_ = 0;  // 0: not chosen yet
    float slowFor_ = 0, fastFor_ = 0, sinceDown_ = 100;
    int shadowTaps_ = 2;
    float drawDistance_ = 1;
    int nextMeshOrder_ = 0;
    bool direct_ = false;  // this frame's scene goes straight onto the screen
    GLuint instanceBuffer_ = 0, identityInstance_ = 0, emptyVao_ = 0;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    int shadowSize_ = 0;
    std::unordered_map<const MeshData*, Uploaded> meshes_;
    std::unique_ptr<GpuMesh> ribbon_;
    TextureCache textures_;
    int width_ = 1280, height_ = 720;
    bool drawing_ = true;
    bool shadowsDrawn_ = false;
    float shadowDepthPerMetre_ = 0;
    RenderStats stats_;
    std::vector<Item> items_;
    std::vector<Line> lines_;  // the first lineCount_ are this frame's; the rest keep capacity
    size_t lineCount_ = 0;
    std::vector<float> instanceData_;
    // Scratch lists kept between frames, so a steady frame allocates nothing.
    std::vector<Camera*> cameras_;
    std::vector<char> seen_;
    std::vector<const Item*> visibleList_, casters_, batch_;
    MeshData ribbonData_;
    glm::mat4 lightViewProj_{1};
};

}  // namespace rodovia
