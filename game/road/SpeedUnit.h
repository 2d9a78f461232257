#pragma once
// The unit of a speedometer's reading.
#include "engine/meta/codec.h"

namespace rodovia {

enum class SpeedUnit { mph = 0, kmh = 1 };

template <>
struct EnumNames<SpeedUnit> {
    static constexpr std::pair<SpeedUnit, const char*> values[] = {{SpeedUnit::mph, "mph"},
                                                                   {SpeedUnit::kmh, "kmh"}};
};

}  // namespace rodovia
