// Every item exists exactly once and the money adds up, whatever the player does and wherever
// the program stops: sequences of bag, container, market and fight actions, clicks on the
// background and walks with a screen open, closing the window with each screen open, Esc then
// No, restarts and kills. After every step the items in every place (bag list, hands, pockets,
// armour, chest and creature slots, trader slots) are counted and compared with what the
// sequence may consume; after a close the files alone must tell the same, and so must the game
// started again from them. A kill is a new start from what is on the disk, with no closing step.
// Beside them, each screen that works on copies of the hands stays in front of the world view
// whatever spot of the background is clicked, and takes the next input.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FONS.h"
#include "KARS.h"
#include "Kaste.h"
#include "PT.h"
#include "SKATS.h"
#include "Tirgus.h"
#include "cases.h"
#include "forms_backend.h"
#include "game_start.h"
#include "item_count.h"
#include "slot_world.h"

namespace {

using forms::the;
using testing_support::describe;
using testing_support::isItem;
using testing_support::Items;

const int L = forms::vbLeftButton, R = forms::vbRightButton;

class SaveInvariant : public SlotWorld {
protected:
    void SetUp() override {
        SlotWorld::SetUp();
        int width = 80;
        for (const char* item : {"maize", "metahla_brunjas", "parasts_cirvis", "patronaplis", "kazhoks"}) {
            items += std::string("[") + item + "]\nbilde=\\att\\" + item + ".bmp\n";
            writePicture(std::string("att/") + item + ".bmp", width++);
        }
        // Two views, each with a passage to the other low on the left, clear of every screen's
        // controls there; along the top, fields whose scripts sell the left hand's item and take
        // it for a flag, a field of the chest "lade", one whose script opens the market, a field
        // of "lade" whose own script sells the left hand's item once the chest is open, and one
        // of the cupboard "skapis", whose key breaks in its lock.
        const auto view = [](const std::string& name, const std::string& other) {
            return "[" + name + "]\nbilde=att\\sakums.bmp\ndaudzums=0\nlauk_sk=7\nXg 1=300\nYg 1=6900\n"
                   "Xp 1=1500\nYp 1=7500\nPalama 1=taka\nSuga 1=paareja\npaareja 1=" + other +
                   "\npaarejas_atsleega 1=nekas\n"
                   "Xg 2=0\nYg 2=0\nXp 2=999\nYp 2=999\nPalama 2=pard\nSuga 2=cits\nparduzdevumu_sk=1\n"
                   "pardkom0=[KROKA]=nekas\npardkom1=[AG]=[AG]+7\n"
                   "Xg 3=1000\nYg 3=0\nXp 3=1999\nYp 3=999\nPalama 3=nem\nSuga 3=cits\nnemuzdevumu_sk=1\n"
                   "nemkom0=[KROKA]=nekas\nnemkom1=[nemts]=1\n"
                   "Xg 4=2000\nYg 4=0\nXp 4=2999\nYp 4=999\nPalama 4=lade\nSuga 4=kaste\n"
                   "lade::kastes_vaards=lade\n"
                   "Xg 5=3000\nYg 5=0\nXp 5=3999\nYp 5=999\nPalama 5=tirg\nSuga 5=cits\ntirguzdevumu_sk=0\n"
                   "tirgkom0=tirgus(tirgotajs)\n"
                   "Xg 6=4000\nYg 6=0\nXp 6=4999\nYp 6=999\nPalama 6=ladpard\nSuga 6=kaste\n"
                   "ladpard::kastes_vaards=lade\nladparduzdevumu_sk=1\n"
                   "ladpardkom0=[KROKA]=nekas\nladpardkom1=[AG]=[AG]+7\n"
                   "Xg 7=5000\nYg 7=0\nXp 7=5999\nYp 7=999\nPalama 7=skapis\nSuga 7=kaste\n"
                   "skapis::kastes_vaards=skapis\nskapisuzdevumu_sk=0\nskapiskom0=[ROKA]=nekas\n";
        };
        // The bag's hand-picture lines sell the kept left hand's item, as a bag's comment may.
        const std::string bagLines = "[SOMA]\nROKAkom0=[KROKA]=nekas\nROKAkom1=[AG]=[AG]+7\nROKAkom2=stop\n";
        mainData = "[maini]\nmaini=mainigie\n" + view("sakums", "otrs") + view("otrs", "sakums") + bagLines;
        write("galv.dat", mainData);
        write("prieks.dat", items);
        write("spele.sag",
              saveWithList({{1, "lieta1"}, {2, "lieta2"}, {5, "lieta5"}},
                           "[Stringi]\nrokapakreisi=nazis\nrokapalabi=maize\nslp1=lieta3\nbruna=kazhoks\n"
                           "[vispar]\nnauda=100\n"));
        write("kast.dat", "[lade]\nveeta1=lieta4\nveeta2=nekas\nveeta3=lieta8\n[skapis]\nkastes_atsleega=nazis\n");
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
        testing_support::startProgram(app);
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
    void addSlots(Items& count, const std::string& file, const std::string& section, const std::string& key,
                  bool filesOnly) {
        for (int k = 1; k <= 8; ++k) {
            SlotScreen* s = filesOnly ? nullptr : shownSlots();
            const std::string id = s && s->Kas.Caption == section
                                       ? s->slotItems(k)
                                       : ReadIni(file, section, key + std::to_string(k), "nekas");
            if (isItem(id)) ++count[id];
        }
    }
    void addWorld(Items& count, bool filesOnly = false) {
        addSlots(count, pamati::chestsFilePath, "lade", "veeta", filesOnly);
        addSlots(count, pamati::chestsFilePath, "skapis", "veeta", filesOnly);
        addSlots(count, pamati::creaturesFilePath, "tirgotajs", "vieta", filesOnly);
        addSlots(count, pamati::creaturesFilePath, "rupucis", "vieta", filesOnly);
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
        addWorld(count, true);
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
        if (isItem(held)) thrown.insert(held);
    }
    void use(int button) { press(bag().Izmantot, button); }
    // The kept hand's label under the bag, then "s" as the player would.
    void fonsLabelThenS() {
        press(the<FONS>().rokaKreisah);
        app.dispatch([] { the<SKATS>().openBag(); });
    }
    void openChest() { the<SKATS>().openContainer("lade", "kaste", true); }
    void openCreature() { the<SKATS>().openContainer("rupucis", "akapuks", true); }
    // The script commands, run as a script runs them, whatever is open: the chest "lade" always
    // as a chest, the trader "tirgotajs" from the market's design state.
    void scriptChest() {
        runScript("kaste(lade)");
        Kaste* k = forms::loaded<Kaste>();
        ASSERT_TRUE(k && k->Visible);
        EXPECT_EQ(k->Kas.Caption, "lade");
        EXPECT_EQ(k->Kas.Tag, "kaste");
        EXPECT_EQ(frontForm(), k);
    }
    void scriptMarket() {
        runScript("tirgus(tirgotajs)");
        Tirgus* t = forms::loaded<Tirgus>();
        ASSERT_TRUE(t && t->Visible);
        EXPECT_EQ(t->Pahrdot.Tag, "");
        EXPECT_FALSE(t->Jah.Visible);
        EXPECT_FALSE(t->Neh.Visible);
        EXPECT_TRUE(t->Atpakalj.Visible);
        EXPECT_EQ(frontForm(), t);
    }
    void runScript(const std::string& line) { runScript(std::vector<std::string>{line}); }
    void runScript(const std::vector<std::string>& lines) {
        testing_support::loadScript(the<SKATS>(), lines);
        app.dispatch([] { the<SKATS>().Hvaloda(); });
    }
    void slot(int k, int button) {
        SlotScreen& s = shownSlots() ? *shownSlots() : the<Kaste>();
        press(s.vieta(k), button);
    }
    void slotPress(const forms::Control& c, int button = L) { press(c, button); }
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
    // A sell quote left unanswered.
    void sellQuote(int button) { press(the<Tirgus>().Pahrdot, button); }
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
    // A field along the top of the world view, clicked with the left button (the left hand acts).
    void field(int k) {
        SKATS& view = the<SKATS>();
        ASSERT_EQ(frontForm(), &view) << "the world view takes the field's click";
        forms::testBackend().doubleClickTime = 0;
        app.click(L, view.Left + (k - 2) * 1000 + 500, view.Top + 500);
    }
    // The field's script empties the kept left hand: what it held is sold for 7 or taken away.
    void scriptTakesTheLeftHand(int k, double price) {
        leftHandTaken([this, k] { field(k); }, the<FONS>().rokaKreisah.Caption, price);
    }
    void leftHandTaken(const std::function<void()>& action, std::string held, double price) {
        ASSERT_TRUE(isItem(held)) << "the left hand holds an item to take";
        action();
        if (HasFatalFailure()) return;
        ASSERT_EQ(the<FONS>().rokaKreisah.Caption, "nekas");
        if (--expected[held] == 0) expected.erase(held);
        money += price;
    }
    void fieldSells() { scriptTakesTheLeftHand(2, 7); }
    void fieldTakes() { scriptTakesTheLeftHand(3, 0); }
    void fieldChest() {
        field(4);
        Kaste* k = forms::loaded<Kaste>();
        ASSERT_TRUE(k && k->Visible);
        EXPECT_EQ(k->Kas.Caption, "lade");
    }
    void fieldMarket() {
        field(5);
        Tirgus* t = forms::loaded<Tirgus>();
        ASSERT_TRUE(t && t->Visible);
    }
    // A chest's field whose own script runs once the chest is open and empties the left hand
    // (sold for 7, or the key broken in the lock): the chest's hand is empty too, as pictured.
    void chestFieldTakesTheLeftHand(int k, const std::string& chest, double price) {
        scriptTakesTheLeftHand(k, price);
        if (HasFatalFailure()) return;
        Kaste* c = forms::loaded<Kaste>();
        ASSERT_TRUE(c && c->Visible);
        EXPECT_EQ(c->Kas.Caption, chest);
        EXPECT_EQ(c->rokaKreisah.Caption, "nekas");
        EXPECT_EQ(pictureWidth(c->KreisahRoka), 40) << "the empty hand's picture";
    }
    // A script that starts a fight, then sells the left hand's item.
    void scriptFightThenSells() {
        leftHandTaken([this] { runScript({"kars(vilks)", "[KROKA]=nekas", "[AG]=[AG]+7"}); },
                      the<FONS>().rokaKreisah.Caption, 7);
        KARS* k = forms::loaded<KARS>();
        ASSERT_TRUE(k && k->Visible);
        EXPECT_EQ(k->KRoka.Caption, "nekas");
    }
    // A script that opens the market, then sells the left hand's item elsewhere.
    void scriptMarketThenSells() {
        leftHandTaken([this] { runScript({"tirgus(tirgotajs)", "[KROKA]=nekas", "[AG]=[AG]+7"}); },
                      the<FONS>().rokaKreisah.Caption, 7);
        Tirgus* t = forms::loaded<Tirgus>();
        ASSERT_TRUE(t && t->Visible);
        EXPECT_EQ(pictureWidth(t->KreisahRoka), 40) << "the empty hand's picture";
    }
    // In a fight, the bag's left-hand picture: its comment lines sell that hand's item, and the
    // fight has the turn back.
    void fightBagHandSells() {
        bagInTheFight();
        if (HasFatalFailure()) return;
        leftHandTaken([this] { press(bag().KreisahRoka, L); }, bag().rokaKreisah.Caption, 7);
        EXPECT_FALSE(bag().Visible);
    }
    // The player's attack with the left hand, the opponent's turns played out first: the fight
    // gives its hands to the bag.
    void attack() {
        KARS& k = the<KARS>();
        if (bag().Visible) leaveBag();
        for (int i = 0; i < 40 && !k.playerTurn; ++i) {
            if (k.sitvins.Enabled) forms::testBackend().advance(1000);
            else press(k.Bilde);
        }
        ASSERT_TRUE(k.playerTurn);
        press(k.Bilde, L);
    }
    void scriptFight() {
        runScript("kars(vilks)");
        KARS* k = forms::loaded<KARS>();
        ASSERT_TRUE(k && k->Visible);
        EXPECT_EQ(frontForm(), k);
    }
    // Fled on the player's turn, the opponent's turns played out first, until a flight succeeds.
    void flee() {
        for (int i = 0; i < 60 && forms::loaded<KARS>(); ++i) {
            KARS& k = the<KARS>();
            if (bag().Visible) leaveBag();
            else if (!k.playerTurn && k.sitvins.Enabled) forms::testBackend().advance(1000);
            else if (!k.playerTurn) press(k.Bilde);
            else press(k.uzSKATU);
        }
        ASSERT_EQ(forms::loaded<KARS>(), nullptr) << "the flight succeeds";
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
    void key(int ascii) { app.keyPress(ascii); }

    // The background's spots, in its own twips: both kept hands' labels, the strip above the
    // world view and a corner below it.
    struct Spot {
        const char* where;
        int x, y;
    };
    static std::vector<Spot> backgroundSpots() {
        const FONS& f = the<FONS>();
        return {{"left hand", f.rokaKreisah.Left + 100, f.rokaKreisah.Top + 100},
                {"right hand", f.rokaLabah.Left + 3000, f.rokaLabah.Top + 100},
                {"top strip", 6000, 100},
                {"bottom corner", 60, FONS::designHeight - 60}};
    }
    // A click there; with a click's second a double click, as a player's quick clicks are.
    void background(const std::string& where, bool quick = false) {
        forms::testBackend().doubleClickTime = quick ? 500 : 0;
        for (const Spot& spot : backgroundSpots())
            if (spot.where == where) {
                const FONS& f = the<FONS>();
                ASSERT_EQ(forms::BackendAccess::formAt(app, f.Left + spot.x, f.Top + spot.y), &f) << where;
                app.click(L, f.Left + spot.x, f.Top + spot.y);
                return;
            }
        FAIL() << "no spot " << where;
    }
    // The passage low on the left of the world view; it leads to the other view when the world
    // view takes the click.
    void walk() {
        SKATS& view = the<SKATS>();
        const bool viewInFront = frontForm() == &view;
        const std::string before = pamati::activeView;
        forms::testBackend().doubleClickTime = 0;
        app.click(L, view.Left + 900, view.Top + 7200);
        if (viewInFront) {
            EXPECT_NE(pamati::activeView, before) << "the passage leads on";
        } else {
            EXPECT_EQ(pamati::activeView, before) << "a screen in front takes the click";
        }
    }
    // Killed: nothing more runs, the next start has only what is on the disk. Each item is there
    // once, and an item thrown away stays gone: its throw went to the disk with it.
    void kill() {
        const Items onDisk = saved();
        for (const auto& [id, n] : onDisk) {
            EXPECT_EQ(n, 1) << id << " on the disk after a kill";
            if (!expected.count(id)) {
                ADD_FAILURE() << id << (thrown.count(id) ? " thrown away, back after a kill" : " came from nowhere");
            }
        }
        for (const auto& [id, n] : expected) EXPECT_TRUE(onDisk.count(id)) << id << " lost by a kill";
        EXPECT_EQ(totalMoney(), money) << "on the disk after a kill";
        startGame();
        EXPECT_EQ(describe(live()), describe(onDisk)) << "started again after a kill";
        expected = onDisk;
    }

    const forms::Form* frontForm() const {
        for (auto it = app.zOrder().rbegin(); it != app.zOrder().rend(); ++it)
            if ((*it)->Visible) return *it;
        return nullptr;
    }

    Items expected;
    std::set<std::string> thrown;
    double money = 0;
};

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
        {"s", [](SaveInvariant& t) { t.key('s'); }},
        {"walk", [](SaveInvariant& t) { t.walk(); }},
        {"kill", [](SaveInvariant& t) { t.kill(); }},
        {"leftLabel", [](SaveInvariant& t) { t.background("left hand"); }},
        {"rightLabel", [](SaveInvariant& t) { t.background("right hand"); }},
        {"strip", [](SaveInvariant& t) { t.background("top strip"); }},
        {"corner", [](SaveInvariant& t) { t.background("bottom corner", true); }},
        {"sellAskL", [](SaveInvariant& t) { t.sellQuote(L); }},
        {"scriptChest", [](SaveInvariant& t) { t.scriptChest(); }},
        {"scriptMarket", [](SaveInvariant& t) { t.scriptMarket(); }},
        {"scriptFight", [](SaveInvariant& t) { t.scriptFight(); }},
        {"flee", [](SaveInvariant& t) { t.flee(); }},
        {"fieldSells", [](SaveInvariant& t) { t.fieldSells(); }},
        {"fieldTakes", [](SaveInvariant& t) { t.fieldTakes(); }},
        {"fieldChest", [](SaveInvariant& t) { t.fieldChest(); }},
        {"fieldMarket", [](SaveInvariant& t) { t.fieldMarket(); }},
        {"chestFieldSells", [](SaveInvariant& t) { t.chestFieldTakesTheLeftHand(6, "lade", 7); }},
        {"keyBreaksInTheLock", [](SaveInvariant& t) { t.chestFieldTakesTheLeftHand(7, "skapis", 0); }},
        {"scriptFightSells", [](SaveInvariant& t) { t.scriptFightThenSells(); }},
        {"scriptMarketSells", [](SaveInvariant& t) { t.scriptMarketThenSells(); }},
        {"fightHandSells", [](SaveInvariant& t) { t.fightBagHandSells(); }},
        {"attack", [](SaveInvariant& t) { t.attack(); }},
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
                  "back", "bag", "pocketR", "throwL", "space", "escNo", "bag", "armourL", "close"}},
        // A screen that works on copies of the hands stays in front until its Back: the
        // background's spots, walks and the bag's keys do nothing to it.
        Sequence{"chest_then_the_kept_hand_label_the_bag_and_close", {"chest", "slot1L", "leftLabel", "s", "walk"}},
        Sequence{"chest_under_background_clicks_then_a_kill",
                 {"chest", "slot1L", "rightLabel", "strip", "corner", "corner", "walk", "back", "bag", "drawer1L",
                  "space", "kill"}},
        Sequence{"settled_deal_then_walks_and_the_bag",
                 {"market", "slot1L", "yes", "strip", "walk", "s", "back", "bag", "drawer1L", "space", "escNo"}},
        Sequence{"settled_deal_then_a_kill", {"market", "slot1L", "yes", "corner", "walk", "kill"}},
        Sequence{"purchase_question_then_the_trader_again",
                 {"market", "slot2L", "strip", "walk", "scriptMarket", "yes", "no", "back", "kill"}},
        Sequence{"sale_question_then_the_trader_again",
                 {"market", "sellAskL", "leftLabel", "walk", "scriptMarket", "yes", "sellL", "back", "close"}},
        Sequence{"creature_belongings_then_a_scripts_chest",
                 {"creature", "slot1L", "strip", "scriptChest", "slot2L", "slot1L", "back", "kill"}},
        Sequence{"chest_then_a_scripts_market", {"chest", "slot1R", "scriptMarket", "slot1L", "yes", "kill"}},
        Sequence{"a_scripts_chest_over_a_fight",
                 {"fight", "scriptChest", "slot1L", "slot4R", "back", "strip", "walk", "fightBag", "drawer1L",
                  "fightBag", "kill"}},
        Sequence{"fight_under_background_clicks_and_walks",
                 {"fight", "strip", "walk", "s", "leftLabel", "fightBag", "drawer1L", "corner", "fightBag",
                  "throwR", "kill"}},
        Sequence{"bag_left_by_the_background_then_kills",
                 {"bag", "drawer1L", "leftLabel", "walk", "s", "drawer2R", "strip", "walk", "kill", "bag", "throwL",
                  "kill"}},
        // A script empties a kept hand; a screen opened next works on copies of the hands as
        // they are now, and its Back or the flight gives nothing back.
        Sequence{"field_sells_then_the_chest_field", {"fieldSells", "fieldChest", "slot2L", "back", "close"}},
        Sequence{"field_sells_then_a_scripts_chest", {"fieldSells", "scriptChest", "back", "bag", "space", "kill"}},
        Sequence{"field_sells_then_the_markets_field", {"fieldSells", "fieldMarket", "back", "kill"}},
        Sequence{"field_sells_then_a_scripts_market_and_a_deal",
                 {"fieldSells", "scriptMarket", "slot1L", "yes", "back", "close"}},
        Sequence{"field_sells_then_a_fight_and_the_flight", {"fieldSells", "fight", "flee", "chest", "back", "kill"}},
        Sequence{"field_sells_then_a_scripts_fight_and_the_bag",
                 {"fieldSells", "scriptFight", "fightBag", "drawer1L", "flee", "kill"}},
        Sequence{"field_takes_then_a_fight_with_a_throw_and_the_flight",
                 {"fieldTakes", "fight", "fightBag", "throwR", "flee", "fieldChest", "back", "close"}},
        Sequence{"field_takes_then_the_chest_field_over_a_kill",
                 {"fieldTakes", "kill", "fieldChest", "slot1L", "back", "walk", "fieldSells", "fieldMarket", "back",
                  "close"}},
        // A script empties a kept hand while a screen works on copies of the hands: the copy
        // follows, and the screen's Back, the fight's attack or the bag over it gives nothing back.
        Sequence{"chest_field_sells_then_the_back", {"chestFieldSells", "back", "kill", "bag", "space", "close"}},
        Sequence{"chest_field_sells_then_an_exchange_and_close", {"chestFieldSells", "slot2L", "slot1R", "close"}},
        Sequence{"key_breaks_in_the_lock_then_the_back", {"keyBreaksInTheLock", "back", "kill"}},
        Sequence{"key_breaks_in_the_lock_then_an_exchange_and_close",
                 {"bag", "drawer1R", "space", "keyBreaksInTheLock", "slot1L", "close"}},
        Sequence{"a_scripts_market_sells_then_a_deal_and_the_back",
                 {"scriptMarketSells", "slot1L", "yes", "back", "kill"}},
        Sequence{"a_scripts_fight_sells_then_the_bag", {"scriptFightSells", "fightBag", "drawer1L", "flee", "kill"}},
        Sequence{"a_scripts_fight_sells_then_an_attack",
                 {"scriptFightSells", "attack", "fightBag", "drawer2R", "fightBag", "close"}},
        Sequence{"fight_bag_hand_sells_then_the_bag", {"fight", "fightHandSells", "fightBag", "drawer1L", "kill"}},
        Sequence{"fight_bag_hand_sells_then_an_attack_and_the_flight",
                 {"fight", "fightHandSells", "attack", "fightBag", "space", "flee", "close"}}),
    cases::byName);

// ---------------------------------------------------------------- in front until Back

// Each screen that works on copies of the hands, left up by some steps, and the next input it
// must take after the background has been clicked.
struct ScreenCase {
    const char* name;
    std::vector<std::string> opening;
    std::function<const forms::Form*(SaveInvariant&)> screen;
    std::function<void(SaveInvariant&)> nextInput;
};

struct FrontCase : cases::Named {
    ScreenCase screen;
    std::string spot;
};

// A slot not like the left hand, taken into it.
void slotExchange(SaveInvariant& t) {
    SlotScreen& s = forms::loaded<Tirgus>() ? static_cast<SlotScreen&>(the<Tirgus>()) : the<Kaste>();
    int k = 1;
    while (k < 8 && s.slotItems(k) == s.rokaKreisah.Caption) ++k;
    const std::string item = s.slotItems(k);
    t.slot(k, L);
    EXPECT_EQ(s.rokaKreisah.Caption, item);
}

void answerNo(SaveInvariant& t) {
    Tirgus& m = the<Tirgus>();
    ASSERT_TRUE(m.Neh.Visible);
    t.answer(false);
    EXPECT_FALSE(m.Neh.Visible);
    EXPECT_TRUE(m.Atpakalj.Visible);
}

// The clicks before chose the left hand (a press on the fight's own background does).
void attackWithTheRightHand(SaveInvariant& t) {
    KARS& k = the<KARS>();
    ASSERT_NE(k.attackItem, k.LRoka.Caption);
    t.slotPress(k.Bilde, R);
    EXPECT_EQ(k.attackItem, k.LRoka.Caption);
}

std::vector<FrontCase> frontCases() {
    const auto slots = [](SaveInvariant&) -> const forms::Form* {
        if (Tirgus* m = forms::loaded<Tirgus>(); m && m->Visible) return m;
        return forms::loaded<Kaste>();
    };
    const auto fightScreen = [](SaveInvariant&) -> const forms::Form* { return forms::loaded<KARS>(); };
    const ScreenCase screens[] = {
        {"Chest", {"chest"}, slots, slotExchange},
        {"CreatureBelongings", {"creature"}, slots, slotExchange},
        {"MarketBeforeADeal", {"market"}, slots, slotExchange},
        {"MarketAfterADeal", {"market", "slot1L", "yes"}, slots, slotExchange},
        {"MarketWithAPurchaseQuestion", {"market", "slot2L"}, slots, answerNo},
        {"MarketWithASaleQuestion", {"market", "sellAskL"}, slots, answerNo},
        {"Fight", {"fight"}, fightScreen, attackWithTheRightHand},
    };
    std::vector<FrontCase> out;
    for (const ScreenCase& screen : screens)
        for (const char* spot : {"left hand", "right hand", "top strip", "bottom corner"})
            out.push_back({std::string(screen.name) + "_" + spot, screen, spot});
    return out;
}

class ScreensInFront : public SaveInvariant, public ::testing::WithParamInterface<FrontCase> {};

TEST_P(ScreensInFront, BackgroundClicksLeaveTheScreenInFrontTakingTheNextInput) {
    const FrontCase& c = GetParam();
    for (const std::string& name : c.screen.opening) {
        steps().at(name)(*this);
        ASSERT_FALSE(HasFatalFailure()) << name;
    }
    const forms::Form* screen = c.screen.screen(*this);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(frontForm(), screen);
    const std::string info = the<SKATS>().Info.Caption;
    for (bool quick : {false, true, false}) {  // a click, a double click's second, a click again
        background(c.spot, quick);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(frontForm(), screen);
        EXPECT_TRUE(screen->Visible);
    }
    EXPECT_EQ(the<SKATS>().Info.Caption, info) << "no kept hand's description behind the screen";
    // The world view takes neither a key nor a walk.
    walk();
    key('s');
    EXPECT_FALSE(bag().Visible);
    EXPECT_EQ(frontForm(), screen);
    c.screen.nextInput(*this);
    if (HasFatalFailure()) return;
    EXPECT_EQ(describe(live()), describe(expected));
    EXPECT_EQ(totalMoney(), money);
    closeWindow();
}

INSTANTIATE_TEST_SUITE_P(Table, ScreensInFront, ::testing::ValuesIn(frontCases()), cases::byName);

}  // namespace
