#pragma once
// How the world is lit and what surrounds it. Colours are as artists pick them (sRGB).
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace rodovia {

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
};

// Counts of the last frame drawn.
struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int cameras = 0;
    int culled = 0;  // renderers outside every view
};

}  // namespace rodovia
