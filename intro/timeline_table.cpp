// The timetable of the show, second by second. Lines that only name a role in the story are
// our own wording; the places, fonts and fades are the show's.
#include <algorithm>

#include "canvas.h"
#include "timeline.h"

namespace intro {

namespace {

// Each helper fills a StepAction positionally: first the op, then up to three ints, a text, then a
// scale. Members not listed keep their defaults. This one puts the picture number in the first int
// slot.
constexpr StepAction picture(int n) { return {StepOp::Picture, n}; }
// The text is the first argument but is stored in the fifth slot, after x in the second, y in the
// third and a zero in the fourth.
constexpr StepAction darkText(const char* t, int x, int y) { return {StepOp::DarkText, x, y, 0, t}; }
// Same layout as darkText; only the op differs.
constexpr StepAction lightText(const char* t, int x, int y) { return {StepOp::LightText, x, y, 0, t}; }
constexpr StepAction fadeOut() { return {StepOp::FadeOut}; }
// The value is stored as given, sign included: the table passes steps(1), steps(-2), steps(0) and
// steps(4).
constexpr StepAction steps(int k) { return {StepOp::Steps, k}; }
constexpr StepAction channels(int c) { return {StepOp::Channels, c}; }
constexpr StepAction clouds() { return {StepOp::Clouds}; }
// Three ints in call order (image, x, speed) and no text; for example, figure(3, 120, 21) at
// second 1055.
constexpr StepAction figure(int image, int x, int speed) { return {StepOp::Figure, image, x, speed}; }
// The file name goes in the text slot and the three ints are zero; open below has the same layout
// and differs only by op.
constexpr StepAction track(const char* f) { return {StepOp::Track, 0, 0, 0, f}; }
constexpr StepAction open(const char* f) { return {StepOp::Open, 0, 0, 0, f}; }
constexpr StepAction size(int n) { return {StepOp::Size, n}; }
// The flag is stored as 1 or 0 in the first int slot, as in italic and logoFadeInRising.
constexpr StepAction bold(bool on) { return {StepOp::Bold, on ? 1 : 0}; }
constexpr StepAction italic(bool on) { return {StepOp::Italic, on ? 1 : 0}; }
// Only the text is set, with no position; the table pairs it with textX and textY where a position
// is wanted, as at second 1012.
constexpr StepAction showText(const char* t) { return {StepOp::SetShowText, 0, 0, 0, t}; }
constexpr StepAction textX(int x) { return {StepOp::SetTextX, x}; }
constexpr StepAction textY(int y) { return {StepOp::SetTextY, y}; }
// The modes the table uses are 0, 1 and 2.
constexpr StepAction textMode(int m) { return {StepOp::SetTextMode, m}; }
// This is the only helper that fills the last slot; the text slot before it must be given, so it
// is set to an empty string.
constexpr StepAction pictureScale(double s) { return {StepOp::SetPictureScale, 0, 0, 0, "", s}; }
// The colour is cast to int to fit the first int slot, for example clWhite at second 995.
constexpr StepAction backColor(TColor c) { return {StepOp::SetBackColor, static_cast<int>(c)}; }
// The value is stored unchecked; the table passes 257 at second 995.
constexpr StepAction logoFadeOut(int v) { return {StepOp::SetLogoFadeOut, v}; }
constexpr StepAction logoImage(int i) { return {StepOp::SetLogoImage, i}; }
constexpr StepAction logoFadeIn(int v) { return {StepOp::SetLogoFadeIn, v}; }
constexpr StepAction logoFadeInRising(bool on) { return {StepOp::SetLogoFadeInRising, on ? 1 : 0}; }
// The name goes in the text slot like the text helpers', so an action carries one string at most.
constexpr StepAction fontName(const char* n) { return {StepOp::SetFontName, 0, 0, 0, n}; }
// loopWave(0) at second 1041 is matched by stopWave(0) at 1213; both carry the index in the first
// int slot.
constexpr StepAction loopWave(int i) { return {StepOp::LoopWave, i}; }
constexpr StepAction stopWave(int i) { return {StepOp::StopWave, i}; }
constexpr StepAction hideClouds() { return {StepOp::HideClouds}; }
// Used once, in the last entry, at LastSecond.
constexpr StepAction closeWindow() { return {StepOp::Close}; }

// StepOf finds entries by binary search, so the seconds must rise from entry to entry, as they do
// up to 1395; LastSecond must exceed 1395 to keep that order. A second listed twice would have
// only its first entry found. Actions within an entry keep the order written, and a second with no
// entry yields no actions.
const std::vector<TimelineEntry> kTable{
    // The opening story.
    {1, {picture(24)}},
    {2, {darkText("Rihga, 2000.gada 17.aprihlis", 343, 286), bold(true), size(11)}},
    {5, {fadeOut()}},
    {7, {size(9), bold(false), italic(true),
         darkText("Vecie draugi Mikus un Ansis tajah vakarah iegahja pie Valtera..", 110, 250)}},
    {13, {showText("..jo vinjsh tos uzaicinahja, sacihdams, ka ir kas svarihgs"), textX(250)}},
    {15, {fadeOut()}},
    {20, {italic(false), picture(-1), textX(520), textY(540), steps(1),
          showText("Latvieshu piedzihvojumu datorspehle"), pictureScale(1.0), textMode(1), channels(0)}},
    {25, {steps(-2)}},
    // The story pictures.
    {34, {picture(0)}},
    {43, {picture(1)}},
    {50, {picture(2)}},
    {78, {picture(3)}},
    {157, {picture(4)}},
    {192, {picture(5)}},
    {309, {picture(6)}},
    {373, {picture(7)}},
    {384, {picture(8)}},
    {389, {picture(9)}},
    {425, {picture(10)}},
    {464, {picture(11)}},
    {469, {picture(12)}},
    {490, {picture(14)}},
    {505, {picture(16)}},
    {519, {picture(13)}},
    {578, {picture(10)}},
    {623, {picture(17)}},
    {634, {picture(18)}},
    {672, {picture(19)}},
    {737, {picture(20)}},
    {760, {picture(21)}},
    {814, {picture(22)}},
    {917, {picture(23)}},
    // The credits.
    {994, {track("skana\\s2.mp3")}},
    {995, {textMode(2), backColor(clWhite), steps(-3), picture(-1), channels(255), logoFadeOut(257),
           logoImage(0)}},
    {1012, {steps(1), showText("Tuvolk komanda piedahvah"), textX(340), textY(300), textMode(1)}},
    {1017, {picture(25)}},
    {1018, {steps(-2)}},
    {1021, {picture(25), logoImage(1), logoFadeInRising(true), logoFadeIn(2), steps(0), clouds()}},
    {1032, {fontName("OCR A Extended"), showText("Animation free adventure in a strange world"), steps(-2),
            textX(398), textY(238), textMode(0), channels(255)}},
    {1041, {loopWave(0)}},
    {1043, {steps(4)}},
    {1045, {logoFadeIn(250), logoImage(1), logoFadeInRising(false), picture(25)}},
    {1048, {picture(25), open("skana\\k1.mp3")}},
    {1055, {figure(3, 120, 21), picture(25)}},
    {1057, {bold(true), size(9), fontName("OCR A Extended"), showText("Autori: shih projekta izstrahdahtaji"), steps(-2),
            textX(288), textY(286), textMode(0), channels(255), clouds()}},
    {1062, {steps(2)}},
    {1064, {picture(25)}},
    {1065, {darkText("Zihmehjumi un skanjas: projekta mahkslinieki", 128, 286)}},
    {1072, {fadeOut()}},
    {1074, {darkText("Vadihba: projekta komanda", 303, 286)}},
    {1079, {fadeOut()}},
    {1080, {track("skana\\k2.mp3")}},
    {1081, {darkText("Paldies par palihdzihbu sakam sheit minehtajiem:", 150, 286), size(8),
            bold(false), italic(true), clouds()}},
    {1083, {figure(5, 290, 24)}},
    {1086, {fadeOut()}},
    {1089, {darkText("Gjimenehm - par pacietihbu un karstu tehju garajos vakaros", 121, 286), size(9)}},
    {1094, {fadeOut()}},
    {1096, {darkText("Zihmehtajiem - par vecajiem zihmehjumiem, ko atdeva bez kaulehshanahs",
                     76, 286),
            size(9)}},
    {1101, {fadeOut()}},
    {1103, {darkText("Stahstniekiem - par balsi, ko vinji aizdeva stahstam", 145, 286)}},
    {1108, {fadeOut()}},
    {1110, {darkText("Draugiem - par datoru, kas izturehja visu", 150, 286)}},
    {1115, {fadeOut()}},
    {1118, {darkText("Ciema bibliotehkai - par kluso stuhri un gaismu, kad mahjahs tas nebija", 75, 286)}},
    {1123, {fadeOut()}},
    {1126, {darkText("Spehli pirmie izmehginahja:", 150, 286), clouds(), size(8), italic(false)}},
    {1131, {fadeOut()}},
    {1134, {darkText("Draugi no skolas", 175, 286), size(9), track("skana\\k3.mp3")}},
    {1136, {figure(7, 190, 23)}},
    {1138, {showText("Kaiminji"), textX(302)}},
    {1140, {showText("Kolehgji")}},
    {1142, {showText("Brahlji un mahsas")}},
    {1144, {showText("Kursa biedri")}},
    {1146, {showText("Projekta lasihtaji")}},
    {1148, {textX(210), showText("..un visi, kas atrada kljuhdas, ko mehs paslehpahm")}},
    {1150, {fadeOut()}},
    {1155, {track("skana\\k4.mp3"), darkText("Nekahdu paldies:", 250, 286), clouds(), size(8), italic(true)}},
    {1158, {figure(9, 250, 25)}},
    {1160, {fadeOut()}},
    {1163, {size(9), darkText("Strahvas pahrtraukumiem", 230, 286)}},
    {1168, {fadeOut()}},
    {1171, {darkText("Vecajam disku dzinim, kas aizveda sev lihdzi pusi no pirmahs nodaljas", 56, 286), size(8)}},
    {1176, {fadeOut()}},
    {1181, {darkText("Kaiminju sunim, kas rehja tieshi tad, kad ierakstihjahm balsis", 64, 286)}},
    {1186, {fadeOut()}},
    {1188, {track("skana\\k5.mp3")}},
    {1189, {darkText("Ihpashs paldies:", 280, 286), size(9), clouds(), open("skana\\k5.mp3")}},
    {1191, {figure(5, 350, 26)}},
    {1194, {showText("visiem, kas sagaidihja beigas"), textX(230), textY(286)}},
    {1198, {fadeOut()}},
    {1201, {darkText("Paldies, ka skatihjahties! Tagad stahsts turpinahs - un tas ir tikai pats sahkums..",
                     25, 286)}},
    {1206, {fadeOut()}},
    {1209, {track("skana\\k2.mp3")}},
    {1212, {figure(4, 250, 26)}},
    // The closing story.
    {1213, {picture(-1), open("skana\\b1.mp3"), hideClouds(), stopWave(0)}},
    {1217, {lightText("...Mikum pehkshni satumsa acis, un vinjsh lidoja kaut kur tumsah...", 60, 500)}},
    {1223, {fadeOut()}},
    {1225, {lightText("...tad viss beidzahs, un vinjsh sajuta, ka guhl uz kaut kah cieta..", 110, 490)}},
    {1230, {fadeOut()}},
    {1232, {lightText("...tikai vinjsh sajuta, ka.. ka kaut kas nav labi ar vinja galvu..", 112, 487),
            open("skana\\s4.mp3")}},
    {1237, {fadeOut()}},
    {1254, {lightText("...tah vinji strihdehjahs vehl ~5 minuhtes...", 350, 286)}},
    {1260, {fadeOut()}},
    {1270, {lightText("...to pahrbaudiht var tikai vienah veidah..", 300, 487)}},
    {1275, {fadeOut()}},
    {1284, {lightText("..un vinju gaidihja nepatihkams pahrsteigums..", 353, 286)}},
    {1289, {fadeOut()}},
    {1304, {size(8), lightText("...tas pats bija jahatbild arih uz jautahjumu \"Kur mehs esam?\" - un atbilde "
                               "bija tah pati...",
                               20, 286)}},
    {1309, {fadeOut(), size(9)}},
    {1334, {size(8), lightText("...normahli cilvehki mehra visu ar iedomahtu balsu palihdzihbu, kas runah "
                               "vinju galvahs...",
                               32, 286)}},
    {1340, {fadeOut(), size(9)}},
    {1360, {lightText("...\"es kontrolehju visu\", vinjsh teica..", 350, 286)}},
    {1365, {fadeOut()}},
    {1376, {lightText("...savas varas apzinahshanahs vienmehr ir patihkama..", 350, 286)}},
    {1381, {fadeOut()}},
    {1390, {lightText("...bet 2x nepatihkamahk ir konstateht, ka kahds var atnjemt tev sho varu...", 280, 286)}},
    {1395, {fadeOut()}},
    {LastSecond, {closeWindow()}},
};

}  // namespace

// Hands out a reference to the one table kTable, so callers see the same entries StepOf searches
// and copy nothing.
const std::vector<TimelineEntry>& TimelineTable() { return kTable; }

// Returns the actions listed for exactly this second, as a view of the table's own vector, which
// as a namespace-scope object lives until the program ends; otherwise returns an empty span.
std::span<const StepAction> StepOf(int second) {
    // lower_bound gives the first entry whose second is not below the one asked for: for 3 it
    // lands on the entry at 5, and for 5 on that same entry.
    auto it = std::lower_bound(kTable.begin(), kTable.end(), second,
                               [](const TimelineEntry& e, int s) { return e.second < s; });
    // Both tests are needed: the end test covers a second past the last entry, and the compare
    // covers one between entries, such as 3, which got the entry at 5 and so yields nothing.
    if (it == kTable.end() || it->second != second) return {};
    return it->actions;
}

}  // namespace intro
