#pragma once
// The show's timetable as data: the chapter boundaries and the step of each second that has one.
#include <array>
#include <span>
#include <vector>

namespace intro {

constexpr int LastSecond = 1423;
constexpr std::array<int, 32> ChapterTimes{17,  34,  43,  50,  78,   157,  192,  309,  374,  389, 425,
                                           464, 470, 490, 505, 519,  578,  623,  634,  672,  737, 760,
                                           814, 917, 990, 1017, 1040, 1080, 1133, 1154, 1185, 1207};

enum class StepOp {
    Picture,          // a: PictureIndex
    DarkText,         // text at (a, b)
    LightText,        // text at (a, b)
    FadeOut,
    Steps,            // a: StepR, StepG, StepB
    Channels,         // a: FadeR, FadeG, FadeB
    Clouds,           // ScatterClouds(3)
    Figure,           // a: image, b: x, c: speed
    Track,            // stop, open text, play from the start
    Open,             // open text, play from the start
    Size,             // a: FontSize
    Bold,             // a: 1 add, 0 remove
    Italic,           // a: 1 add, 0 remove
    SetShowText,      // text
    SetTextX,         // a
    SetTextY,         // a
    SetTextMode,      // a
    SetPictureScale,  // r
    SetBackColor,     // a
    SetLogoFadeOut,   // a
    SetLogoImage,     // a
    SetLogoFadeIn,    // a
    SetLogoFadeInRising,  // a: 1 true, 0 false
    SetFontName,      // text
    LoopWave,         // a: wave set to loop and played
    StopWave,         // a
    HideClouds,       // X of all clouds := -100, DX := 0
    Close,            // the window closes
};

struct StepAction {
    StepOp op;
    int a = 0;
    int b = 0;
    int c = 0;
    const char* text = "";
    double r = 0.0;
};

struct TimelineEntry {
    int second;
    std::vector<StepAction> actions;
};

// Sorted by second.
const std::vector<TimelineEntry>& TimelineTable();
// The step of a second, or an empty span when that second has none.
std::span<const StepAction> StepOf(int second);

}  // namespace intro
