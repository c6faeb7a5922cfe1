// The sheet's help texts, the name entry and the sheet's clock.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "pt_world.h"

namespace {

// ---------------------------------------------------------------- help texts

struct HelpCase {
    // The control is looked up on the sheet by this name; click picks a press over a hover, and
    // begins and ends are the words the message box's text must start and finish with.
    const char* control;
    bool click;  // else hover
    const char* begins;
    const char* ends;
};

// Googletest prints a test parameter through this function, so a failing case reads as, for
// example, "Spehks hover" rather than as the struct's raw bytes.
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.control << (c.click ? " click" : " hover"); }

class SheetHelp : public SheetWorld, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(SheetHelp, HoverOrClickPutsTheTextInTheMessageBox) {
    const HelpCase& c = GetParam();
    PT& pt = shownSheet();
    forms::Control& control = *pt.findControl(c.control);
    // A text that no case expects is put in the box first, so the checks below pass only if the
    // hover or press replaces what was already there.
    pt.INFO.Text = "Tev ir palikushi 3 kara mahkslu punkti.";
    if (c.click) press(control);
    else hover(control);
    const std::string& text = pt.INFO.Text;
    // rfind starting at position 0 can only match at the start, so a result of 0 means the text
    // begins with the case's opening words; any other start gives npos.
    EXPECT_EQ(text.rfind(c.begins, 0), 0u) << text;
    const std::string ends = c.ends;
    // This stops the case before substr runs: with a shorter text the unsigned start position
    // would wrap around and substr would throw out_of_range.
    ASSERT_GE(text.size(), ends.size());
    EXPECT_EQ(text.substr(text.size() - ends.size()), ends);
}

// The box is small for most texts: the keys and the wheel bring every text's end into view,
// and every line of it passes through the box on the way.
TEST_P(SheetHelp, TheWholeTextCanBeScrolledIntoTheBox) {
    const HelpCase& c = GetParam();
    PT& pt = shownSheet();
    forms::Control& control = *pt.findControl(c.control);
    if (c.click) press(control);
    else hover(control);
    forms::TextBox& box = pt.INFO;
    const int lines = static_cast<int>(box.Lines().size()), shown = box.VisibleLines();
    // The scroll bar is expected exactly when the text has more lines than the box shows at once,
    // and a new text must start at its first line.
    EXPECT_EQ(box.ScrollBarShown(), lines > shown);
    EXPECT_EQ(box.TopLine(), 0);
    int seenTo = shown;  // lines seen so far: those from the top
    // Each Page Down must move the top to at most the first unseen line, or the lines in between
    // never showed. With 25 lines and 10 shown, tops of 10 then 15 give seenTo 20 then 25, and the
    // loop ends. The 100-step limit bounds a key that never reaches the end.
    for (int step = 0; step < 100 && seenTo < lines; ++step) {
        app.keyDown(forms::vbKeyPageDown);
        EXPECT_LE(box.TopLine(), seenTo) << "a line was skipped";
        seenTo = box.TopLine() + shown;
    }
    // This fails if the loop stopped on its step limit instead of at the text's last line.
    EXPECT_GE(seenTo, lines);
    app.keyDown(forms::vbKeyHome);
    EXPECT_EQ(box.TopLine(), 0);
    // A wheel turn far larger than any text scrolls to the end, where the top line is that of the
    // last page, or 0 when the whole text fits in the box.
    app.mouseWheel(-1000, centreX(box), centreY(box));
    EXPECT_EQ(box.TopLine(), std::max(0, lines - shown));
}

// Each case runs through both tests above; the hover cases and the click cases reach the box by
// different events.
INSTANTIATE_TEST_SUITE_P(
    Table, SheetHelp,
    ::testing::Values(
        HelpCase{"Spehks", false, "Tas rahda tavu fizisko, arih garihgo", "cik ilgi varehsi iztikt neehdis."},
        HelpCase{"Veiklihba", false, "Tah ir tava veiklihba", "neizraisot skalju troksni. "},
        HelpCase{"Juhrnieks", false,
                 "Juhrnieks ir celjotahjs, tikai juhrah. Shih prasme dod spehju tev izprast juhrnieka amatu un "
                 "vajadzihbas gadihjumah visas shihs savas zinahhsanas praktiski izmantot (tas attiecas gan uz "
                 "peldehshanu, gan uz laivas stuhrehshanu, gan kartes lasihshanu). ",
                 "lasihshanu). "},
        HelpCase{"Manjas", false, "Manjas ir treshah galvenah raksturihpashihba.", "zinahtu, kur ko dariht."},
        HelpCase{"Iespaidihgums", false, "Iespaids ir tava ahrehjah ihpashihba", "konfliktsituahcijas bez kaujas."},
        HelpCase{"Prasmihgums", false, "Prasmihgums. Buhtihbah", "pieredzes (teiksim 100)."},
        HelpCase{"Rokas", false, "Tah ir tava duhru cihnju prasme", "shis uzbrukums ir nopietnahks."},
        HelpCase{"Shaujamie", false, "Viss jau ir labi tuvKARSh", "ierochiem - ahtrums, precizitahte utt."},
        HelpCase{"Vahle", false, "Tah ir tava prasme apieties ar vahli", "nogurdinaht to utt."},
        HelpCase{"Zobens", false, "Tah ir tava prasme apieties ar zobeniem.", "sagahdah savam pretiniekam."},
        HelpCase{"Pavahrs", false, "Pavahrs spehj gan izdzihvot", "izshkjieshanu)ehdienus tu gatavosi ehst."},
        HelpCase{"Meistars", false, "Meistara prasme dod iespehju", "izgatavot kahdu ierihci."},
        HelpCase{"Aktieris", false, "Aktiera prasme ir cieshi saistihta", "iekshehjah sharma apvienojums."},
        HelpCase{"Sportists", false, "Prasme, kas ietekmeh tavu veselihbas", "ahtrahk nekah nesportists."},
        HelpCase{"Zaglis", false, "Shih ir zaglja prasme.", "ar spehcihgahku pretinieku."},
        HelpCase{"Ahrsts", false, "Ahrsts ir inteligjents cilvehks", "lihdzeklju izmantoshanai kaujah."},
        HelpCase{"Celjotahjs", false, "Shih prasme attiecas uz tiem", "nejaushi uzdurties briesmahm."},
        HelpCase{"Vahrds", false, "Bet te ir jahbuht tavam vahrdam, lai apstiprinahtu - dubultklikhkjis uz teksta.",
                 "uz teksta."},
        HelpCase{"Atveseljoshanahs", true, "Tas rahda, par cik tu atveseljojies",
                 "1)spehks;2)izsalkums;3)sportista prasme."},
        HelpCase{"Veselums", true, "Tah ir tava veselihba - 100", "(max - 80 vai 90)"},
        HelpCase{"Izsalkums", true, "Tas ir rahdihtahjs, kuram derehtu", "ieehst shad tad kaut ko."},
        HelpCase{"Nogurums", true, "Shis te rahda to cik ljoti", "Lielahkah vehrtihba - 25."},
        HelpCase{"FizSag", true, "Tas ir tavs treninjsh fiziskajah jomah", "kara prasmju celshanai."},
        HelpCase{"Pieredze", true, "Tah ir tava pieredze, to tu vari izmantot savu prasmju poaaugstinahshanai.",
                 "poaaugstinahshanai."},
        HelpCase{"Skaistums", true, "Tas ir rahdihtahjs, kas raksturo", "iespaidihguma + apgjehrbs + uzvedihba."},
        HelpCase{"Datums", true, "Tu vispahr shaubies", "plkst. 11.05 pehc vietehjah laika."}));

TEST_F(SheetWorld, TheLockLetterExplainsItself) {
    // The letter lies beyond the window's right edge; its click is called as the toolkit would.
    PT& pt = sheet();
    pt.VARnevar.Click();
    // The text is compared whole here, whereas the table's texts are checked only at their two
    // ends.
    EXPECT_EQ(pt.INFO.Text, "Shis burts rahda, vai var vai nevar mainiht rahdihtahjus. Ja tas ir V, tad var, ja N, tad nevar.");
}

TEST_F(SheetWorld, TheClockTextEndsWithTheTimeShown) {
    PT& pt = shownSheet();
    // The clock is set to 14.29 and moved on by one minute of the test clock, so the text must
    // show 14.30: it reads the clock as it stands at the press, not as it was set.
    pt.clockHour = 14;
    pt.clockMinute = 29;
    forms::testBackend().advance(60000);
    press(pt.Laiks);
    const std::string end = "Ja nemaldos, tas rahda 14.30.";
    ASSERT_GE(pt.INFO.Text.size(), end.size());
    EXPECT_EQ(pt.INFO.Text.rfind("Tas ir tavs pulkstenis. ", 0), 0u);
    EXPECT_EQ(pt.INFO.Text.substr(pt.INFO.Text.size() - end.size()), end);
}

// ---------------------------------------------------------------- name entry

TEST_F(SheetWorld, ADoubleClickConfirmsTheNameOnce) {
    PT& pt = shownSheet();
    // The press shows the name box; the second of waiting after it keeps this press from pairing
    // with the double click below.
    press(pt.Vahrds);
    forms::testBackend().advance(1000);
    forms::testBackend().typeText("Janis");
    // The double click takes the typed text as the name: the label shows it, and the box is hidden
    // and disabled.
    doubleClick(pt.Vahrds);
    EXPECT_EQ(pt.lblVahrds.Caption, "Janis");
    EXPECT_FALSE(pt.Vahrds.Visible);
    EXPECT_FALSE(pt.Vahrds.Enabled);

    // The place now shows the confirmed name; nothing there takes a second name.
    forms::testBackend().advance(1000);
    forms::testBackend().typeText("Ilze");
    // doubleClickTime is still 500 from doubleClick, so these two clicks make another double click
    // at the box's place; together with typing before and after, they must leave the first name in
    // both the label and the box.
    app.click(forms::vbLeftButton, centreX(pt.Vahrds), centreY(pt.Vahrds));
    app.click(forms::vbLeftButton, centreX(pt.Vahrds), centreY(pt.Vahrds));
    forms::testBackend().typeText("Ilze");
    EXPECT_EQ(pt.lblVahrds.Caption, "Janis");
    EXPECT_EQ(pt.Vahrds.Text, "Janis");
}

// Latvian letters typed into the name box are kept as typed, confirmed and unconfirmed, across
// a save and a new run.
TEST_F(SheetWorld, ALatvianNameIsTypedSavedAndReadBackAsTyped) {
    // Eleven lower-case letters with diacritics and their capitals, written as universal character
    // names so that the narrow literals hold them in the execution character set's encoding.
    const std::string lower = "\u0101\u0113\u012b\u016b\u010d\u0123\u0137\u013c\u0146\u0161\u017e";
    const std::string upper = "\u0100\u0112\u012a\u016a\u010c\u0122\u0136\u013b\u0145\u0160\u017d";
    // In the third case, three backspaces turn "Ilze Bērziņš" into "Ilze Bērz", so each backspace
    // removes a whole letter, not one byte of it.
    const struct {
        std::string typed;
        int backspaces;
        bool confirm;
        std::string want;
    } cases[] = {
        {"J\u0101nis B\u0113rzi\u0146\u0161", 0, true, "J\u0101nis B\u0113rzi\u0146\u0161"},
        {lower + " " + upper, 0, true, lower + " " + upper},
        {"Ilze B\u0113rzi\u0146\u0161", 3, false, "Ilze B\u0113rz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh app and no save file, so each case starts from an empty sheet rather than from
        // the name the previous case saved.
        app.reset();
        std::filesystem::remove(dir / "spele.sag");
        PT& pt = shownSheet();
        press(pt.Vahrds);
        forms::testBackend().typeText(c.typed);
        for (int i = 0; i < c.backspaces; ++i) app.keyPress(forms::vbKeyBack);
        if (c.confirm) {
            // The wait keeps the confirming double click from pairing with the earlier press on
            // the box.
            forms::testBackend().advance(1000);
            doubleClick(pt.Vahrds);
        }
        EXPECT_EQ(pt.Vahrds.Text, c.want);
        // The sheet is saved, then read back by a new run: every case's text comes back, the label
        // holds it only if it was confirmed, and the box stays shown only while the name is
        // unconfirmed.
        pt.Sag();
        app.reset();
        PT& again = sheet();
        EXPECT_EQ(again.Vahrds.Text, c.want);
        EXPECT_EQ(again.lblVahrds.Caption, c.confirm ? c.want : "");
        EXPECT_EQ(again.Vahrds.Visible, !c.confirm);
    }
}

TEST_F(SheetWorld, AnEmptyNameBoxConfirmsAnEmptyName) {
    PT& pt = shownSheet();
    // With nothing typed, the double click alone still confirms, leaving an empty label and a
    // hidden box.
    doubleClick(pt.Vahrds);
    EXPECT_EQ(pt.lblVahrds.Caption, "");
    EXPECT_FALSE(pt.Vahrds.Visible);
}

// ---------------------------------------------------------------- clock

struct ClockCase {
    int year, month, day, hour, minute;  // year 0: as loaded
    long long ms;
    const char* time;
    const char* date;
};

class SheetClock : public SheetWorld, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SheetClock, TicksCarryMinutesHoursDaysAndMonths) {
    const ClockCase& c = GetParam();
    PT& pt = sheet();  // the clock runs while the sheet is hidden
    // A year of 0 skips every assignment, so the other four fields are ignored and the clock keeps
    // the loaded 2001.03.04 11.05.
    if (c.year) {
        pt.clockYear = static_cast<std::int16_t>(c.year);
        pt.clockMonth = static_cast<std::int16_t>(c.month);
        pt.clockDay = static_cast<std::int16_t>(c.day);
        pt.clockHour = static_cast<std::int16_t>(c.hour);
        pt.clockMinute = static_cast<std::int16_t>(c.minute);
    }
    // Only whole minutes tick: one millisecond short of a minute leaves 11.05, one minute gives
    // 11.06, and 55 minutes carry 11.05 over to 12.00.
    forms::testBackend().advance(c.ms);
    // Hours and minutes show two digits each, as in 09.05. The date reads year, day, month, so
    // month 4 and day 3 show as 2001.03.04.
    EXPECT_EQ(pt.Laiks.Caption, c.time);
    EXPECT_EQ(pt.Datums.Caption, c.date);
}

// The number of milliseconds in one minute of the test backend's clock.
constexpr long long kMinute = 60000;

// Day 29 at 23.59 carries into day 0 of the next month, and month 11's carry starts a new year at
// 2002.00.00. Two minutes from 23.58 in a single advance make both ticks count.
INSTANTIATE_TEST_SUITE_P(
    Table, SheetClock,
    ::testing::Values(ClockCase{0, 0, 0, 0, 0, kMinute - 1, "11.05", "2001.03.04"},
                      ClockCase{0, 0, 0, 0, 0, kMinute, "11.06", "2001.03.04"},
                      ClockCase{0, 0, 0, 0, 0, 55 * kMinute, "12.00", "2001.03.04"},
                      ClockCase{2001, 4, 3, 23, 59, kMinute, "00.00", "2001.04.04"},
                      ClockCase{2001, 4, 3, 9, 4, kMinute, "09.05", "2001.03.04"},
                      ClockCase{2001, 4, 3, 10, 4, kMinute, "10.05", "2001.03.04"},
                      ClockCase{2001, 4, 3, 9, 9, kMinute, "09.10", "2001.03.04"},
                      ClockCase{2001, 4, 15, 9, 0, kMinute, "09.01", "2001.15.04"},
                      ClockCase{2001, 11, 3, 9, 0, kMinute, "09.01", "2001.03.11"},
                      // Days and months start again at 0 after their carry.
                      ClockCase{2001, 4, 29, 23, 59, kMinute, "00.00", "2001.00.05"},
                      ClockCase{2001, 11, 29, 23, 59, kMinute, "00.00", "2002.00.00"},
                      ClockCase{2001, 4, 29, 23, 58, 2 * kMinute, "00.00", "2001.00.05"}));

}  // namespace
