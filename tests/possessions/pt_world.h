#pragma once
// The character sheet shown at the top left of the screen, pressed and hovered through the forms
// layer as a player would.
#include <string>

#include "PT.h"
#include "game_world.h"

class SheetWorld : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        pamati::saveFilePath = pamati::saveCopyFilePath = path("spele.sag");
    }

    PT& sheet() { return forms::the<PT>(); }
    PT& shownSheet() {
        PT& pt = sheet();
        if (!pt.Visible) pt.Show();
        return pt;
    }

    forms::Label& label(const std::string& name) { return sheetLabel(name); }

    // Each press a click of its own, not half of a double click.
    void press(const forms::Control& c, int button = forms::vbLeftButton) {
        shownSheet();
        forms::testBackend().doubleClickTime = 0;
        app.click(button, centreX(c), centreY(c));
    }
    // Two quick presses in one place: a double click.
    void doubleClick(const forms::Control& c) {
        shownSheet();
        forms::testBackend().doubleClickTime = 500;
        app.click(forms::vbLeftButton, centreX(c), centreY(c));
        app.click(forms::vbLeftButton, centreX(c), centreY(c));
    }
    void hover(const forms::Control& c) {
        shownSheet();
        app.mouseMove(0, centreX(c), centreY(c));
    }
    // A place on the sheet outside every control.
    void pressBackground() {
        PT& pt = shownSheet();
        forms::testBackend().doubleClickTime = 0;
        app.click(forms::vbLeftButton, pt.Left + 300, pt.Top + 300);
    }
    void moveOverBackground() {
        PT& pt = shownSheet();
        app.mouseMove(0, pt.Left + 300, pt.Top + 300);
    }
};
