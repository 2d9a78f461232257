#pragma once
// `rodovia --autopilot` and `rodovia --soak MINUTES`: the journey as a program. One journey
// prints its log and summary and, with a dump file, writes the final state with the journey's
// numbers under "journey". The soak plays journeys back to back, each in a fresh World, and
// prints the resident memory once a minute.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/game_setup.h"
#include "app/journey/journey.h"

namespace rodovia {

struct AutopilotOptions {
    GameOptions game;
    std::optional<std::string> dump;
    bool quiet = false;
    double soakMinutes = 0;  // > 0: loop journeys this long
};

int runAutopilot(const AutopilotOptions& options);

nlohmann::json journeyJson(const JourneyResult& r);

// Resident memory of this process, in megabytes (0 where the system does not tell).
double residentMegabytes();
// The highest resident memory so far (0 where the system does not tell).
double peakResidentMegabytes();

}  // namespace rodovia
