// Loading the lists: missing files move later items down; the wave list stops at the first gap.
#include "picture.h"
#include "recording.h"

namespace introtest {

using LoadersTest = ShowFixture;

// With every file present, FormCreate fills LISTE with "balts", then bilde1 to bilde24, then
// debess1 and debess2 (1 + 24 + 2 = 27). It fills bildLISTE with the two design pictures, then
// krit1 to krit8, then maakon1 to maakon4 (2 + 8 + 4 = 14). skanliste gets the single w13 wave,
// played once.
TEST_F(LoadersTest, EveryFilePresentGivesTheFixedItemNumbers) {
    show.FormCreate();
    ASSERT_EQ(show.LISTE.size(), 27u);
    EXPECT_EQ(show.LISTE[0].Name, "balts");
    EXPECT_EQ(show.LISTE[1].Name, "att\\bilde1.dib");
    EXPECT_EQ(show.LISTE[24].Name, "att\\bilde24.dib");
    EXPECT_EQ(show.LISTE[25].Name, "att\\debess1.dib");
    EXPECT_EQ(show.LISTE[26].Name, "att\\debess2.dib");
    ASSERT_EQ(show.bildLISTE.size(), 14u);
    EXPECT_EQ(show.bildLISTE[0].Name, "VILP_lec");
    EXPECT_EQ(show.bildLISTE[1].Name, "logo");
    EXPECT_EQ(show.bildLISTE[2].Name, "att\\Vilp\\krit1.dib");
    EXPECT_EQ(show.bildLISTE[9].Name, "att\\Vilp\\krit8.dib");
    EXPECT_EQ(show.bildLISTE[10].Name, "att\\maakonji\\maakon1.dib");
    EXPECT_EQ(show.bildLISTE[13].Name, "att\\maakonji\\maakon4.dib");
    ASSERT_EQ(show.skanliste.size(), 1u);
    EXPECT_EQ(show.skanliste[0].Name, "skana\\w13.wav");
    EXPECT_FALSE(show.skanliste[0].Looped);

    // The transparent colour of each kind of item.
    std::map<std::string, std::optional<TColor>> colour(canvas.loaded.begin(), canvas.loaded.end());
    // operator[] yields an empty optional both for a picture loaded without a transparent colour
    // and for a name never loaded, so "balts" passes either way.
    EXPECT_EQ(colour["balts"], std::nullopt);
    EXPECT_EQ(colour["VILP_lec"], clBlack);
    EXPECT_EQ(colour["logo"], clSilver);
    EXPECT_EQ(colour["att\\bilde7.dib"], clFuchsia);
    EXPECT_EQ(colour["att\\debess2.dib"], clFuchsia);
    EXPECT_EQ(colour["att\\Vilp\\krit3.dib"], clWhite);
    EXPECT_EQ(colour["att\\maakonji\\maakon2.dib"], clSilver);
}

TEST_F(LoadersTest, MissingPictureMovesEveryLaterItemDown) {
    // Only bilde5 goes. bilde4 keeps index 4, bilde6 takes index 5, and each later name sits one
    // lower than in the full list; debess1 moves from 25 to 24.
    ShowFolder::remove("att/bilde5.dib");
    show.FormCreate();
    ASSERT_EQ(show.LISTE.size(), 26u);
    EXPECT_EQ(show.LISTE[4].Name, "att\\bilde4.dib");
    EXPECT_EQ(show.LISTE[5].Name, "att\\bilde6.dib");
    EXPECT_EQ(show.LISTE[23].Name, "att\\bilde24.dib");
    EXPECT_EQ(show.LISTE[24].Name, "att\\debess1.dib");
}

TEST_F(LoadersTest, UnreadablePictureCountsAsMissing) {
    // RecordingCanvas::loadPicture returns no handle for these names, so krit1 is skipped like a
    // missing file. bildLISTE drops to 13 and krit2 moves to index 2.
    canvas.unreadable = {"att\\Vilp\\krit1.dib"};
    show.FormCreate();
    ASSERT_EQ(show.bildLISTE.size(), 13u);
    EXPECT_EQ(show.bildLISTE[2].Name, "att\\Vilp\\krit2.dib");
}

TEST_F(LoadersTest, FilesAreFoundWhateverTheLetterCase) {
    // Only the upper-case DEBESS1.Dib exists, yet all 27 items load, so the loader matches the
    // name whatever its letter case.
    ShowFolder::remove("att/debess1.dib");
    ShowFolder::touch("att/DEBESS1.Dib");
    show.FormCreate();
    EXPECT_EQ(show.LISTE.size(), 27u);
}

struct WaveCase {
    // The expected names are compared in order against skanliste.
    std::vector<int> numbers;  // skana\w<n>.wav present
    std::vector<std::string> expected;
};

class WaveListTest : public ShowFixture, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(WaveListTest, StopsAtTheFirstMissingNumber) {
    // w13 goes first, so only the case's numbers exist.
    ShowFolder::remove("skana/w13.wav");
    for (int n : GetParam().numbers) ShowFolder::touch("skana/w" + std::to_string(n) + ".wav");
    show.FormCreate();
    std::vector<std::string> names;
    for (const auto& w : show.skanliste) names.push_back(w.Name);
    EXPECT_EQ(names, GetParam().expected);
}

// Traced: no files gives nothing. 14 and 15 without 13 give nothing, since the search starts at
// 13. 13, 14 and 16 stop at the gap at 15, giving two names.
INSTANTIATE_TEST_SUITE_P(
    Waves, WaveListTest,
    ::testing::Values(WaveCase{{}, {}}, WaveCase{{14, 15}, {}}, WaveCase{{13}, {"skana\\w13.wav"}},
                      WaveCase{{13, 14, 16}, {"skana\\w13.wav", "skana\\w14.wav"}},
                      // w1.wav, w2.wav and w12.wav come before the first number and are not looked at.
                      WaveCase{{1, 2, 12}, {}}));

// A show whose lists lack the items its steps name goes on and draws or plays nothing for them.
TEST_F(LoadersTest, ItemsPastTheEndOfAListDrawAndPlayNothing) {
    // This leaves skanliste empty, bildLISTE with only the two design pictures, and LISTE with
    // "balts" plus bilde1 to bilde24 (25).
    ShowFolder::remove("skana/w13.wav");
    ShowFolder::remove("att/debess1.dib");
    ShowFolder::remove("att/debess2.dib");
    for (int n = 1; n <= 8; ++n) ShowFolder::remove("att/Vilp/krit" + std::to_string(n) + ".dib");
    for (int n = 1; n <= 4; ++n) ShowFolder::remove("att/maakonji/maakon" + std::to_string(n) + ".dib");
    start();
    ASSERT_TRUE(show.skanliste.empty());
    ASSERT_EQ(show.bildLISTE.size(), 2u);
    ASSERT_EQ(show.LISTE.size(), 25u);

    // at only sets the clock, so each listed second runs alone. Clearing audio.calls keeps just
    // that second's calls, and lastFrame holds the frame flipped last.
    for (int s : {1017, 1021, 1041, 1055, 1213}) {
        at(s);
        audio.calls.clear();
        second();
        for (const auto& o : canvas.lastFrame) {
            EXPECT_NE(o.kind, "draw") << "second " << s << ": " << o.picture;
            EXPECT_NE(o.kind, "stretch") << "second " << s << ": " << o.picture;
        }
        for (const auto& c : audio.calls) EXPECT_EQ(c.find("wave"), std::string::npos) << c;
    }
    // Items missing from the lists must not make the show ask to close.
    EXPECT_FALSE(show.CloseRequested);
}

}  // namespace introtest

namespace introtest {

// The design pictures are built into the program at the sizes the lists expect.
TEST(DesignPictures, BuiltInAtTheirSizes) {
    struct Case {
        const char* name;
        int w, h;
    };
    // The expected sizes are the ones RecordingCanvas::sizes gives these names.
    for (Case c : {Case{"balts.png", 628, 425}, Case{"VILP_lec.png", 226, 274}, Case{"logo.png", 292, 182}}) {
        platform::PicturePtr p = platform::LoadResourcePicture(c.name);
        EXPECT_EQ(p->width(), c.w) << c.name;
        EXPECT_EQ(p->height(), c.h) << c.name;
    }
}

}  // namespace introtest
