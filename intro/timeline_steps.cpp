// The show clock, Enter's chapter skip and the step of each frame.
#include <cmath>

#include "slaideris.h"

namespace intro {

void Tslaideris::PulkstTimer() {
    // A tick due before the second a skip landed on was drawn would move the clock past that
    // second's step: it waits for the frame (a tick that cannot count needs no wait).
    if (landed_ && canvas_.canDraw()) {
        ++ticksHeld_;
        return;
    }
    if (canvas_.canDraw()) ++Clock;
    if (Chapter <= 31 && ChapterTimes[Chapter] < Clock) ++Chapter;
}

void Tslaideris::FormKeyUp(int Key, bool alt) {
    if (Key != VK_RETURN || alt || DebugOverlay) return;
    if (Chapter < 0 || Chapter > 31) return;
    if (Chapter <= 30) ++Chapter;
    audio_.stopTrack();
    Clock = ChapterTimes[Chapter];
    landed_ = true;
    if (!trackOpen_) return;
    // The seek counts show seconds from the first track's start; past the end of the open
    // track it stays silent until a step opens the next one.
    long position = static_cast<long>(Clock) * 1000;
    long length = audio_.trackLengthMs();
    if (length >= 0 && position >= length) return;
    audio_.playTrack(position);
}

void Tslaideris::RunStepAction(const StepAction& a) {
    switch (a.op) {
    case StepOp::Picture: PictureIndex = a.a; break;
    case StepOp::DarkText: FadeInDarkText(a.text, a.a, a.b); break;
    case StepOp::LightText: FadeInLightText(a.text, a.a, a.b); break;
    case StepOp::FadeOut: FadeOutText(); break;
    case StepOp::Steps: StepR = StepG = StepB = a.a; break;
    case StepOp::Channels: FadeR = FadeG = FadeB = a.a; break;
    case StepOp::Clouds: ScatterClouds(3); break;
    case StepOp::Figure:
        FigureImage = a.a;
        FigureX = a.b;
        FigureSpeed = a.c;
        break;
    case StepOp::Track:
        audio_.stopTrack();
        StartTrack(a.text);
        break;
    case StepOp::Open: StartTrack(a.text); break;
    case StepOp::Size: FontSize = a.a; break;
    case StepOp::Bold: FontStyle = a.a ? (FontStyle | fsBold) : (FontStyle & ~fsBold); break;
    case StepOp::Italic: FontStyle = a.a ? (FontStyle | fsItalic) : (FontStyle & ~fsItalic); break;
    case StepOp::SetShowText: ShowText = a.text; break;
    case StepOp::SetTextX: TextX = a.a; break;
    case StepOp::SetTextY: TextY = a.a; break;
    case StepOp::SetTextMode: TextMode = a.a; break;
    case StepOp::SetPictureScale: PictureScale = a.r; break;
    case StepOp::SetBackColor: BackColor = static_cast<TColor>(a.a); break;
    case StepOp::SetLogoFadeOut: LogoFadeOut = a.a; break;
    case StepOp::SetLogoImage: LogoImage = a.a; break;
    case StepOp::SetLogoFadeIn: LogoFadeIn = a.a; break;
    case StepOp::SetLogoFadeInRising: LogoFadeInRising = a.a != 0; break;
    case StepOp::SetFontName: FontName = a.text; break;
    case StepOp::LoopWave:
        // A wave the list does not hold plays nothing.
        if (a.a >= 0 && a.a < static_cast<int>(skanliste.size())) {
            skanliste[a.a].Looped = true;
            audio_.playWave(a.a, true);
        }
        break;
    case StepOp::StopWave:
        if (a.a >= 0 && a.a < static_cast<int>(skanliste.size())) audio_.stopWave(a.a);
        break;
    case StepOp::HideClouds:
        for (TCloud& c : Clouds) {
            c.X = -100.0;
            c.DX = 0.0;
        }
        break;
    case StepOp::Close: Close(); break;
    }
}

void Tslaideris::TimelineStep() {
    for (const StepAction& a : StepOf(Clock)) RunStepAction(a);
    DrawStoryPicture();
    DrawClouds();
    DrawFallingFigure(FigureImage);
}

void Tslaideris::DrawStoryPicture() {
    if (PictureIndex < 0 || PictureIndex >= static_cast<int>(LISTE.size())) return;
    const PictureHandle& p = LISTE[PictureIndex].Picture;
    if (PictureIndex <= 23) {
        // Corners to the nearest pixel, halves to the even neighbour.
        auto round = [](double v) { return static_cast<int>(std::nearbyint(v)); };
        canvas_.stretchDraw(p, round(PictureX), round(PictureY), round(PictureX + p.width * PictureScale),
                            round(PictureY + p.height * PictureScale));
    } else {
        canvas_.draw(p, 0, 0);
    }
}

}  // namespace intro
