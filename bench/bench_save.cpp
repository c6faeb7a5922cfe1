// One Esc save in the demo world: the world view opens its save panel, which writes the index
// name, the bag and the character into the save file; Esc again closes the panel.
#include "FONS.h"
#include "SKATS.h"
#include "bench_folder.h"
#include "files.h"
#include "forms.h"
#include "game_start.h"

#include <benchmark/benchmark.h>

namespace {

// The demo world, beside the build: on the disk the game would use, not in a memory file system.
class DemoFolder : public BenchFolder {
public:
    DemoFolder() : BenchFolder("bench-save", std::filesystem::current_path()) {
        std::filesystem::copy(DEMO_DIR, path(), std::filesystem::copy_options::recursive);
    }
};

void BM_EscSave_Demo(benchmark::State& state) {
    DemoFolder folder;
    forms::Application& app = forms::Application::instance();
    testing_support::freshGame(app);
    app.dispatch([] { forms::the<FONS>(); });
    SKATS& skats = forms::the<SKATS>();
    for (auto _ : state) {
        app.keyPress(forms::vbKeyEscape);  // opens the panel: the save
        state.PauseTiming();
        if (!skats.jaanee.Visible) state.SkipWithError("the panel did not open");
        app.keyPress(forms::vbKeyEscape);  // closes it again
        state.ResumeTiming();
    }
    app.reset();
}
BENCHMARK(BM_EscSave_Demo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
