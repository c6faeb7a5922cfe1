// CPU time of one frame of the show on the real drawing path at 800 x 600: composing the frame
// (fill, picture, clouds, figure, logo blend, text) and presenting it through the window.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "sdl_canvas.h"
#include "sdl_window.h"
#include "slaideris.h"

namespace {

using namespace intro;

class SilentAudio : public Audio {
public:
    bool openTrack(const std::string&) override { return true; }
    void playTrack(long) override {}
    void stopTrack() override {}
    long trackLengthMs() const override { return -1; }
    bool loadWave(const std::string&) override { return true; }
    void playWave(int, bool) override {}
    void stopWave(int) override {}
};

class FixedServices : public ShowServices {
public:
    void Randomize() override { n_ = 0; }
    double Random() override { return (++n_ % 7) / 7.0; }
    std::string DateText() override { return "-"; }
    std::string TimeText() override { return "-"; }

private:
    int n_ = 0;
};

// The demo show files beside the sources.
bool EnterShowFolder() {
    std::filesystem::path dir = std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "intro";
    std::error_code ec;
    std::filesystem::current_path(dir, ec);
    if (ec) std::cerr << "bench: no show files at " << dir << "\n";
    return !ec;
}

struct Stage {
    SdlWindow window;
    SdlCanvas canvas;
    SilentAudio audio;
    FixedServices services;
    Tslaideris show{canvas, audio, services};
    bool ok = false;

    explicit Stage(bool present) {
        std::string error;
        if (!window.open("bench", false, error)) {
            std::cerr << "bench: no window: " << error << "\n";
            return;
        }
        if (present) canvas.setPresenter([this](SDL_Surface* f) { window.present(f); });
        show.FormCreate();
        ok = show.LISTE.size() == 27 && show.bildLISTE.size() == 14;
    }
};

// The busiest second of the credits: the full-screen sky, three clouds, a falling figure,
// the logo blended in and a fading credit line.
void CreditsState(Tslaideris& s) {
    s.Clock = 1060;  // a second without a step of its own
    s.PictureIndex = 25;
    s.FontName = "OCR A Extended";
    s.FontSize = 9;
    s.FontStyle = fsBold;
    s.ShowText = "Autors: Arvis Klints";
    s.TextX = 288;
    s.TextY = 286;
    s.TextMode = TextDark;
    s.FadeR = s.FadeG = s.FadeB = 128;
    s.StepR = s.StepG = s.StepB = 0;
    s.LogoImage = 1;
    s.LogoFadeIn = 180;
    s.LogoFadeInRising = false;
    s.FigureImage = 3;
    s.FigureX = 120;
    s.FigureY = 200;
    s.FigureSpeed = 0;
    s.Clouds[0] = TCloud{100.0, 80.0, 0.0, 11};
    s.Clouds[1] = TCloud{420.0, 200.0, 0.0, 12};
    s.Clouds[2] = TCloud{600.0, 380.0, 0.0, 13};
}

void StoryState(Tslaideris& s) {
    s.Clock = 60;
    s.PictureIndex = 2;
    s.TextMode = TextIdle;
}

template <void (*Setup)(Tslaideris&), bool Present>
void BM_Frame(benchmark::State& state) {
    static Stage stage(true);
    if (!stage.ok) {
        state.SkipWithError("show files or window missing");
        return;
    }
    stage.canvas.setPresenter(Present ? std::function<void(SDL_Surface*)>(
                                            [](SDL_Surface* f) { stage.window.present(f); })
                                      : nullptr);
    Setup(stage.show);
    stage.show.PLKSTTimer();  // caches filled
    for (auto _ : state) {
        Setup(stage.show);
        stage.show.PLKSTTimer();
    }
}

BENCHMARK(BM_Frame<CreditsState, true>)->Name("CreditsFrame")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame<StoryState, true>)->Name("StoryFrame")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame<CreditsState, false>)->Name("CreditsFrameComposeOnly")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "bench: no video: " << SDL_GetError() << "\n";
        return 1;
    }
    if (!EnterShowFolder()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
