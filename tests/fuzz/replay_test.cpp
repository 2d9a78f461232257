// Feeds every file of each fuzz target's committed seeds (fuzz/seeds/TARGET/) to the target, as
// the fuzzer would: each must run to the end, under the sanitizers in the asan build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// The list in replay_targets.h is included twice with different meanings of this macro. The first
// pass declares two C functions per target: an entry foo gives foo_initialize and foo_one_input.
#define RODOVIA_FUZZ_TARGET(name)                              \
    extern "C" int name##_initialize(int* argc, char*** argv); \
    extern "C" int name##_one_input(const uint8_t* data, size_t size);
#include "replay_targets.h"
#undef RODOVIA_FUZZ_TARGET

namespace {

struct Target {
    const char* name;
    int (*initialize)(int*, char***);
    int (*oneInput)(const uint8_t*, size_t);
};

// The second pass turns the same list into table rows. The target's name also serves as the name
// of its seed folder.
#define RODOVIA_FUZZ_TARGET(name) Target{#name, name##_initialize, name##_one_input},
const Target kTargets[] = {
#include "replay_targets.h"
};
#undef RODOVIA_FUZZ_TARGET

struct Seed {
    // Points into kTargets, which lives as long as the process, so seeds can be copied freely.
    const Target* target;
    std::string file;
};

std::vector<Seed> seeds() {
    std::vector<Seed> all;
    for (const Target& t : kTargets) {
        std::vector<std::string> files;
        std::error_code ec;
        const auto dir = std::filesystem::path(RODOVIA_FUZZ_SEEDS) / t.name;
        // With an error code, a missing folder gives an empty loop instead of an exception, and
        // the target simply has no seeds.
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified; sorting keeps the test order stable.
        std::sort(files.begin(), files.end());
        for (auto& f : files) all.push_back({&t, std::move(f)});
    }
    return all;
}

// Once per target and process, as libFuzzer does before the first input.
bool initialised(const Target& t) {
    // A failed initialisation is remembered too, so it is not tried again and every seed of that
    // target fails.
    static std::map<const Target*, bool> ready;
    auto it = ready.find(&t);
    if (it == ready.end()) {
        int argc = 0;
        char** argv = nullptr;
        it = ready.emplace(&t, t.initialize(&argc, &argv) == 0).first;
    }
    return it->second;
}

void PrintTo(const Seed& seed, std::ostream* out) { *out << seed.target->name << "/" << seed.file; }

class Replay : public testing::TestWithParam<Seed> {};

TEST_P(Replay, RunsToTheEnd) {
    const Seed& seed = GetParam();
    ASSERT_TRUE(initialised(*seed.target)) << seed.target->name;
    std::ifstream in(std::filesystem::path(RODOVIA_FUZZ_SEEDS) / seed.target->name / seed.file,
                     std::ios::binary);
    ASSERT_TRUE(in) << seed.target->name << "/" << seed.file;
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    // An empty seed file arrives as size 0, with a data pointer that may be null.
    EXPECT_EQ(seed.target->oneInput(bytes.data(), bytes.size()), 0);
}

std::string testName(const testing::TestParamInfo<Seed>& info) {
    std::string name = std::string(info.param.target->name) + "_" + info.param.file;
    // GoogleTest allows only letters, digits and underscores here, so "a-b.bin" ends in "a_b_bin".
    // Names must stay unique after this replacement.
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Seeds, Replay, testing::ValuesIn(seeds()), testName);
// Without this, GoogleTest reports a failure when there are no seeds at all.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Replay);
