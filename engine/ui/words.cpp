/*
 * Builds a widget's text by resolving each argument by its prefix, then filling the string table's
 * entry with the results. An argument whose number can't be read is shown unchanged, prefix
 * included.
 */
#include "engine/ui/words.h"

#include <charconv>

#include "engine/core/world.h"

namespace rodovia {

namespace {

std::string argument(const World& world, const std::string& arg) {
    constexpr std::string_view kMoney = "money:";
    if (arg.starts_with(kMoney)) {
        double amount = 0;
        const char* first = arg.data() + kMoney.size();
        const char* last = arg.data() + arg.size();
        auto [end, ec] = std::from_chars(first, last, amount);
        // The number must use up the whole rest of the argument: "money:250" becomes currency
        // text, while "money:250x" stops at the x and comes back as written.
        if (ec == std::errc() && end == last) return world.culture().currency(amount);
        return arg;
    }
    constexpr std::string_view kTenths = "tenths:";
    if (arg.starts_with(kTenths)) {
        float value = 0;
        const char* first = arg.data() + kTenths.size();
        const char* last = arg.data() + arg.size();
        auto [end, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && end == last) return world.culture().fixedDecimals(value, 1);
        return arg;
    }
    // A lone "@" names no key, so it stays plain text.
    if (arg.size() > 1 && arg[0] == '@')
        return world.strings().text(std::string_view(arg).substr(1));
    return arg;
}

}  // namespace

std::string wordsFor(const World& world, std::string_view key,
                     const std::vector<std::string>& args) {
    // With no arguments the entry's text is returned directly, without going through format.
    if (args.empty()) return world.strings().text(key);
    std::vector<std::string> filled;
    filled.reserve(args.size());
    for (const std::string& a : args) filled.push_back(argument(world, a));
    return world.strings().format(key, filled);
}

}  // namespace rodovia
