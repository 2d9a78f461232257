#pragma once
// A whole journey played by the autopilot, as fast as the machine goes: from the loading screen
// into the garage, buy a truck and start, follow the GPS to town 2 through a toll (paid) and
// past a radar under its limit, take a cargo at the depot, on to town 3 through the second
// toll and past a radar over its limit, deliver, drive to the fuel station, wait there for the
// tank to run dry and refuel, teleport home with the town button, back to the garage, into the
// workshop and back, and stop.
//
// The truck is driven through physics: each frame the pilot steers toward the GPS route and
// presses throttle or brake; buttons are pressed only where the game shows them. A line per
// event goes to the log: game time, place, money, fuel, speed, what happened.
#include <functional>
#include <string>
#include <vector>

namespace rodovia {

class World;

struct JourneyOptions {
    float dt = 0.04f;                 // frame time: two physics steps a frame
    double giveUpGameSeconds = 1800;  // a journey that takes longer than this has failed
    std::function<void(const std::string&)> out;  // each log line as it happens
    // Called after every frame; returning true stops the journey there (not a failure).
    std::function<bool()> afterFrame;
};

struct JourneyResult {
    std::string failure;   // empty when the journey went all the way (or was stopped)
    bool stopped = false;  // afterFrame asked to stop
    std::vector<std::string> log;
    std::vector<std::string> summary;
    double gameSeconds = 0, wallSeconds = 0;
    long long frames = 0;
    float dt = 0;        // the frame time it played at
    float distance = 0;  // metres driven by the truck
    float moneyStart = 0, moneyEnd = 0;
    float truckPrice = 0, tolls = 0, fines = 0, cargoPay = 0, fuelBill = 0, moneyTaken = 0;
    int tollsPaid = 0, finesCount = 0, radarPasses = 0, deliveries = 0;
    long long fillFrames = 0;    // frames the pump ran
    double fillGameSeconds = 0;  // game time they spanned (the clock runs fast at the pump)
    float fuelPricePerUnit = 0;
    double mapLoadMs = 0;  // the loading screen's background load of the map, wall time

    [[nodiscard]] bool ok() const { return failure.empty(); }
};

// Plays the journey on a World made by makeGameWorld (its current scene is replaced).
JourneyResult playJourney(World& world, const JourneyOptions& options = {});

}  // namespace rodovia
