#pragma once
// A widget's words from the World's string table: a key and its arguments. An argument is
// "money:<amount>" (the culture's "{0:C0}" currency text), "tenths:<number>" (the number with
// one decimal, in the culture's separator: "4,2" in pt_BR), "@<key>" (another entry's text) or
// plain text kept as it is.
#include <string>
#include <string_view>
#include <vector>

namespace rodovia {

class World;

[[nodiscard]] std::string wordsFor(const World& world, std::string_view key,
                                   const std::vector<std::string>& args);

}  // namespace rodovia
