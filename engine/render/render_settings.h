#pragma once
// How the world is lit and what surrounds it. Colours are as artists pick them (sRGB).
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace rodovia {

// The player's graphics quality: what each tier costs is in GlRenderer (shadow taps and
// distance, render scale, anti-aliasing, draw distance).
enum class RenderQuality { Low, Medium, High };

struct RenderSettings {
    Vector3 sunEuler{45, -40, 0};  // the sun's rotation: it shines along its forward axis
    Color sunColor{1.0f, 0.96f, 0.88f, 1};
    float sunIntensity = 1.5f;
    Color skyZenith{0.28f, 0.5f, 0.85f, 1};
    Color skyHorizon{0.72f, 0.83f, 0.94f, 1};
    Color groundColor{0.36f, 0.34f, 0.3f, 1};  // what the lower half of the sky sends up
    float ambientIntensity = 0.5f;
    float fogDensity = 0.0035f;  // per metre, squared exponential; 0 turns fog off
    bool shadows = true;
    int shadowMapSize = 1024;
    float shadowDistance = 40;  // metres in front of the main camera that cast and get shadows
    RenderQuality quality = RenderQuality::High;
    // The share of the screen's width and height the 3D scene is drawn at (0.5..1; the GUI
    // stays sharp); 0 picks it from the screen's pixel count and then from the frame time.
    float renderScale = 0;
    // Anti-aliasing samples per pixel; 0 leaves them to the tier (and the device).
    int samples = 0;
};

// Counts of the last frame drawn.
struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int cameras = 0;
    int culled = 0;         // renderers outside every view
    float renderScale = 1;  // what the scene was drawn at
    int samples = 1;        // anti-aliasing samples per pixel
};

}  // namespace rodovia
