// Script values: the evaluator's forms, built-in names both ways, script variables, INI
// references with their file tokens, and the assignments with their one operator.
#include <string>
#include <vector>

#include "PT.h"
#include "cases.h"
#include "pamati.h"
#include "random.h"
#include "soma.h"
#include "started_game.h"

namespace {

using forms::the;

// Each test starts the game through StartedGame, then drives the world view's evaluator and
// interpreter directly, one expression or one script line at a time.
class Values : public StartedGame {
protected:
    SKATS& s() { return the<SKATS>(); }
    // The evaluator maini takes its input from run.scriptValue and leaves its result there, so the
    // text must be put in before the call and read back right after it.
    ScriptValue eval(const std::string& text) {
        s().run.scriptValue = ScriptValue::Text(text);
        s().maini();
        return s().run.scriptValue;
    }
    // Wraps a single line as a whole script, so the assignment tests each run exactly one command.
    void line(const std::string& l) { run({l}); }
};

struct AssignCase {
    const char* line;
    const char* stored;  // raw text in the save file, "<missing>" when nothing is stored
};

class Assignment : public Values, public ::testing::WithParamInterface<AssignCase> {};

// The save is read raw, so blanks survive: a number result is stored with a leading blank (" 8"),
// while a text result such as "abcd" has none.
TEST_P(Assignment, StoresTheVariableInItsForm) {
    start();
    line(GetParam().line);
    EXPECT_EQ(raw("spele.sag", "X"), GetParam().stored) << GetParam().line;
}

// Worked cases: "7/2" stores " 4" but "5/2" stores " 2"; only one operator is applied, so "1+2+3"
// stores " 3"; the unset [A] joins as text, so "[A]+1" stores "1"; text after "|" is dropped; a
// leading ";" reads "12abc" as the number 12.
const AssignCase assignCases[] = {
    {"[X]=5+3", " 8"},       {"[X]=7-2", " 5"},     {"[X]=7/2", " 4"},      {"[X]=5/2", " 2"},
    {"[X]=3*4", " 12"},      {"[X]=ab+cd", "abcd"}, {"[X]=ab+5", "ab5"},    {"[X]=5+ab", "5ab"},
    {"[X]=[A]+1", "1"},      {"[X]=abc|zin-y", "abc"}, {"[X]= 5", " 5"},    {"[X]=abc", "abc"},
    {"[X]=", ""},            {"[X]=1+2+3", " 3"},   {"[X]=;12abc", "12"},
    // Results outside 0..255 are written as they are.
    {"[X]=-5", "-5"},        {"[X]=2-7", "-5"},     {"[X]=300*2", " 600"},  {"[X]=200+100", " 300"},
    {"[X]=100000*100000", " 10000000000"},
    // Nothing is stored for a division by zero or a line without "=".
    {"[X]=5/0", "<missing>"}, {"[X]5", "<missing>"}, {"[X] =5", "<missing>"},
};

INSTANTIATE_TEST_SUITE_P(Lines, Assignment, ::testing::ValuesIn(assignCases));

// A division by zero writes nothing, so the earlier text of X is still what reads back.
TEST_F(Values, DivisionByZeroKeepsTheOldValue) {
    start();
    line("[X]=abc");
    line("[X]=5/0");
    EXPECT_EQ(var("X"), "abc");
}

// The stored " 8" reads back as "8", the name's letter case does not matter, and an unset name
// reads as "". The lower-case "ag" is stored as an ordinary variable and leaves the money at "0".
TEST_F(Values, VariablesReadBackWithoutBlanksAndIgnoreLetterCase) {
    start();
    line("[X]=5+3");
    EXPECT_EQ(eval("[X]").text, "8");
    EXPECT_EQ(eval("[x]").text, "8");
    EXPECT_EQ(eval("[nekad]").text, "");
    line("[ag]=7");  // a variable, not the money
    EXPECT_EQ(raw("spele.sag", "ag"), "7");
    EXPECT_EQ(raw("spele.sag", "nauda"), "0");
}

// Reads take the variables' section name from galv.dat ([maini] maini gives "mainigie"). With that
// key gone, the line still lands in a [maini] section of the save, but nothing reads it back.
TEST_F(Values, WithoutTheVariablesSectionNameNothingReadsBack) {
    start();
    write("galv.dat", "[sakums]\nbilde=skats.bmp\n");
    line("[Y]=abc");
    EXPECT_NE(read("spele.sag").find("[maini]\r\nY=abc"), std::string::npos);
    EXPECT_EQ(eval("[Y]").text, "");
}

// textValue is checked only when the result is not a Number, and number only when it is.
struct EvalCase {
    const char* text;
    ScriptValue::Kind kind;
    std::string textValue;
    double number;
};

class Evaluation : public Values, public ::testing::WithParamInterface<EvalCase> {};

// The setup stores " vertiba " in cits.ini, which reads back trimmed. A save variable F names that
// file, so "#[F]\s\k#" finds the file through a variable. Every form must also mark the command as
// done.
TEST_P(Evaluation, GivesTheValue) {
    start();
    WriteIni(path("cits.ini"), "s", "k", " vertiba ");
    WriteIni(pamati::saveFilePath, "mainigie", "F", "cits.ini");
    WriteIni(pamati::chestsFilePath, "lade", "kastes_vaards", "Lade");
    const ScriptValue v = eval(GetParam().text);
    EXPECT_EQ(v.kind, GetParam().kind) << GetParam().text;
    if (v.kind == ScriptValue::Kind::Number) EXPECT_EQ(v.number, GetParam().number) << GetParam().text;
    else EXPECT_EQ(v.text, GetParam().textValue) << GetParam().text;
    EXPECT_TRUE(s().run.commandDone);
}

using K = ScriptValue::Kind;
// A leading ";" asks for a number read leniently (";;12abc" gives 12, ";abc" gives 0), though ";"
// before an INI reference still gives text. The tokens galv_dat, prog_dat, sinifile (in any case),
// kast_dat and prieks name the game's files, and any other name is a file in the folder. A missing
// file or key, or a reference without section and key, gives "". [STUNDAS] is Empty.
const EvalCase evalCases[] = {
    {"plain", K::Text, "plain", 0},
    {"", K::Text, "", 0},
    {";;12abc", K::Number, "", 12},
    {";abc", K::Number, "", 0},
    {"[S]", K::Number, "", 5},
    {"[DZ]", K::Number, "", 100},
    {"[S]tail", K::Number, "", 5},
    {"[SKATS]", K::Text, "sakums", 0},
    {"[KROKA]", K::Text, "nekas", 0},
    {"[AG]", K::Text, "0", 0},
    {"[STUNDAS]", K::Empty, "", 0},
    {"#galv_dat\\maini\\maini#", K::Text, "mainigie", 0},
    {"#prog_dat\\vispar\\nauda#", K::Text, "0", 0},
    {"#sinifile\\Viskas\\skats#", K::Text, "sakums", 0},
    {"#sINIFile\\Viskas\\skats#", K::Text, "sakums", 0},
    {"#kast_dat\\lade\\kastes_vaards#", K::Text, "Lade", 0},
    {"#prieks\\nazis\\apraksts#", K::Text, "Ass nazis", 0},
    {"#cits.ini\\s\\k#", K::Text, "vertiba", 0},
    {"#[F]\\s\\k#", K::Text, "vertiba", 0},
    {"#cits.ini\\s\\nav#", K::Text, "", 0},
    {"#nav.ini\\s\\k#", K::Text, "", 0},
    {"#cits.ini#", K::Text, "", 0},
    {";#prog_dat\\vispar\\nauda#", K::Text, "0", 0},
};

INSTANTIATE_TEST_SUITE_P(Forms, Evaluation, ::testing::ValuesIn(evalCases));

// unfixRandom lets the throws vary, so 200 of them check both the range and that each result is a
// whole number.
TEST_F(Values, DieThrowIsAWholeNumberFrom0To6) {
    start();
    platform::unfixRandom();
    for (int i = 0; i < 200; ++i) {
        const ScriptValue v = eval("[MET]");
        ASSERT_EQ(v.kind, ScriptValue::Kind::Number);
        EXPECT_GE(v.number, 0);
        EXPECT_LE(v.number, 6);
        EXPECT_EQ(v.number, static_cast<int>(v.number));
    }
}

// The character labels take numbers: "abc" becomes "0", " 50" is shown as "50" without its blank,
// and 50-60 gives "-10". [PIER] and [EXPA] reach the same label, so 4 then +2 shows "6".
TEST_F(Values, CharacterLabelsAreReadAndWrittenAsNumbers) {
    start();
    PT& pt = the<PT>();
    pt.Veselums.Caption = "80";
    line("[DZ]=[DZ]-10");
    EXPECT_EQ(pt.Veselums.Caption, "70");
    line("[DZ]=abc");
    EXPECT_EQ(pt.Veselums.Caption, "0");
    line("[DZ]= 50");
    EXPECT_EQ(pt.Veselums.Caption, "50");
    line("[DZ]=[DZ]-60");
    EXPECT_EQ(pt.Veselums.Caption, "-10");
    line("[IZS]=3");
    EXPECT_EQ(pt.Izsalkums.Caption, "3");
    line("[PIER]=4");
    line("[EXPA]=[EXPA]+2");
    EXPECT_EQ(pt.Pieredze.Caption, "6");
    // Read-only names store a variable that the name never reads back.
    line("[S]=9");
    EXPECT_EQ(pt.Spehks.Caption, "5");
    EXPECT_EQ(raw("spele.sag", "S"), "9");
    line("[BRIND]=0.5");
    EXPECT_EQ(the<soma>().brunu_indikahtors.Caption, "0.5");
}

// [AG] is the save's nauda, written with a blank before a non-negative number: 10+5 gives " 15",
// 15-20 gives "-5", and "abc" gives " 0". The bag's Nauda label follows it.
TEST_F(Values, MoneyIsWrittenInBlankNumberText) {
    start();
    WriteIni(pamati::saveFilePath, "vispar", "nauda", "10");
    line("[AG]=[AG]+5");
    EXPECT_EQ(raw("spele.sag", "nauda"), " 15");
    line("[AG]=[AG]-20");
    EXPECT_EQ(raw("spele.sag", "nauda"), "-5");
    line("[AG]=abc");  // read leniently: no number is 0
    EXPECT_EQ(raw("spele.sag", "nauda"), " 0");
    line("[AG]=1000");
    EXPECT_EQ(raw("spele.sag", "nauda"), " 1000");
    // The bag's label, which the market counts from, shows the new money without a visit.
    EXPECT_EQ(the<soma>().Nauda.Caption, " 1000");
}

// button is the active button before the line runs. acting is pamati::actingItem afterwards, and
// "-" means the line left it untouched.
struct HandCase {
    const char* line;
    int button;
    const char* left;   // both windows' left hand afterwards
    const char* right;
    const char* acting;
};

class Hands : public Values, public ::testing::WithParamInterface<HandCase> {};

// Both windows start with the same hands, and actingItem is set to the "-" marker so any write to
// it shows.
TEST_P(Hands, ReachTheKeptAndTheWorkingHands) {
    saveText = "[Stringi]\nrokapakreisi=nazis\nrokapalabi=cirvis\n";
    start().activeButton = GetParam().button;
    the<soma>().rokaKreisah.Caption = "nazis";
    the<soma>().rokaLabah.Caption = "cirvis";
    pamati::actingItem = "-";
    line(GetParam().line);
    const HandCase& c = GetParam();
    EXPECT_EQ(the<FONS>().rokaKreisah.Caption, c.left) << c.line;
    EXPECT_EQ(the<FONS>().rokaLabah.Caption, c.right) << c.line;
    EXPECT_EQ(pamati::actingItem, c.acting) << c.line;
}

// [ROKA] reaches the right hand under button 2 and the left under button 1, and it also sets the
// acting item. [OTROKA] reaches the other hand and leaves the acting item alone. "#ROKA#" works as
// [ROKA]. [LROKA] reaches the right hand and [KROKA] the left, whatever the button.
const HandCase handCases[] = {
    {"[ROKA]=nekas", 2, "nazis", "nekas", "nekas"},
    {"[ROKA]=nekas", 1, "nekas", "cirvis", "nekas"},
    {"[OTROKA]=nekas", 1, "nazis", "nekas", "-"},
    {"[OTROKA]=nekas", 2, "nekas", "cirvis", "-"},
    {"#ROKA#=x", 2, "nazis", "x", "x"},
    {"[LROKA]=x", 1, "nazis", "x", "-"},
    {"[KROKA]=x", 1, "x", "cirvis", "-"},
};

INSTANTIATE_TEST_SUITE_P(Names, Hands, ::testing::ValuesIn(handCases));

// "Jaa" is stored with its digraph converted, so both the label and the read back show "Jā".
// [IZVB] sets nextNode2, and [STUNDAS] stores no save key.
TEST_F(Values, ReplyLinesAndNodes) {
    start();
    line("[TEICA]=Jaa");
    EXPECT_EQ(s().teic1.Caption, "J\u0101");
    EXPECT_EQ(eval("[TEICA]").text, "J\u0101");
    line("[IZVB]=mezs");
    EXPECT_EQ(s().nextNode2, "mezs");
    line("[RNA_SKATS]=krogs");
    EXPECT_EQ(eval("[RNA_SKATS]").text, "krogs");
    line("[STUNDAS]=5");
    EXPECT_EQ(raw("spele.sag", "STUNDAS"), "<missing>");
}

// A joined text is cut at 65 535 bytes, never inside a letter: a name that keeps what is
// assigned to it can no longer double its text line by line.
struct GrowthCase : cases::Named {
    const char* seed;      // the first assignment
    const char* doubling;  // assigns the name's text joined to itself
    // The expression that reads the name back.
    const char* reader;
    std::string unit;      // the seed's text as it reads back
    std::size_t kept;      // bytes left after the cut
};

class Growth : public Values, public ::testing::WithParamInterface<GrowthCase> {};

// Each doubling doubles the length. "ab" reaches 65536 bytes at the fifteenth doubling and is cut
// to 65535, ending in "a". A two-byte "ā" cannot be split, so it keeps 65534 bytes.
TEST_P(Growth, AJoinedTextStopsAt64KiB) {
    const GrowthCase& c = GetParam();
    // Button 2 makes [ROKA] the right hand, so [LROKA] reads back what [ROKA] wrote.
    start().activeButton = 2;
    line(c.seed);
    ASSERT_EQ(eval(c.reader).text, c.unit);
    for (int i = 0; i < 40; ++i) {
        line(c.doubling);
        ASSERT_LE(eval(c.reader).text.size(), 65535u) << "after doubling " << i + 1;
    }
    std::string whole;
    while (whole.size() < c.kept) whole += c.unit;
    EXPECT_EQ(eval(c.reader).text, whole.substr(0, c.kept));
}

// 65532 is 16383 whole four-byte letters. Each stray byte counts as one letter, so those keep the
// full 65535.
const GrowthCase growthCases[] = {
    {"ReplyLine", "[TEICA]=aa", "[TEICA]=[TEICA]+[TEICA]", "[TEICA]", "\u0101", 65534},
    {"ActingItem", "[ROKA]=ab", "[ROKA]=[ROKA]+[ROKA]", "[ROKA]", "ab", 65535},
    {"RightHandThroughTheActingHand", "[ROKA]=ab", "[ROKA]=[LROKA]+[LROKA]", "[LROKA]", "ab", 65535},
    {"LeftHandThroughTheOtherHand", "[OTROKA]=ab", "[OTROKA]=[KROKA]+[KROKA]", "[KROKA]", "ab", 65535},
    {"NextNode", "[IZVA]=ab", "[IZVA]=[IZVA]+[IZVA]", "[IZVA]", "ab", 65535},
    {"ConversationView", "[RNA_SKATS]=ab", "[RNA_SKATS]=[RNA_SKATS]+[RNA_SKATS]", "[RNA_SKATS]", "ab", 65535},
    // A letter of four bytes is kept whole or not at all; a byte that starts no letter is one.
    {"FourByteLetters", "[IZVB]=\U0001F600", "[IZVB]=[IZVB]+[IZVB]", "[IZVB]", "\U0001F600", 65532},
    {"StrayBytes", "[IZVC]=\x80\xBF", "[IZVC]=[IZVC]+[IZVC]", "[IZVC]", "\x80\xBF", 65535},
};

INSTANTIATE_TEST_SUITE_P(Names, Growth, ::testing::ValuesIn(growthCases), cases::byName);

// The tokens galv_dat and kast_dat write the game's files, not files of those names, and dbt_dat
// creates no file at all. The value "5+1" is evaluated to " 6", while a prog_dat write stores "7"
// as given, without the blank that [AG] adds.
TEST_F(Values, IniAssignmentsReachTheFilesTheTokensName) {
    start();
    line("#galv_dat\\jauna\\atsl#=abc");
    EXPECT_EQ(ReadIni(pamati::mainDataFilePath, "jauna", "atsl", "-"), "abc");
    line("#kast_dat\\lade\\kastes_atsleega#=nekas");
    EXPECT_EQ(ReadIni(pamati::chestsFilePath, "lade", "kastes_atsleega", "-"), "nekas");
    EXPECT_FALSE(exists("kast_dat"));
    line("#dbt_dat\\a\\b#=1");
    EXPECT_FALSE(exists("dbt_dat"));
    line("#cits.ini\\s\\k#=[SKATS]");
    EXPECT_EQ(raw("cits.ini", "k"), "sakums");
    line("[F]=cits.ini");
    line("#[F]\\s\\k2#=5+1");
    EXPECT_EQ(raw("cits.ini", "k2"), " 6");
    line("#prog_dat\\vispar\\nauda#=7");
    EXPECT_EQ(raw("spele.sag", "nauda"), "7");
}

struct NamelessCase {
    const char* line;
    const char* file;  // the file that must stay as it was, or not come to be
};

class NamelessTarget : public Values, public ::testing::WithParamInterface<NamelessCase> {};

// Existence and contents are taken after the "stop" run, so a file created by the run itself does
// not count against the line under test.
TEST_P(NamelessTarget, StoresNothing) {
    start();
    line("stop");  // the trace variable is reset on every run: let it be there already
    const bool existed = exists(GetParam().file);
    const std::string before = existed ? read(GetParam().file) : "";
    line(GetParam().line);
    ASSERT_EQ(exists(GetParam().file), existed) << GetParam().line;
    if (existed) {
        EXPECT_EQ(read(GetParam().file), before) << GetParam().line;
    }
}

// Each target lacks a usable file, section or key: a bare "#abc#", a token without a key, a
// section or key from the unset [NAV] (which reads ""), or the empty name "[]".
const NamelessCase namelessCases[] = {
    {"#abc#=5", "abc"},
    {"#galv_dat\\tikai#=7", "galv.dat"},
    {"#galv_dat\\sakums\\[NAV]#=1", "galv.dat"},
    {"#galv_dat\\[NAV]\\k#=1", "galv.dat"},
    {"[]=5", "spele.sag"},
};

INSTANTIATE_TEST_SUITE_P(Lines, NamelessTarget, ::testing::ValuesIn(namelessCases));

}  // namespace
