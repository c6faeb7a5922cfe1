#pragma once
// The background window: the start-up, the frame behind the world view, the kept hands.
#include <cstdint>

#include "forms.h"

class FONS : public forms::Form {
public:
    FONS();

    // The window's design size (twips); the game's screen is made exactly this size.
    static constexpr int designWidth = 12015;
    static constexpr int designHeight = 9090;

    forms::Label rokaKreisah{*this, "rokaKreisah"};
    forms::Label rokaLabah{*this, "rokaLabah"};
    std::int16_t screenHeight = 0, screenWidth = 0;  // twips

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void rokaKreisah_Click();
    void rokaLabah_Click();

    // What closing the host window does: an open container or market is left by its Back, the
    // world view closes with its closing steps, then the background with its own, and the
    // program ends.
    static void hostWindowClosed();

private:
    void measureScreen();
    void placeWorldView();
    void showDescription(const forms::Label& hand);
};
