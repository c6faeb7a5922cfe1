/*
 * Drives the SKATS dialogue through its data: each test fills `dialogues` with a partner's
 * section, where "saka" is the partner's line, "teica".."teicc" the replies, "izva".."izvc" their
 * next nodes and "daudzums"/"saciitaiskomN" a node's script, with later nodes using the same keys
 * suffixed by the node name. talkTo starts the conversation with saakt_sarunu; clicks on reply
 * labels move between nodes, and beigt_sarunu ends it with a farewell. Tests that loop over cases
 * call freshWorld before each one so no earlier conversation or data remains.
 */
#include <gtest/gtest.h>

#include <string>

#include "random.h"
#include "skats_world.h"

namespace {

// The eight texts beigt_sarunu picks from; the farewell test indexes them with its own Rnd()*8
// draw after fixing the seed.
const char* const kFarewells[8] = {
    "Visu labu!", "Paliec sveiks!", "Ataa!", "Chauu!",
    "Lihdz nahkamajai reizei!", "Uz redzi!", "Uz redzehshanos!", "Ardievu!",
};

class SkatsDialogue : public SkatsWorld {
protected:
    SKATS& talkTo(const std::string& partner) {
        SKATS& s = startGame();
        pamati::talkPartner = partner;
        app.dispatch([&] { s.saakt_sarunu(); });
        return s;
    }
    // Fixed randomness is released after every test so a seed chosen here does not reach later
    // tests.
    void TearDown() override {
        platform::unfixRandom();
        SkatsWorld::TearDown();
    }
};

TEST_F(SkatsDialogue, StartShowsTheRootNodeWithTheBubbleAndReplies) {
    dialogues =
        "[Jaanis]\nsaka=Sveiks, celjotaaj!\nteica=Labdien\nteicb=Ko tu te dari?\nteicc=Ardievu\n"
        "izva=2\nizvb=3\n";
    SKATS& s = talkTo("Jaanis");
    // The stored spelling appears converted to accented letters in the caption, and izvc is
    // missing, so nextNode3 is empty.
    EXPECT_EQ(s.Info.Caption, "Sveiks, ceļotāj!");
    EXPECT_EQ(s.teic1.Caption, "Labdien");
    EXPECT_EQ(s.teic2.Caption, "Ko tu te dari?");
    EXPECT_EQ(s.teic3.Caption, "Ardievu");
    EXPECT_EQ(s.nextNode1, "2");
    EXPECT_EQ(s.nextNode2, "3");
    EXPECT_EQ(s.nextNode3, "");
    for (const forms::Frame* f : {&s.paklajsa, &s.paklajsb, &s.paklajsc}) {
        EXPECT_TRUE(f->Visible);
        EXPECT_EQ(f->BorderStyle, 0);
    }
    EXPECT_TRUE(s.teic1.Visible);
    EXPECT_TRUE(s.paklaji.Visible);
    EXPECT_TRUE(s.burblis.Visible);
    EXPECT_EQ(s.burblis.Left, 8);
    EXPECT_EQ(s.burblis.Top, 240);
    EXPECT_FALSE(s.laiksZin.Enabled);
    EXPECT_EQ(s.teic1.Font.name, "Courier New");
    EXPECT_EQ(s.teic1.ForeColor, 0u);
}

// The bubble stands beside the partner's line: over the panel, the cloud or a reply line it
// would hide their text.
TEST_F(SkatsDialogue, TheBubbleCoversNeitherThePartnersLineNorTheReplies) {
    dialogues = "[Jaanis]\nsaka=Sveiks, celjotaaj!\nteica=Labdien\n";
    SKATS& s = talkTo("Jaanis");
    const forms::Control& b = s.burblis;
    ASSERT_TRUE(b.Visible);
    const forms::Control* others[] = {&s.paklaji, &s.maakonis, &s.paklajsa, &s.paklajsb, &s.paklajsc};
    for (const forms::Control* c : others) {
        SCOPED_TRACE(c->Name);
        // Two rectangles are apart when one lies wholly left of, right of, above or below the
        // other; touching edges count as apart.
        const bool apart = b.Left + b.Width <= c->Left || c->Left + c->Width <= b.Left ||
                           b.Top + b.Height <= c->Top || c->Top + c->Height <= b.Top;
        EXPECT_TRUE(apart) << "bubble " << b.Left << "," << b.Top << " " << b.Width << "x" << b.Height
                           << " over " << c->Left << "," << c->Top << " " << c->Width << "x" << c->Height;
    }
    EXPECT_TRUE(s.burblis.Stretch);  // the picture follows the smaller size
}

// A reply longer than its bar wraps in a taller bar, the bars below moving down by as much;
// short replies stay at their design places. A script's new reply line is fitted too.
TEST_F(SkatsDialogue, LongRepliesWrapInTallerBarsAndShortOnesKeepTheirPlaces) {
    const std::string longReply =
        "Es gribu zinaat, kas dziivo aiz kalniem, kur saule nekad nenoriet, un kaapeec tu man to neteici agraak?";
    dialogues = "[Jaanis]\nsaka=Sveiks!\nteica=Labdien\nteicb=" + longReply + "\nteicc=Ardievu\n"
                "daudzums=0\nsaciitaiskom0=stop\n";
    SKATS& s = talkTo("Jaanis");
    const forms::Frame* bars[] = {&s.paklajsa, &s.paklajsb, &s.paklajsc};
    const forms::Label* lines[] = {&s.teic1, &s.teic2, &s.teic3};
    // Each reply label must show its whole text, lie inside its bar, and each bar must start 45
    // below the bottom of the one above, e.g. 2460 + 375 + 45 = 2880.
    auto wholeAndStacked = [&] {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_LE(forms::TextHeight(lines[i]->Font, lines[i]->Caption, lines[i]->Width), lines[i]->Height);
            EXPECT_LE(lines[i]->Top + lines[i]->Height, bars[i]->Height);
            if (i > 0) {
                EXPECT_EQ(bars[i]->Top, bars[i - 1]->Top + bars[i - 1]->Height + 45);
            }
        }
    };
    // Only the long reply's bar b grows; a keeps its design place and c moves below 3300 by as
    // much as b grew.
    EXPECT_EQ(s.paklajsa.Top, 2460);
    EXPECT_EQ(s.paklajsa.Height, 375);
    EXPECT_EQ(s.paklajsb.Top, 2880);
    EXPECT_GT(s.paklajsb.Height, 375);
    EXPECT_GT(s.paklajsc.Top, 3300);
    EXPECT_EQ(s.paklajsc.Height, 375);
    wholeAndStacked();

    // A script renaming reply a to the long text refits bar a in the same way.
    app.dispatch([&] { s.writeName("TEICA", pamati::ConvertDigraphs(longReply), false); });
    EXPECT_GT(s.paklajsa.Height, 375);
    wholeAndStacked();

    // With short texts again, every bar returns to its design top and height and each label to
    // 285.
    app.dispatch([&] { s.writeName("TEICA", "Labdien", false); s.writeName("TEICB", "Nee", false); });
    const int designTops[] = {2460, 2880, 3300};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bars[i]->Top, designTops[i]);
        EXPECT_EQ(bars[i]->Height, 375);
        EXPECT_EQ(lines[i]->Height, 285);
    }
}

// teic1 leads through izva=2 to node 2, whose keys end in 2; in node 2 teic2 has no izvb2, so the
// conversation goes back to the root.
TEST_F(SkatsDialogue, AReplyClickEntersItsNodeAndAMissingNextNodeLeadsToTheRoot) {
    dialogues =
        "[Jaanis]\nsaka=Sveiks, celjotaaj!\nteica=Labdien\nizva=2\n"
        "saka2=Ko tu gribi?\nteica2=Neko\nteicb2=Maizi\n";
    SKATS& s = talkTo("Jaanis");
    clickOn(s, s.teic1);
    EXPECT_EQ(s.chosenNode, "2");
    EXPECT_EQ(s.dialogueNode, "2");
    EXPECT_EQ(s.Info.Caption, "Ko tu gribi?");
    EXPECT_EQ(s.teic1.Caption, "Neko");
    EXPECT_EQ(s.teic2.Caption, "Maizi");
    EXPECT_EQ(s.teic3.Caption, "");
    EXPECT_TRUE(s.burblis.Visible);

    clickOn(s, s.teic2);  // izvb2 is missing: back to the root
    EXPECT_EQ(s.dialogueNode, "");
    EXPECT_EQ(s.Info.Caption, "Sveiks, ceļotāj!");
    EXPECT_EQ(s.teic1.Caption, "Labdien");
}

TEST_F(SkatsDialogue, ANodeScriptIsLoadedUpToItsDaudzums) {
    dialogues =
        "[Jaanis]\nsaka=Sveiks\ndaudzums=2\nsaciitaiskom0=zin-viens\nsaciitaiskom1=zin-divi\n"
        "saciitaiskom2=stop\nsaciitaiskom3=zin-triis\n";
    SKATS& s = talkTo("Jaanis");
    ASSERT_GE(s.Komandu_liste.ListCount(), 3);
    EXPECT_EQ(s.Komandu_liste.List(0), "zin-viens");
    EXPECT_EQ(s.Komandu_liste.List(2), "stop");
    EXPECT_EQ(s.Komandu_liste.List(3), "");
}

// Kept as designed: entered by a reply, a node with daudzums "0" runs no script. Needs the runner.
TEST_F(SkatsDialogue, ANodeEnteredByAReplyRunsItsScriptOnlyWhenDaudzumsIsNotZero) {
    struct Case { const char* daudzums; bool ends; };
    const Case cases[] = {{"0", false}, {"1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daudzums);
        freshWorld();
        dialogues = std::string("[Jaanis]\nsaka=Sveiks\nteica=Uz redzi\nizva=2\ndaudzums2=") + c.daudzums +
                    "\nsaciitais2kom0=beigt-sarunu\nsaciitais2kom1=stop\n";
        SKATS& s = talkTo("Jaanis");
        clickOn(s, s.teic1);
        // With daudzums2 "0" node 2 runs no script and the conversation stays shown; with "1" its
        // beigt-sarunu line runs and hides the bubble and bars.
        EXPECT_EQ(s.burblis.Visible, !c.ends);
        EXPECT_EQ(s.paklajsa.Visible, !c.ends);
    }
}

// Needs the runner: the root's line 0 runs at the start even without daudzums.
TEST_F(SkatsDialogue, TheRootScriptRunsAtTheStart) {
    dialogues = "[Jaanis]\nsaka=Sveiks\nsaciitaiskom0=zin-Labdien, sveshniek!\n";
    SKATS& s = talkTo("Jaanis");
    EXPECT_EQ(s.Info.Caption, "Labdien, svešniek!");
    EXPECT_TRUE(s.burblis.Visible);
}

TEST_F(SkatsDialogue, TheHighlightFollowsThePointerAndStaysWhenItLeaves) {
    dialogues = "[Jaanis]\nsaka=Sveiks\nteica=Viens\nteicb=Divi\nteicc=Triis\n";
    SKATS& s = talkTo("Jaanis");
    app.mouseMove(0, screenX(s, s.teic1), screenY(s, s.teic1));
    // The hovered reply turns 0x990000 and the others go back to 0; moving off every reply leaves
    // the last highlight in place.
    EXPECT_EQ(s.teic1.ForeColor, 0x990000u);
    app.mouseMove(0, screenX(s, s.teic3), screenY(s, s.teic3));
    EXPECT_EQ(s.teic1.ForeColor, 0u);
    EXPECT_EQ(s.teic2.ForeColor, 0u);
    EXPECT_EQ(s.teic3.ForeColor, 0x990000u);
    app.mouseMove(0, s.Left + 11000, s.Top + 6000);  // over the view, off every reply
    EXPECT_EQ(s.teic3.ForeColor, 0x990000u);
}

TEST_F(SkatsDialogue, TheEndHidesTheRepliesAndBubbleAndShowsARandomFarewell) {
    dialogues = "[Jaanis]\nsaka=Sveiks\n";
    for (std::uint32_t seed : {1u, 7u, 42u, 1234u}) {
        SCOPED_TRACE(seed);
        platform::fixRandom(seed);
        // The expected farewell is drawn by the test itself right after fixing the seed; the view
        // must show that same text.
        platform::Randomize();
        const char* expected = kFarewells[static_cast<int>(platform::Rnd() * 8)];

        freshWorld();
        SKATS& s = talkTo("Jaanis");
        s.laiksZin.Interval = 700;
        app.dispatch([&] { s.beigt_sarunu(); });
        EXPECT_EQ(s.Info.Caption, expected);
        EXPECT_FALSE(s.teic1.Visible);
        EXPECT_FALSE(s.teic3.Visible);
        EXPECT_FALSE(s.paklajsb.Visible);
        EXPECT_FALSE(s.burblis.Visible);
        EXPECT_TRUE(s.paklaji.Visible);
        EXPECT_TRUE(s.laiksZin.Enabled);
        EXPECT_EQ(s.laiksZin.Interval.get(), 700);
        // The farewell stays until the timeout's next tick.
        forms::testBackend().advance(699);
        EXPECT_TRUE(s.paklaji.Visible);
        forms::testBackend().advance(1);
        EXPECT_FALSE(s.paklaji.Visible);
    }
}

TEST_F(SkatsDialogue, EndingWhenNoConversationIsOnTurnsTheHiddenLinesOn) {
    SKATS& s = startGame();
    ASSERT_FALSE(s.teic1.Visible);  // at design no conversation is on
    // With no conversation on, beigt_sarunu turns the reply lines visible, and a second call turns
    // them off again.
    app.dispatch([&] { s.beigt_sarunu(); });
    EXPECT_TRUE(s.teic1.Visible);
    EXPECT_FALSE(s.teic1.shownOnScreen());  // counted as shown, unseen: the frames are hidden
    app.dispatch([&] { s.beigt_sarunu(); });
    EXPECT_FALSE(s.teic1.Visible);
}

}  // namespace
