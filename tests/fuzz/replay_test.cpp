// Feeds every file of one fuzz target's committed seeds (fuzz/seeds/TARGET/) to the target, as
// the fuzzer would: each must run to the end, under the sanitizers in the asan build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::string> seedFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(RODOVIA_FUZZ_SEEDS, ec)) {
        if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class Replay : public testing::TestWithParam<std::string> {
  protected:
    static void SetUpTestSuite() {
        static const bool ready = [] {
            int argc = 0;
            char** argv = nullptr;
            return LLVMFuzzerInitialize(&argc, &argv) == 0;
        }();
        ASSERT_TRUE(ready);
    }
};

TEST_P(Replay, RunsToTheEnd) {
    std::ifstream in(std::filesystem::path(RODOVIA_FUZZ_SEEDS) / GetParam(), std::ios::binary);
    ASSERT_TRUE(in) << GetParam();
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name = std::string(RODOVIA_FUZZ_TARGET) + "_" + info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Seeds, Replay, testing::ValuesIn(seedFiles()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Replay);
