/*
 * Turns the advert settings text into an AdsConfig or an error text. loadAdsConfig reads the file
 * and hands its text to parseAdsConfig, which parses the JSON and walks it with one reader per
 * object. Each reader gets a JSON value and its path, so the first fault found can name its place.
 * That fault is thrown as ConfigFault and becomes an error value in parseAdsConfig, so no partly
 * read config is returned.
 */
#include "engine/ads/ads_config.h"
#include "engine/core/json_text.h"
#include "engine/core/text_file.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace rodovia {

namespace {

using nlohmann::json;

// Thrown inside the parser only; the public functions turn it into an error value.
struct ConfigFault {
    std::string path;
    std::string what;
};

// JSON pointer of a member: "~" and "/" inside the key are written "~0" and "~1".
std::string child(const std::string& path, std::string_view key) {
    // Going one character at a time keeps an inserted "~" from being escaped again: key "a/b"
    // under "/units" gives "/units/a~1b".
    std::string out = path + "/";
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

const char* typeName(const json& v) {
    // nlohmann's type_name() says "number" for integers and fractions alike, so they are told
    // apart here.
    if (v.is_number_unsigned() || v.is_number_integer()) return "an integer";
    if (v.is_number_float()) return "a number";
    return v.type_name();
}

void expectObject(const json& v, const std::string& path) {
    if (!v.is_object())
        throw ConfigFault{path, std::string("must be an object, got ") + typeName(v)};
}

void rejectUnknownKeys(const json& object, const std::string& path,
                       const std::set<std::string_view>& known) {
    for (const auto& [key, value] : object.items()) {
        if (key.starts_with("_") || known.contains(key)) continue;
        // The set is ordered, so the message lists the known keys alphabetically, whatever order
        // the caller wrote.
        std::string list;
        for (auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        throw ConfigFault{child(path, key), "unknown key (known: " + list + ")"};
    }
}

std::string readString(const json& v, const std::string& path) {
    if (!v.is_string())
        throw ConfigFault{path, std::string("must be a string, got ") + typeName(v)};
    return v.get<std::string>();
}

double readNumber(const json& v, const std::string& path, double min, double max) {
    if (!v.is_number())
        throw ConfigFault{path, std::string("must be a number, got ") + typeName(v)};
    double d = v.get<double>();
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    // The bounds themselves are allowed.
    if (!(d >= min && d <= max)) {
        std::ostringstream s;
        s << "must be ";
        // An open upper end is left out of the message: -1 for rewardSeconds reads "must be at
        // least 0, got -1".
        if (max == std::numeric_limits<double>::max()) {
            s << "at least " << min;
        } else {
            s << "between " << min << " and " << max;
        }
        s << ", got " << v.dump();
        throw ConfigFault{path, s.str()};
    }
    return d;
}

// A key that is absent, not a string or empty gets its own message, at the path where the id
// belongs.
std::string readUnitId(const json& units, std::string_view key, const std::string& path) {
    auto p = child(path, key);
    if (!units.contains(key)) throw ConfigFault{p, "missing (required ad unit id)"};
    auto id = readString(units.at(key), p);
    if (id.empty()) throw ConfigFault{p, "must not be empty"};
    return id;
}

AdUnitIds readUnits(const json& v, const std::string& path) {
    expectObject(v, path);
    // Runs before the required keys are read, so a misspelt "baner" is reported as unknown rather
    // than as a missing "banner".
    rejectUnknownKeys(v, path, {"banner", "interstitial", "rewarded", "sceneAdUnitId"});
    return {readUnitId(v, "banner", path), readUnitId(v, "interstitial", path),
            readUnitId(v, "rewarded", path), readUnitId(v, "sceneAdUnitId", path)};
}

AdUnitIdForm readUnitIdForm(const json& v, const std::string& path) {
    expectObject(v, path);
    rejectUnknownKeys(v, path, {"prefix", "accountDigits", "unitDigits"});
    AdUnitIdForm form;
    if (v.contains("prefix")) form.prefix = readString(v.at("prefix"), child(path, "prefix"));
    for (auto [key, digits] : {std::pair{"accountDigits", &form.accountDigits},
                               std::pair{"unitDigits", &form.unitDigits}}) {
        if (!v.contains(key)) continue;
        const auto& n = v.at(key);
        // The parser stores only non-negative whole numbers as unsigned, so -3 and 16.0 both fail
        // the first test, before get is called.
        if (!n.is_number_unsigned() || n.get<std::uint64_t>() < 1 || n.get<std::uint64_t>() > 64)
            throw ConfigFault{child(path, key), "must be a whole number 1 to 64, got " + n.dump()};
        *digits = static_cast<std::size_t>(n.get<std::uint64_t>());
    }
    return form;
}

SimulatedNetworkSettings readSimulator(const json& v, const std::string& path) {
    expectObject(v, path);
    rejectUnknownKeys(v, path,
                      {"loadDelaySeconds", "failingUnitIds", "failureRate", "seed", "rewardSeconds",
                       "rewardType", "rewardAmount", "unitIdForm"});
    // readNumber takes exactly this value to mean no upper limit; another large number would be
    // printed as a bound.
    constexpr double kHuge = std::numeric_limits<double>::max();
    SimulatedNetworkSettings s;
    if (v.contains("loadDelaySeconds")) {
        s.loadDelaySeconds =
            readNumber(v.at("loadDelaySeconds"), child(path, "loadDelaySeconds"), 0, kHuge);
    }
    if (v.contains("failingUnitIds")) {
        const auto& list = v.at("failingUnitIds");
        auto p = child(path, "failingUnitIds");
        if (!list.is_array())
            throw ConfigFault{p, std::string("must be an array, got ") + typeName(list)};
        for (size_t i = 0; i < list.size(); ++i) {
            // The index ends the path, so a number in third place is reported at
            // /simulator/failingUnitIds/2.
            s.failingUnitIds.push_back(readString(list[i], p + "/" + std::to_string(i)));
        }
    }
    if (v.contains("failureRate")) {
        s.failureRate = readNumber(v.at("failureRate"), child(path, "failureRate"), 0, 1);
    }
    if (v.contains("seed")) {
        const auto& seed = v.at("seed");
        // Kept as an integer throughout: as a double, seeds above 2^53 could lose their low
        // digits.
        if (!seed.is_number_unsigned()) {
            throw ConfigFault{child(path, "seed"),
                              "must be an unsigned integer, got " + seed.dump()};
        }
        s.seed = seed.get<std::uint64_t>();
    }
    if (v.contains("rewardSeconds")) {
        s.rewardSeconds = readNumber(v.at("rewardSeconds"), child(path, "rewardSeconds"), 0, kHuge);
    }
    if (v.contains("rewardType"))
        s.rewardType = readString(v.at("rewardType"), child(path, "rewardType"));
    if (v.contains("rewardAmount")) {
        // These bounds admit every finite double, so a negative or zero amount is accepted.
        s.rewardAmount =
            readNumber(v.at("rewardAmount"), child(path, "rewardAmount"), -kHuge, kHuge);
    }
    if (v.contains("unitIdForm"))
        s.unitIdForm = readUnitIdForm(v.at("unitIdForm"), child(path, "unitIdForm"));
    return s;
}

AdsConfigLoad failure(const std::string& fileName, const std::string& what) {
    return {std::nullopt, printable(fileName) + ": " + what};
}

}  // namespace

AdsConfigLoad parseAdsConfig(std::string_view jsonText, const std::string& fileName) {
    JsonParse parsed = parseJsonText(jsonText);
    if (!parsed.document) return failure(fileName, "invalid JSON at " + parsed.failure->text());
    const json& root = *parsed.document;
    try {
        expectObject(root, "/");
        // The root's path is empty here so that child gives "/units"; passing "/" would give
        // "//units".
        rejectUnknownKeys(root, "", {"units", "simulator"});
        AdsConfig config;
        if (!root.contains("units")) throw ConfigFault{"/units", "missing (required object)"};
        config.units = readUnits(root.at("units"), "/units");
        if (root.contains("simulator"))
            config.simulator = readSimulator(root.at("simulator"), "/simulator");
        return {std::move(config), {}};
    } catch (const ConfigFault& f) {
        // Path and message can hold keys and values copied from the file, so both go through
        // printable.
        return failure(fileName, "at " + printable(f.path) + ": " + printable(f.what));
    }
}

AdsConfigLoad loadAdsConfig(const std::string& path) {
    TextFileRead file = readTextFile(path);
    // A missing file gets a fixed message; other read failures pass on the reader's own.
    if (!file.text) {
        return failure(path, file.missing ? "cannot open the advert settings file" : file.error);
    }
    return parseAdsConfig(*file.text, path);
}

}  // namespace rodovia
