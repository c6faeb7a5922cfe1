// INI access: one key read from an unchanged 1 MB file, against its floor (one stat of the file
// and one hash lookup of its path), and one key written into a 100 KB file. Prints the read's
// median as a multiple of the floor's.
#include "INISprt.h"
#include "bench_folder.h"
#include "files.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A data file of about `bytes` bytes: sections of 16 keys like those of a main data file.
std::string makeIni(std::size_t bytes, int& sections) {
    std::string text;
    sections = 0;
    while (text.size() < bytes) {
        text += "[skats" + std::to_string(sections++) + "]\r\n";
        for (int k = 0; k < 16; ++k)
            text += "Xg " + std::to_string(k) + "=zin(Sheit ir kaut kas, ko redzeet " +
                    std::to_string(k) + ")\r\n";
    }
    return text;
}

void BM_ReadIni_1MB(benchmark::State& state) {
    BenchFolder folder("bench-ini");
    int sections = 0;
    const std::string file = folder.put("galv.dat", makeIni(1 << 20, sections));
    const std::string section = "SKATS" + std::to_string(sections / 2);
    ReadIni(file, section, "Xg 7", "");  // the first read parses
    for (auto _ : state) benchmark::DoNotOptimize(ReadIni(file, section, "Xg 7", "!!!!error!!!"));
}
BENCHMARK(BM_ReadIni_1MB)->Repetitions(9)->ReportAggregatesOnly(true);

// What a read of an unchanged file cannot do without: look at the file once, find its parsed
// content by path.
void BM_StatAndLookup_1MB(benchmark::State& state) {
    BenchFolder folder("bench-ini");
    int sections = 0;
    folder.put("galv.dat", makeIni(1 << 20, sections));
    const std::string path = (folder.path() / "galv.dat").string();
    std::unordered_map<std::string, int> parsed;
    for (int i = 0; i < 64; ++i) parsed[path + std::to_string(i)] = i;
    parsed[path] = 1;
    for (auto _ : state) {
        struct stat st {};
        benchmark::DoNotOptimize(::stat(path.c_str(), &st));
        benchmark::DoNotOptimize(parsed.find(path));
    }
}
BENCHMARK(BM_StatAndLookup_1MB)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_WriteIni_100KB(benchmark::State& state) {
    BenchFolder folder("bench-ini");
    int sections = 0;
    const std::string file = folder.put("sinifile.sag", makeIni(100 << 10, sections));
    const std::string section = "skats" + std::to_string(sections / 2);
    ReadIni(file, section, "Xg 3", "");
    int i = 0;
    for (auto _ : state) WriteIni(file, section, "Xg 3", std::to_string(i++ & 1023));
}
BENCHMARK(BM_WriteIni_100KB)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

namespace {

// The console report, and each benchmark's median kept for the ratio.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    std::map<std::string, double> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.aggregate_name == "median") medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto read = reporter.medians.find("BM_ReadIni_1MB"), floor = reporter.medians.find("BM_StatAndLookup_1MB");
    if (read != reporter.medians.end() && floor != reporter.medians.end() && floor->second > 0)
        std::printf("ReadIni on an unchanged 1 MB file: %.2fx a stat and a hash lookup (median %.0f ns against %.0f ns)\n",
                    read->second / floor->second, read->second, floor->second);
    return 0;
}
