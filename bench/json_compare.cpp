// Our JSON tree beside two DOM libraries from Debian, on the configuration-like document of the
// JSON benchmarks: parse and compact print, each as the best of many interleaved rounds so that
// load on the machine weighs on all three alike. Prints the figures and ours as a ratio to
// RapidJSON's. Usage: json_compare [rounds, default 25] [document bytes, default 1 MiB]
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "ConfigurationDocument.h"
#include "engine/json/JsonValue.h"

namespace {

volatile std::size_t gSink = 0;

// Seconds per call of `work`, timed over enough calls to take about 20 ms.
template <class F>
double SecondsPerCall(F&& work) {
    using Clock = std::chrono::steady_clock;
    int calls = 1;
    while (true) {
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i)
            work();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (seconds >= 0.02 || calls >= 1 << 16) return seconds / calls;
        calls *= 2;
    }
}

struct Best {
    double parse = 1e30;
    double print = 1e30;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
    const std::size_t bytes = argc > 2 ? static_cast<std::size_t>(std::atol(argv[2])) : std::size_t{1} << 20;
    const std::string doc = benchdoc::ConfigurationDocument(bytes);

    const engine::json::ParseResult ours = engine::json::Parse(doc);
    rapidjson::Document rapid;
    rapid.Parse(doc.data(), doc.size());
    const nlohmann::json lohmann = nlohmann::json::parse(doc);
    if (!ours || rapid.HasParseError()) {
        std::fprintf(stderr, "json_compare: the document does not parse\n");
        return 1;
    }

    Best o, r, n;
    for (int round = 0; round < rounds; ++round) {
        o.parse =
            std::min(o.parse, SecondsPerCall([&] { gSink = gSink + engine::json::Parse(doc).value.Size(); }));
        r.parse = std::min(r.parse, SecondsPerCall([&] {
                               rapidjson::Document d;
                               d.Parse(doc.data(), doc.size());
                               gSink = gSink + d.MemberCount();
                           }));
        n.parse =
            std::min(n.parse, SecondsPerCall([&] { gSink = gSink + nlohmann::json::parse(doc).size(); }));

        o.print = std::min(o.print, SecondsPerCall([&] { gSink = gSink + ours.value.Print().size(); }));
        r.print = std::min(r.print, SecondsPerCall([&] {
                               rapidjson::StringBuffer buffer;
                               rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
                               rapid.Accept(writer);
                               gSink = gSink + buffer.GetSize();
                           }));
        n.print = std::min(n.print, SecondsPerCall([&] { gSink = gSink + lohmann.dump().size(); }));
    }

    const double mb = static_cast<double>(doc.size()) / 1e6;
    std::printf("JSON trees on a %zu-byte configuration-like document, best of %d rounds\n", doc.size(),
                rounds);
    std::printf("(MB/s of the document's size, parse into a tree and compact print of it)\n\n");
    std::printf("%-22s %12s %12s\n", "", "parse MB/s", "print MB/s");
    std::printf("%-22s %12.0f %12.0f\n", "ours", mb / o.parse, mb / o.print);
    std::printf("%-22s %12.0f %12.0f\n", "RapidJSON DOM", mb / r.parse, mb / r.print);
    std::printf("%-22s %12.0f %12.0f\n", "nlohmann::json", mb / n.parse, mb / n.print);
    std::printf("%-22s %12.2f %12.2f\n", "ours / RapidJSON", r.parse / o.parse, r.print / o.print);
    return 0;
}
