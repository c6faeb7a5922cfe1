// CPU time of one frame of the show on the real drawing path at 800 x 600 (composing the frame,
// uploading what changed and presenting it through the window), against minimal programs in the
// same window: one that uploads a whole 800 x 600 frame to a texture and presents it at every
// frame, one that also decodes a story picture into it first (the floor of a frame that shows a
// new picture), and one that only presents. CPU time is the whole process's, so a renderer's own
// threads count too. Run it in a window (tools/intro-frame-cost.sh runs it under Xvfb).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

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

    Stage() {
        std::string error;
        // Full screen as the program shows it: the frame scaled to the display.
        if (!window.open("bench", true, error)) {
            std::cerr << "bench: no window: " << error << "\n";
            return;
        }
        show.FormCreate();
        ok = show.LISTE.size() == 27 && show.bildLISTE.size() == 14;
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

// The busiest second of the credits, moving as it does: the full-screen sky, three drifting
// clouds, a falling figure, the logo blended in and a credit line fading.
void CreditsState(Tslaideris& s, long frame) {
    if (frame == 0) {
        s.Clock = 1060;  // a second without a step of its own
        s.PictureIndex = 25;
        s.FontName = "OCR A Extended";
        s.FontSize = 9;
        s.FontStyle = fsBold;
        s.ShowText = "Autori: shih projekta izstrahdahtaji";
        s.TextX = 288;
        s.TextY = 286;
        s.LogoImage = 1;
        s.LogoFadeIn = 180;
        s.FigureImage = 3;
        s.FigureX = 120;
        s.FigureSpeed = 21;
        s.Clouds[0] = TCloud{100.0, 80.0, 0.2, 11};
        s.Clouds[1] = TCloud{420.0, 200.0, -0.15, 12};
        s.Clouds[2] = TCloud{600.0, 380.0, 0.25, 13};
    }
    s.TextMode = TextDark;
    s.FadeR = s.FadeG = s.FadeB = 40 + static_cast<int>(frame % 180);
    s.StepR = s.StepG = s.StepB = 0;
    s.LogoFadeIn = 180;  // held, neither rising nor falling
    s.LogoFadeInRising = true;
    s.LogoImage = 1;
    if (s.FigureX == -1) s.FigureX = 120;  // a new figure once one has fallen through
}

// A story picture held for its seconds: frames that show nothing new.
void StoryState(Tslaideris& s, long frame) {
    if (frame > 0) return;
    s.Clock = 60;
    s.PictureIndex = 2;
    s.TextMode = TextIdle;
    s.FigureX = -1;
    for (TCloud& c : s.Clouds) c = TCloud{};
    s.LogoFadeIn = 0;
}

// A new story picture at every frame: the frame that first shows a picture decodes it.
void PictureChangeState(Tslaideris& s, long frame) {
    StoryState(s, 0);
    s.PictureIndex = static_cast<int>(frame % 24);
}

// The background fade after the story (second 995): every pixel changes at every frame.
void BackgroundFadeState(Tslaideris& s, long frame) {
    StoryState(s, frame);
    s.PictureIndex = -1;
    s.TextMode = TextBackground;
    const int c = 255 - static_cast<int>(frame % 250);
    s.BackColor = RGB(c, c, c);
    s.FadeR = s.FadeG = s.FadeB = c;
    s.StepR = s.StepG = s.StepB = -3;
}

enum class Path { Window, ComposeOnly };

template <void (*Setup)(Tslaideris&, long), Path How>
void BM_Frame(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.ok) {
        state.SkipWithError("show files or window missing");
        return;
    }
    stage.canvas.setPresenter(How == Path::Window ? std::function<void(SDL_Surface*)>(
                                                        [](SDL_Surface* f) { TheStage().window.present(f); })
                                                  : nullptr);
    long frame = 0;
    Setup(stage.show, frame++);
    stage.show.PLKSTTimer();  // caches filled
    for (auto _ : state) {
        Setup(stage.show, frame++);
        stage.show.PLKSTTimer();
    }
}

// A whole frame uploaded into the streaming texture and presented.
void uploadAndPresent(SDL_Renderer* r, SDL_Texture* t, SDL_Surface* frame) {
    SDL_UpdateTexture(t, nullptr, frame->pixels, frame->pitch);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
}

// The minimal programs in the same window: a new 800 x 600 frame uploaded whole to a texture,
// drawn and presented at every frame; or only a clear and the present.
void BM_UploadAndPresent(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.ok) {
        state.SkipWithError("window missing");
        return;
    }
    SDL_Renderer* r = stage.window.renderer();
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SdlCanvas::Width,
                                       SdlCanvas::Height);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, SdlCanvas::Width, SdlCanvas::Height, 32, SDL_PIXELFORMAT_ARGB8888);
    std::uint32_t n = 0;
    for (auto _ : state) {
        SDL_FillRect(frame, nullptr, 0xFF000000u | (++n & 0xFF));
        uploadAndPresent(r, t, frame);
    }
    SDL_FreeSurface(frame);
    SDL_DestroyTexture(t);
}

// The least a frame that shows a new story picture needs: the picture file decoded (the same
// files in turn, by the same picture library, to the same pixel format), put into a new frame,
// and that frame uploaded whole and presented.
void BM_DecodeUploadAndPresent(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.ok) {
        state.SkipWithError("show files or window missing");
        return;
    }
    std::vector<std::vector<char>> files;
    for (int n = 1; n <= 24; ++n) {
        std::ifstream in("att/bilde" + std::to_string(n) + ".dib", std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    SDL_Renderer* r = stage.window.renderer();
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SdlCanvas::Width,
                                       SdlCanvas::Height);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, SdlCanvas::Width, SdlCanvas::Height, 32, SDL_PIXELFORMAT_ARGB8888);
    std::size_t n = 0;
    for (auto _ : state) {
        const std::vector<char>& bytes = files[n++ % files.size()];
        SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        SDL_Surface* picture = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(decoded);
        if (!picture) {
            state.SkipWithError("a story picture cannot be decoded");
            break;
        }
        SDL_FillRect(frame, nullptr, 0xFF000000u);
        SDL_Rect at{95, 96, picture->w, picture->h};
        SDL_BlitSurface(picture, nullptr, frame, &at);
        SDL_FreeSurface(picture);
        uploadAndPresent(r, t, frame);
    }
    SDL_FreeSurface(frame);
    SDL_DestroyTexture(t);
}

void BM_PresentOnly(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.ok) {
        state.SkipWithError("window missing");
        return;
    }
    SDL_Renderer* r = stage.window.renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
}

#define FRAME_BENCH(f, name) BENCHMARK(f)->Name(name)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()
FRAME_BENCH(BM_UploadAndPresent, "ReferenceUploadAndPresent");
FRAME_BENCH(BM_PresentOnly, "ReferencePresentOnly");
FRAME_BENCH(BM_DecodeUploadAndPresent, "ReferenceDecodeUploadAndPresent");
FRAME_BENCH((BM_Frame<CreditsState, Path::Window>), "CreditsFrame");
FRAME_BENCH((BM_Frame<BackgroundFadeState, Path::Window>), "BackgroundFadeFrame");
FRAME_BENCH((BM_Frame<StoryState, Path::Window>), "StillStoryFrame");
FRAME_BENCH((BM_Frame<PictureChangeState, Path::Window>), "StoryPictureChangeFrame");
FRAME_BENCH((BM_Frame<CreditsState, Path::ComposeOnly>), "CreditsFrameComposeOnly");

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
