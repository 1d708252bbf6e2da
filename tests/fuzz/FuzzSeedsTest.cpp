/*
 * Replays the corpus files and five built-in inputs through each fuzz target as ordinary
 * GoogleTest cases, so a non-empty problem text becomes a test failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"

namespace {

std::vector<std::string> Seeds(const char* folder) {
    std::vector<std::string> seeds;
    auto dir = std::filesystem::path(MUDFRONT_SOURCE_DIR) / "tests/fuzz/corpus" / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        seeds.push_back(ss.str());
    }
    // Inputs that are awkward to keep as files.
    seeds.push_back(std::string(5000, '[') + std::string(5000, ']'));
    // The length 31 counts 30 characters of JSON plus the NUL after them; building from the bare
    // pointer would lose that NUL.
    seeds.push_back(std::string("{\"nickname\":\"a\\u0000b\",\"xp\":1}\0", 31));
    seeds.push_back("\xEF\xBB\xBF{\"a\":[1,],/*c*/\"b\":\"\x01\\q\"}");
    // These sit at the edges of their types: 1e39 is beyond a float, 255 fills an unsigned char,
    // and the two negatives are the lowest 32-bit and 64-bit integers.
    seeds.push_back("{\"volume\":1e39,\"xp\":-2147483648,\"small\":255,\"big\":-9223372036854775808}");
    seeds.push_back("");
    return seeds;
}

void RunOverSeeds(std::string (*target)(const std::uint8_t*, std::size_t), const char* folder) {
    auto seeds = Seeds(folder);
    // Five seeds are built in, so the floor of 8 demands at least three files in the folder.
    ASSERT_GE(seeds.size(), 8u);
    for (const std::string& seed : seeds) {
        std::string problem = target(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
        // Cutting at 200 characters keeps the seed of 10000 brackets from flooding the log.
        EXPECT_EQ(problem, "") << seed.substr(0, 200);
    }
}

}  // namespace

// Runs the fuzz targets over their seed corpora so every build checks them, fuzzer or not.
TEST(FuzzSeeds, JsonParserHoldsOnEverySeed) {
    RunOverSeeds(fuzz::JsonParser, "json");
}
TEST(FuzzSeeds, RecordReaderHoldsOnEverySeed) {
    RunOverSeeds(fuzz::RecordReader, "record");
}
TEST(FuzzSeeds, EnvelopeReaderHoldsOnEverySeed) {
    RunOverSeeds(fuzz::EnvelopeReader, "envelope");
}
TEST(FuzzSeeds, ArmatureReaderHoldsOnEverySeed) {
    RunOverSeeds(fuzz::ArmatureReader, "armature");
}
