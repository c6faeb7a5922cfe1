// INI access: one key read from an unchanged 1 MB file, one key written into a 100 KB file.
#include "INISprt.h"
#include "bench_folder.h"
#include "files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

BENCHMARK_MAIN();
