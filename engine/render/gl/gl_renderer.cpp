/*
 * Draws a World with OpenGL, one call of onRender per frame. collect turns the enabled renderers
 * into world-space items and lines, the shadow map is drawn from the sun, and then the cameras, in
 * depth order, draw opaque items, sky, transparent items and lines. The scene goes straight to the
 * screen or into an sRGB target that composite stretches over it. The item, line and batch lists
 * are members reused from frame to frame, so their contents hold good only for the frame that
 * filled them. A GL context must be current; after losing one, contextRestored forgets the old
 * names and builds again.
 */
#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl/shaders.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/ribbon.h"

namespace rodovia {

// One mesh to draw this frame. The mesh pointer is borrowed from meshes_, so an Item must not be
// used after its frame.
struct GlRenderer::Item {
    const GpuMesh* mesh;
    GLuint texture;
    glm::mat4 model;
    glm::vec4 colour;  // linear
    glm::vec3 center;  // of the bounding sphere, in the world
    float radius;
    int layer;
    bool transparent;
};

// One line renderer this frame. Entries stay in lines_ for reuse, and those past lineCount_ are
// stale, their line pointers included.
struct GlRenderer::Line {
    const LineRenderer* line;
    std::vector<Vector3> points;  // in the world
    Vector3 objectZ;
    Color colour;  // linear
    int layer;
};

// What viewOf derives from a camera for culling and shading. The planes face inwards and have unit
// normals, so a dot product with one gives a distance in world units.
struct GlRenderer::View {
    glm::mat4 viewProj{1};
    glm::vec3 eye{0};
    glm::vec3 forward{0, 0, 1};
    bool orthographic = false;
    glm::mat3 ray{1};            // (ndc.x, ndc.y, 1) to the world direction of that pixel's ray
    float drawDistance = 1e30f;  // renderers farther than this from the eye are not drawn
    glm::vec4 planes[6];
};

namespace {

// sRGB to linear light, the space the lighting is summed in; 0.5 becomes about 0.214. Alpha is
// coverage, not light, so linear() passes it through.
float toLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
glm::vec4 linear(Color c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b), c.a}; }
glm::vec3 linear3(Color c, float k = 1) { return glm::vec3(linear(c)) * k; }
glm::vec3 v3(Vector3 v) { return {v.x, v.y, v.z}; }

// Local to world from the transform's cached world pose (scale without shear, as the engine's
// transforms hold it).
class WorldMatrices {
  public:
    // Returns a reference to the one matrix held here, which the next call overwrites: copy it or
    // finish with it first. The columns are the rotated axes, each times its scale, and then the
    // position.
    const glm::mat4& of(const SceneObject& o) {
        const Transform& t = o.transform;
        const Quaternion q = t.rotation();
        const Vector3 s = t.lossyScale();
        m_[0] = glm::vec4(v3(q * Vector3::right()) * s.x, 0);
        m_[1] = glm::vec4(v3(q * Vector3::up()) * s.y, 0);
        m_[2] = glm::vec4(v3(q * Vector3::forward()) * s.z, 0);
        m_[3] = glm::vec4(v3(t.position()), 1);
        return m_;
    }

  private:
    glm::mat4 m_{1};
};

// A point is inside the clip volume when x, y and z lie between -w and w, so each bound is the
// matrix's last row plus or minus another row. glm stores columns, hence the swapped indices.
// Dividing by the normal's length makes distances come out in world units.
void extractPlanes(const glm::mat4& m, glm::vec4 planes[6]) {
    glm::vec4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = {m[0][i], m[1][i], m[2][i], m[3][i]};
    planes[0] = row[3] + row[0];
    planes[1] = row[3] - row[0];
    planes[2] = row[3] + row[1];
    planes[3] = row[3] - row[1];
    planes[4] = row[3] + row[2];
    planes[5] = row[3] - row[2];
    for (int i = 0; i < 6; ++i) planes[i] /= glm::length(glm::vec3(planes[i]));
}

// Errs towards visible: a sphere is dropped only when it lies wholly behind one plane, so one near
// a corner may pass while outside the frustum.
bool sphereVisible(const glm::vec4 planes[6], glm::vec3 c, float r) {
    for (int i = 0; i < 6; ++i) {
        if (glm::dot(glm::vec3(planes[i]), c) + planes[i].w < -r) return false;
    }
    return true;
}

// A layer outside 0 to 31 is seen by no camera, which also keeps the shift defined. A mask of 5
// sees layers 0 and 2; -1 sees all 32.
bool seesLayer(int mask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

// The sun shines along its rotation's forward axis, so the way towards it is the reverse.
glm::vec3 toSun(const RenderSettings& s) {
    return -v3(Quaternion::euler(s.sunEuler) * Vector3::forward());
}

// The sky's gradient along a direction, as the sky shader makes it (without the sun): what an
// orthographic camera, whose rays are all parallel, sees everywhere.
// The shaders' tone mapping, for colours cleared rather than shaded.
glm::vec3 toneMapped(glm::vec3 c) {
    // Up to 0.6 a channel is unchanged; above that it bends towards a limit of 1, as over / (1 +
    // 2.5 over) nears 0.4. An input of 1 gives 0.6 + 0.4 / 2 = 0.8.
    const glm::vec3 over = glm::max(c - 0.6f, 0.0f);
    return glm::min(c, 0.6f) + over / (1.0f + over * 2.5f);
}

// The square root quickens the blend near the horizon: at a height of 0.25 the colour is already
// halfway to the zenith. Below the horizon the ground colour is reached in full at -1/6, about 10
// degrees down.
glm::vec3 skyAlong(const RenderSettings& s, glm::vec3 dir) {
    const float up = glm::normalize(dir).y;
    if (up >= 0) {
        return toneMapped(
            glm::mix(linear3(s.skyHorizon), linear3(s.skyZenith), std::sqrt(std::min(up, 1.f))));
    }
    return toneMapped(
        glm::mix(linear3(s.skyHorizon), linear3(s.groundColor), std::clamp(-up * 6, 0.f, 1.f)));
}

float toSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// Asks by index, since core profiles have no single extension string, and compares whole names, so
// a longer name that merely begins the same does not match.
bool hasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* e =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

// A mesh this large (bounding radius, metres) is ground under everything else.
constexpr float kGroundRadius = 150;

// Names from extensions and desktop GL that the ES 3.0 header may not carry.
constexpr GLenum kFramebufferSrgb = 0x8DB9;    // GL_FRAMEBUFFER_SRGB(_EXT)
constexpr GLenum kTextureSrgbDecode = 0x8A48;  // GL_TEXTURE_SRGB_DECODE_EXT
constexpr GLenum kSkipDecode = 0x8A4A;         // GL_SKIP_DECODE_EXT
constexpr GLenum kMaxAnisotropy = 0x84FF;      // GL_MAX_TEXTURE_MAX_ANISOTROPY(_EXT)

}  // namespace

const GlRenderer::Tier& GlRenderer::tier(RenderQuality quality) {
    // Low: no shadows, no anti-aliasing, half the pixels each way; medium: one shadow tap over
    // a shorter distance; high: soft shadows, the screen's resolution, four samples.
    static const Tier kTiers[3] = {
        {0, 0.0f, 0.5f, 1, 0.5f, 1},
        {1, 0.75f, 0.75f, 1, 0.75f, 2},
        {2, 1.0f, 1.0f, 4, 1.0f, 4},
    };
    // A quality outside 0 to 2 falls to the nearest tier instead of reading past the table.
    return kTiers[std::clamp(static_cast<int>(quality), 0, 2)];
}

float GlRenderer::defaultScale(int width, int height) {
    // Doubles, as a product of ints could overflow. The scale is per side, hence the root:
    // 1920x1080 has 2.25 times the pixels of 1280x720 and gets 1 / 1.5 = 0.667, while 2560x1440
    // and larger get 0.5.
    const double pixels = std::max(1.0, static_cast<double>(width) * height);
    return std::clamp(static_cast<float>(std::sqrt(1280.0 * 720.0 / pixels)), 0.5f, 1.0f);
}

Result<std::unique_ptr<GlRenderer>> GlRenderer::create(const char* preamble) {
    using R = Result<std::unique_ptr<GlRenderer>>;
    std::unique_ptr<GlRenderer> r(new GlRenderer);
    // Kept because contextRestored compiles the shaders again later, without being handed the
    // preamble.
    r->preamble_ = preamble;
    if (auto error = r->build()) return R::failure(*error);
    return R(std::move(r));
}

std::optional<std::string> GlRenderer::build() {
    const char* preamble = preamble_.c_str();
    auto scene =
        GlProgram::build("scene shader", preamble, shaders::kSceneVertex, shaders::kSceneFragment);
    if (!scene) return "renderer: " + scene.error();
    auto shadow = GlProgram::build("shadow shader", preamble, shaders::kShadowVertex,
                                   shaders::kShadowFragment);
    if (!shadow) return "renderer: " + shadow.error();
    auto sky = GlProgram::build("sky shader", preamble, shaders::kSkyVertex, shaders::kSkyFragment);
    if (!sky) return "renderer: " + sky.error();
    auto composite = GlProgram::build("composite shader", preamble, shaders::kCompositeVertex,
                                      shaders::kCompositeFragment);
    if (!composite) return "renderer: " + composite.error();
    // Nothing is moved into the members until the four programs have built, so a failed shader
    // leaves the ones held so far in place. Moving in deletes the program a member held, unless
    // abandon() has cleared it.
    scene_ = std::move(*scene);
    shadow_ = std::move(*shadow);
    sky_ = std::move(*sky);
    composite_ = std::move(*composite);
    const GlProgram& sp = scene_;
    // Filled by position, so this order must match the field order of the struct. A uniform the
    // shader does not use yields -1, which GL ignores when it is set.
    su_ = {sp.uniform("uViewProj"),    sp.uniform("uLightViewProj"),
           sp.uniform("uShadowTaps"),  sp.uniform("uShadowDepthPerMetre"),
           sp.uniform("uShadowTexel"), sp.uniform("uToSun"),
           sp.uniform("uSunLight"),    sp.uniform("uSkyLight"),
           sp.uniform("uGroundLight"), sp.uniform("uEye"),
           sp.uniform("uFogDensity"),  sp.uniform("uFogColor"),
           sp.uniform("uUnlit"),       sp.uniform("uTextured"),
           sp.uniform("uEncode")};
    const GlProgram& kp = sky_;
    ku_ = {kp.uniform("uRay"),    kp.uniform("uZenith"), kp.uniform("uHorizon"),
           kp.uniform("uGround"), kp.uniform("uToSun"),  kp.uniform("uSunLight"),
           kp.uniform("uEncode")};
    shadowViewProj_ = shadow_.uniform("uLightViewProj");
    compositeEncode_ = composite_.uniform("uEncode");
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // ES encodes writes to an sRGB target by itself, while desktop GL needs a switch turned on.
    // The flag also decides whether attachments are invalidated in composite.
    es_ = version && std::strstr(version, "OpenGL ES");
    // With this extension composite can read the stored sRGB bytes undecoded and pass them on,
    // which saves a decode and an encode per pixel.
    rawSrgbRead_ = hasExtension("GL_EXT_texture_sRGB_decode");
    maxAnisotropy_ = 1;
    if (hasExtension("GL_EXT_texture_filter_anisotropic") ||
        hasExtension("GL_ARB_texture_filter_anisotropic"))
        glGetFloatv(kMaxAnisotropy, &maxAnisotropy_);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    maxSamples_ = std::max(1, maxSamples_);
    // A software rasteriser shades and stores every sample: there four samples cost more than
    // the rest of the frame, so the tiers leave anti-aliasing to GPUs.
    const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    software_ = device && (std::strstr(device, "llvmpipe") || std::strstr(device, "softpipe") ||
                           std::strstr(device, "SwiftShader"));
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &identityInstance_);
    // One instance laid out like the entries of instanceData_: an identity matrix, then white.
    // drawLines uses it, since ribbons are built from points already in the world and are given
    // their colour as they are built.
    const float identity[20] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, identityInstance_);
    glBufferData(GL_ARRAY_BUFFER, sizeof identity, identity, GL_STATIC_DRAW);
    glGenVertexArrays(1, &emptyVao_);
    ribbon_ = std::make_unique<GpuMesh>(MeshData{}, true);
    // Sampler uniforms keep their value with the program, so the units are set once per build: 0
    // for the picture, 1 for the shadow map.
    glUseProgram(scene_.id());
    glUniform1i(scene_.uniform("uTexture"), 0);
    glUniform1i(scene_.uniform("uShadowMap"), 1);
    glUseProgram(composite_.id());
    glUniform1i(composite_.uniform("uScene"), 0);
    glUseProgram(0);
    return std::nullopt;
}

std::optional<std::string> GlRenderer::contextRestored() {
    // The names belonged to the old context: forgotten, never deleted.
    for (auto& [key, uploaded] : meshes_) uploaded.mesh->abandon();
    // clear() destroys the meshes, so they must have let go of their names by now: the new context
    // may use the same numbers for other objects.
    meshes_.clear();
    if (ribbon_) ribbon_->abandon();
    ribbon_.reset();
    textures_.abandon();
    // build() moves new programs into these members, and the move would delete an old id still
    // held here.
    scene_.abandon();
    shadow_.abandon();
    sky_.abandon();
    instanceBuffer_ = identityInstance_ = emptyVao_ = 0;
    shadowFbo_ = shadowMap_ = 0;
    // A size of 0 matches no request, so renderShadows makes a new map; the zero target sizes
    // below do the same for prepareTarget.
    shadowSize_ = 0;
    shadowsDrawn_ = false;
    composite_.abandon();
    targetFbo_ = targetColour_ = targetDepth_ = msFbo_ = msColour_ = msDepth_ = 0;
    targetW_ = targetH_ = targetSamples_ = 0;
    return build();
}

// The context must still be current. The glDelete calls skip a name of 0, and the programs are
// deleted by their own destructors after this body.
GlRenderer::~GlRenderer() {
    meshes_.clear();
    ribbon_.reset();
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &identityInstance_);
    glDeleteVertexArrays(1, &emptyVao_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    releaseTarget();
}

void GlRenderer::releaseTarget() {
    if (targetFbo_) glDeleteFramebuffers(1, &targetFbo_);
    if (targetColour_) glDeleteTextures(1, &targetColour_);
    if (targetDepth_) glDeleteRenderbuffers(1, &targetDepth_);
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColour_) glDeleteRenderbuffers(1, &msColour_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    // Zeroed names make a second call do nothing, and zeroed sizes make the next prepareTarget
    // build anew.
    targetFbo_ = targetColour_ = targetDepth_ = msFbo_ = msColour_ = msDepth_ = 0;
    targetW_ = targetH_ = targetSamples_ = 0;
}

void GlRenderer::prepareTarget(int width, int height, int samples) {
    // Asked on every frame that needs a target, so an unchanged size and sample count must cost
    // nothing. When one of them differs the whole target is rebuilt, as the attachments of a
    // framebuffer must agree in sample count.
    if (width == targetW_ && height == targetH_ && samples == targetSamples_) return;
    releaseTarget();
    glGenTextures(1, &targetColour_);
    glBindTexture(GL_TEXTURE_2D, targetColour_);
    // sRGB storage spends its 8 bits where the eye sees steps, in the dark tones, while blending
    // still works on linear values.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // Smooths the stretch when the scene is smaller than the screen. The filter must be set in any
    // case: the default one wants mipmaps, and without them the texture could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (rawSrgbRead_)
        glTexParameteri(GL_TEXTURE_2D, kTextureSrgbDecode, static_cast<GLint>(kSkipDecode));
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &targetFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    // With several samples this framebuffer only receives the resolve, so it gets no depth of its
    // own.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetColour_, 0);
    if (samples <= 1) {
        // Depth only: nothing here uses a stencil.
        glGenRenderbuffers(1, &targetDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  targetDepth_);
    } else {
        glGenFramebuffers(1, &msFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glGenRenderbuffers(1, &msColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColour_);
        // Same format and size as the texture, as the resolving blit needs.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_SRGB8_ALPHA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColour_);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                         height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targetW_ = width;
    targetH_ = height;
    targetSamples_ = samples;
}

void GlRenderer::chooseScale(World& world, const Tier& t) {
    // A fixed setting wins, and the automatic scale is left as it was until the setting is 0 or
    // less again.
    if (settings.renderScale > 0) {
        stats_.renderScale = std::clamp(settings.renderScale, 0.5f, 1.0f);
        return;
    }
    // Automatic: start from the screen's pixel count, then step down while frames come late
    // and back up after a calm while (never above what the tier allows).
    const float start = std::min(t.maxScale, defaultScale(width_, height_));
    // A new tier or screen starts over.
    if (start != autoStart_) autoScale_ = autoStart_ = start;
    const float dt = world.time().unscaledDeltaTime;
    // Frames of no length, or of a second and more, say nothing about drawing speed and are left
    // out.
    if (dt > 0 && dt < 1) {
        sinceDown_ += dt;
        // Both timers count unbroken runs: a frame over 20 ms feeds slowFor_, one under about 17.5
        // ms feeds fastFor_, and each clears the other. A frame in between clears both, which
        // keeps the scale from swinging.
        slowFor_ = dt > 1.0f / 50 ? slowFor_ + dt : 0;
        fastFor_ = dt < 1.0f / 57 ? fastFor_ + dt : 0;
        // Over half a second of slow frames in a row takes one step off, such as 0.7 to 0.65.
        // Clearing slowFor_ gives the new scale as long again to show its effect.
        if (slowFor_ > 0.5f && autoScale_ > 0.5f) {
            autoScale_ = std::max(0.5f, autoScale_ - 0.05f);
            slowFor_ = 0;
            sinceDown_ = 0;
        } else if (fastFor_ > 2 && sinceDown_ > 10 && autoScale_ < start) {
            // A step up needs over 2 s of fast frames and over 10 s since the last step down, so a
            // scale that has just proved too costly is not tried again at once.
            autoScale_ = std::min(start, autoScale_ + 0.05f);
            fastFor_ = 0;
        }
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // forbids.
    autoScale_ = std::clamp(autoScale_, 0.5f, std::max(0.5f, t.maxScale));
    stats_.renderScale = autoScale_;
}

void GlRenderer::composite() {
    // Resolve the samples into the texture, then draw the texture over the whole screen.
    if (targetSamples_ > 1) {
        // A resolve cannot scale on ES, so both rectangles are the same; the stretch to the screen
        // is left to the draw below.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFbo_);
        glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    if (es_) {
        // Tile-based GPUs need not write the depth (nor the samples) back to memory.
        const GLenum depth = GL_DEPTH_ATTACHMENT;
        const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        // This has to follow the resolve: by now the samples' colour is in the texture. With one
        // sample only the depth is given up, as the colour is about to be read.
        if (targetSamples_ > 1) {
            glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
            glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, both);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
            glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
        }
    } else {
        // The composite pass writes values that are already encoded, and the switch would let the
        // screen encode them a second time.
        glDisable(kFramebufferSrgb);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (es_) {
        const GLenum colour = GL_COLOR;  // every pixel is drawn over: nothing to load
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &colour);
    }
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(composite_.id());
    // Undecoded reads are sRGB already and go out unchanged; otherwise the sampler has turned them
    // linear and the shader must encode them again.
    glUniform1i(compositeEncode_, rawSrgbRead_ ? 0 : 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targetColour_);
    // The triangle takes no vertex data, but a core profile will not draw without a vertex array
    // bound.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
    glBindTexture(GL_TEXTURE_2D, 0);
    // Put back because glClear leaves the depth alone while the mask is off.
    glDepthMask(GL_TRUE);
}

void GlRenderer::setTargetSize(int width, int height) {
    // At least 1 by 1, since the sizes go into divisions and texture storage and a minimised
    // window may report 0.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// The mesh must not be null, as it is dereferenced when first uploaded. The reference holds until
// the entry is erased: the GpuMesh sits behind a unique_ptr, so a growing map does not move it.
const GpuMesh& GlRenderer::gpuMesh(const std::shared_ptr<const MeshData>& mesh) {
    auto it = meshes_.find(mesh.get());
    // The same address may hold another mesh once the first is gone (another World's).
    if (it != meshes_.end() && it->second.data.lock() != mesh) {
        meshes_.erase(it);
        it = meshes_.end();
    }
    if (it == meshes_.end()) {
        auto made = std::make_unique<GpuMesh>(*mesh);
        // A running number for drawBatches to sort by. Unlike an address, it gives the same draw
        // order on each run that meets the meshes in the same order.
        made->setOrder(nextMeshOrder_++);
        it = meshes_.emplace(mesh.get(), Uploaded{mesh, std::move(made)}).first;
    }
    return *it->second.mesh;
}

void GlRenderer::sweepMeshes() {
    // The cache refers to its meshes weakly, so a GPU copy goes once nobody else holds the data.
    std::erase_if(meshes_, [](const auto& entry) { return entry.second.data.expired(); });
}

// Gathers items_ and lines_ once per frame for the shadow pass and the cameras to share. Nothing
// is culled here, as what is seen differs from camera to camera.
void GlRenderer::collect(World& world) {
    items_.clear();
    lineCount_ = 0;
    WorldMatrices matrices;
    for (Component* r : world.listed(ComponentList::Renderer)) {
        if (!r->enabled) continue;
        const SceneObject& o = r->gameObject();
        if (!o.activeInHierarchy()) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            // A model that cannot be loaded is the library's stand-in, logged once.
            const GpuMesh* m = &gpuMesh(mr->drawnMesh());
            const Material& mat = mr->drawnMaterial();
            Item item{};
            item.mesh = m;
            item.texture = textures_.get(mat.mainTexture);
            item.model = matrices.of(o);
            item.colour = linear(mat.color);
            item.center = glm::vec3(item.model * glm::vec4(v3(m->boundsCenter()), 1));
            // The largest axis scale keeps the sphere around the mesh under uneven scaling: a
            // radius of 2 with scale (1, 3, 2) becomes 6. A mirrored axis counts by its length.
            float scale = std::max({glm::length(glm::vec3(item.model[0])),
                                    glm::length(glm::vec3(item.model[1])),
                                    glm::length(glm::vec3(item.model[2]))});
            item.radius = m->boundsRadius() * scale;
            item.layer = o.layer;
            // Set just under 1, so an alpha that rounding has nudged below it still counts as
            // opaque.
            item.transparent = mat.color.a < 0.999f;
            items_.push_back(item);
        }
        if (auto* lr = dynamic_cast<LineRenderer*>(r); lr && lr->points.size() > 1) {
            // The pool only grows. Overwriting an entry of an earlier frame keeps the capacity of
            // its points, so a steady scene allocates nothing for them.
            if (lineCount_ == lines_.size()) lines_.emplace_back();
            Line& line = lines_[lineCount_++];
            line.line = lr;
            line.layer = o.layer;
            line.points.clear();
            const glm::mat4& m = matrices.of(o);
            for (const Vector3& p : lr->points) {
                if (lr->useWorldSpace) {
                    line.points.push_back(p);
                } else {
                    glm::vec4 w = m * glm::vec4(v3(p), 1);
                    line.points.push_back({w.x, w.y, w.z});
                }
            }
            // Normalised to drop the object's scale and keep the direction alone.
            glm::vec3 z = glm::normalize(glm::vec3(m[2]));
            line.objectZ = {z.x, z.y, z.z};
            glm::vec4 c = linear(lr->material.color);
            line.colour = {c.r, c.g, c.b, c.a};
        }
    }
    textures_.sweep();
    sweepMeshes();
}

void GlRenderer::onRender(World& world) {
    // Cleared before the early return, so a frame with drawing switched off reports zeros.
    stats_ = {};
    if (!drawing_) return;
    collect(world);

    cameras_.clear();
    for (Component* c : world.listed(ComponentList::Camera)) {
        if (c->enabled && c->gameObject().activeInHierarchy()) {
            cameras_.push_back(static_cast<Camera*>(c));
        }
    }
    // The main camera as Camera::main finds it (the first enabled one tagged "MainCamera", in
    // scene order), without the list that builds.
    const Camera* mainCamera = nullptr;
    for (const Camera* c : cameras_) {
        if (c->gameObject().tag == "MainCamera") {
            mainCamera = c;
            break;
        }
    }
    // By depth, keeping scene order among equals; an insertion sort, as stable_sort would
    // allocate and there are a handful of cameras.
    for (size_t i = 1; i < cameras_.size(); ++i) {
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    }

    const Tier& t = tier(settings.quality);
    // Zero taps skips the shadow pass below and turns off the lookups in the scene shader.
    shadowTaps_ = settings.shadows ? t.shadowTaps : 0;
    // Ground seen at a glancing angle stays sharp; a software rasteriser pays for every tap.
    textures_.setAnisotropy(software_ ? 1.0f : std::min(maxAnisotropy_, t.anisotropy));
    drawDistance_ = t.drawDistance;
    chooseScale(world, t);
    sceneW_ =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * stats_.renderScale)));
    sceneH_ = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(height_) * stats_.renderScale)));
    // A positive setting overrides both the tier and the software fallback, up to what the driver
    // offers.
    const int asked = settings.samples > 0 ? settings.samples : (software_ ? 1 : t.samples);
    const int samples = std::clamp(asked, 1, maxSamples_);
    // At full scale with one sample the scene goes straight onto the screen: a target would
    // only add a full-screen pass (and, on tile-based GPUs, its memory traffic).
    direct_ = sceneW_ == width_ && sceneH_ == height_ && samples == 1;
    if (!direct_) prepareTarget(sceneW_, sceneH_, samples);
    stats_.samples = samples;

    // Builds the world-to-view matrix as the camera's pose inverted by hand: the axes become rows,
    // and the negated dot products undo the position. This works because a rotation's inverse is
    // its transpose; the object's scale plays no part.
    auto viewOf = [&](const Camera& c) {
        View v;
        const SceneObject& o = c.gameObject();
        const Quaternion q = o.transform.rotation();
        glm::vec3 right = v3(q * Vector3::right()), up = v3(q * Vector3::up()),
                  fwd = v3(q * Vector3::forward()), eye = v3(o.transform.position());
        glm::mat4 view(1);
        for (int i = 0; i < 3; ++i) {
            view[i][0] = right[i];
            view[i][1] = up[i];
            view[i][2] = fwd[i];
        }
        view[3] = {-glm::dot(right, eye), -glm::dot(up, eye), -glm::dot(fwd, eye), 1};
        const ViewportRect& r = c.rect;
        // The aspect comes from the camera's share of the screen, so a narrow viewport is not
        // squeezed: half the width of 1920x1080 gives 960 / 1080. The floor of 1 avoids a division
        // by zero.
        float w = std::max(1.0f, r.width * static_cast<float>(width_));
        float h = std::max(1.0f, r.height * static_cast<float>(height_));
        float aspect = w / h;
        // A near plane at 0, or a far plane no farther than the near one, would break the
        // projection's divisions.
        float nearPlane = std::max(0.01f, c.nearClipPlane);
        float farPlane = std::max(nearPlane + 0.01f, c.farClipPlane);
        const float tanHalf =
            std::tan(glm::radians(std::clamp(c.fieldOfView, 1.0f, 179.0f)) * 0.5f);
        glm::mat4 proj =
            c.orthographic
                ? glm::orthoLH_NO(-c.orthographicSize * aspect, c.orthographicSize * aspect,
                                  -c.orthographicSize, c.orthographicSize, nearPlane, farPlane)
                : glm::perspectiveLH_NO(glm::radians(std::clamp(c.fieldOfView, 1.0f, 179.0f)),
                                        aspect, nearPlane, farPlane);
        v.viewProj = proj * view;
        v.eye = eye;
        v.forward = fwd;
        v.orthographic = c.orthographic;
        // Scales the axes so that ndc 1 meets the edge of the field of view: at 90 degrees tanHalf
        // is 1 and the ray at the top centre leans 45 degrees.
        v.ray = glm::mat3(right * (tanHalf * aspect), up * tanHalf, fwd);
        // The tier shortens the reach: a far plane of 1000 with a factor of 0.5 gives 501. Only
        // the culling in renderCamera uses it; the projection keeps its full range.
        v.drawDistance = farPlane * drawDistance_ + 1;
        extractPlanes(v.viewProj, v.planes);
        return v;
    };

    shadowsDrawn_ = false;
    // One shadow map serves all cameras of the frame, fitted to the main one. If that is missing
    // or orthographic, the first perspective camera in depth order stands in; with none, the pass
    // is skipped.
    const Camera* shadowCamera = mainCamera;
    if (!shadowCamera || shadowCamera->orthographic) {
        shadowCamera = nullptr;
        for (const Camera* c : cameras_) {
            if (!c->orthographic) {
                shadowCamera = c;
                break;
            }
        }
    }
    if (shadowTaps_ > 0 && shadowCamera)
        renderShadows(viewOf(*shadowCamera), shadowCamera->cullingMask);

    // Every attachment is cleared at once at the start (a full clear is the cheap one on
    // software rasterisers and tile-based GPUs alike); a first camera over the whole screen
    // that clears to a colour gives it its colour.
    glBindFramebuffer(GL_FRAMEBUFFER, direct_ ? 0 : targetSamples_ > 1 ? msFbo_ : targetFbo_);
    // On the desktop this makes the sRGB target encode what is written to it, until composite
    // turns it off. On the direct path the shaders encode instead.
    if (!es_ && !direct_) glEnable(kFramebufferSrgb);
    glViewport(0, 0, sceneW_, sceneH_);
    // glClear obeys the scissor and the write masks, so state left by other drawing could keep
    // parts of the target from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Camera* first = cameras_.empty() ? nullptr : cameras_.front();
    // Only the exact default rect counts as covering the screen; a camera with another rect clears
    // its own part in renderCamera.
    const bool firstCovers = first && first->rect == ViewportRect{};
    glm::vec3 backdrop = linear3(Color{0.09f, 0.1f, 0.12f, 1});  // a quiet one for the GUI
    if (firstCovers) {
        // A perspective camera with a sky keeps the quiet backdrop here, as drawSky later fills
        // the pixels left open.
        if (first->clearFlags == CameraClear::SolidColor) {
            backdrop = linear3(first->backgroundColor);
        } else if (first->clearFlags == CameraClear::Skybox && first->orthographic) {
            backdrop = skyAlong(settings,
                                v3(first->gameObject().transform.rotation() * Vector3::forward()));
        }
    }
    // An sRGB target encodes what it is cleared to; the screen takes it encoded already.
    if (direct_) backdrop = {toSrgb(backdrop.r), toSrgb(backdrop.g), toSrgb(backdrop.b)};
    glClearColor(backdrop.r, backdrop.g, backdrop.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    int seen = 0;
    // One flag per item, so an item seen by two cameras counts once. The culled figure is what no
    // camera's mask and frustum take in; items dropped by draw distance are not part of it.
    seen_.assign(items_.size(), 0);
    for (const Camera* c : cameras_) {
        View v = viewOf(*c);
        renderCamera(*c, v, c == first && firstCovers);
        ++stats_.cameras;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (!seen_[i] && seesLayer(c->cullingMask, items_[i].layer) &&
                sphereVisible(v.planes, items_[i].center, items_[i].radius)) {
                seen_[i] = 1;
                ++seen;
            }
        }
    }
    stats_.culled = static_cast<int>(items_.size()) - seen;

    if (!direct_) composite();
    // Leave the state plain for whatever draws next (the GUI).
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, width_, height_);
}

void GlRenderer::renderShadows(const View& main, int cullingMask) {
    const int size = std::clamp(settings.shadowMapSize, 256, 4096);
    // Storage is made again only when the size changes, while the depths in it are redrawn
    // whenever the pass runs.
    if (shadowSize_ != size) {
        if (!shadowMap_) glGenTextures(1, &shadowMap_);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Together with the compare mode below, linear filtering blends the results of
        // neighbouring depth tests rather than the depths, which softens the shadow's edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
        const GLenum none = GL_NONE;
        // The framebuffer has no colour attachment, so colour output and reading are switched off
        // for it.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowSize_ = size;
    }
    // A box around the part of the world in front of the camera, seen from the sun; moved in
    // whole texels so that shadow edges do not crawl as the camera moves.
    const float distance = settings.shadowDistance * tier(settings.quality).shadowDistance;
    // With a distance of 100 the centre lies 45 m ahead and the box reaches 60 m each way: for a
    // view square to the light, from 15 m behind the eye to 105 m ahead.
    const float radius = distance * 0.6f;
    const glm::vec3 center = main.eye + main.forward * (distance * 0.45f);
    const glm::vec3 sun = toSun(settings);
    // lookAtLH crosses up with the view direction, which gives nothing when the sun is straight
    // overhead; there the z axis serves instead.
    const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float reach = 300;
    // The light's eye stands 300 m sunwards of the centre, so casters high above the view still
    // fall between its planes at 1 and 600 m.
    glm::mat4 view = glm::lookAtLH(center + sun * reach, center, up);
    glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.0f, reach * 2);
    // The stored depth runs from 0 to 1 over those 599 m, so one metre is 1/599 of it.
    shadowDepthPerMetre_ = 1.0f / (reach * 2 - 1.0f);
    glm::vec4 origin = proj * view * glm::vec4(0, 0, 0, 1);
    const float half = static_cast<float>(size) * 0.5f;
    // Half the map's size turns the range -1 to 1 into texels. If the world's origin lands at
    // 256.38, it is rounded to 256 and the projection shifts by -0.38 / half, which pins the texel
    // grid to the world. The shift can be added as it is because w stays 1 in an orthographic
    // projection.
    glm::vec2 texel = glm::vec2(origin) * half;
    glm::vec2 snap = (glm::round(texel) - texel) / half;
    proj[3][0] += snap.x;
    proj[3][1] += snap.y;
    lightViewProj_ = proj * view;
    glm::vec4 planes[6];
    // Taken after the snap, so casters are culled against the same matrix they are drawn with.
    extractPlanes(lightViewProj_, planes);

    casters_.clear();
    for (const Item& item : items_) {
        // What the view leaves out (minimap icons) casts no shadow into it.
        if (item.transparent || !seesLayer(cullingMask, item.layer)) continue;
        if (sphereVisible(planes, item.center, item.radius)) casters_.push_back(&item);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Back faces only: a closed body casts from its far side (no acne on its lit side), and
    // open ground (planes) casts nothing, which spares the map its biggest fill.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the sun, more so on steep faces, to keep a surface from
    // shadowing itself.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadow_.id());
    glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    // The last argument has no effect in a shadow pass; casters_ holds only opaque items already.
    drawBatches(casters_, true, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowsDrawn_ = true;
}

void GlRenderer::renderCamera(const Camera& c, const View& v, bool cleared) {
    const ViewportRect& r = c.rect;
    // Rounds the edges rather than the width, so neighbouring viewports meet without gap or
    // overlap: at 1001 pixels two halves become 0 to 501 and 501 to 1001.
    auto px = [](float f, int total) {
        return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * static_cast<float>(total)));
    };
    int x0 = px(r.x, sceneW_), y0 = px(r.y, sceneH_);
    int x1 = px(r.x + r.width, sceneW_), y1 = px(r.y + r.height, sceneH_);
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    // glClear ignores the viewport but obeys the scissor, which keeps this camera's clear inside
    // its own rect.
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const glm::vec3 sun = toSun(settings);
    const glm::vec3 sunLight = linear3(settings.sunColor, settings.sunIntensity);
    // An orthographic camera's rays are parallel: its sky is one colour, cleared, not shaded.
    const bool skyShaded = c.clearFlags == CameraClear::Skybox && !v.orthographic;
    if (!cleared) {
        // Black remains for a sky that will be shaded, since drawSky paints over the pixels left
        // open.
        glm::vec3 colour{0};
        if (c.clearFlags == CameraClear::SolidColor) colour = linear3(c.backgroundColor);
        if (c.clearFlags == CameraClear::Skybox && v.orthographic)
            colour = skyAlong(settings, v.forward);
        switch (c.clearFlags) {
            case CameraClear::SolidColor:
            case CameraClear::Skybox:  // the sky is drawn after the opaque scene, where seen
                if (direct_) colour = {toSrgb(colour.r), toSrgb(colour.g), toSrgb(colour.b)};
                glClearColor(colour.r, colour.g, colour.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::Nothing:
                break;
        }
    }

    visibleList_.clear();
    const float far2 = v.drawDistance * v.drawDistance;
    for (const Item& item : items_) {
        if (!seesLayer(c.cullingMask, item.layer)) continue;
        if (!sphereVisible(v.planes, item.center, item.radius)) continue;
        // Compared squared to spare a root: the right side equals (drawDistance + radius) squared,
        // so an item stays until its whole sphere is out of reach. With 501 and a radius of 10 it
        // goes beyond 511.
        const glm::vec3 d = item.center - v.eye;
        if (!v.orthographic &&
            glm::dot(d, d) > far2 + item.radius * (item.radius + 2 * v.drawDistance))
            continue;
        visibleList_.push_back(&item);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // left-handed world: outward faces wind clockwise on screen
    // glUniform calls act on the program in use, so this comes before them.
    glUseProgram(scene_.id());
    glUniformMatrix4fv(su_.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniformMatrix4fv(su_.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    glUniform1i(su_.shadowTaps, shadowsDrawn_ ? shadowTaps_ : 0);
    glUniform1f(su_.shadowDepthPerMetre, shadowDepthPerMetre_);
    // The max avoids a division by zero while no map has been made yet.
    glUniform1f(su_.shadowTexel, 1.0f / static_cast<float>(std::max(1, shadowSize_)));
    glUniform3fv(su_.toSun, 1, glm::value_ptr(sun));
    glUniform3fv(su_.sunLight, 1, glm::value_ptr(sunLight));
    // Light from the whole upper sky, not just its deepest blue.
    const glm::vec3 skyLight = (linear3(settings.skyZenith) + linear3(settings.skyHorizon)) *
                               (0.5f * settings.ambientIntensity);
    glUniform3fv(su_.skyLight, 1, glm::value_ptr(skyLight));
    glUniform3fv(su_.groundLight, 1,
                 glm::value_ptr(linear3(settings.groundColor, settings.ambientIntensity)));
    glUniform3fv(su_.eye, 1, glm::value_ptr(v.eye));
    glUniform1f(su_.fogDensity, v.orthographic ? 0.0f : settings.fogDensity);
    glUniform3fv(su_.fogColor, 1, glm::value_ptr(linear3(settings.skyHorizon)));
    glUniform1i(su_.unlit, 0);
    // The direct path has no sRGB target to encode the result, so the shader must do it.
    glUniform1i(su_.encode, direct_ ? 1 : 0);
    // Unit 0 must be active again afterwards, because drawBatches binds its textures to whichever
    // unit is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsDrawn_ ? shadowMap_ : 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    // The order matters: opaque items fill the depth buffer, the sky takes what is left open, and
    // transparent items blend over both. As those write no depth, a sky drawn after them would
    // paint over them.
    drawBatches(visibleList_, false, true);
    if (skyShaded) drawSky(v);
    drawBatches(visibleList_, false, false);
    drawLines(v, c.cullingMask);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::drawSky(const View& v) {
    // At the far plane behind everything drawn so far: only the pixels left open are shaded.
    glEnable(GL_DEPTH_TEST);
    // LEQUAL and not LESS, as the cleared depth equals that of the far plane.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id());
    glUniformMatrix3fv(ku_.ray, 1, GL_FALSE, glm::value_ptr(v.ray));
    glUniform1i(ku_.encode, direct_ ? 1 : 0);
    glUniform3fv(ku_.zenith, 1, glm::value_ptr(linear3(settings.skyZenith)));
    glUniform3fv(ku_.horizon, 1, glm::value_ptr(linear3(settings.skyHorizon)));
    glUniform3fv(ku_.ground, 1, glm::value_ptr(linear3(settings.groundColor)));
    glUniform3fv(ku_.toSun, 1, glm::value_ptr(toSun(settings)));
    glUniform3fv(ku_.sunLight, 1,
                 glm::value_ptr(linear3(settings.sunColor, settings.sunIntensity)));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // drawBatches and drawLines set uniforms of the scene program without binding it, so it has to
    // be current again.
    glUseProgram(scene_.id());
}

// Draws items in instanced runs: filter, sort so that equal meshes and textures are adjacent,
// upload the instances together, then make one draw per run. A shadow pass takes the whole list
// and binds no textures. The caller must have the right program in use.
void GlRenderer::drawBatches(std::vector<const Item*>& all, bool shadowPass, bool opaque) {
    std::vector<const Item*>& list = batch_;
    list.clear();
    for (const Item* item : all) {
        if (shadowPass || item->transparent != opaque) list.push_back(item);
    }
    if (list.empty()) return;
    // Ground-sized meshes (terrain, roads) go after the rest: what stands on them is already
    // in the depth buffer, so the pixels it covers are rejected before they are shaded.
    std::sort(list.begin(), list.end(), [](const Item* a, const Item* b) {
        // Each test decides only when the two items differ in it, which keeps the order strict as
        // std::sort demands.
        if (a->transparent != b->transparent) return b->transparent;
        const bool groundA = a->mesh->boundsRadius() > kGroundRadius;
        const bool groundB = b->mesh->boundsRadius() > kGroundRadius;
        if (groundA != groundB) return groundB;
        if (a->mesh != b->mesh) return a->mesh->order() < b->mesh->order();
        return a->texture < b->texture;
    });
    instanceData_.clear();
    instanceData_.reserve(list.size() * 20);
    for (const Item* item : list) {
        // Sixteen floats of matrix and four of colour make 20 per instance, the layout
        // kInstanceStride has to match.
        const float* m = glm::value_ptr(item->model);
        instanceData_.insert(instanceData_.end(), m, m + 16);
        instanceData_.insert(instanceData_.end(),
                             {item->colour.r, item->colour.g, item->colour.b, item->colour.a});
    }
    // One upload serves the whole list, and a run finds its part by offset. glBufferData hands
    // over new storage, so the driver need not wait for draws that still read the old.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
    const GLint textured = shadowPass ? -1 : su_.textured;
    bool blending = false;
    // j ends one past the run. For meshes A A A B with one texture, the first draw has 3 instances
    // from offset 0 and the second has 1 from an offset of 3 strides.
    for (size_t i = 0; i < list.size();) {
        size_t j = i;
        while (j < list.size() && list[j]->mesh == list[i]->mesh &&
               list[j]->texture == list[i]->texture && list[j]->transparent == list[i]->transparent)
            ++j;
        const Item& first = *list[i];
        if (!shadowPass) {
            // Transparent items are tested against depth but do not write it, so one does not hide
            // another drawn after it.
            if (first.transparent && !blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                blending = true;
            }
            glBindTexture(GL_TEXTURE_2D, first.texture);
            glUniform1i(textured, first.texture ? 1 : 0);
        }
        first.mesh->bindInstances(instanceBuffer_, i * GpuMesh::kInstanceStride);
        const auto count = static_cast<GLsizei>(j - i);
        first.mesh->draw(count);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long long>(first.mesh->indexCount() / 3) * count;
        i = j;
    }
    // With the depth mask left off, the next clear would keep the old depth.
    if (blending) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Ribbons are built afresh for each camera, since their shape may depend on where it stands and
// looks. The scene program must be in use.
void GlRenderer::drawLines(const View& v, int cullingMask) {
    if (lineCount_ == 0) return;
    glUniform1i(su_.unlit, 1);
    glUniform1i(su_.textured, 0);
    // A flat ribbon has to show from both sides; renderCamera switches culling on again for the
    // next camera.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);  // a ribbon on the road stays on top of it
    RibbonView rv{
        {v.eye.x, v.eye.y, v.eye.z}, {v.forward.x, v.forward.y, v.forward.z}, v.orthographic};
    for (size_t i = 0; i < lineCount_; ++i) {
        const Line& line = lines_[i];
        if (!seesLayer(cullingMask, line.layer)) continue;
        // This buffer and ribbon_ are shared by all lines, so one line is drawn before the next is
        // built.
        MeshData& ribbon = ribbonData_;
        buildRibbon(line.points, line.line->widthCurve, line.line->widthMultiplier,
                    line.line->alignment, line.objectZ, rv, line.colour, ribbon);
        if (ribbon.indices.empty()) continue;
        // The bounds come with the built ribbon, so this test cannot be made sooner; it still
        // saves the upload and the draw.
        if (!sphereVisible(v.planes, v3(ribbon.boundsCenter), ribbon.boundsRadius)) continue;
        const bool blend = line.colour.a < 0.999f;
        if (blend) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        ribbon_->update(ribbon);
        ribbon_->bindInstances(identityInstance_, 0);
        ribbon_->draw(1);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long long>(ribbon.triangleCount());
        if (blend) glDisable(GL_BLEND);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glUniform1i(su_.unlit, 0);
}

}  // namespace rodovia
