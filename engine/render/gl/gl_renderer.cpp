#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl/shaders.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/ribbon.h"

namespace rodovia {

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

struct GlRenderer::Line {
    const LineRenderer* line;
    std::vector<Vector3> points;  // in the world
    Vector3 objectZ;
    Color colour;  // linear
    int layer;
};

struct GlRenderer::View {
    glm::mat4 viewProj{1};
    glm::vec3 eye{0};
    glm::vec3 forward{0, 0, 1};
    bool orthographic = false;
    glm::vec4 planes[6];
};

namespace {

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

bool sphereVisible(const glm::vec4 planes[6], glm::vec3 c, float r) {
    for (int i = 0; i < 6; ++i) {
        if (glm::dot(glm::vec3(planes[i]), c) + planes[i].w < -r) return false;
    }
    return true;
}

bool seesLayer(int mask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

glm::vec3 toSun(const RenderSettings& s) {
    return -v3(Quaternion::euler(s.sunEuler) * Vector3::forward());
}

}  // namespace

Result<std::unique_ptr<GlRenderer>> GlRenderer::create(const char* preamble) {
    using R = Result<std::unique_ptr<GlRenderer>>;
    std::unique_ptr<GlRenderer> r(new GlRenderer);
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
    scene_ = std::move(*scene);
    shadow_ = std::move(*shadow);
    sky_ = std::move(*sky);
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &identityInstance_);
    const float identity[20] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, identityInstance_);
    glBufferData(GL_ARRAY_BUFFER, sizeof identity, identity, GL_STATIC_DRAW);
    glGenVertexArrays(1, &emptyVao_);
    ribbon_ = std::make_unique<GpuMesh>(MeshData{}, true);
    glUseProgram(scene_.id());
    glUniform1i(scene_.uniform("uTexture"), 0);
    glUniform1i(scene_.uniform("uShadowMap"), 1);
    glUseProgram(0);
    return std::nullopt;
}

std::optional<std::string> GlRenderer::contextRestored() {
    // The names belonged to the old context: forgotten, never deleted.
    for (auto& [key, uploaded] : meshes_) uploaded.mesh->abandon();
    meshes_.clear();
    if (ribbon_) ribbon_->abandon();
    ribbon_.reset();
    textures_.abandon();
    scene_.abandon();
    shadow_.abandon();
    sky_.abandon();
    instanceBuffer_ = identityInstance_ = emptyVao_ = 0;
    shadowFbo_ = shadowMap_ = 0;
    shadowSize_ = 0;
    shadowsDrawn_ = false;
    return build();
}

GlRenderer::~GlRenderer() {
    meshes_.clear();
    ribbon_.reset();
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &identityInstance_);
    glDeleteVertexArrays(1, &emptyVao_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
}

void GlRenderer::setTargetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

const GpuMesh& GlRenderer::gpuMesh(const std::shared_ptr<const MeshData>& mesh) {
    auto it = meshes_.find(mesh.get());
    // The same address may hold another mesh once the first is gone (another World's).
    if (it != meshes_.end() && it->second.data.lock() != mesh) {
        meshes_.erase(it);
        it = meshes_.end();
    }
    if (it == meshes_.end())
        it = meshes_.emplace(mesh.get(), Uploaded{mesh, std::make_unique<GpuMesh>(*mesh)}).first;
    return *it->second.mesh;
}

void GlRenderer::sweepMeshes() {
    std::erase_if(meshes_, [](const auto& entry) { return entry.second.data.expired(); });
}

void GlRenderer::collect(World& world) {
    items_.clear();
    lines_.clear();
    WorldMatrices matrices;
    for (const auto& owned : world.objects()) {
        const SceneObject& o = *owned;
        if (!o.activeInHierarchy()) continue;
        if (auto* mr = o.getComponent<MeshRenderer>(); mr && mr->enabled) {
            // A model that cannot be loaded is the library's stand-in, logged once.
            const GpuMesh* m = &gpuMesh(mr->drawnMesh());
            const Material& mat = mr->drawnMaterial();
            Item item{};
            item.mesh = m;
            item.texture = textures_.get(mat.mainTexture);
            item.model = matrices.of(o);
            item.colour = linear(mat.color);
            item.center = glm::vec3(item.model * glm::vec4(v3(m->boundsCenter()), 1));
            float scale = std::max({glm::length(glm::vec3(item.model[0])),
                                    glm::length(glm::vec3(item.model[1])),
                                    glm::length(glm::vec3(item.model[2]))});
            item.radius = m->boundsRadius() * scale;
            item.layer = o.layer;
            item.transparent = mat.color.a < 0.999f;
            items_.push_back(item);
        }
        if (auto* lr = o.getComponent<LineRenderer>(); lr && lr->enabled && lr->points.size() > 1) {
            Line line{lr, {}, {}, {}, o.layer};
            const glm::mat4& m = matrices.of(o);
            for (const Vector3& p : lr->points) {
                if (lr->useWorldSpace) {
                    line.points.push_back(p);
                } else {
                    glm::vec4 w = m * glm::vec4(v3(p), 1);
                    line.points.push_back({w.x, w.y, w.z});
                }
            }
            glm::vec3 z = glm::normalize(glm::vec3(m[2]));
            line.objectZ = {z.x, z.y, z.z};
            glm::vec4 c = linear(lr->material.color);
            line.colour = {c.r, c.g, c.b, c.a};
            lines_.push_back(std::move(line));
        }
    }
    textures_.sweep();
    sweepMeshes();
}

void GlRenderer::onRender(World& world) {
    stats_ = {};
    if (!drawing_) return;
    collect(world);

    std::vector<Camera*> cameras;
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        if (auto* c = o->getComponent<Camera>(); c && c->enabled) cameras.push_back(c);
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (cameras.empty() || cameras.front()->rect != ViewportRect{}) {
        // Nothing (or not everything) is covered by a camera: a quiet backdrop for the GUI.
        glClearColor(0.09f, 0.1f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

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
        float w = std::max(1.0f, r.width * static_cast<float>(width_));
        float h = std::max(1.0f, r.height * static_cast<float>(height_));
        float aspect = w / h;
        float nearPlane = std::max(0.01f, c.nearClipPlane);
        float farPlane = std::max(nearPlane + 0.01f, c.farClipPlane);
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
        extractPlanes(v.viewProj, v.planes);
        return v;
    };

    shadowsDrawn_ = false;
    const Camera* shadowCamera = Camera::main(world);
    if (!shadowCamera || shadowCamera->orthographic) {
        shadowCamera = nullptr;
        for (const Camera* c : cameras) {
            if (!c->orthographic) {
                shadowCamera = c;
                break;
            }
        }
    }
    if (settings.shadows && shadowCamera)
        renderShadows(viewOf(*shadowCamera), shadowCamera->cullingMask);

    int seen = 0;
    std::vector<bool> visible(items_.size(), false);
    for (const Camera* c : cameras) {
        View v = viewOf(*c);
        renderCamera(*c, v);
        ++stats_.cameras;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (!visible[i] && seesLayer(c->cullingMask, items_[i].layer) &&
                sphereVisible(v.planes, items_[i].center, items_[i].radius)) {
                visible[i] = true;
                ++seen;
            }
        }
    }
    stats_.culled = static_cast<int>(items_.size()) - seen;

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
    if (shadowSize_ != size) {
        if (!shadowMap_) glGenTextures(1, &shadowMap_);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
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
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowSize_ = size;
    }
    // A box around the part of the world in front of the camera, seen from the sun; moved in
    // whole texels so that shadow edges do not crawl as the camera moves.
    const float radius = settings.shadowDistance * 0.6f;
    const glm::vec3 center = main.eye + main.forward * (settings.shadowDistance * 0.45f);
    const glm::vec3 sun = toSun(settings);
    const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float reach = 300;
    glm::mat4 view = glm::lookAtLH(center + sun * reach, center, up);
    glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.0f, reach * 2);
    shadowDepthPerMetre_ = 1.0f / (reach * 2 - 1.0f);
    glm::vec4 origin = proj * view * glm::vec4(0, 0, 0, 1);
    const float half = static_cast<float>(size) * 0.5f;
    glm::vec2 texel = glm::vec2(origin) * half;
    glm::vec2 snap = (glm::round(texel) - texel) / half;
    proj[3][0] += snap.x;
    proj[3][1] += snap.y;
    lightViewProj_ = proj * view;
    glm::vec4 planes[6];
    extractPlanes(lightViewProj_, planes);

    std::vector<const Item*> casters;
    for (const Item& item : items_) {
        // What the view leaves out (minimap icons) casts no shadow into it.
        if (item.transparent || !seesLayer(cullingMask, item.layer)) continue;
        if (sphereVisible(planes, item.center, item.radius)) casters.push_back(&item);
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
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadow_.id());
    glUniformMatrix4fv(shadow_.uniform("uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProj_));
    drawBatches(casters, true, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowsDrawn_ = true;
}

void GlRenderer::renderCamera(const Camera& c, const View& v) {
    const ViewportRect& r = c.rect;
    auto px = [](float f, int total) {
        return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * static_cast<float>(total)));
    };
    int x0 = px(r.x, width_), y0 = px(r.y, height_);
    int x1 = px(r.x + r.width, width_), y1 = px(r.y + r.height, height_);
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const glm::vec3 sun = toSun(settings);
    const glm::vec3 sunLight = linear3(settings.sunColor, settings.sunIntensity);
    switch (c.clearFlags) {
        case CameraClear::SolidColor:
            glClearColor(c.backgroundColor.r, c.backgroundColor.g, c.backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Skybox:  // drawn after the opaque scene, where nothing covers it
        case CameraClear::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }

    std::vector<const Item*> list;
    for (const Item& item : items_) {
        if (!seesLayer(c.cullingMask, item.layer)) continue;
        if (!sphereVisible(v.planes, item.center, item.radius)) continue;
        list.push_back(&item);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // left-handed world: outward faces wind clockwise on screen
    glUseProgram(scene_.id());
    glUniformMatrix4fv(scene_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniformMatrix4fv(scene_.uniform("uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProj_));
    glUniform1i(scene_.uniform("uShadows"), shadowsDrawn_ ? 1 : 0);
    glUniform1f(scene_.uniform("uShadowDepthPerMetre"), shadowDepthPerMetre_);
    glUniform1f(scene_.uniform("uShadowTexel"),
                1.0f / static_cast<float>(std::max(1, shadowSize_)));
    glUniform3fv(scene_.uniform("uToSun"), 1, glm::value_ptr(sun));
    glUniform3fv(scene_.uniform("uSunLight"), 1, glm::value_ptr(sunLight));
    // Light from the whole upper sky, not just its deepest blue.
    const glm::vec3 skyLight = (linear3(settings.skyZenith) + linear3(settings.skyHorizon)) *
                               (0.5f * settings.ambientIntensity);
    glUniform3fv(scene_.uniform("uSkyLight"), 1, glm::value_ptr(skyLight));
    glUniform3fv(scene_.uniform("uGroundLight"), 1,
                 glm::value_ptr(linear3(settings.groundColor, settings.ambientIntensity)));
    glUniform3fv(scene_.uniform("uEye"), 1, glm::value_ptr(v.eye));
    glUniform1f(scene_.uniform("uFogDensity"), v.orthographic ? 0.0f : settings.fogDensity);
    glUniform3fv(scene_.uniform("uFogColor"), 1, glm::value_ptr(linear3(settings.skyHorizon)));
    glUniform1i(scene_.uniform("uUnlit"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsDrawn_ ? shadowMap_ : 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    drawBatches(list, false, true);
    if (c.clearFlags == CameraClear::Skybox) drawSky(v);
    drawBatches(list, false, false);
    drawLines(v, c.cullingMask);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::drawSky(const View& v) {
    // At the far plane behind everything drawn so far: only the pixels left open are shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_.id());
    const glm::mat4 inverse = glm::inverse(v.viewProj);
    glUniformMatrix4fv(sky_.uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky_.uniform("uZenith"), 1, glm::value_ptr(linear3(settings.skyZenith)));
    glUniform3fv(sky_.uniform("uHorizon"), 1, glm::value_ptr(linear3(settings.skyHorizon)));
    glUniform3fv(sky_.uniform("uGround"), 1, glm::value_ptr(linear3(settings.groundColor)));
    glUniform3fv(sky_.uniform("uToSun"), 1, glm::value_ptr(toSun(settings)));
    glUniform3fv(sky_.uniform("uSunLight"), 1,
                 glm::value_ptr(linear3(settings.sunColor, settings.sunIntensity)));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glUseProgram(scene_.id());
}

void GlRenderer::drawBatches(std::vector<const Item*>& all, bool shadowPass, bool opaque) {
    std::vector<const Item*> list;
    for (const Item* item : all) {
        if (shadowPass || item->transparent != opaque) list.push_back(item);
    }
    if (list.empty()) return;
    std::sort(list.begin(), list.end(), [](const Item* a, const Item* b) {
        if (a->transparent != b->transparent) return b->transparent;
        // Drawn in the same order in every run: where faces meet, the later one wins the
        // tie, and the screenshots' hashes must not change from run to run.
        if (a->mesh != b->mesh) return a->mesh->vao() < b->mesh->vao();
        return a->texture < b->texture;
    });
    instanceData_.clear();
    instanceData_.reserve(list.size() * 20);
    for (const Item* item : list) {
        const float* m = glm::value_ptr(item->model);
        instanceData_.insert(instanceData_.end(), m, m + 16);
        instanceData_.insert(instanceData_.end(),
                             {item->colour.r, item->colour.g, item->colour.b, item->colour.a});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
    const GLint textured = shadowPass ? -1 : scene_.uniform("uTextured");
    bool blending = false;
    for (size_t i = 0; i < list.size();) {
        size_t j = i;
        while (j < list.size() && list[j]->mesh == list[i]->mesh &&
               list[j]->texture == list[i]->texture && list[j]->transparent == list[i]->transparent)
            ++j;
        const Item& first = *list[i];
        if (!shadowPass) {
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
    if (blending) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void GlRenderer::drawLines(const View& v, int cullingMask) {
    if (lines_.empty()) return;
    glUniform1i(scene_.uniform("uUnlit"), 1);
    glUniform1i(scene_.uniform("uTextured"), 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);  // a ribbon on the road stays on top of it
    RibbonView rv{
        {v.eye.x, v.eye.y, v.eye.z}, {v.forward.x, v.forward.y, v.forward.z}, v.orthographic};
    for (const Line& line : lines_) {
        if (!seesLayer(cullingMask, line.layer)) continue;
        MeshData ribbon =
            buildRibbon(line.points, line.line->widthCurve, line.line->widthMultiplier,
                        line.line->alignment, line.objectZ, rv, line.colour);
        if (ribbon.indices.empty()) continue;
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
    glUniform1i(scene_.uniform("uUnlit"), 0);
}

}  // namespace rodovia
