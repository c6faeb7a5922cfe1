// The sheet's help texts, the name entry and the sheet's clock.
#include <string>

#include "PT.h"

namespace {

// Pairs a PT label with its help text through a pointer to member, so the tables below are built
// without any sheet instance and wireHelp reaches each instance's own label with this->*label.
struct HelpText {
    forms::Label PT::*label;
    const char* text;
};

// Shown while the mouse moves over a point label.
const HelpText kHoverTexts[] = {
    {&PT::Spehks,
     "Tas rahda tavu fizisko, arih garihgo - gribasspehku, spehku, izturihbu, veselihgumu "
     "utt.. Shis spehks noteiks cik spehcihgs buhs tavs sitiens, cik ilgah laikah tu "
     "atveseljosies pilnihbah, cik veikli tu varehsi rihkoties ar smagiem (ljoti smagiem) "
     "ierochiem, cik daudz tu varehsi panest savah somah, cik ilgi varehsi iztikt neehdis."},
    {&PT::Veiklihba,
     "Tah ir tava veiklihba - tah rahda cik ahtrs tu esi, cik ashs reakcijas zinjah, cik "
     "strauji spehj mainiht kustihbas virzienu, cik brihvi tu apejies ar ierochiem, "
     "visahdiem instrumentiem utt.. Veiklihba ir svarihga gan kaujah (lai paspehtu uzbrukt "
     "pirms to izdara tavs pretinieks), kah arih daudzahs profesijahs (meistars vai zaglis "
     "bez veiklihbas nav nemaz iedomahjams). Veiklihba arih parahda personahzha spehju "
     "darboties neizraisot skalju troksni. "},
    {&PT::Manjas,
     "Manjas ir treshah galvenah raksturihpashihba. Tah rahda cilvehka (vai citas buhtnes) "
     "uztveres spehju un kvalitahti, attiecina gan uz dzirdi, gan uz redzi, gan uz tausti, "
     "gan daudzahm citahm jomahm, kuras var buht svarihgas shajah spehleh. Tad vehl "
     "obligahti jahpiemin tas, ka manjas nosaka vehl tahdu lietu, kah precizitahte, kas ir "
     "svarihga gan KARSh (trahpiht kahdam), gan dzihveh - lai redzehtu, pareizi novehrtehtu "
     "situahciju un zinahtu, kur ko dariht."},
    {&PT::Iespaidihgums,
     "Iespaids ir tava ahrehjah ihpashihba - tavs izskats, tava uzvedihba, tavs iespaids, "
     "ko tu atstahj uz citiem. iespaids ir svarihgs aktierim, tas arih mehdz palihdzeht "
     "atrisinaht konfliktsituahcijas bez kaujas."},
    {&PT::Prasmihgums,
     "Prasmihgums. Buhtihbah tahs ir tavas zinahshanas, iemanjas. Prasmihgums nosaka tavas "
     "spehjas apguht ne-kara prasmes (ihstenihbah dazhas arih kara prasmes) - cik punktus "
     "(prasmes) tu sanjem par noteiktu daudzumu pieredzes (teiksim 100)."},
    {&PT::Rokas,
     "Tah ir tava duhru cihnju prasme - cik veikli tu mahki skaldiht pretiniekus brunjojies "
     "tikai ar kailahm rokahm, cimdiem, nazhiem vai citu pavisam tuva attahluma ieroci. Jo "
     "augstahks lihmenis, jo shis uzbrukums ir nopietnahks."},
    {&PT::Shaujamie,
     "Viss jau ir labi tuvKARSh, tachu zinahtne iet uz priekshu un ir atrasti jauni veidi "
     "kah notriekt pretinieku no kahjahm, dazhreiz pat no liela attahluma. Tah ir tava "
     "prasme apieties ar shiem tahldarbihbas (lai gan tie ljoti labi darbojas arih "
     "tuvKARSh) ierochiem - ahtrums, precizitahte utt."},
    {&PT::Vahle,
     "Tah ir tava prasme apieties ar vahli, nuhju, cirvi, ahmuru, ahvu u.c. lihdzihgiem "
     "tuvKARSs ierochiem. Jo lihmenis augstahks, jo sitiens iespaidihgahks, spehcihgahks, "
     "pretiniekam bihstamahks, lielahka iespehjamihba nogahzt pretinieku, nogurdinaht to "
     "utt."},
    {&PT::Zobens,
     "Tah ir tava prasme apieties ar zobeniem. Jo tah augstahka, jo uzbrukums ir "
     "efektihvahks (lielahka iespehjamihba, ka trahpihsi, ka izdosies 'lieliskais sitiens' "
     "utt.), jo tu esi iespaidihgahks, jo vairahk problehmu ar savu uzbrukumu tu sagahdah "
     "savam pretiniekam."},
    {&PT::Pavahrs,
     "Pavahrs spehj gan izdzihvot tuksnesih, gan piepelnihties, gatavojot ehdienu. Shih "
     "prasme nosaka kahdus(cik sarezhgjihtus, izsmalcinahtus) un cik veiksmihgi(ar mazahku "
     "skaitu kljuhdahm, izejvielu izshkjieshanu)ehdienus tu gatavosi ehst."},
    {&PT::Meistars,
     "Meistara prasme dod iespehju brihvi orientehties dazhahdahs dabas zinahtnju nozarehs, "
     "jo ihpashi - mehahnikah. Tah arih dod iespehju kaut ko salabot, ja tas ir saluhzis, "
     "reizehm meistars var atmuhkjeht kahdu slehdzeni vai izgatavot kahdu ierihci."},
    {&PT::Aktieris,
     "Aktiera prasme ir cieshi saistihta ar sevis pasniegshanas mahkslu, tahdehlj labs "
     "aktieris spehj ne tikai izlikties, tehlot, spehleht lomu, bet arih veiksmihgi "
     "tirgoties (t.i. - lehtahk nopirkt, dahrgahk pahrdot). Shih prasme ir ahrehjah "
     "izskata, veiklas mehles un iekshehjah sharma apvienojums."},
    {&PT::Juhrnieks,
     "Juhrnieks ir celjotahjs, tikai juhrah. Shih prasme dod spehju tev izprast juhrnieka "
     "amatu un vajadzihbas gadihjumah visas shihs savas zinahhsanas praktiski izmantot (tas "
     "attiecas gan uz peldehshanu, gan uz laivas stuhrehshanu, gan kartes lasihshanu). "},
    {&PT::Sportists,
     "Prasme, kas ietekmeh tavu veselihbas stahvokli. Jo labahks sportists esi, jo "
     "1)ahtrahk atveseljojies;2)esi izturihgahks;3)reizehm attihsties ahtrahk nekah "
     "nesportists."},
    {&PT::Zaglis,
     "Shih ir zaglja prasme. Tah rahda, cik labs esi 1)zagshanah, laupihshanah;2)durvju "
     "atlauzshanah, atmuhkjehshanah;3)lavihshanahs mahkslah. Jebkuru no shihm prasmehm var "
     "izmantot arih nepahrkahpjot likumu, lavihshanahs ir ihpashi noderihga gadihjumah, ja "
     "draud sakjershanahs ar spehcihgahku pretinieku."},
    {&PT::Ahrsts,
     "Ahrsts ir inteligjents cilvehks, lai kljuhtu par ahrstu, daudz un cihtihgi jahmahcahs "
     "un jahstrahdah. Toties, kad prasme apguhta, paveras lieliskas tahs praktiskas "
     "izmantoshanas iespehjas - no vieglu ievainojumu veiklas sadziedehshanas lihdz pat "
     "narkozes lihdzeklju izmantoshanai kaujah."},
    {&PT::Celjotahjs,
     "Shih prasme attiecas uz tiem nenogurdinahmajiem piedzihvojumu meklehtahjiem, kuriem "
     "dehka ir sinonihms vahrdam dzihve, kas savukahrt lielahkoties saistahs ar vahrdu "
     "celjsh. Celjotahja prasme ir prasme paziht pasauli, zinaht gjeograhfiju, to izprast, "
     "praktiski izmantot. Rezultahtah - ahtrahka un mazahk nogurdinosha celjoshana, mazahka "
     "iespehja apmaldihties, samazinahs arih varbuhtihba nejaushi uzdurties briesmahm."},
};

// Shown while the mouse moves over the name box. Double-clicking the box, handled by
// Vahrds_DblClick, is what confirms the name.
const char* const kNameBoxText =
    "Bet te ir jahbuht tavam vahrdam, lai apstiprinahtu - dubultklikhkjis uz teksta.";

// Shown when a label is clicked.
const HelpText kClickTexts[] = {
    {&PT::Atveseljoshanahs,
     "Tas rahda, par cik tu atveseljojies noteiktah laika periodah. To iespaido - "
     "1)spehks;2)izsalkums;3)sportista prasme."},
    {&PT::Veselums,
     "Tah ir tava veselihba - 100 ir lielahkah vehrtihba, ja tavs spehks ir izteikti zems "
     "(0 vai 1), tad arih pilnihgi vesels tu nemehdz buht (max - 80 vai 90)"},
    {&PT::Izsalkums,
     "Tas ir rahdihtahjs, kuram derehtu laiku pa laikam pievehrst uzmanihbu - ja izsalkums "
     "pietuvinahs skaitlim 13, tad tev samazinahs dzihvihbu maksimums, spehki (tu "
     "nogursti), arih samazinahs atveseljoshanahs dalja, pie 25 tu zaudeh samanju. Derehtu "
     "ieehst shad tad kaut ko."},
    {&PT::Nogurums,
     "Shis te rahda to cik ljoti tu esi noguris. Tavs noguruma lihmenis (jo augstahks "
     "rahdihtahjs, jo tu vairahk esi noguris) iespaido tavas lielahs ihpashihbas, dzihvihbu "
     "skaitu. Lielahkah vehrtihba - 25."},
    {&PT::Pieredze,
     "Tah ir tava pieredze, to tu vari izmantot savu prasmju poaaugstinahshanai."},
    {&PT::FizSag,
     "Tas ir tavs treninjsh fiziskajah jomah, to tu vari izmantot kara prasmju celshanai."},
    {&PT::Skaistums,
     "Tas ir rahdihtahjs, kas raksturo citu buhtnju reakciju, attieksmi pret tevi - cik "
     "smuks, vai cik jauks tu esi vinju izpratneh. (pilnihgi droshi, ka akapuku zemehs tu "
     "mnekljuuhsi par vietehjah mehroga sekssimbolu). Sho rahdihtahju ietekmeh arih tava "
     "reputahcija - jo tu riebihgahks, jo biezhahk rauj laukah ieroci bez vajadzihbas, jo "
     "sliktahka pret tevi attieksme. Vislabahkah ir 255, pamatah ir bahzheta iespaidihguma "
     "+ apgjehrbs + uzvedihba."},
    {&PT::VARnevar,
     "Shis burts rahda, vai var vai nevar mainiht rahdihtahjus. Ja tas ir V, tad var, ja N, "
     "tad nevar."},
    {&PT::Datums,
     "Tu vispahr shaubies, vai kahda no vietehjo ciltihm vispahr pazihst tahdu jehdzienu "
     "kah 'kalendahrs'. Cik esi novehrojis, saule te nekad nenoriet, attiecihgi nav nekahda "
     "perioda, ko njemt par laika sistehmas vienihbu. Tahdehlj, vadoties pehc sava "
     "pulkstenja, tu pienjem Zemes laiku kah vienihbu sistehmu. Tu sahki savu celjojumu ar "
     "lehcienu cauri portahlam 2001.gada 3.aprihlih, plkst. 11.05 pehc vietehjah laika."},
};

// The time follows this text, then a full stop.
const char* const kClockText =
    "Tas ir tavs pulkstenis. Kopsh tu te nokljuvi, neesi manihjis, ka te eksistehtu kaut "
    "cik jehdzihga laika sistehma, tahpehc pahrreguleht pulksteni nav bijis jehgas un shis "
    "vehljoprojahm rahda Rihgas laiku. Ja nemaldos, tas rahda ";

// Two digits for hours, minutes, days and months.
std::string twoDigits(int value) { return (value <= 9 ? "0" : "") + std::to_string(value); }

}  // namespace

// Lays out the clock and date at the bottom left of the sheet. Only the two static captions are
// set here; Laiks and Datums get their text from the first Laika_Vecis tick.
void PT::designClock() {
    Laiks.Move(1200, 5775, 1140, 240);
    Datums.Move(1200, 6075, 1215, 240);
    Label1.Move(240, 5745, 900, 240);
    Label2.Move(240, 6075, 900, 240);
    Label1.Caption = "Laiks:";
    Label2.Caption = "Datums:";
    // All four labels get the same font, colour and back style, so each caption and its value read
    // as one line.
    for (forms::Label* l : {&Laiks, &Datums, &Label1, &Label2}) {
        l->Font.name = "OCR A Extended";
        l->ForeColor = 0x004000;  // dark green
        l->BackStyle = 0;
    }
}

// Connects the help texts and the name and clock events. Point labels get a MouseMove text here
// and a MouseDown from wireEvents; these are separate events, so neither replaces the other. Laiks
// has its own handler instead of a table entry because its text ends with the current time.
void PT::wireHelp() {
    for (const HelpText& h : kHoverTexts) {
        // The pointer into the static table is captured, not the loop variable. The string lives
        // for the whole program, so the handler can show it at any later time.
        const char* text = h.text;
        (this->*h.label).MouseMove = [this, text](int, int, float, float) { INFO.Text = text; };
    }
    Vahrds.MouseMove = [this](int, int, float, float) { INFO.Text = kNameBoxText; };
    // Labels that hold no points explain themselves on Click instead of on hover.
    for (const HelpText& h : kClickTexts) {
        const char* text = h.text;
        (this->*h.label).Click = [this, text] { INFO.Text = text; };
    }
    Laiks.Click = [this] { laiks_Click(); };
    Vahrds.DblClick = [this] { Vahrds_DblClick(); };
    // Each timer tick moves the sheet's clock forward by one minute.
    Laika_Vecis.OnTimer = [this] { Laika_Vecis_Timer(); };
}

// With KeyPreview set in design, the sheet sees every key first and passes it on so INFO can
// scroll. When INFO has the focus it is skipped, because the focused box scrolls itself and would
// otherwise scroll twice.
void PT::Form_KeyDown(int& KeyCode, int) {
    if (focused() != &INFO) INFO.ScrollKey(KeyCode);  // the focused box scrolls itself
}

// The time is whatever Laiks last showed, for example "09.05", giving a text ending in "rahda
// 09.05.".
void PT::laiks_Click() { INFO.Text = kClockText + Laiks.Caption + "."; }

// Confirming hides and disables the box and copies its text to lblVahrds, which lies under it.
// From then on Form_KeyPress no longer counts a typed "p" as part of the name, because typingName
// needs the box visible and enabled, so "p" hides the sheet.
void PT::Vahrds_DblClick() {
    Vahrds.Enabled = false;
    Vahrds.Visible = false;
    lblVahrds.Caption = Vahrds.Text;
}

// Carries minute into hour, hour into day, day into month and month into year. The checks run in
// that order, so one tick can carry through every field. For example, hour 23, minute 59, day 29,
// month 11 becomes all zeros with the year one higher.
void PT::Laika_Vecis_Timer() {
    ++clockMinute;
    if (clockMinute >= 60) {
        ++clockHour;
        clockMinute = 0;
    }
    if (clockHour >= 24) {
        ++clockDay;
        clockHour = 0;
    }
    // Days and months count from 0 after a carry.
    if (clockDay >= 30) {
        // A day count of 30 means the month is over, so days run from 0 to 29 and never reach 30
        // on screen.
        ++clockMonth;
        clockDay = 0;
    }
    // Months likewise run from 0 to 11; 12 carries into the year.
    if (clockMonth >= 12) {
        ++clockYear;
        clockMonth = 0;
    }
    // Each field is padded to two digits, e.g. hour 9 and minute 5 give "09.05".
    Laiks.Caption = twoDigits(clockHour) + "." + twoDigits(clockMinute);
    // The date puts the day before the month: year 2001, day 3, month 4 shows "2001.03.04". The
    // year is not padded.
    Datums.Caption = std::to_string(clockYear) + "." + twoDigits(clockDay) + "." + twoDigits(clockMonth);
}
