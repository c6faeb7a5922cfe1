// The window: start, frame, keys, overlay and end.
#include "slaideris.h"

#include <iostream>

#include "files.h"
#include "timeline_file.h"

namespace intro {

Tslaideris::Tslaideris(Canvas& canvas, Audio& audio, ShowServices& services)
    : canvas_(canvas), audio_(audio), services_(services) {}

// Sets every show value back to its start; FormCreate calls it before any loading. Each cloud
// starts off screen at (-100, -100), standing still, with cloud i showing image i. CloseRequested,
// FrameRate and the two timer flags are left as they are.
void Tslaideris::ResetState() {
    Clock = 0;
    Chapter = 0;
    PictureIndex = -1;
    PictureX = 95.0;
    PictureY = 95.5;
    PictureScale = 1.0;
    BackColor = clBlack;
    ShowText.clear();
    TextX = TextY = 0;
    FadeR = FadeG = FadeB = 0;
    StepR = StepG = StepB = 0;
    TextMode = TextIdle;
    FontName = "Courier New";
    FontSize = 8;
    FontStyle = 0;
    LogoFadeOut = 0;
    LogoFadeIn = 0;
    LogoFadeInRising = true;
    LogoImage = 0;
    for (int i = 0; i < 3; ++i) {
        TRealPoint p = RealPoint(-100.0, -100.0);
        Clouds[i] = TCloud{p.X, p.Y, 0.0, i};
    }
    LastScatterSecond = 0;
    FigureX = -1;
    FigureY = -100;
    FigureImage = 1;
    FigureSpeed = 10;
    DebugOverlay = false;
    landed_ = false;
    ticksHeld_ = 0;
}

// The design items go in first, so they hold index 0 of LISTE and indices 0 and 1 of bildLISTE,
// ahead of whatever the loaders append.
void Tslaideris::FormCreate() {
    ResetState();

    // The lists' design items; a built-in picture that fails still holds its place.
    auto design = [this](TPictureList& list, const char* name, std::optional<TColor> transparent) {
        auto pic = canvas_.loadDesignPicture(name, transparent);
        if (!pic) std::cerr << "intro: built-in picture " << name << " cannot be read\n";
        list.push_back({name, pic.value_or(PictureHandle{})});
    };
    LISTE.clear();
    bildLISTE.clear();
    skanliste.clear();
    design(LISTE, "balts", std::nullopt);
    design(bildLISTE, "VILP_lec", clBlack);
    design(bildLISTE, "logo", clSilver);

    LoadPictures("att\\bilde", 24, LISTE, clFuchsia);
    LoadPictures("att\\debess", 2, LISTE, clFuchsia);
    LoadPictures("att\\Vilp\\krit", 8, bildLISTE, clWhite);
    LoadPictures("att\\maakonji\\maakon", 4, bildLISTE, clSilver);
    LoadWaves("skana\\w1", skanliste, false, 3);
}

// Called once the window is open: the track plays from its start and both timers run from now on.
void Tslaideris::BILDEInitialize() {
    StartTrack("skana\\s1.mp3");
    PLKSTEnabled = true;
    PulkstEnabled = true;
}

void Tslaideris::BILDEFinalize() {
    PLKSTEnabled = false;
    PulkstEnabled = false;
    audio_.stopTrack();
}

// trackOpen_ keeps whether the file was found; FormKeyUp seeks in the track only when it is true.
void Tslaideris::StartTrack(const std::string& file) {
    trackOpen_ = audio_.openTrack(file);
    if (trackOpen_) audio_.playTrack(0);
}

// When the surface cannot draw, nothing runs: that second's step waits for a drawable frame, and
// any held ticks stay held. Layers go back to front: the background, then the step's picture,
// clouds and figure, then the logos, the text and, last, the overlay.
void Tslaideris::PLKSTTimer() {
    if (!canvas_.canDraw()) return;
    canvas_.fill(BackColor);
    TimelineStep();
    DrawLogoFadeOut();
    DrawLogoFadeIn();
    DrawFadingText(TextX, TextY, FontName);
    if (DebugOverlay) {
        TextFont font{CanvasFontName, 8, (CanvasFontStyle & fsBold) != 0, (CanvasFontStyle & fsItalic) != 0};
        canvas_.textOut(0, 0, "FPS: " + std::to_string(FrameRate), font, clRed);
        canvas_.textOut(0, 10, "Vg: " + std::to_string(StepG), font, clRed);
        canvas_.textOut(0, 20, "laiks: " + std::to_string(Clock), font, clRed);
        canvas_.textOut(300, 20, "[RIT LAIKS]", font, clRed);
    }
    canvas_.flip();
    // The second a skip landed on has been drawn: the ticks it held move the clock on.
    landed_ = false;
    // With landed_ cleared, each held tick now moves the clock. For example, a skip to second 17
    // with two ticks held leaves Clock at 19 after this frame.
    for (; ticksHeld_ > 0; --ticksHeld_) PulkstTimer();
}

// alt is ignored here. While the overlay is shown, FormKeyUp ignores Enter.
void Tslaideris::FormKeyDown(int Key, bool) {
    if (Key == VK_ESCAPE) Close();
    else if (Key == VK_F2) DebugOverlay = !DebugOverlay;
}

// The date and time are taken now, in the locale's formats. The path is resolved in the show's
// folder.
bool Tslaideris::FormDestroy() {
    std::string error;
    if (WriteTimelineFile(platform::resolvePath("timeline.txt"), services_.DateText(), services_.TimeText(),
                          error))
        return true;
    std::cerr << "intro: timeline.txt cannot be written: " << error << "\n";
    return false;
}

}  // namespace intro
