// The world view's message panel, its sounds and the speaker volume.
#include <algorithm>
#include <climits>
#include <exception>

#include "SKATS.h"
#include "files.h"
#include "pamati.h"
#include "picture.h"
#include "sound.h"

namespace {

// The message's design box, the cloud around it, and the font it is written in.
constexpr int kInfoHeight = 840, kPanelTop = 765, kPanelHeight = 960, kCloudTop = 120, kCloudHeight = 1950;
constexpr double kInfoFontSize = 10;
// The panel stops this far above the first reply bar, so a conversation's lines stay clear.
constexpr int kGapAboveReplies = 60;

}  // namespace

void SKATS::designMessages() {
    maakonis.Move(2400, kCloudTop, 6600, kCloudHeight);
    maakonis.Picture = platform::OwnPicture("maakonis.png");
    maakonis.Visible = false;
    maakonis.ZOrder(1);  // the cloud lies behind the text

    // Wholly on the cloud's fill: the frame is opaque, and a corner past the outline shows.
    paklaji.Move(3000, kPanelTop, 5400, kPanelHeight);
    paklaji.BorderStyle = 1;
    paklaji.BackColor = 0xFAF6F4;
    paklaji.Visible = false;

    Info.Container = &paklaji;
    Info.Move(60, 60, 5280, kInfoHeight);
    Info.Font = {"Courier New", 10, false, false};
    Info.BackStyle = 0;
    Info.BackColor = 0xFAF6F4;
    Info.ForeColor = 0x402020;
    Info.WordWrap = true;
    Info.Caption = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    Info.Click = [this] { Info_Click(); };

    burblis.Move(6600, 2400, 4800, 2100);
    burblis.Picture = platform::OwnPicture("burblis.png");
    burblis.Visible = false;

    laiksZin.OnTimer = [this] { laiksZin_Timer(); };
}

std::size_t SKATS::textCharacters(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;  // count UTF-8 lead bytes only
    return n;
}

void SKATS::fitTexts() {
    fitMessage();
    fitReplies();
}

// A message of up to 254 characters shows whole: the panel grows down towards the reply bars,
// and the cloud grows around it so that the panel keeps its place on the cloud's fill (the
// cloud may then reach past the top of the view); only a text that still does not fit there
// takes a smaller type.
void SKATS::fitMessage() {
    const int room = paklajsa.Top - kGapAboveReplies - paklaji.Top - (kPanelHeight - kInfoHeight);
    Info.Font.size = kInfoFontSize;
    int need = forms::TextHeight(Info.Font, Info.Caption, Info.Width);
    while (need > room && Info.Font.size > 7) {
        Info.Font.size -= 1;
        need = forms::TextHeight(Info.Font, Info.Caption, Info.Width);
    }
    const int extra = std::clamp(need - kInfoHeight, 0, room - kInfoHeight);
    Info.Height = kInfoHeight + extra;
    paklaji.Height = kPanelHeight + extra;
    maakonis.Height = kCloudHeight * paklaji.Height / kPanelHeight;
    maakonis.Top = paklaji.Top - (kPanelTop - kCloudTop) * paklaji.Height / kPanelHeight;
    maakonis.Stretch = extra > 0;
}

void SKATS::showPanel(std::size_t characters) {
    fitMessage();
    paklaji.BorderStyle = 0;
    paklaji.Visible = true;
    Info.Visible = true;
    maakonis.Visible = true;
    if (!burblis.Visible) {
        // Wide: a long text at a slow reading speed passes 16 bits.
        long long ms = static_cast<long long>(characters) * pamati::readingSpeed + 1;
        if (ms < 1) ms = 1;
        if (ms > INT_MAX) ms = INT_MAX;
        laiksZin.Interval = static_cast<int>(ms);
        laiksZin.Enabled = false;
        laiksZin.Enabled = true;
    } else {
        laiksZin.Enabled = true;
    }
}

void SKATS::raad() { showPanel(textCharacters(Info.Caption)); }

void SKATS::Info_Click() {
    Info.Visible = false;
    paklaji.Visible = false;
    maakonis.Visible = false;
}

void SKATS::laiksZin_Timer() {
    if (burblis.Visible) return;
    maakonis.Visible = false;
    paklaji.Visible = false;
    Info.Visible = false;
    laiksZin.Enabled = false;
}

void SKATS::SKAN(const std::string& sSoundName) {
    try {
        platform::sound().playWave(sSoundName, false);
    } catch (const std::exception&) {
        // A sound that cannot play is not the game's concern.
    }
}

void SKATS::bgSKAN(const std::string& sSoundName) {
    try {
        platform::sound().playWave(sSoundName, true);
    } catch (const std::exception&) {
    }
}

void SKATS::stopSKAN() {
    // "kl.wav" in the current folder replaces, and so cuts, the running sound.
    try {
        auto& s = platform::sound();
        if (!platform::fileExists("kl.wav") || !s.playWave("kl.wav", false)) s.stopWave();
    } catch (const std::exception&) {
    }
}

void SKATS::Skal(int Value) {
    if (!mixerOpen) return;  // no device: the request would go nowhere
    long long percent = static_cast<long long>(volumeStep) * Value;
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    try {
        platform::sound().setVolume(static_cast<int>(percent));
    } catch (const std::exception&) {
    }
}

void SKATS::openMixer() {
    auto& s = platform::sound();
    mixerOpen = s.isOpen() || s.open();
    if (!mixerOpen) {
        forms::MsgBox("Problehmas ar mixeri: nevar atveert!", forms::vbCritical + forms::vbOKOnly,
                      "Volume Control");
        return;
    }
    // The output volume runs 0..100, so one percent is one step.
    volumeStep = static_cast<int>(pamati::RoundHalfEven((100 - 0) / 100.0));
}
