// Every item exists exactly once and the money adds up, whatever the player does and wherever
// the program stops: sequences of bag, container, market and fight actions, closing the window with
// each screen open, Esc then No, and restarts. After every step the items in every place (bag
// list, hands, pockets, armour, chest and creature slots, trader slots) are counted and
// compared with what the sequence may consume; after a close the files alone must tell the
// same, and so must the game started again from them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FONS.h"
#include "KARS.h"
#include "Kaste.h"
#include "PT.h"
#include "SKATS.h"
#include "Tirgus.h"
#include "cases.h"
#include "item_count.h"
#include "slot_world.h"

namespace {

using forms::the;
using testing_support::describe;
using testing_support::isItem;
using testing_support::Items;

class SaveInvariant : public SlotWorld {
protected:
    void SetUp() override {
        SlotWorld::SetUp();
        int width = 80;
        for (const char* item : {"maize", "metahla_brunjas", "parasts_cirvis", "patronaplis", "kazhoks"}) {
            items += std::string("[") + item + "]\nbilde=\\att\\" + item + ".bmp\n";
            writePicture(std::string("att/") + item + ".bmp", width++);
        }
        write("galv.dat", mainData);
        write("prieks.dat", items);
        write("spele.sag",
              saveWithList({{1, "lieta1"}, {2, "lieta2"}, {5, "lieta5"}},
                           "[Stringi]\nrokapakreisi=nazis\nrokapalabi=maize\nslp1=lieta3\nbruna=kazhoks\n"
                           "[vispar]\nnauda=100\n"));
        write("kast.dat", "[lade]\nveeta1=lieta4\nveeta2=nekas\nveeta3=lieta8\n");
        write("buut.dat", "[tirgotajs]\nnauda=50\nvieta1=parasts_cirvis\nvieta2=patronaplis\nvieta8=nekas\n"
                          "[rupucis]\nvieta1=metahla_brunjas\n"
                          "[vilks]\nspeeks=6\nveikliiba=3\nmanjas=3\nprasme=Zob\ndziiviibas=40\nsuga=vilks\n");
        startGame();
        expected = live();
        money = totalMoney();
    }

    // The program's own start: the bag is made before the save is known, as it is there.
    void startGame() {
        sound = testing_support::freshGame(app);
        app.onCloseRequest = FONS::hostWindowClosed;
        app.dispatch([] { the<FONS>(); });
        app.dispatch([] { the<FONS>().Show(); });
        the<PT>().Veiklihba.Caption = "1";  // one hidden pocket
    }

    // The market or container screen that is shown, or nullptr.
    SlotScreen* shownSlots() {
        if (Tirgus* t = forms::loaded<Tirgus>(); t && t->Visible) return t;
        if (Kaste* k = forms::loaded<Kaste>(); k && k->Visible) return k;
        return nullptr;
    }

    // The hands the front screen works on.
    std::vector<std::string> hands() {
        if (SlotScreen* s = shownSlots()) return {s->rokaKreisah.Caption, s->rokaLabah.Caption};
        if (bag().Visible) return {bag().rokaKreisah.Caption, bag().rokaLabah.Caption};
        return {the<FONS>().rokaKreisah.Caption, the<FONS>().rokaLabah.Caption};
    }

    // Eight slots of a section, from the open screen that shows them or from its file.
    void addSlots(Items& count, const std::string& file, const std::string& section, const std::string& key) {
        for (int k = 1; k <= 8; ++k) {
            SlotScreen* s = shownSlots();
            const std::string id = s && s->Kas.Caption == section
                                       ? s->slotItems(k)
                                       : ReadIni(file, section, key + std::to_string(k), "nekas");
            if (isItem(id)) ++count[id];
        }
    }
    void addWorld(Items& count) {
        addSlots(count, pamati::chestsFilePath, "lade", "veeta");
        addSlots(count, pamati::creaturesFilePath, "tirgotajs", "vieta");
        addSlots(count, pamati::creaturesFilePath, "rupucis", "vieta");
    }

    // Every item where the running game holds it.
    Items live() {
        Items count;
        auto add = [&count](const std::string& id) {
            if (isItem(id)) ++count[id];
        };
        for (int i = 0; i < soma::kListEntries; ++i) add(bag().saraksts.List(i));
        for (const std::string& h : hands()) add(h);
        for (int k = 1; k <= 7; ++k) add(bag().slp(k).Tag);
        add(bag().bruna.Caption);
        addWorld(count);
        return count;
    }

    // Every item as the files hold it.
    Items saved() {
        Items count;
        testing_support::addSavedItems(count, [](const std::string& section, const std::string& key, const std::string& deflt) {
            return ReadIni(pamati::saveFilePath, section, key, deflt);
        });
        addWorld(count);
        return count;
    }

    double totalMoney() {
        return pamati::LenientNumber(ReadIni(pamati::saveFilePath, "vispar", "nauda", "0")) +
               pamati::LenientNumber(ReadIni(pamati::creaturesFilePath, "tirgotajs", "nauda", "10"));
    }

    // After a program end: the files hold every item once, and so does the game started again.
    void restartAndCheck(const std::string& step) {
        EXPECT_EQ(describe(saved()), describe(expected)) << "files after " << step;
        startGame();
        EXPECT_EQ(describe(live()), describe(expected)) << "restarted after " << step;
        EXPECT_EQ(totalMoney(), money) << "restarted after " << step;
    }

public:
    // ---- the steps
    void openBag() { app.keyPress('s'); ASSERT_TRUE(bag().Visible); }
    void leaveBag() { app.keyPress(' '); }
    void drawer(int n, int button) { press(bag().atvilkne(n), button); }
    void pocket(int button) {
        press(bag().cilvc);
        press(bag().slp(1), button);
        press(bag().atp);
    }
    void armour(int button) { press(bag().BRUNAS, button); }
    void throwAway(int button) {
        forms::Label& hand = button == forms::vbLeftButton ? bag().rokaKreisah : bag().rokaLabah;
        const std::string held = hand.Caption;
        press(bag().Izmest, button);
        ASSERT_EQ(hand.Caption, "nekas");
        if (isItem(held) && --expected[held] == 0) expected.erase(held);
    }
    void use(int button) { press(bag().Izmantot, button); }
    // The kept hand's label under the bag, then "s" as the player would.
    void fonsLabelThenS() {
        press(the<FONS>().rokaKreisah);
        app.dispatch([] { the<SKATS>().openBag(); });
    }
    void openChest() { the<SKATS>().openContainer("lade", "kaste", true); }
    void openCreature() { the<SKATS>().openContainer("rupucis", "akapuks", true); }
    void slot(int k, int button) {
        SlotScreen& s = shownSlots() ? *shownSlots() : the<Kaste>();
        press(s.vieta(k), button);
    }
    void slotBack() {
        SlotScreen& s = shownSlots() ? *shownSlots() : the<Kaste>();
        press(s.Atpakalj);
    }
    void openMarket() { the<SKATS>().openMarket("tirgotajs"); }
    void answer(bool yes) {
        Tirgus& t = the<Tirgus>();
        if (yes && t.Jah.Visible) press(t.Jah);
        else if (t.Neh.Visible) press(t.Neh);
    }
    void sell(int button) {
        press(the<Tirgus>().Pahrdot, button);
        answer(true);
    }
    // A fight from a creature field, then the bag on the player's turn.
    void fight() {
        pamati::currentOpponent = "vilks";
        the<SKATS>().openFight(true);
    }
    void bagInTheFight() {
        if (bag().Visible) return;  // an action that does not hand the turn back leaves it open
        KARS& k = the<KARS>();
        for (int i = 0; i < 40 && !k.playerTurn; ++i) {
            if (k.sitvins.Enabled) forms::testBackend().advance(1000);
            else press(k.Bilde);
        }
        ASSERT_TRUE(k.playerTurn);
        press(k.uzSOMU);
        ASSERT_TRUE(bag().Visible);
    }
    void closeWindow() {
        app.requestClose();
        ASSERT_TRUE(app.ended());
        restartAndCheck("closing");
    }
    void escThenNo() {
        app.keyPress(forms::vbKeyEscape);
        ASSERT_TRUE(the<SKATS>().jaanee.Visible);
        press(the<SKATS>().nee);
        ASSERT_TRUE(app.endedAtOnce());
        restartAndCheck("Esc, No");
    }
    void escEsc() {
        app.keyPress(forms::vbKeyEscape);
        app.keyPress(forms::vbKeyEscape);
    }

    Items expected;
    double money = 0;
};

const int L = forms::vbLeftButton, R = forms::vbRightButton;

const std::map<std::string, std::function<void(SaveInvariant&)>>& steps() {
    static const std::map<std::string, std::function<void(SaveInvariant&)>> table{
        {"bag", [](SaveInvariant& t) { t.openBag(); }},
        {"space", [](SaveInvariant& t) { t.leaveBag(); }},
        {"drawer1L", [](SaveInvariant& t) { t.drawer(1, L); }},
        {"drawer1R", [](SaveInvariant& t) { t.drawer(1, R); }},
        {"drawer2R", [](SaveInvariant& t) { t.drawer(2, R); }},
        {"pocketL", [](SaveInvariant& t) { t.pocket(L); }},
        {"pocketR", [](SaveInvariant& t) { t.pocket(R); }},
        {"armourL", [](SaveInvariant& t) { t.armour(L); }},
        {"armourR", [](SaveInvariant& t) { t.armour(R); }},
        {"throwL", [](SaveInvariant& t) { t.throwAway(L); }},
        {"throwR", [](SaveInvariant& t) { t.throwAway(R); }},
        {"useL", [](SaveInvariant& t) { t.use(L); }},
        {"fonsLabelS", [](SaveInvariant& t) { t.fonsLabelThenS(); }},
        {"chest", [](SaveInvariant& t) { t.openChest(); }},
        {"creature", [](SaveInvariant& t) { t.openCreature(); }},
        {"slot1L", [](SaveInvariant& t) { t.slot(1, L); }},
        {"slot1R", [](SaveInvariant& t) { t.slot(1, R); }},
        {"slot2L", [](SaveInvariant& t) { t.slot(2, L); }},
        {"slot4R", [](SaveInvariant& t) { t.slot(4, R); }},
        {"back", [](SaveInvariant& t) { t.slotBack(); }},
        {"market", [](SaveInvariant& t) { t.openMarket(); }},
        {"yes", [](SaveInvariant& t) { t.answer(true); }},
        {"no", [](SaveInvariant& t) { t.answer(false); }},
        {"sellL", [](SaveInvariant& t) { t.sell(L); }},
        {"sellR", [](SaveInvariant& t) { t.sell(R); }},
        {"fight", [](SaveInvariant& t) { t.fight(); }},
        {"fightBag", [](SaveInvariant& t) { t.bagInTheFight(); }},
        {"close", [](SaveInvariant& t) { t.closeWindow(); }},
        {"escNo", [](SaveInvariant& t) { t.escThenNo(); }},
        {"escEsc", [](SaveInvariant& t) { t.escEsc(); }},
    };
    return table;
}

struct Sequence : cases::Named {
    std::vector<std::string> steps;
};

class SaveInvariants : public SaveInvariant, public ::testing::WithParamInterface<Sequence> {};

TEST_P(SaveInvariants, NothingDuplicatedLostOrBroughtBack) {
    for (const std::string& name : GetParam().steps) {
        auto it = steps().find(name);
        ASSERT_NE(it, steps().end()) << name;
        it->second(*this);
        if (HasFatalFailure()) return;
        EXPECT_EQ(describe(live()), describe(expected)) << "after " << name;
        EXPECT_EQ(totalMoney(), money) << "after " << name;
    }
    // Whatever the sequence left open, the window is closed and the game started again.
    closeWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveInvariants,
    ::testing::Values(
        Sequence{"drawer_swaps", {"bag", "drawer1L", "drawer2R", "drawer1R", "drawer1L", "space", "bag", "drawer1L"}},
        Sequence{"pocket_then_close_with_the_bag_open", {"bag", "pocketL", "close"}},
        Sequence{"pocket_and_armour_swaps", {"bag", "pocketR", "armourL", "pocketL", "armourR", "space", "escEsc"}},
        Sequence{"armour_twice_over_a_restart", {"bag", "armourR", "space", "close", "bag", "armourR", "close"}},
        Sequence{"throw_away_then_close_with_the_bag_open", {"bag", "throwR", "close"}},
        Sequence{"throw_away_then_the_kept_hand_label_and_s", {"bag", "throwL", "fonsLabelS", "space"}},
        Sequence{"use", {"bag", "useL", "useL", "space", "escNo"}},
        Sequence{"esc_then_no_after_bag_actions", {"bag", "drawer1L", "pocketR", "armourL", "space", "escNo"}},
        Sequence{"chest_exchanges", {"chest", "slot1L", "slot4R", "slot2L", "back", "bag", "drawer1L", "space"}},
        Sequence{"close_with_the_chest_open", {"chest", "slot1L", "slot1R"}},
        Sequence{"creature_belongings", {"creature", "slot1R", "back", "bag", "armourR", "space", "escNo"}},
        Sequence{"buy_and_sell", {"market", "slot1L", "yes", "sellR", "slot2L", "no", "back", "bag", "drawer2R"}},
        Sequence{"close_with_a_purchase_question_open", {"market", "slot2L"}},
        Sequence{"sell_then_close_in_the_market", {"market", "sellL", "slot4R"}},
        Sequence{"bag_actions_in_a_fight", {"fight", "fightBag", "drawer1L", "fightBag", "armourL", "fightBag",
                                            "throwR", "fightBag", "drawer2R", "fightBag", "space"}},
        Sequence{"close_with_the_bag_open_in_a_fight", {"fight", "fightBag", "throwL", "fightBag", "armourR"}},
        Sequence{"everything_over_restarts",
                 {"bag", "drawer1L", "space", "chest", "slot1L", "back", "close", "market", "slot1R", "yes",
                  "back", "bag", "pocketR", "throwL", "space", "escNo", "bag", "armourL", "close"}}),
    cases::byName);

}  // namespace
