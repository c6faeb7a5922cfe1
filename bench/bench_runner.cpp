// An endless script on a started game (headless, test clock): how long the runner takes to
// reach its bound of lines in one run, where the run ends as a run-time error.
#include "FONS.h"
#include "INISprt.h"
#include "SKATS.h"
#include "bench_folder.h"
#include "files.h"
#include "forms.h"
#include "forms_test_backend.h"
#include "game_files.h"
#include "game_start.h"
#include "pamati.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::vector<std::string>> loops = {
    {"uz 0"},                                  // a jump to its own line
    {"zin-Sveiks, celjotaaj!", "uz 0"},        // a message on every round
    {"[N]=[N]+1", "uz 0"},                     // a variable written on every round
};

void BM_EndlessRunToItsBound(benchmark::State& state) {
    BenchFolder folder("bench-runner");
    testing_support::writeIndexFiles(folder.path());
    folder.put("galv.dat", "[maini]\r\nmaini=mainigie\r\n[sakums]\r\nbilde=skats.bmp\r\ndaudzums=0\r\n");
    folder.put("skats.bmp", testing_support::bmpBytes(1));
    auto& app = forms::Application::instance();
    const auto& lines = loops[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        state.PauseTiming();
        testing_support::freshGame(app);
        forms::testBackend().msgBoxResponder = [](const forms::MsgBoxInfo&) { return forms::vbOK; };
        app.dispatch([] { forms::the<FONS>(); });
        SKATS& s = forms::the<SKATS>();
        testing_support::loadScript(s, lines);
        state.ResumeTiming();

        app.dispatch([&s] { s.Hvaloda(); });

        if (!app.endedByError()) state.SkipWithError("the run did not end at its bound");
    }
    app.reset();
}
BENCHMARK(BM_EndlessRunToItsBound)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
