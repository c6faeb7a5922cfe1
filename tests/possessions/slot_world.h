#pragma once
// The bag's small game folder with a world view in place and a container screen opened as the
// world view's openers open it: made afresh, Kas and its kind set, loaded, laid over the view
// with its picture, the bag's hands copied, shown in front.
#include <string>

#include "Kaste.h"
#include "bag_world.h"

class SlotWorld : public BagWorld {
protected:
    void SetUp() override {
        BagWorld::SetUp();
        items += "[parasts_nazis]\nbilde=\\att\\parasts.bmp\n";
        writePicture("att/parasts.bmp", 60);
    }

    // Start-up with these kept hands; the bag's hand pictures are loaded from them.
    void startWithHands(const std::string& left, const std::string& right) {
        start("[Stringi]\nrokapakreisi=" + left + "\nrokapalabi=" + right + "\n");
        bag().dot_rok_att();
        SKATS& view = forms::the<SKATS>();
        view.Left = 600;
        view.Top = 450;
        view.Show();
    }

    // As a field opens it (kind set, the view's size too); kind "" as the script command does.
    Kaste& openContainer(const std::string& kas, const std::string& kind = "") {
        forms::the<SKATS>().openContainer(kas, kind, true);
        return forms::the<Kaste>();
    }

    bool containerLoaded() const { return app.isLoaded<Kaste>(); }
    // Only while the screen is loaded: touching it would make a fresh one.
    Kaste& container() { return forms::the<Kaste>(); }

    std::string chestValue(const std::string& section, const std::string& key) {
        return ReadIni(pamati::chestsFilePath, section, key, "?");
    }
    std::string creatureValue(const std::string& section, const std::string& key) {
        return ReadIni(pamati::creaturesFilePath, section, key, "?");
    }
    // A mouse move at a point of a control, in its own twips from its top left.
    void hoverAt(const forms::Control& c, int x, int y) {
        app.mouseMove(0, c.parent().Left + c.formLeft() + x, c.parent().Top + c.formTop() + y);
    }
};
