#pragma once
// A camera ("Camera" in scenes). The scene's main camera is the enabled, active camera tagged
// "MainCamera" that comes first in scene order. Cameras draw in order of depth, each into its
// viewport rect (fractions of the screen, from the lower left), seeing the layers of its
// culling mask.
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class World;

// What a camera draws before the scene: the sky, its background colour, or nothing (only the
// depth is cleared, or not even that).
enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClear> {
    static constexpr std::pair<CameraClear, const char*> values[] = {
        {CameraClear::Skybox, "Skybox"},
        {CameraClear::SolidColor, "SolidColor"},
        {CameraClear::Depth, "Depth"},
        {CameraClear::Nothing, "Nothing"}};
};

// {x, y, width, height} as fractions of the screen; [x, y, w, h] in scenes.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    constexpr bool operator==(const ViewportRect&) const = default;
};

template <>
struct Codec<ViewportRect> {
    static std::string typeName() { return "rect [x, y, width, height]"; }
    static std::string read(const json& j, ViewportRect& out, const RefResolver&, const char*) {
        if (!j.is_array() || j.size() != 4) return "expected [x, y, width, height]";
        float v[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!j[i].is_number()) return "expected [x, y, width, height] of numbers";
            v[i] = j[i].get<float>();
        }
        out = {v[0], v[1], v[2], v[3]};
        return {};
    }
    static json write(const ViewportRect& r) { return {r.x, r.y, r.width, r.height}; }
};

class Camera : public Component {
  public:
    [[nodiscard]] unsigned listedIn() const override { return listBit(ComponentList::Camera); }
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int depth = 0;  // higher draws later, on top
    bool orthographic = false;
    float orthographicSize = 5;  // half the height seen, in metres
    int cullingMask = -1;        // bit per layer
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    CameraClear clearFlags = CameraClear::Skybox;
    ViewportRect rect;

    static Camera* main(const World& world);

    static void reflect(TypeBuilder<Camera>& t) {
        FIELD(t, fieldOfView);
        FIELD(t, nearClipPlane);
        FIELD(t, farClipPlane);
        FIELD(t, depth);
        FIELD(t, orthographic);
        FIELD(t, orthographicSize);
        FIELD(t, cullingMask);
        FIELD(t, backgroundColor);
        FIELD(t, clearFlags);
        FIELD(t, rect);
    }
};

}  // namespace rodovia
