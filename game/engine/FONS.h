#pragma once
// The background window: the start-up, the frame behind the world view, the kept hands.
#include "forms.h"

class FONS : public forms::Form {
public:
    FONS();

    forms::Label rokaKreisah{*this, "rokaKreisah"};
    forms::Label rokaLabah{*this, "rokaLabah"};
    int screenHeight = 0, screenWidth = 0;  // twips

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void rokaKreisah_Click();
    void rokaLabah_Click();
};
