// The container screen: slot and hand exchanges, loading and saving by container kind,
// leaving, and the back arrow's highlight.
#include <gtest/gtest.h>

#include <vector>

#include "Tirgus.h"
#include "slot_world.h"

namespace {

// Joins a key family and a slot number, so "veeta" and 3 give "veeta3"; the same helper builds the
// chest keys ("veeta") and the creature keys ("vieta").
std::string key(const char* family, int k) { return family + std::to_string(k); }

class Container : public SlotWorld {
protected:
    // Index 0 holds slot 1 and index 7 holds slot 8, so whole-screen comparisons read in slot
    // order.
    std::vector<std::string> slots() {
        std::vector<std::string> s;
        for (int k = 1; k <= 8; ++k) s.push_back(container().slotItems(k));
        return s;
    }
    // Widths stand in for which item picture a slot shows, for example 40 for "nekas", 50 for
    // "nazis" and 5 for "lieta5", in the same slot order as slots().
    std::vector<int> slotWidths() {
        std::vector<int> w;
        for (int k = 1; k <= 8; ++k) w.push_back(pictureWidth(container().vieta(k)));
        return w;
    }
};

// After a start the bag has not been shown, so it holds no hand pictures yet: the container and
// the market load them from the hands' items as they open.
TEST_F(Container, TheHandsShowTheirPicturesBeforeTheBagWasEverOpened) {
    // The same check runs for the container and then the market, so both screens are shown to load
    // hand pictures themselves.
    const bool market[] = {false, true};
    for (bool m : market) {
        SCOPED_TRACE(m ? "market" : "container");
        // Resetting the app before each pass keeps the market pass from seeing pictures loaded by
        // the container pass.
        app.reset();
        start("[Stringi]\nrokapakreisi=nazis\nrokapalabi=nekas\n");
        SKATS& view = forms::the<SKATS>();
        view.Show();
        // This precondition shows the bag holds no left-hand picture, so the later widths can only
        // come from the opening screen's own loading.
        ASSERT_EQ(pictureWidth(bag().KreisahRoka), 0);
        SlotScreen* screen = nullptr;
        if (m) {
            view.openMarket("tirgotajs");
            screen = &forms::the<Tirgus>();
        } else {
            screen = &openContainer("lade");
        }
        // 50 and 40 are the widths of the "nazis" and "nekas" pictures that the start put in the
        // hands.
        EXPECT_EQ(pictureWidth(screen->KreisahRoka), 50);
        EXPECT_EQ(pictureWidth(screen->LabahRoka), 40);
    }
}

TEST_F(Container, ReopeningTheSameChestShowsWhatBackSaved) {
    write("kast.dat", "[lade]\nkastes_vaards=Lade\nveeta1=lieta1\nveeta5=lieta5\n");
    startWithHands("nazis", "nekas");
    openContainer("lade");
    // Slot 1 shows lieta1 at 1 px and slot 5 lieta5 at 5 px, while the empty slots show the 40 px
    // "nekas" picture, which shows that kast.dat was read.
    EXPECT_EQ(slotWidths(), (std::vector<int>{1, 40, 40, 40, 5, 40, 40, 40}));
    // As the checks after reopening show, this click puts the left hand's "nazis" into slot 1 and
    // "lieta1" into the left hand; Back then saves the chest.
    press(container().vieta1);
    press(container().Atpakalj);

    // The reopened chest is read back from the saved file: slot 1 now holds "nazis" at 50 px and
    // the left hand still holds "lieta1".
    Kaste& k = openContainer("lade");
    EXPECT_EQ(slots(), (std::vector<std::string>{"nazis", "nekas", "nekas", "nekas", "lieta5", "nekas", "nekas",
                                                 "nekas"}));
    EXPECT_EQ(slotWidths(), (std::vector<int>{50, 40, 40, 40, 5, 40, 40, 40}));
    EXPECT_EQ(k.rokaKreisah.Caption, "lieta1");
    EXPECT_EQ(pictureWidth(k.KreisahRoka), 1);
    // The drawing step leaves slot 8 in its scratch places.
    EXPECT_EQ(k.spec.Caption, "nekas");
    EXPECT_EQ(k.rez.Tag, "8");
}

// One slot click: the slot and mouse button, the expected hand captions and slot item afterwards,
// and the three picture widths that should match them.
struct SlotCase {
    int slot, button;
    const char *left, *right, *slotAfter;
    int leftWidth, rightWidth, slotWidth;
};

class SlotClicks : public Container, public ::testing::WithParamInterface<SlotCase> {};

// Left hand "nazis" (50 px), right hand "nekas" (40 px); slot 3 "parasts_nazis" (60 px),
// slot 8 "lieta8" (8 px), the rest empty.
TEST_P(SlotClicks, ExchangeTheSlotWithTheHandOfTheButtonAndBackSavesIt) {
    const SlotCase& c = GetParam();
    write("kast.dat", "[lade]\nveeta3=parasts_nazis\nveeta8=lieta8\n");
    startWithHands("nazis", "nekas");
    Kaste& k = openContainer("lade");
    // The click exchanges the slot with one hand only; the other hand must keep its item and
    // picture.
    press(k.vieta(c.slot), c.button);

    EXPECT_EQ(k.rokaKreisah.Caption, c.left);
    EXPECT_EQ(k.rokaLabah.Caption, c.right);
    EXPECT_EQ(k.slotItems(c.slot), c.slotAfter);
    EXPECT_EQ(pictureWidth(k.KreisahRoka), c.leftWidth);
    EXPECT_EQ(pictureWidth(k.LabahRoka), c.rightWidth);
    EXPECT_EQ(pictureWidth(k.vieta(c.slot)), c.slotWidth);

    press(k.Atpakalj);
    // Back must write the slot's new item under that slot's own "veeta" key in kast.dat.
    EXPECT_EQ(chestValue("lade", key("veeta", c.slot)), c.slotAfter);
}

// Buttons 2 and 4 exchange with the right hand and button 1 with the left. In the first case, slot
// 3's 60 px "parasts_nazis" goes to the right hand and the right hand's "nekas" goes to the slot.
// In the last case, "nekas" is exchanged with "nekas", so nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Buttons, SlotClicks,
    ::testing::Values(SlotCase{3, 2, "nazis", "parasts_nazis", "nekas", 50, 60, 40},
                      SlotCase{3, 4, "nazis", "parasts_nazis", "nekas", 50, 60, 40},
                      SlotCase{3, 1, "parasts_nazis", "nekas", "nazis", 60, 40, 50},
                      SlotCase{8, 1, "lieta8", "nekas", "nazis", 8, 40, 50},
                      SlotCase{2, 2, "nazis", "nekas", "nekas", 50, 40, 40}));

// swapped says whether the click should make the two hands trade items and pictures.
struct HandCase {
    char hand;  // 'L' left, 'R' right picture clicked
    int button;
    bool swapped;
};

class HandClicks : public Container, public ::testing::WithParamInterface<HandCase> {};

TEST_P(HandClicks, TheOtherHandsButtonSwapsTheHandsTheOwnButtonChangesNothing) {
    const HandCase& c = GetParam();
    startWithHands("nazis", "lieta3");
    Kaste& k = openContainer("lade");
    press(c.hand == 'L' ? k.KreisahRoka : k.LabahRoka, c.button);

    EXPECT_EQ(k.rokaKreisah.Caption, c.swapped ? "lieta3" : "nazis");
    EXPECT_EQ(k.rokaLabah.Caption, c.swapped ? "nazis" : "lieta3");
    EXPECT_EQ(pictureWidth(k.KreisahRoka), c.swapped ? 3 : 50);
    EXPECT_EQ(pictureWidth(k.LabahRoka), c.swapped ? 50 : 3);
    // No kast.dat is written here, so every slot reads "nekas", and a hand click must leave all
    // the slots alone.
    EXPECT_EQ(slots(), std::vector<std::string>(8, "nekas"));
}

// Clicking the left picture swaps with button 2 or 4 but not with 1; clicking the right picture
// swaps only with button 1.
INSTANTIATE_TEST_SUITE_P(Buttons, HandClicks,
                         ::testing::Values(HandCase{'L', 1, false}, HandCase{'L', 2, true}, HandCase{'L', 4, true},
                                           HandCase{'R', 1, true}, HandCase{'R', 2, false},
                                           HandCase{'R', 4, false}));

TEST_F(Container, SkillTokensGoIntoSlotsAndAreSavedLikeItems) {
    startWithHands("zaglis", "pavahrs");
    Kaste& k = openContainer("lade");
    // Each skill token goes into a slot through the hand of its button: the left hand's "zaglis"
    // goes to slot 2 and the right hand's "pavahrs" goes to slot 6.
    press(k.vieta2, forms::vbLeftButton);
    press(k.vieta6, forms::vbRightButton);
    press(k.Atpakalj);
    EXPECT_EQ(chestValue("lade", "veeta2"), "zaglis");
    EXPECT_EQ(chestValue("lade", "veeta6"), "pavahrs");
    // The hands receive the empty slots' "nekas", and Back carries that back to the FONS hands.
    EXPECT_EQ(forms::the<FONS>().rokaKreisah.Caption, "nekas");
    EXPECT_EQ(forms::the<FONS>().rokaLabah.Caption, "nekas");
}

TEST_F(Container, AnUnknownChestWithEmptyHandsStaysEmptyAndBackStillWritesEightKeys) {
    startWithHands("nekas", "nekas");
    Kaste& k = openContainer("tukshaa");
    // Every exchange here trades "nekas" for "nekas", so none of the slot clicks or hand clicks
    // with either button may change anything.
    for (int button : {forms::vbLeftButton, forms::vbRightButton}) {
        for (int s = 1; s <= 8; ++s) press(k.vieta(s), button);
        press(k.KreisahRoka, button);
        press(k.LabahRoka, button);
    }
    EXPECT_EQ(slots(), std::vector<std::string>(8, "nekas"));
    EXPECT_EQ(k.rokaKreisah.Caption, "nekas");
    EXPECT_EQ(k.rokaLabah.Caption, "nekas");

    press(k.Atpakalj);
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(chestValue("tukshaa", key("veeta", s)), "nekas") << s;
    // Saving a chest-kind container must not create the creatures file.
    EXPECT_FALSE(exists("buut.dat"));
}

struct KindCase {
    const char* tag;  // "" leaves the screen's own kind, as the script command does
    bool chest;
};

class Kinds : public Container, public ::testing::WithParamInterface<KindCase> {};

// "vilks" is both a chest section and a creature; each kind reads and writes only its own
// keys, and the fight's "vieta 1" is never touched.
TEST_P(Kinds, EachKindLoadsAndSavesItsOwnFileAndKeys) {
    const KindCase& c = GetParam();
    write("kast.dat", "[vilks]\nkastes_vaards=Vilka lade\nveeta1=lieta2\n");
    write("buut.dat", "[vilks]\nvaards=Vilks\nvieta1=lieta1\nvieta 1=lieta5\nvieta4=lieta4\n");
    startWithHands("nazis", "nekas");
    // The tag chooses the store. "" and "kaste" read kast.dat "veeta" keys; the creature kinds
    // read buut.dat "vieta" keys.
    Kaste& k = openContainer("vilks", c.tag);
    EXPECT_EQ(k.slotItems(1), c.chest ? "lieta2" : "lieta1");
    EXPECT_EQ(k.slotItems(4), c.chest ? "nekas" : "lieta4");
    press(k.vieta1);
    press(k.Atpakalj);

    // Slot 1 traded for the left hand's "nazis" is saved only in the kind's own file; the other
    // file keeps its slot 1 value.
    EXPECT_EQ(chestValue("vilks", "veeta1"), c.chest ? "nazis" : "lieta2");
    EXPECT_EQ(creatureValue("vilks", "vieta1"), c.chest ? "lieta1" : "nazis");
    EXPECT_EQ(creatureValue("vilks", "vieta 1"), "lieta5");
    for (int s = 2; s <= 8; ++s) {
        // The kind's own file gets all of slots 2 to 8, as "nekas", except that a creature keeps
        // the "lieta4" it loaded in slot 4.
        const std::string empty = s == 4 && !c.chest ? "lieta4" : "nekas";
        EXPECT_EQ(c.chest ? chestValue("vilks", key("veeta", s)) : creatureValue("vilks", key("vieta", s)), empty)
            << s;
        // The other file is left alone: keys it never had read as "?" here, and only the
        // creature's own "vieta4" reads "lieta4".
        EXPECT_EQ(c.chest ? creatureValue("vilks", key("vieta", s)) : chestValue("vilks", key("veeta", s)),
                  s == 4 && c.chest ? "lieta4" : "?")
            << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Tags, Kinds,
                         ::testing::Values(KindCase{"", true}, KindCase{"kaste", true}, KindCase{"sazaans", false},
                                           KindCase{"akapuks", false}, KindCase{"cilveeks", false}));

TEST_F(Container, BackShowsTheWorldViewHandsTheHandsBackAndTheNextOpeningStartsAfresh) {
    write("kast.dat", "[lade]\nveeta2=lieta2\n");
    write("buut.dat", "[vilks]\nvaards=Vilks\nvieta1=lieta1\n");
    startWithHands("nazis", "lieta3");
    Kaste& k = openContainer("vilks", "sazaans");
    // The right button trades the right hand's "lieta3" for the creature's slot 1 "lieta1".
    press(k.vieta1, forms::vbRightButton);
    // The picture objects are kept so the check after Back can show that the bag receives these
    // same objects, not reloaded ones.
    const platform::PicturePtr left = k.KreisahRoka.Picture, right = k.LabahRoka.Picture;
    press(k.Atpakalj);

    EXPECT_FALSE(containerLoaded());
    SKATS& view = forms::the<SKATS>();
    EXPECT_TRUE(view.Visible);
    // Back must also raise the world view to the top of the z-order, not just make it visible.
    EXPECT_EQ(app.zOrder().back(), &view);
    FONS& fons = forms::the<FONS>();
    EXPECT_EQ(fons.rokaKreisah.Caption, "nazis");
    EXPECT_EQ(fons.rokaLabah.Caption, "lieta1");
    EXPECT_EQ(bag().rokaKreisah.Caption, "nazis");
    EXPECT_EQ(bag().rokaLabah.Caption, "lieta1");
    EXPECT_EQ(bag().KreisahRoka.Picture, left);
    EXPECT_EQ(bag().LabahRoka.Picture, right);
    EXPECT_EQ(pictureWidth(bag().LabahRoka), 1);
    EXPECT_EQ(creatureValue("vilks", "vieta1"), "lieta3");

    Kaste& next = forms::the<Kaste>();
    // A screen that has not been loaded has its default kind "kaste", no pending swap, and slots
    // that read "" instead of "nekas".
    EXPECT_EQ(next.Kas.Tag, "kaste");
    EXPECT_EQ(next.rokaKreisah.Caption, "nekas");
    EXPECT_EQ(next.swapItem, "");
    EXPECT_FALSE(next.leftButton);
    EXPECT_EQ(next.placeLabel, nullptr);
    EXPECT_EQ(next.slotItems(1), "");
    // The opening starts from a fresh screen: the one read above is gone.
    openContainer("lade");
    Kaste& opened = forms::the<Kaste>();
    EXPECT_EQ(opened.slotItems(1), "nekas");
    EXPECT_EQ(opened.slotItems(2), "lieta2");
    // The right hand still holds "lieta1" from the creature exchange, because the hands travel
    // through the bag and not through the closed screen.
    EXPECT_EQ(opened.rokaLabah.Caption, "lieta1");
}

TEST_F(Container, TheBackArrowTakesTheBagsHighlightByPictureIdentity) {
    writePicture("att/bulta.bmp", 61);
    writePicture("att/pilna.bmp", 62);
    writePicture("att/sava.bmp", 63);
    startWithHands("nekas", "nekas");
    soma& b = bag();
    // The container takes its highlight pictures from these two bag pictures.
    b.bultaK.Picture = platform::LoadPicture(path("att/bulta.bmp"));
    b.pilnabultak.Picture = platform::LoadPicture(path("att/pilna.bmp"));
    Kaste& k = openContainer("lade");
    const platform::PicturePtr own = platform::LoadPicture(path("att/sava.bmp"));
    k.Atpakalj.Picture = own;

    const int chestX = 300, chestY = 300;  // a point of the chest picture with no slot over it
    hoverAt(k.imgKaste, chestX, chestY);
    EXPECT_EQ(k.Atpakalj.Picture, own);  // not highlighted: the chest leaves it
    hover(k.Atpakalj);
    // Hovering Back shows the bag's pilnabultak picture object itself.
    EXPECT_EQ(k.Atpakalj.Picture, b.pilnabultak.Picture);
    hover(k.Atpakalj);
    EXPECT_EQ(k.Atpakalj.Picture, b.pilnabultak.Picture);
    hoverAt(k.imgKaste, chestX, chestY);
    // Leaving Back while it shows the highlight object restores the bag's bultaK picture, not the
    // screen's own picture.
    EXPECT_EQ(k.Atpakalj.Picture, b.bultaK.Picture);

    // The same pixels in another picture object are not the highlight.
    k.Atpakalj.Picture = platform::LoadPicture(path("att/pilna.bmp"));
    const platform::PicturePtr lookalike = k.Atpakalj.Picture;
    hoverAt(k.imgKaste, chestX, chestY);
    // Same pixels in another object are not taken as the highlight, so leaving Back keeps the
    // lookalike.
    EXPECT_EQ(k.Atpakalj.Picture, lookalike);
    hover(k.Atpakalj);
    EXPECT_EQ(k.Atpakalj.Picture, b.pilnabultak.Picture);
}

}  // namespace
