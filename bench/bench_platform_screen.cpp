// What deciding "did the screen change?" costs per event or tick, against what drawing the
// screen costs: a game-sized screen (a view with its picture, labels, images, a list, text
// boxes, a framed panel, and a sheet of labels over it), written out and compared, or drawn in
// software at 800 x 600.
#include "forms.h"
#include "forms_render.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace forms;

namespace {

constexpr int T = TwipsPerPixel;

PicturePtr solid(int w, int h, std::uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return std::make_shared<platform::Picture>(s);
}

// Like controls sharing a name, numbered from 0, in the order the form draws them.
template <class C>
std::vector<std::unique_ptr<C>> numbered(Form& owner, const std::string& name, int count) {
    std::vector<std::unique_ptr<C>> v;
    for (int i = 0; i < count; ++i) v.push_back(std::make_unique<C>(owner, name, i));
    return v;
}

struct View : Form {
    std::vector<std::unique_ptr<Label>> lines = numbered<Label>(*this, "teic", 40);
    std::vector<std::unique_ptr<Image>> things = numbered<Image>(*this, "lieta", 20);
    ListBox commands{*this, "komandas"};
    std::vector<std::unique_ptr<TextBox>> boxes = numbered<TextBox>(*this, "lauks", 4);
    Frame panel{*this, "paklaji"};
    Label info{*this, "Info"};

    View() : Form("View") {
        Width = 800 * T;
        Height = 600 * T;
        Picture = solid(801, 563, 0xFF336699);
        for (auto& l : lines) {
            const int i = l->Index;
            l->Move((i % 4) * 200 * T, (i / 4) * 20 * T, 190 * T, 18 * T);
            l->Caption = "Teikums numur " + std::to_string(i) + ", gars teksts";
            l->Font = {"Courier New", 10, false, false};
        }
        const PicturePtr thing = solid(32, 32, 0xFFAA8800);
        for (auto& t : things) {
            t->Move(t->Index * 36 * T, 400 * T, 32 * T, 32 * T);
            t->Picture = thing;
        }
        commands.Move(0, 440 * T, 300 * T, 120 * T);
        for (int i = 0; i < 100; ++i) commands.AddItem("skana(Skana\\Juura.wav) " + std::to_string(i));
        for (auto& b : boxes) {
            b->Move(320 * T, (440 + b->Index * 28) * T, 200 * T, 24 * T);
            b->Text = "Janis";
        }
        panel.Move(540 * T, 440 * T, 250 * T, 120 * T);
        info.Container = &panel;
        info.Move(4 * T, 4 * T, 240 * T, 110 * T);
        info.WordWrap = true;
        info.Caption = "Tu pamosties uz sveshas salas krasta. Kabataa ir maize un 10 Ag.";
    }
};

struct Sheet : Form {
    std::vector<std::unique_ptr<Label>> labels = numbered<Label>(*this, "vertiba", 40);
    Sheet() : Form("Sheet") {
        Left = 100 * T;
        Top = 80 * T;
        Width = 600 * T;
        Height = 400 * T;
        for (auto& l : labels) {
            const int i = l->Index;
            l->Move((i % 5) * 110 * T, (i / 5) * 40 * T, 100 * T, 20 * T);
            l->Caption = std::to_string(i * 7);
        }
    }
};

void showScreen() {
    Application& app = Application::instance();
    app.reset();
    the<View>().Show();
    the<Sheet>().Show();
}

void BM_CaptureScreen(benchmark::State& state) {
    showScreen();
    ScreenState s;
    for (auto _ : state) {
        BackendAccess::captureScreen(Application::instance(), s);
        benchmark::DoNotOptimize(s.bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(s.bytes.size());
}
BENCHMARK(BM_CaptureScreen)->Repetitions(5)->ReportAggregatesOnly(true);

// A tick that changed nothing: what the loop spends before it goes back to waiting.
void BM_RefreshUnchanged(benchmark::State& state) {
    showScreen();
    Application& app = Application::instance();
    BackendAccess::refresh(app);
    for (auto _ : state) benchmark::DoNotOptimize(BackendAccess::refresh(app));
}
BENCHMARK(BM_RefreshUnchanged)->Repetitions(5)->ReportAggregatesOnly(true);

// What every tick cost before: the whole screen drawn (in software; a window adds the upload).
void BM_RenderScreen(benchmark::State& state) {
    showScreen();
    Application& app = Application::instance();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    render(app, r);  // fills the text and picture caches
    for (auto _ : state) {
        render(app, r);
        SDL_RenderFlush(r);
    }
    dropRenderCache(r);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RenderScreen)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
