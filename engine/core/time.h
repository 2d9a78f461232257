#pragma once
// Frame time as the components see it.

namespace rodovia {

struct Time {
    float deltaTime = 0;  // scaled seconds of this frame (the fixed step inside physics ticks)
    float unscaledDeltaTime = 0;  // real seconds of this frame, ignoring timeScale
    double time = 0;              // game clock: scaled seconds since the application started
    double unscaledTime = 0;      // real seconds since the application started
    float timeScale = 1;          // 0 pauses the game clock, delayed calls and waits
    float fixedDeltaTime = 0.02f;
    long long frameCount = 0;
    long long fixedStepCount = 0;  // fixed steps begun since the start (counted before their ticks)
    int maxFixedStepsPerFrame = 8;  // a stalled frame cannot snowball into endless physics
};

}  // namespace rodovia
