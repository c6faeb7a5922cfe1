// One Esc save in the demo world: the world view opens its save panel, which writes the index
// name, the bag and the character into the save file; Esc again closes the panel.
#include "FONS.h"
#include "SKATS.h"
#include "files.h"
#include "forms.h"
#include "pamati.h"
#include "sound.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

class DemoFolder {
public:
    DemoFolder() {
        // Beside the build, on the disk the game would use, not in a memory file system.
        std::string pattern = (fs::current_path() / "bench-save-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        fs::copy(DEMO_DIR, path_, fs::copy_options::recursive);
        platform::setProgramFolder(path_);
    }
    ~DemoFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }

private:
    fs::path path_;
};

void BM_EscSave_Demo(benchmark::State& state) {
    DemoFolder folder;
    forms::Application& app = forms::Application::instance();
    app.reset();
    platform::setSound(std::make_unique<platform::RecordingSound>());
    pamati::resetGameWideVariables();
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
