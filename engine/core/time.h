#pragma once
// Frame time as the components see it.
#include <algorithm>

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
    float fastForward = 1;          // this frame's game factor on top of timeScale

    // A game may run its clock faster for a while (time passing while the truck refuels). Asked
    // for in every frame it should last, it applies from the next frame and lapses by itself, so
    // a component that goes away cannot leave the clock racing. Physics keeps its step cap.
    void askFastForward(float factor) { fastForwardNext_ = std::max(fastForwardNext_, factor); }
    // The frame's game time as the normal clock would have it: what a rate that the player
    // pays for (a pump's bill) counts, so a time lapse does not bill the skipped minutes.
    [[nodiscard]] float deltaTimeWithoutFastForward() const { return deltaTime / fastForward; }
    void beginFastForwardFrame() {
        fastForward = fastForwardNext_;
        fastForwardNext_ = 1;
    }

  private:
    float fastForwardNext_ = 1;
};

}  // namespace rodovia
