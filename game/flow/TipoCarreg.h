#pragma once
// How the loading screen works: a background load, or a fixed wait and then a load at once.
#include <cstdint>
#include <utility>

#include "engine/meta/codec.h"

namespace rodovia {

enum class TipoCarreg : std::int32_t { Carregamento = 0, TempoFixo = 1 };

template <>
struct EnumNames<TipoCarreg> {
    static constexpr std::pair<TipoCarreg, const char*> values[] = {
        {TipoCarreg::Carregamento, "Carregamento"}, {TipoCarreg::TempoFixo, "TempoFixo"}};
};

}  // namespace rodovia
