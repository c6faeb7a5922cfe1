// The bag's contents: loading from the save, saving, and item pictures.
#include <gtest/gtest.h>

#include "bag_world.h"

namespace {

// Starts the world from a save text, or from no save, and checks what the bag reads from it, what
// Sag writes back, and which bitmap lands in hands, pockets, drawers and another form's slots.
// Picture width identifies the bitmap: the cases expect 50 for "nazis", 40 for "nekas" and 0 for
// no picture. Parameterised suites cover lenient integer reading, hand pictures of items that are
// missing or have no picture, and the slot a tag names.
class BagContents : public BagWorld {};

TEST_F(BagContents, FirstStartWithNoSaveGivesAnEmptyBagOfThreePages) {
    start();
    soma& s = bag();
    // With no save the list still has 36 entries and every one is "nekas"; max, nu and kab take 3,
    // 1 and 1.
    ASSERT_EQ(s.saraksts.ListCount(), 36);
    for (int i = 0; i < 36; ++i) EXPECT_EQ(s.saraksts.List(i), "nekas") << i;
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(s.slp(k).Tag, "") << k;
    EXPECT_EQ(s.max, 3);
    EXPECT_EQ(s.nu, 1);
    EXPECT_EQ(s.kab, 1);
    EXPECT_EQ(s.rokaKreisah.Caption, "nekas");
    EXPECT_EQ(s.rokaLabah.Caption, "nekas");
    // The empty pockets keep their pictures; the "nekas" picture lands in the scratch image.
    EXPECT_EQ(s.an, "nekas");
    EXPECT_EQ(pictureWidth(s.Image1), 40);
    EXPECT_EQ(pictureWidth(s.slp1), 0);
}

struct IntegerCase {
    const char* saved;  // [Integeri] lines
    // A pointer to an int16_t member of soma, so one test can check several fields.
    std::int16_t soma::* field;
    int expected;
};

class BagIntegers : public BagWorld, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(BagIntegers, AreReadLenientlyAndMaxStaysWithinEightPages) {
    start(std::string("[Integeri]\n") + GetParam().saved);
    EXPECT_EQ(bag().*GetParam().field, GetParam().expected) << GetParam().saved;
}

// " 5" and "5" both give 5; a missing max gives 3; 12 is held at 8; 0, -2 and "viens" give 1; "
// 2.5" gives 2; a saved kab of 3 is not kept and reads 1; numis 99999 is held at 32767; negative
// mainihgais is kept.
INSTANTIATE_TEST_SUITE_P(
    Save, BagIntegers,
    ::testing::Values(IntegerCase{"max= 5\n", &soma::max, 5}, IntegerCase{"max=5\n", &soma::max, 5},
                      IntegerCase{"", &soma::max, 3}, IntegerCase{"max= 8\n", &soma::max, 8},
                      IntegerCase{"max= 12\n", &soma::max, 8}, IntegerCase{"max= 0\n", &soma::max, 1},
                      IntegerCase{"max=-2\n", &soma::max, 1}, IntegerCase{"max=viens\n", &soma::max, 1},
                      IntegerCase{"max= 2.5\n", &soma::max, 2}, IntegerCase{"kab= 3\n", &soma::kab, 1},
                      IntegerCase{"nu= 5\n", &soma::nu, 5}, IntegerCase{"", &soma::nu, 1},
                      IntegerCase{"numis= 99999\n", &soma::numis, 32767},
                      IntegerCase{"mainihgais=-3\n", &soma::mainihgais, -3}));

TEST_F(BagContents, ListKeysNeedTheirBlank) {
    // Only "kabata N" with a blank is read, so "kabata6" is ignored and entry 6 stays "nekas".
    start("[Somas_saturs]\nkabata 5=nazis\nkabata6=nazis\nkabata 35=lieta3\n");
    EXPECT_EQ(bag().saraksts.List(5), "nazis");
    EXPECT_EQ(bag().saraksts.List(6), "nekas");
    EXPECT_EQ(bag().saraksts.List(35), "lieta3");
}

TEST_F(BagContents, EmptyKeptHandsBecomeNekasInTheBagOnly) {
    start("[Stringi]\nrokapakreisi=\nrokapalabi=nazis\n");
    // An empty kept hand stays empty on the world view while the bag shows "nekas".
    EXPECT_EQ(forms::the<FONS>().rokaKreisah.Caption, "");
    EXPECT_EQ(bag().rokaKreisah.Caption, "nekas");
    EXPECT_EQ(bag().rokaLabah.Caption, "nazis");
}

TEST_F(BagContents, PocketsShowTheirItemsAndEmptyOnesKeepTheirPicture) {
    start("[Stringi]\nslp1=nazis\nslp2=\nslp3=lieta7\n");
    soma& s = bag();
    EXPECT_EQ(s.slp1.Tag, "nazis");
    EXPECT_EQ(pictureWidth(s.slp1), 50);
    EXPECT_EQ(s.slp2.Tag, "");
    EXPECT_EQ(pictureWidth(s.slp2), 0);
    // The pocket named "lieta7" gets that item's picture of width 7, and the "nekas" picture still
    // goes to the scratch image.
    EXPECT_EQ(pictureWidth(s.slp3), 7);
    EXPECT_EQ(pictureWidth(s.Image1), 40);
}

TEST_F(BagContents, SaveWritesEveryKeyInItsOwnForm) {
    start(saveWithList({{0, "lieta1"}, {35, "lieta2"}},
                       "[Stringi]\nan=x\np=pp\nstarp=st\nluhps=lu\nslp4=nazis\n"
                       "[Integeri]\nmainihgais=-3\npirmais= 7\nmaxi= 9\n"));
    forms::the<FONS>().rokaKreisah.Caption = "nazis";
    forms::the<FONS>().rokaLabah.Caption = "lieta4";
    // Sag writes the hands from the world view, not from the bag, and writes "an" as "nekas"
    // because loading the empty pockets replaced the saved "x".
    bag().Sag();
    const std::string f = pamati::saveFilePath;
    EXPECT_EQ(ReadIni(f, "Somas_saturs", "kabata 0", "?"), "lieta1");
    EXPECT_EQ(ReadIni(f, "Somas_saturs", "kabata 35", "?"), "lieta2");
    const std::string raw = read("spele.sag");
    for (const char* line : {"kabata 0=lieta1\r\n", "kabata 17=nekas\r\n", "kabata 35=lieta2\r\n",
                             "an=nekas\r\n", "p=pp\r\n", "starp=st\r\n", "luhps=lu\r\n",
                             "rokapalabi=lieta4\r\n", "rokapakreisi=nazis\r\n", "slp1=\r\n", "slp4=nazis\r\n",
                             "numis= 0\r\n", "pirmais= 7\r\n", "robezha= 0\r\n", "kab= 1\r\n",
                             "saraksta_items= 0\r\n", "skirklis= 0\r\n", "max= 3\r\n", "maxi= 9\r\n",
                             "n= 0\r\n", "mainihgais=-3\r\n", "nu= 1\r\n"})
        EXPECT_NE(raw.find(line), std::string::npos) << line;
    // Only entries 0 to 35 are written.
    EXPECT_EQ(raw.find("kabata 36"), std::string::npos);
}

// Armour worn at closing is still worn at the next start, with the protection it showed.
TEST_F(BagContents, WornArmourAndItsIndicatorSurviveASave) {
    struct Case { const char* saved; const char* worn; const char* indicator; int width; };
    const Case cases[] = {
        {"", "nekas", "0", 40},  // an older save without the keys
        {"[Stringi]\nbruna=nazis\nbrunu_indikahtors=0.91\n", "nazis", "0.91", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        start(c.saved);
        EXPECT_EQ(bag().bruna.Caption, c.worn);
        EXPECT_EQ(bag().brunu_indikahtors.Caption, c.indicator);
        EXPECT_EQ(pictureWidth(bag().BRUNAS), c.width);
    }
    // Changed after the second start so the save can only hold them if Sag wrote them.
    bag().bruna.Caption = "lieta4";
    bag().brunu_indikahtors.Caption = "0.37";
    bag().Sag();
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "Stringi", "bruna", "?"), "lieta4");
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "Stringi", "brunu_indikahtors", "?"), "0.37");
}

struct HandPictureCase {
    const char* item;
    int width;
};

class BagHandPictures : public BagWorld, public ::testing::WithParamInterface<HandPictureCase> {};

// A hand picture that cannot be loaded shows no picture and the bag goes on.
TEST_P(BagHandPictures, ActivationLoadsBothHandsAndTheMoney) {
    start("[vispar]\nnauda= 15\n");
    soma& s = bag();
    s.rokaKreisah.Caption = GetParam().item;
    s.rokaLabah.Caption = GetParam().item;
    // Both hands start with another picture, so width 0 shows the old picture was replaced even
    // when the item's picture fails to load.
    s.KreisahRoka.Picture = s.LabahRoka.Picture = platform::LoadPicture(path("att\\l9.bmp"));
    // Written after start, so "27" can appear only if Show reads the money again.
    WriteIni(pamati::saveFilePath, "vispar", "nauda", "27");
    s.Show();
    EXPECT_FALSE(app.ended());
    EXPECT_EQ(pictureWidth(s.KreisahRoka), GetParam().width);
    EXPECT_EQ(pictureWidth(s.LabahRoka), GetParam().width);
    EXPECT_EQ(s.Nauda.Caption, "27");
    s.KreisahRoka.Picture = nullptr;
    // Called with the left picture cleared, it must load the hand's picture again on its own.
    s.dot_rok_att();
    EXPECT_EQ(pictureWidth(s.KreisahRoka), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Items, BagHandPictures,
                         ::testing::Values(HandPictureCase{"nazis", 50}, HandPictureCase{"nekas", 40},
                                           HandPictureCase{"bezbildes", 0}, HandPictureCase{"pazudis", 0},
                                           HandPictureCase{"", 0}, HandPictureCase{"nav_tahda", 0}));

TEST_F(BagContents, ItemWithoutPictureLeavesTheDrawerAsItWas) {
    start(saveWithList({{1, "lieta1"}}));
    bag().iesk();
    // Width 1 is the picture the drawer got for "lieta1".
    ASSERT_EQ(pictureWidth(bag().atvilkne1), 1);
    bag().saraksts.SetList(1, "bezbildes");
    bag().iesk();
    // Putting an item without a picture in entry 1 leaves the drawer's earlier picture unchanged.
    EXPECT_EQ(pictureWidth(bag().atvilkne1), 1);
}

// A stand-in for the container screen or the market: the controls the bag draws into.
class Slots : public forms::Form {
public:
    Slots() : Form("Slots") {}
    // spec carries the item to draw and rez's Tag names the slot to draw into.
    forms::Label spec{*this, "spec"};
    forms::Image rez{*this, "rez"};
    forms::Image vieta1{*this, "vieta1"}, vieta2{*this, "vieta2"}, vieta3{*this, "vieta3"},
        vieta4{*this, "vieta4"}, vieta5{*this, "vieta5"}, vieta6{*this, "vieta6"},
        vieta7{*this, "vieta7"}, vieta8{*this, "vieta8"};
};

struct SlotCase {
    const char* tag;
    int slot;  // 0: the bag's scratch image; -1: the target before the call
};

class BagSlotPicture : public BagWorld, public ::testing::WithParamInterface<SlotCase> {};

// Tags "0" to "8" pick the scratch image or vietaN; any other tag, including "03" and "", leaves
// the target as it was, yet the item is still drawn into it and recorded in "an".
TEST_P(BagSlotPicture, DrawsIntoTheSlotTheTagNames) {
    start();
    soma& s = bag();
    Slots& screen = forms::the<Slots>();
    // Created on the screen form so that an unchanged pictureTarget points at a control that still
    // exists during the checks.
    forms::Image before{screen, "before"};
    s.pictureTarget = &before;
    screen.spec.Caption = "nazis";
    screen.rez.Tag = GetParam().tag;
    s.ahrzemehm(screen);
    forms::Image* expected = GetParam().slot == 0    ? &s.Image1
                             : GetParam().slot == -1 ? &before
                                                     : static_cast<forms::Image*>(screen.findControl(
                                                           "vieta" + std::to_string(GetParam().slot)));
    EXPECT_EQ(s.pictureTarget, expected);
    EXPECT_EQ(pictureWidth(*expected), 50);
    EXPECT_EQ(s.an, "nazis");
}

INSTANTIATE_TEST_SUITE_P(Tags, BagSlotPicture,
                         ::testing::Values(SlotCase{"0", 0}, SlotCase{"1", 1}, SlotCase{"8", 8},
                                           SlotCase{"9", -1}, SlotCase{"03", -1}, SlotCase{"", -1}));

}  // namespace
