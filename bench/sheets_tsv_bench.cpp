// Speed of the sheet tool's TSV parser: a 5 MB export read into rows by column name,
// against only splitting the same text into lines and cells. Goal: the parse takes at most
// 3 times the split (median of 5 runs each, printed at the end).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/sheets/tsv/TSVData.h"

namespace {

// About 5 MB: a first line of 20 cells (it sets the width), the column names, then rows of
// 20 cells of numbers and words.
const std::string& Export() {
    static const std::string text = [] {
        std::mt19937 random(20261227);
        std::string out;
        for (int c = 0; c < 20; ++c) out += (c ? "\t" : "") + std::string("note") + std::to_string(c);
        out += '\n';
        for (int c = 0; c < 20; ++c) out += (c ? "\t" : "") + std::string("column") + std::to_string(c);
        out += '\n';
        static const char* const words[] = {"stock", "common", "rare", "epic", "frame", "wheels", ""};
        while (out.size() < (5u << 20)) {
            for (int c = 0; c < 20; ++c) {
                if (c) out += '\t';
                if (c % 3 == 0)
                    out += words[random() % 7];
                else
                    out += std::to_string(random() % 100000) + "." + std::to_string(random() % 100);
            }
            out += '\n';
        }
        return out;
    }();
    return text;
}

// The least work on the same text: lines at "\n" (a "\r" before it dropped), cells at TABs.
std::vector<std::vector<std::string>> Split(std::string_view text) {
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string> cells;
        std::size_t from = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', from);
            cells.emplace_back(
                line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
            if (tab == std::string_view::npos) break;
            from = tab + 1;
        }
        lines.push_back(std::move(cells));
        start = end + 1;
    }
    return lines;
}

void ParseExport(benchmark::State& state) {
    for (auto _ : state) {
        auto data = QEL::GoogleDriveAccess::TSVData::GetDataFromTSVText(Export());
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Export().size()));
}
BENCHMARK(ParseExport)->Unit(benchmark::kMillisecond);

void SplitExport(benchmark::State& state) {
    for (auto _ : state) {
        auto lines = Split(Export());
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Export().size()));
}
BENCHMARK(SplitExport)->Unit(benchmark::kMillisecond);

template <class F>
double MedianMilliseconds(F&& run) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double parse = MedianMilliseconds([] {
        auto data = QEL::GoogleDriveAccess::TSVData::GetDataFromTSVText(Export());
        benchmark::DoNotOptimize(data);
    });
    const double split = MedianMilliseconds([] {
        auto lines = Split(Export());
        benchmark::DoNotOptimize(lines);
    });
    std::printf("\n%.1f MB export: parse %.1f ms, split %.1f ms, ratio %.2f (goal <= 3, median of 5)\n",
                static_cast<double>(Export().size()) / (1 << 20), parse, split, parse / split);
    return 0;
}
