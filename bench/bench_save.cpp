// One Esc save in the demo world: the world view opens its save panel, which writes the index
// name, the bag and the character into the save file; Esc again closes the panel. What the end
// of every event costs when it finds nothing to save: a hover over the world view with the bag
// and the character loaded, with the program's frame around it and without. And one step that
// changes two files, as a click that sets a flag in the save and a value in a data file.
#include "FONS.h"
#include "INISprt.h"
#include "PT.h"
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

// The hover alternates between two points so that every event is a real move.
void hoverOverTheView(benchmark::State& state, bool frame) {
    DemoFolder folder;
    forms::Application& app = forms::Application::instance();
    testing_support::freshGame(app);
    app.dispatch([] { forms::the<FONS>(); });
    app.dispatch([] { forms::the<PT>(); });
    SKATS& skats = forms::the<SKATS>();
    if (!frame) app.aroundEvent = nullptr;
    int i = 0;
    for (auto _ : state) {
        app.mouseMove(0, skats.Left + 3000 + (i++ & 1) * 15, skats.Top + 1000);
    }
    app.reset();
}
void BM_Hover_Demo(benchmark::State& state) { hoverOverTheView(state, true); }
void BM_Hover_Demo_WithoutTheFrame(benchmark::State& state) { hoverOverTheView(state, false); }
BENCHMARK(BM_Hover_Demo)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Hover_Demo_WithoutTheFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A step of two files in one folder: each file's new file, the rename list, the renames.
void BM_TwoFileStep(benchmark::State& state) {
    DemoFolder folder;
    const std::string save = platform::programPath("spele.sag"), data = platform::programPath("dati.dat");
    int n = 0;
    for (auto _ : state) {
        IniBatch step;
        WriteIni(save, "vispar", "skaits", std::to_string(n));
        WriteIni(data, "lauks", "skaits", std::to_string(n++));
    }
}
BENCHMARK(BM_TwoFileStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
