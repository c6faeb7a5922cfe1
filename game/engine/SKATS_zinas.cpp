// The world view's message panel, its sounds and the speaker volume.
#include <climits>
#include <exception>

#include "SKATS.h"
#include "files.h"
#include "pamati.h"
#include "picture.h"
#include "sound.h"

void SKATS::designMessages() {
    maakonis.Move(2400, 120, 6600, 1950);
    maakonis.Picture = platform::OwnPicture("maakonis.png");
    maakonis.Visible = false;
    maakonis.ZOrder(1);  // the cloud lies behind the text

    // Wholly on the cloud's fill: the frame is opaque, and a corner past the outline shows.
    paklaji.Move(3000, 765, 5400, 960);
    paklaji.BorderStyle = 1;
    paklaji.BackColor = 0xFAF6F4;
    paklaji.Visible = false;

    Info.Container = &paklaji;
    Info.Move(60, 60, 5280, 840);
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

void SKATS::showPanel(std::size_t characters) {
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
