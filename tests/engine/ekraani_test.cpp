// Leaving the container and the market when the game's window is closed while one is open.
#include "INISprt.h"
#include "Kaste.h"
#include "Tirgus.h"
#include "skats_world.h"

namespace {

class ScreensAtExit : public SkatsWorld {
protected:
    void SetUp() override {
        SkatsWorld::SetUp();
        startGame();
        // Each test starts a game with a chest "lade" holding maize in its first slot and a
        // creature "Vecis" with a nut in its first slot, and sets the player's money to 10.
        write("kast.dat", "[lade]\nkastes_vaards=lade\nveeta1=maize\n");
        write("buut.dat", "[Vecis]\nvaards=Vecis\nnauda= 50\nvieta1=rieksts\n");
        // Money is stored and shown with a leading blank, and the tests expect "10" and "50" back,
        // since an INI read trims values.
        WriteIni(pamati::saveFilePath, "vispar", "nauda", " 10");
        forms::the<soma>().Nauda.Caption = " 10";
    }
    // As the window's close request runs it: one event.
    void leave() {
        app.dispatch([] { forms::the<SKATS>().leaveScreensForExit(); });
    }
};

// A right click swaps the first slot with the held item, so the slot then holds "cirvis" and both
// rokaLabah captions show "maize"; leaving the screen keeps that swap in the chest file.
TEST_F(ScreensAtExit, AnOpenChestIsLeftByItsBackSoTheSwapIsKept) {
    forms::the<SKATS>().openContainer("lade", "", false);
    forms::the<Kaste>().vieta_MouseDown(1, forms::vbRightButton);
    leave();
    EXPECT_FALSE(app.isLoaded<Kaste>());
    EXPECT_EQ(ReadIni(pamati::chestsFilePath, "lade", "veeta1", "?"), "cirvis");
    EXPECT_EQ(forms::the<FONS>().rokaLabah.Caption, "maize");
    EXPECT_EQ(forms::the<soma>().rokaLabah.Caption, "maize");
}

TEST_F(ScreensAtExit, AnUnansweredPurchaseIsRefusedBeforeTheMarketIsLeft) {
    forms::the<SKATS>().openMarket("Vecis");
    forms::the<Tirgus>().vieta_MouseDown(1, forms::vbLeftButton);
    ASSERT_TRUE(forms::the<Tirgus>().Neh.Visible);  // "Tu gribi to pirkt?"
    // Leaving while the question is open refuses the purchase: the nut and both sums of money
    // stay, and rokaKreisah still shows "nazis".
    leave();
    EXPECT_FALSE(app.isLoaded<Tirgus>());
    EXPECT_EQ(ReadIni(pamati::creaturesFilePath, "Vecis", "vieta1", "?"), "rieksts");
    EXPECT_EQ(ReadIni(pamati::creaturesFilePath, "Vecis", "nauda", "?"), "50");
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "vispar", "nauda", "?"), "10");
    EXPECT_EQ(forms::the<FONS>().rokaKreisah.Caption, "nazis");
}

TEST_F(ScreensAtExit, NothingOpenNothingWritten) {
    leave();
    EXPECT_EQ(ReadIni(pamati::chestsFilePath, "lade", "veeta1", "?"), "maize");
    // No key was added to the creature's entry, so vieta2 reads as the default.
    EXPECT_EQ(ReadIni(pamati::creaturesFilePath, "Vecis", "vieta2", "?"), "?");
}

}  // namespace
