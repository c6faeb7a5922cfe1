#pragma once
// The show's one window: its state, the loaders, the frame, the keys and the end.
#include <array>
#include <string>
#include <vector>

#include "audio.h"
#include "canvas.h"
#include "services.h"
#include "timeline.h"

namespace intro {

// Key codes as the window receives them.
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;
constexpr int VK_F2 = 113;

constexpr unsigned fsBold = 1;
constexpr unsigned fsItalic = 2;

constexpr int TextDark = 0;
constexpr int TextLight = 1;
constexpr int TextBackground = 2;
constexpr int TextIdle = 3;

struct TPictureItem {
    std::string Name;
    PictureHandle Picture;
};
using TPictureList = std::vector<TPictureItem>;

struct TWaveItem {
    std::string Name;
    bool Looped = false;
};
using TWaveList = std::vector<TWaveItem>;

struct TRealPoint {
    double X = 0.0;
    double Y = 0.0;
};

struct TCloud {
    double X = -100.0;
    double Y = -100.0;
    double DX = 0.0;
    int Image = 0;
};

class Tslaideris {
public:
    Tslaideris(Canvas& canvas, Audio& audio, ShowServices& services);

    // Window events.
    void FormCreate();
    void FormKeyDown(int Key, bool alt);
    void FormKeyUp(int Key, bool alt);
    // Writes "timeline.txt"; false (reported on stderr) when it could not.
    bool FormDestroy();
    void BILDEInitialize();
    void BILDEFinalize();
    void PLKSTTimer();
    void PulkstTimer();

    // The window's close: asked by Esc or by the show's last step.
    void Close() { CloseRequested = true; }
    bool CloseRequested = false;
    bool PLKSTEnabled = false;
    bool PulkstEnabled = false;

    // Loaders.
    void LoadPictures(const std::string& base, int count, TPictureList& list, TColor transparent);
    void AddPicture(const std::string& file, TPictureList& list, TColor transparent);
    bool FileFound(const std::string& file) const;
    void LoadWaves(const std::string& base, TWaveList& list, bool looped, int first);
    void AddWave(const std::string& file, TWaveList& list, bool looped);

    // The timeline.
    void TimelineStep();
    void RunStepAction(const StepAction& action);
    void DrawStoryPicture();

    // Fading text, logos, clouds and figures.
    void FadeInDarkText(const std::string& text, int x, int y);
    void FadeInLightText(const std::string& text, int x, int y);
    void FadeOutText();
    void DrawFadingText(int x, int y, const std::string& fontName);
    void DrawLogoFadeOut();
    void DrawLogoFadeIn();
    void ScatterClouds(int n);
    void DrawClouds();
    void DrawFallingFigure(int image);
    static TRealPoint RealPoint(double x, double y) { return {x, y}; }

    // The picture lists and the wave list.
    TPictureList LISTE;
    TPictureList bildLISTE;
    TWaveList skanliste;

    // Show state.
    int Clock = 0;
    int Chapter = 0;
    int PictureIndex = -1;
    double PictureX = 95.0;
    double PictureY = 95.5;
    double PictureScale = 1.0;
    TColor BackColor = clBlack;
    std::string ShowText;
    int TextX = 0;
    int TextY = 0;
    int FadeR = 0, FadeG = 0, FadeB = 0;
    int StepR = 0, StepG = 0, StepB = 0;
    int TextMode = TextIdle;
    std::string FontName = "Courier New";
    int FontSize = 8;
    unsigned FontStyle = 0;
    int LogoFadeOut = 0;
    int LogoFadeIn = 0;
    bool LogoFadeInRising = true;
    int LogoImage = 0;
    std::array<TCloud, 3> Clouds{};
    int LastScatterSecond = 0;
    int FigureX = -1;
    int FigureY = -100;
    int FigureImage = 1;
    int FigureSpeed = 10;
    bool DebugOverlay = false;

    // The frame timer's frames per second, as the frame loop measures it.
    int FrameRate = 0;

    // The face and style the surface's canvas was last given (the overlay writes in it).
    std::string CanvasFontName = "MS Sans Serif";
    unsigned CanvasFontStyle = 0;

private:
    void ResetState();
    const TPictureItem* Sprite(int index) const;
    void StartTrack(const std::string& file);

    Canvas& canvas_;
    Audio& audio_;
    ShowServices& services_;
    bool trackOpen_ = false;
    // Enter moved the clock and no frame has drawn that second yet; the ticks due meanwhile.
    bool landed_ = false;
    int ticksHeld_ = 0;
};

}  // namespace intro
