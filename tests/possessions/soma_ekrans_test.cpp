// The bag screen: pages and arrows, drawer swaps, leaving, event keys and comment scripts.
#include <gtest/gtest.h>

#include "bag_world.h"
#include "resources.h"

namespace {

// Arrow pictures told apart by width, in place of the program's built-in art.
const std::string kArrowK = testing_support::bmpBytes(61), kArrowKFull = testing_support::bmpBytes(62), kArrowL = testing_support::bmpBytes(63),
                  kArrowLFull = testing_support::bmpBytes(64);
// Four registrations map the arrow resource names to the fake pictures above. Each points into a
// namespace-level string, so those strings must outlive this array. Plain K is 61 wide, full K 62,
// plain L 63 and full L 64; later tests read these widths to tell which art is showing.
const platform::ResourceRegistration kArt[] = {
    {"soma_bulta_k.png", reinterpret_cast<const unsigned char*>(kArrowK.data()), kArrowK.size()},
    {"soma_bulta_k_pilna.png", reinterpret_cast<const unsigned char*>(kArrowKFull.data()), kArrowKFull.size()},
    {"soma_bulta_l.png", reinterpret_cast<const unsigned char*>(kArrowL.data()), kArrowL.size()},
    {"soma_bulta_l_pilna.png", reinterpret_cast<const unsigned char*>(kArrowLFull.data()), kArrowLFull.size()},
};

// Builds the item name for list entry i; numberedBag gives each such item a picture i pixels wide.
std::string lieta(int i) { return "lieta" + std::to_string(i); }

// Entries 1..13 hold lieta1..lieta13, whose pictures are 1..13 pixels wide.
std::string numberedBag(const std::string& more = "") {
    // Pairs of list entry number and item name, handed to saveWithList together with any extra
    // save text in more.
    std::vector<std::pair<int, std::string>> entries;
    for (int i = 1; i <= 13; ++i) entries.emplace_back(i, lieta(i));
    return BagWorld::saveWithList(entries, more);
}

// Fixture for the bag screen; adds a way to read which list entries the four drawers show.
class BagScreen : public BagWorld {
protected:
    // Since item i's picture is i wide, the widths name the entries on screen; on page 2 this
    // returns {5, 6, 7, 8}.
    std::vector<int> drawerWidths() {
        std::vector<int> w;
        for (int d = 1; d <= 4; ++d) w.push_back(pictureWidth(bag().atvilkne(d)));
        return w;
    }
};

struct PageCase {
    const char* clicks;  // K previous, L next
    int page;
    bool previousShown, nextShown;
};

class BagPages : public BagScreen, public ::testing::WithParamInterface<PageCase> {};

// Each letter of clicks presses one arrow in turn. Then page k must show entries 4k-3 to 4k, with
// robezha at 4k and n at 4k+1; for k = 3 that is {9, 10, 11, 12}, robezha 12, n 13. nu stays 5 on
// every page.
TEST_P(BagPages, ArrowsStopAtThePageLimits) {
    start(numberedBag());
    openBag();
    for (const char* c = GetParam().clicks; *c; ++c) press(*c == 'K' ? bag().bultaK : bag().bultaL);
    const int k = GetParam().page;
    EXPECT_EQ(bag().kab, k);
    EXPECT_EQ(bag().bultaK.Visible, GetParam().previousShown);
    EXPECT_EQ(bag().bultaL.Visible, GetParam().nextShown);
    EXPECT_EQ(drawerWidths(), (std::vector<int>{4 * k - 3, 4 * k - 2, 4 * k - 1, 4 * k}));
    EXPECT_EQ(bag().robezha, 4 * k);
    EXPECT_EQ(bag().n, 4 * k + 1);
    EXPECT_EQ(bag().nu, 5);
}

// Right after opening, both arrows are visible even on page one. The previous arrow goes away only
// after K is pressed at page one. With these 13 entries, L stops at page three and hides the next
// arrow there, so "LLL" stays on page three.
INSTANTIATE_TEST_SUITE_P(ThreePages, BagPages,
                         ::testing::Values(PageCase{"", 1, true, true}, PageCase{"K", 1, false, true},
                                           PageCase{"L", 2, true, true}, PageCase{"LL", 3, true, false},
                                           PageCase{"LLL", 3, true, false}, PageCase{"LLLK", 2, true, true},
                                           PageCase{"LKK", 1, false, true}));

// Reopening goes back to page one, but the arrows keep the visibility they had on page three:
// previous shown, next hidden.
TEST_F(BagScreen, ReopeningShowsPageOneWithTheArrowsAsLeft) {
    start(numberedBag());
    openBag();
    press(bag().bultaL);
    press(bag().bultaL);
    press(bag().cmdAtpakalj);
    openBag();
    EXPECT_EQ(bag().kab, 1);
    EXPECT_EQ(drawerWidths(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(bag().bultaK.Visible);
    EXPECT_FALSE(bag().bultaL.Visible);
}

// The save asks for 12 pages, yet eleven next presses stop at page 8. Drawer 4 there is entry 4*8
// = 32, and pressing it puts the left hand's "nazis" into that entry. Back writes entry 32 and
// writes max down to 8.
TEST_F(BagScreen, ASaveAskingForTwelvePagesGetsEightAndEveryPageIsSaved) {
    start(numberedBag("[Integeri]\nmax= 12\n[Stringi]\nrokapakreisi=nazis\n"));
    openBag();
    for (int i = 0; i < 11; ++i) press(bag().bultaL);
    EXPECT_EQ(bag().kab, 8);
    press(bag().atvilkne4);
    EXPECT_EQ(bag().numis, 32);
    press(bag().cmdAtpakalj);
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "Somas_saturs", "kabata 32", "?"), "nazis");
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "Integeri", "max", "?"), "8");
}

// button uses the form button values: 1 left, 2 right, 4 middle. hand names the hand the press
// acts on.
struct SwapCase {
    int page, drawer, button;
    char hand;  // 'L' left, 'R' right, '-' none
};

class BagSwaps : public BagScreen, public ::testing::WithParamInterface<SwapCase> {};

// The left hand starts as "nazis", whose picture is 50 wide, and the right as "nekas", 40 wide.
// The entry under the drawer is 4*(page-1)+drawer, so page 2, drawer 4 is entry 8.
TEST_P(BagSwaps, DrawerSwapsWithTheHandOfTheButton) {
    start(numberedBag("[Stringi]\nrokapakreisi=nazis\nrokapalabi=nekas\n"));
    openBag();
    soma& s = bag();
    s.Show();  // activation loads the hand pictures
    for (int k = 1; k < GetParam().page; ++k) press(s.bultaL);
    const int entry = 4 * GetParam().page - 4 + GetParam().drawer;
    press(s.atvilkne(GetParam().drawer), GetParam().button);

    const char h = GetParam().hand;
    EXPECT_EQ(s.rokaKreisah.Caption, h == 'L' ? lieta(entry) : "nazis");
    EXPECT_EQ(s.rokaLabah.Caption, h == 'R' ? lieta(entry) : "nekas");
    EXPECT_EQ(s.saraksts.List(entry), h == 'L' ? "nazis" : h == 'R' ? "nekas" : lieta(entry));
    // The drawer takes the old picture of the acting hand (50 or 40). With no swap it keeps the
    // entry's own width.
    EXPECT_EQ(pictureWidth(s.atvilkne(GetParam().drawer)), h == 'L' ? 50 : h == 'R' ? 40 : entry);
    EXPECT_EQ(pictureWidth(h == 'R' ? s.LabahRoka : s.KreisahRoka), h == '-' ? 50 : entry);
    // The background form's hands must already hold the bag's hands after the swap.
    EXPECT_EQ(forms::the<FONS>().rokaKreisah.Caption, s.rokaKreisah.Caption);
    EXPECT_EQ(forms::the<FONS>().rokaLabah.Caption, s.rokaLabah.Caption);
    // The event key records the drawer whatever the button did, even when nothing swapped.
    EXPECT_EQ(s.eventKey, "KABATA" + std::to_string(GetParam().drawer));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, BagSwaps,
    ::testing::Values(SwapCase{1, 1, 1, 'L'}, SwapCase{1, 1, 2, 'R'}, SwapCase{1, 1, 4, 'R'},
                      SwapCase{1, 3, 2, 'R'}, SwapCase{1, 3, 4, '-'}, SwapCase{1, 4, 1, 'L'},
                      SwapCase{2, 1, 4, 'R'}, SwapCase{2, 2, 1, 'L'}, SwapCase{2, 4, 2, 'R'},
                      SwapCase{2, 2, 4, '-'}));

// The right hand's "zaglis" does not survive the swap. It becomes "nekas", and entry 2 receives
// the left hand's old "nekas".
TEST_F(BagScreen, SkillTokensLeaveBothHandsBeforeASwap) {
    start(numberedBag("[Stringi]\nrokapakreisi=nekas\nrokapalabi=zaglis\n"));
    openBag();
    press(bag().atvilkne2, forms::vbLeftButton);
    EXPECT_EQ(bag().rokaKreisah.Caption, "lieta2");
    EXPECT_EQ(bag().rokaLabah.Caption, "nekas");
    EXPECT_EQ(bag().saraksts.List(2), "nekas");
}

struct CommentCase {
    const char* steps;  // 1..4 drawer (left button), L next arrow, K previous arrow, B Back + reopen
    std::vector<std::string> lines;
    const char* keyAfter;
};

class BagComments : public BagScreen, public ::testing::WithParamInterface<CommentCase> {};

// A drawer click runs the comment lines of the key stored by the element clicked before it.
TEST_P(BagComments, RunTheLinesOfTheKeyStoredBefore) {
    // KABATA1's lines end at "stop" and KABATA2's at the blank line, so the lines marked "nekad"
    // must never run. KABATA3 and KABATA4 have no lines.
    mainData += "[SOMA]\nkom0=xx tukshs\n"
                "KABATA1kom0=xx viens\nKABATA1kom1=xx viens b\nKABATA1kom2=stop\nKABATA1kom3=xx nekad\n"
                "KABATA2kom0=xx divi\nKABATA2kom1= \nKABATA2kom2=xx nekad\n"
                "PALABIkom0=xx palabi\nPAKREISIkom0=xx pakreisi\nIZEJAkom0=xx izeja\n";
    start(numberedBag());
    openBag();
    // One step per letter. Only a drawer press checks that the bag is still open.
    for (const char* c = GetParam().steps; *c; ++c) {
        if (*c >= '1' && *c <= '4') press(bag().atvilkne(*c - '0'));
        else if (*c == 'L') press(bag().bultaL);
        else if (*c == 'K') press(bag().bultaK);
        else if (*c == 'B') { press(bag().cmdAtpakalj); openBag(); }
        if (*c >= '1' && *c <= '4') {
            EXPECT_TRUE(bag().Visible);
        }
    }
    // Only the first lines are compared: the list is cut or padded with empty strings to the
    // expected count.
    std::vector<std::string> got = commandLines();
    got.resize(GetParam().lines.size());
    EXPECT_EQ(got, GetParam().lines);
    EXPECT_EQ(bag().eventKey, GetParam().keyAfter);
}

// The first drawer press after opening runs the empty key's lines. An arrow press alone runs
// nothing but stores its own key. "B1" runs IZEJA, stored by Back. In "34", KABATA3 has no lines,
// so the first command line comes out empty.
INSTANTIATE_TEST_SUITE_P(
    Keys, BagComments,
    ::testing::Values(CommentCase{"1", {"xx tukshs"}, "KABATA1"},
                      CommentCase{"12", {"xx viens", "xx viens b"}, "KABATA2"},
                      CommentCase{"21", {"xx divi"}, "KABATA1"},
                      CommentCase{"1L2", {"xx palabi"}, "KABATA2"},
                      CommentCase{"L", {}, "PALABI"},
                      CommentCase{"LK3", {"xx pakreisi"}, "KABATA3"},
                      CommentCase{"B1", {"xx izeja"}, "KABATA1"},
                      CommentCase{"34", {""}, "KABATA4"}));

TEST_F(BagScreen, CommentLinesLeaveLongerEarlierLinesBehind) {
    mainData += "[SOMA]\nkom0=xx a\nkom1=xx b\n";
    start(numberedBag());
    forms::ListBox& list = forms::the<SKATS>().Komandu_liste;
    list.Clear();
    for (const char* l : {"yy 0", "yy 1", "yy 2", "yy 3", "yy 4"}) list.AddItem(l);
    openBag();
    bag().akcija();
    EXPECT_EQ(commandLines(), (std::vector<std::string>{"xx a", "xx b", "yy 2", "yy 3", "yy 4"}));
}

// A right click with an empty left hand shows "Tuksha roka". After the caption is set to "nazis"
// by hand, akcija shows that item's description. The left swap then puts "lieta2" in the left
// hand, which has none.
TEST_F(BagScreen, InfoLineShowsTheLeftHandItemAsStored) {
    start(numberedBag("[Stringi]\nrokapakreisi=nekas\n"));
    openBag();
    bag().Tinfo.Caption = "kaut kas cits";
    press(bag().atvilkne1, forms::vbRightButton);
    EXPECT_EQ(bag().Tinfo.Caption, "Tuksha roka");
    bag().rokaKreisah.Caption = "nazis";
    bag().akcija();
    EXPECT_EQ(bag().Tinfo.Caption, "Ass nazis, shkjeeps");
    press(bag().atvilkne2, forms::vbLeftButton);  // lieta2 has no description
    EXPECT_EQ(bag().Tinfo.Caption, "");
}

struct LeaveCase {
    char how;  // B Back, S Space
    const char* keyAfter;
};

class BagLeaving : public BagScreen, public ::testing::WithParamInterface<LeaveCase> {};

// The drawer press leaves "lieta1" in the left hand and "nazis" in entry 1. The right hand is then
// set by hand without being passed on. Leaving by either way must hand it to the background form
// and save all three. Only Back changes the event key, to IZEJA.
TEST_P(BagLeaving, OutsideAFightReturnsToTheWorldViewAndSaves) {
    start(numberedBag("[Stringi]\nrokapakreisi=nazis\n"));
    forms::the<SKATS>().Show();
    openBag();
    press(bag().atvilkne1, forms::vbLeftButton);
    bag().rokaLabah.Caption = "lieta9";  // a working hand not yet passed on
    bag().eventKey = "PALABI";
    if (GetParam().how == 'B') press(bag().cmdAtpakalj);
    else app.keyPress(' ');
    EXPECT_FALSE(bag().Visible);
    EXPECT_TRUE(forms::the<SKATS>().Visible);
    EXPECT_EQ(app.activeForm(), &forms::the<SKATS>());
    EXPECT_EQ(forms::the<FONS>().rokaLabah.Caption, "lieta9");
    const std::string f = pamati::saveFilePath;
    EXPECT_EQ(ReadIni(f, "Stringi", "rokapakreisi", "?"), "lieta1");
    EXPECT_EQ(ReadIni(f, "Stringi", "rokapalabi", "?"), "lieta9");
    EXPECT_EQ(ReadIni(f, "Somas_saturs", "kabata 1", "?"), "nazis");
    EXPECT_EQ(bag().eventKey, GetParam().keyAfter);
}

INSTANTIATE_TEST_SUITE_P(Ways, BagLeaving, ::testing::Values(LeaveCase{'B', "IZEJA"}, LeaveCase{'S', "PALABI"}));

// None of these keys (Escape and Enter among them) closes the bag or rewrites the save file.
TEST_F(BagScreen, OtherKeysDoNothing) {
    start(numberedBag());
    openBag();
    const std::string saved = read("spele.sag");
    for (char c : {'s', 'i', 'z', '/', 'S', '\x1b', '\r'}) app.keyPress(c);
    EXPECT_TRUE(bag().Visible);
    EXPECT_EQ(read("spele.sag"), saved);
}

// Under the pointer the arrows take their full pictures, and the back button takes the full K
// arrow. Izmantot turns 0x4000. The move 75 twips inside the bag's top left is the background: the
// arrows fall back to pie2's and pi1's pictures, and every label colour resets to 0.
TEST_F(BagScreen, HoverPicturesAndColoursResetOverTheBackground) {
    start(numberedBag());
    openBag();
    soma& s = bag();
    ASSERT_EQ(pictureWidth(s.bultaK), 61);
    hover(s.bultaK);
    hover(s.bultaL);
    hover(s.cmdAtpakalj);
    EXPECT_EQ(pictureWidth(s.bultaK), 62);
    EXPECT_EQ(pictureWidth(s.bultaL), 64);
    EXPECT_EQ(pictureWidth(s.cmdAtpakalj), 62);
    EXPECT_EQ(s.Izmantot.ForeColor, 0x4000u);
    app.mouseMove(0, s.Left + 15 * 5, s.Top + 15 * 5);  // the scene around the bag
    EXPECT_EQ(s.bultaK.Picture, s.pie2.Picture);
    EXPECT_EQ(s.bultaL.Picture, s.pi1.Picture);
    EXPECT_EQ(s.cmdAtpakalj.Picture, s.pie2.Picture);
    for (forms::Label* l : {&s.Pavahrs, &s.Zaglis, &s.Meistars, &s.Izmest, &s.Izmantot})
        EXPECT_EQ(l->ForeColor, 0u) << l->Name;
}

}  // namespace
