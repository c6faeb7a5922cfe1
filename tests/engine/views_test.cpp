// Entering a view: picture, save record, entry script, and the resumption of a script that
// a view switch interrupted.
#include "started_game.h"

namespace {

using forms::the;

class Views : public StartedGame {
protected:
    void SetUp() override {
        StartedGame::SetUp();
        entry = {mark("s")};
        extraMainData =
            "[mezs]\nbilde=skats.bmp\ndaudzums=1\nmezskom0=[T]=[T]+o\nmezskom1=[T]=[T]+p\n"
            "[lauks]\nbilde=skats.bmp\nlaukskom0=[T]=[T]+l\n"
            "[tukshs]\nbilde=nav.bmp\n"
            "[pagalms]\ndurviskom0=[T]=[T]+a\ndurviskom1=->mezs\ndurviskom2=[T]=[T]+c\n";
    }
    std::string enter(const std::string& view) {
        WriteIni(pamati::saveFilePath, "mainigie", "T", "");
        pamati::requestedView = view;
        app.dispatch([] { the<SKATS>().uzskats(); });
        return trace();
    }
};

TEST_F(Views, EnteringRunsTheEntryScriptAndRecordsTheView) {
    SKATS& s = start();
    const auto before = s.Picture;
    EXPECT_EQ(enter("mezs"), "op");
    EXPECT_EQ(pamati::activeView, "mezs");
    EXPECT_EQ(s.previousView, "sakums");
    EXPECT_NE(s.Picture, before);
    EXPECT_EQ(raw("spele.sag", "skats"), "mezs");
    EXPECT_FALSE(s.paklaji.Visible);
}

TEST_F(Views, EnteringTheShownViewAgainRunsNoScript) {
    SKATS& s = start();
    WriteIni(pamati::saveFilePath, "Viskas", "skats", "cits");
    const auto before = s.Picture;
    EXPECT_EQ(enter("sakums"), "");
    EXPECT_EQ(raw("spele.sag", "skats"), "sakums");
    EXPECT_NE(s.Picture, before);  // loaded again
}

TEST_F(Views, ASwitchInAFieldScriptResumesAfterTheNewViewsEntry) {
    SKATS& s = start();
    WriteIni(pamati::saveFilePath, "mainigie", "T", "");
    ASSERT_FALSE(s.teic1.Visible);  // no conversation is on
    pamati::activeView = "pagalms";
    pamati::fieldId = "durvis";
    ASSERT_FALSE(s.run.commandListLoaded());
    app.dispatch([&s] { s.Hvaloda(); });
    EXPECT_EQ(trace(), "aopc");
    EXPECT_EQ(pamati::activeView, "mezs");
    EXPECT_EQ(s.run.next.waiting, Continuation::Waiting::None);
    // A later view runs only its own entry script.
    EXPECT_EQ(enter("lauks"), "l");
}

TEST_F(Views, APendingDialogueScriptResumesFromTheDialogueFile) {
    SKATS& s = start();
    write("runas.dat", "[zvejnieks]\nsaciitais2kom0=x\nsaciitais2kom1=[T]=[T]+d\nsaciitais2kom2=stop\n"
                       "saciitais2kom3=[T]=[T]+z\n");
    pamati::talkPartner = "zvejnieks";
    s.dialogueNode = "2";
    s.run.commandIndex = 0;
    s.run.viewSwitch(true);
    EXPECT_EQ(enter("mezs"), "opd");
    EXPECT_EQ(s.previousView, "zvejnieks");
    EXPECT_EQ(s.run.next.waiting, Continuation::Waiting::None);
}

TEST_F(Views, AViewWithoutItsPictureEndsTheProgram) {
    start();
    forms::testBackend().msgBoxResponder = [](const forms::MsgBoxInfo&) { return forms::vbOK; };
    enter("tukshs");
    EXPECT_TRUE(app.endedAtOnce());
}

}  // namespace

TEST_F(Views, ASwitchDuringAConversationResumesTheNodeScript) {
    SKATS& s = start();
    write("runas.dat", "[zvejnieks]\nsaciitais2kom0=->mezs\nsaciitais2kom1=[T]=[T]+d\nsaciitais2kom2=stop\n");
    WriteIni(pamati::saveFilePath, "mainigie", "T", "");
    pamati::talkPartner = "zvejnieks";
    s.dialogueNode = "2";
    s.paklajsa.Visible = true;  // the reply lines show: a conversation is on
    s.teic1.Visible = true;
    s.Komandu_liste.Clear();
    s.Komandu_liste.AddItem("->mezs");
    s.run.linesLoaded();
    app.dispatch([&s] { s.Hvaloda(); });
    EXPECT_EQ(trace(), "opd");
    EXPECT_EQ(s.previousView, "zvejnieks");
}

// Which lines a "->" resumes: the dialogue node's while the first reply line counts as shown,
// else the field's. Ending a conversation inverts the lines' visibility, so an end with no
// conversation on makes them count as shown (unseen, their frames hidden).
TEST_F(Views, WhetherASwitchResumesTheNodeOrTheFieldFollowsTheFirstReplyLine) {
    struct Case {
        const char* name;
        std::vector<const char*> before;  // "start", "reply" (to node 2), "end"
        const char* trace;                // a: field line 0, op: the entry of mezs, c: field, d: node
    };
    const Case cases[] = {
        {"NoConversationYet", {}, "aopc"},
        {"ConversationOn", {"start", "reply"}, "aopd"},
        {"ConversationEnded", {"start", "reply", "end"}, "aopc"},
        {"EndedTwice", {"start", "reply", "end", "end"}, "aopd"},
        {"EndWithNoConversationEver", {"end"}, "aop"},  // the root node of no partner has no lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        SKATS& s = start();
        write("runas.dat", "[zvejnieks]\nizva=2\nsaciitais2kom0=x\nsaciitais2kom1=x\nsaciitais2kom2=[T]=[T]+d\n"
                           "saciitais2kom3=stop\n");
        WriteIni(pamati::saveFilePath, "mainigie", "T", "");
        for (const std::string step : c.before) {
            app.dispatch([&] {
                if (step == "start") {
                    pamati::talkPartner = "zvejnieks";
                    s.saakt_sarunu();
                } else if (step == "reply") {
                    s.teic1_Click();
                } else {
                    s.beigt_sarunu();
                }
            });
        }
        pamati::activeView = "pagalms";
        pamati::fieldId = "durvis";
        ASSERT_FALSE(s.run.commandListLoaded());
        app.dispatch([&s] { s.Hvaloda(); });
        EXPECT_EQ(trace(), c.trace);
    }
}
