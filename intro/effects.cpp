// The moving parts: the fading text, the two logo fades, the clouds and the falling figure.
#include <algorithm>
#include <cmath>

#include "slaideris.h"

namespace intro {

namespace {
// Nearest whole pixel, halves to the even neighbour.
int RoundPixel(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

// Gives a pointer into bildLISTE, or nullptr for an index outside it, so a missing sprite is
// simply not drawn.
const TPictureItem* Tslaideris::Sprite(int index) const {
    if (index < 0 || index >= static_cast<int>(bildLISTE.size())) return nullptr;
    return &bildLISTE[index];
}

// Dark text starts white and steps each channel by −2 per DrawFadingText call (255, 253, … 1, then
// −1 clamped to 0), so it is black after 128 frames and stays so until FadeOutText turns the step
// round.
void Tslaideris::FadeInDarkText(const std::string& text, int x, int y) {
    ShowText = text;
    StepR = StepG = StepB = -2;
    TextX = x;
    TextY = y;
    TextMode = TextDark;
    FadeR = FadeG = FadeB = 255;
}

// The mirror of the dark fade: from black by +2 a frame, 254 then 256 clamped to 255, so white
// after 128 frames.
void Tslaideris::FadeInLightText(const std::string& text, int x, int y) {
    ShowText = text;
    StepR = StepG = StepB = 2;
    TextX = x;
    TextY = y;
    TextMode = TextLight;
    FadeR = FadeG = FadeB = 0;
}

void Tslaideris::FadeOutText() {
    int step = TextMode == TextLight ? -2 : 2;
    StepR = StepG = StepB = step;
}

void Tslaideris::DrawFadingText(int x, int y, const std::string& fontName) {
    // A channel moves only while it has room in the step's direction; the clamp catches the odd
    // values a step of 2 carries past an end.
    auto move = [](int& channel, int step) {
        if ((channel < 255 && step > 0) || (channel > 0 && step < 0)) channel += step;
        channel = std::clamp(channel, 0, 255);
    };
    move(FadeR, StepR);
    move(FadeG, StepG);
    move(FadeB, StepB);
    TColor color = RGB(FadeR, FadeG, FadeB);

    bool draw = false;
    switch (TextMode) {
    case TextDark:
        if (color == clWhite) TextMode = TextIdle;
        else draw = true;
        break;
    case TextLight:
        if (color == clBlack) TextMode = TextIdle;
        else draw = true;
        break;
    // In this mode no text is drawn: the colour goes to BackColor until that has reached black.
    case TextBackground:
        if (BackColor == clBlack) TextMode = TextIdle;
        else BackColor = color;
        break;
    default:
        break;
    }
    if (!draw) return;
    CanvasFontName = fontName;
    CanvasFontStyle = FontStyle;
    canvas_.textOut(x, y, ShowText,
                    TextFont{fontName, FontSize, (FontStyle & fsBold) != 0, (FontStyle & fsItalic) != 0}, color);
}

// With LogoFadeOut at 300, nothing is drawn for 44 calls; the call that brings it to 255 draws the
// logo fully opaque at (460, 150), and each later call draws it one step fainter until it reaches
// 0.
void Tslaideris::DrawLogoFadeOut() {
    // Values above 255 are a delay before the fade.
    if (LogoFadeOut > 255) --LogoFadeOut;
    if (LogoFadeOut > 0 && LogoFadeOut <= 255) {
        if (const TPictureItem* logo = Sprite(LogoImage)) {
            const PictureHandle& p = logo->Picture;
            canvas_.drawAlpha(p, 460, 150, 460 + p.width, 150 + p.height, LogoFadeOut);
        }
        --LogoFadeOut;
    }
}

// Rising, the alpha goes 1, 3, … 255, 257, which the next call clamps back to 255, so the logo
// holds full opacity; falling from 255, it ends at −1, which the next call raises to 0, where
// drawing stops.
void Tslaideris::DrawLogoFadeIn() {
    if (LogoFadeIn < 0) ++LogoFadeIn;
    if (LogoFadeIn > 255) LogoFadeIn = 255;
    if (LogoFadeIn > 0 && LogoFadeIn <= 255) {
        if (const TPictureItem* logo = Sprite(LogoImage)) {
            const PictureHandle& p = logo->Picture;
            canvas_.drawAlpha(p, 233, 86, 233 + p.width, 86 + p.height, LogoFadeIn);
        }
        LogoFadeIn += LogoFadeInRising ? 2 : -2;
    }
}

// Every cloud is parked at X = −100, which DrawClouds passes over; then the first n are placed. An
// n above 3 becomes 3, a negative n becomes 1, and 0 places none.
void Tslaideris::ScatterClouds(int n) {
    // The timeline asks at every frame of its second; one scatter per second.
    if (Clock == LastScatterSecond) return;
    LastScatterSecond = Clock;
    services_.Randomize();
    for (TCloud& c : Clouds) {
        c.X = -100.0;
        c.Y = -100.0;
        c.DX = 0.0;
    }
    if (n > 3) n = 3;
    if (n < 0) n = 1;
    for (int i = n; i >= 1; --i) {
        double r1 = services_.Random();
        double r2 = services_.Random();
        double r3 = services_.Random();
        TRealPoint p = RealPoint(r1 * 900 - 100, r2 * 650 - 25);
        Clouds[i - 1].X = p.X;
        Clouds[i - 1].Y = p.Y;
        Clouds[i - 1].DX = r3 * 0.5 - 0.25;
    }
    for (TCloud& c : Clouds) c.Image = static_cast<int>(services_.Random() * 3) + 11;
}

void Tslaideris::DrawClouds() {
    for (const TCloud& c : Clouds) {
        if (c.X == -100.0) continue;
        if (const TPictureItem* s = Sprite(c.Image)) canvas_.draw(s->Picture, RoundPixel(c.X), RoundPixel(c.Y));
    }
    for (TCloud& c : Clouds) c.X += c.DX;
    const int screenWidth = canvas_.width();
    for (TCloud& c : Clouds) {
        // A sprite the list lacks wraps as if it had no width.
        const TPictureItem* s = Sprite(c.Image);
        int w = s ? s->Picture.width : 0;
        // With w = 200 on the 800-pixel frame, a cloud past 820 restarts at −210, and one left of
        // −210 re-enters at 810.
        if (c.X > screenWidth + 20) c.X = -w - 10;
        if (c.X < -w - 10) c.X = screenWidth + 10;
    }
}

// FigureX = −1 means no figure, and Y is held at −70, above the top; the call that moves a figure
// below the frame clears FigureX.
void Tslaideris::DrawFallingFigure(int image) {
    const int screenHeight = canvas_.height();
    if (FigureX == -1) FigureY = -70;
    if (FigureX != -1 && FigureY <= screenHeight) {
        if (const TPictureItem* s = Sprite(image)) canvas_.draw(s->Picture, FigureX, FigureY);
        FigureY += FigureSpeed;
    }
    if (FigureY > screenHeight) FigureX = -1;
}

}  // namespace intro
