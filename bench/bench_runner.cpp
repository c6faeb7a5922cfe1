// An endless script on a started game (headless, test clock): how long the runner takes to
// reach its bound of lines in one run, where the run ends as a run-time error.
#include "FONS.h"
#include "INISprt.h"
#include "SKATS.h"
#include "bench_folder.h"
#include "files.h"
#include "forms.h"
#include "pamati.h"
#include "sound.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A 1 x 1 picture for the start view.
std::string picture() {
    std::string bmp = "BM";
    auto put32 = [&](unsigned v) { for (int i = 0; i < 4; ++i) bmp += char((v >> (8 * i)) & 0xFF); };
    auto put16 = [&](unsigned v) { bmp += char(v & 0xFF); bmp += char((v >> 8) & 0xFF); };
    put32(58); put32(0); put32(54);
    put32(40); put32(1); put32(1); put16(1); put16(24); put32(0); put32(4);
    put32(2835); put32(2835); put32(0); put32(0);
    bmp += std::string("\x20\x40\x60\x00", 4);
    return bmp;
}

const std::vector<std::vector<std::string>> loops = {
    {"uz 0"},                                  // a jump to its own line
    {"zin-Sveiks, celjotaaj!", "uz 0"},        // a message on every round
    {"[N]=[N]+1", "uz 0"},                     // a variable written on every round
};

void BM_EndlessRunToItsBound(benchmark::State& state) {
    BenchFolder folder("bench-runner");
    folder.put("index.tvk", "[index]\r\nindex=speele.tvk\r\n");
    folder.put("speele.tvk", "[index]\r\ngalv_dat=galv.dat\r\nprieks=prieks.dat\r\nskats=sakums\r\n"
                             "[current]\r\nsinifile=spele\r\n");
    folder.put("galv.dat", "[maini]\r\nmaini=mainigie\r\n[sakums]\r\nbilde=skats.bmp\r\ndaudzums=0\r\n");
    folder.put("skats.bmp", picture());
    auto& app = forms::Application::instance();
    const auto& lines = loops[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        state.PauseTiming();
        app.reset();
        platform::setSound(std::make_unique<platform::RecordingSound>());
        pamati::resetGameWideVariables();
        app.msgBoxResponder = [](const forms::MsgBoxInfo&) { return forms::vbOK; };
        app.dispatch([] { forms::the<FONS>(); });
        SKATS& s = forms::the<SKATS>();
        s.Komandu_liste.Clear();
        for (const auto& l : lines) s.Komandu_liste.AddItem(l);
        pamati::commandListLoaded = true;
        state.ResumeTiming();

        app.dispatch([&s] { s.Hvaloda(); });

        if (!app.endedByError()) state.SkipWithError("the run did not end at its bound");
    }
    app.reset();
}
BENCHMARK(BM_EndlessRunToItsBound)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
