// The world view window itself: its design, mouse and keys, the save-and-quit panel, the load
// step and the closing steps.
#include "SKATS.h"

#include <exception>
#include <filesystem>

#include "FONS.h"
#include "INISprt.h"
#include "PT.h"
#include "files.h"
#include "pamati.h"
#include "picture.h"
#include "soma.h"

namespace {

const char* const kAskSave = "Saglabaht spehli?";
const char* const kAskName = "Saglabaht kah ... ?";
const char* const kAskEnd = "Beigt spehli?...";

}  // namespace

SKATS::SKATS() : Form("SKATS") {
    Caption = "Tuvolk";
    Width = viewWidth;
    Height = viewHeight;
    KeyPreview = true;
    MouseIcon = platform::OwnPicture("skats_kursors.png");
    Komandu_liste.Visible = false;
    designMessages();
    designDialogue();
    designMovies();
    designPanel();
}

void SKATS::designPanel() {
    jaanee.Move(8160, 7245, 3765, 1125);
    jaanee.Caption = kAskSave;
    jaanee.Visible = false;

    for (forms::Control* c : {static_cast<forms::Control*>(&Vieta), static_cast<forms::Control*>(&kaajaunu),
                              static_cast<forms::Control*>(&jaa), static_cast<forms::Control*>(&nee),
                              static_cast<forms::Control*>(&Line1), static_cast<forms::Control*>(&Line2),
                              static_cast<forms::Control*>(&Image1)})
        c->Container = &jaanee;

    Vieta.Move(240, 315, 3405, 405);
    Vieta.Text = "Saglabaat_te";
    Vieta.Visible = false;

    kaajaunu.Move(255, 765, 3375, 330);
    kaajaunu.Caption = "Saglabaht";
    kaajaunu.Visible = false;
    kaajaunu.Click = [this] { kaajaunu_Click(); };

    jaa.Move(270, 405, 1515, 315);
    jaa.Caption = "Jah";
    jaa.MouseIcon = platform::OwnPicture("jaanee_kursors.png");
    jaa.Click = [this] { jaa_Click(); };

    nee.Move(1965, 405, 1515, 315);
    nee.Caption = "Neh";
    nee.MouseIcon = jaa.MouseIcon;
    nee.Click = [this] { nee_Click(); };

    // The close cross: two lines under an empty picture area that takes the click.
    Line1.X1 = 3480; Line1.Y1 = 105; Line1.X2 = 3480 + 225; Line1.Y2 = 105 + 195;
    Line2.X1 = 3480 + 225; Line2.Y1 = 105; Line2.X2 = 3480; Line2.Y2 = 105 + 195;
    Image1.Move(3480, 105, 225, 195);
    Image1.Click = [this] { Image1_Click(); };

    // The panel lies over everything else on the window, its contents over the frame. The name
    // box shares its place with Yes and No and lies over them, so the typed name shows.
    jaanee.ZOrder(0);
    for (forms::Control* c : {static_cast<forms::Control*>(&jaa), static_cast<forms::Control*>(&nee),
                              static_cast<forms::Control*>(&Vieta), static_cast<forms::Control*>(&kaajaunu),
                              static_cast<forms::Control*>(&Line1), static_cast<forms::Control*>(&Line2),
                              static_cast<forms::Control*>(&Image1)})
        c->ZOrder(0);
}

void SKATS::Form_Load() {
    openMixer();
    if (!mixerOpen) return;
    paklaji.Visible = true;
    paklaji.BorderStyle = 0;
    Info.Caption = "";
    forms::the<soma>().Tinfo.Caption = "";
}

void SKATS::openBag() {
    soma& bag = forms::the<soma>();
    FONS& fons = forms::the<FONS>();
    bag.Width = Width;
    bag.Height = Height;
    bag.Left = Left;
    bag.Top = Top;
    bag.Picture = Picture;
    bag.rokaKreisah.Caption = fons.rokaKreisah.Caption;
    bag.rokaLabah.Caption = fons.rokaLabah.Caption;
    bag.iesk();
    bag.Show();
    bag.rokaKreisah.Caption = fons.rokaKreisah.Caption;
    bag.rokaLabah.Caption = fons.rokaLabah.Caption;
}

void SKATS::Form_KeyPress(int& KeyAscii) {
    switch (KeyAscii) {
        case '/':
        case 'z':
        case ' ':
        case 'i':
        case 's':
            openBag();
            break;
        case 'p':
            forms::the<PT>().showOver(*this);
            break;
        case forms::vbKeyEscape:
            if (!jaanee.Visible) {
                jaanee.Visible = true;
                Vieta.Visible = false;
                jaanee.Caption = kAskSave;
                IniBatch oneReplacement;
                WriteIni(pamati::saveFilePath, "ielaade", "index", pamati::indexFileName);
                forms::the<soma>().Sag();
                // A named save copies the save file: the character must be in it as it is now.
                forms::the<PT>().Sag();
            } else {
                kaajaunu.Visible = false;
                Vieta.Visible = false;
                jaanee.Visible = false;
                KeyPreview = true;
            }
            break;
        default:
            break;
    }
}

void SKATS::Form_KeyUp(int& KeyCode, int) {
    if (KeyCode == forms::vbKeyF1) {
        pamati::talkPartner = "Vilp";
        saakt_sarunu();
    }
}

void SKATS::Form_MouseDown(int Button, int, float, float) {
    FONS& fons = forms::the<FONS>();
    if (Button == forms::vbLeftButton) {
        fons.rokaKreisah.Font.bold = true;
        pamati::actingItem = fons.rokaKreisah.Caption;
    } else if (Button == forms::vbRightButton) {
        fons.rokaLabah.Font.bold = true;
        pamati::actingItem = fons.rokaLabah.Caption;
    }
    activeButton = Button;
}

void SKATS::Form_MouseUp(int Button, int, float X, float Y) {
    if (Button == forms::vbMiddleButton) {
        openBag();
        return;
    }
    FONS& fons = forms::the<FONS>();
    fons.rokaKreisah.Font.bold = false;
    fons.rokaLabah.Font.bold = false;
    clickX = pamati::WholeNumber(X);
    clickY = pamati::WholeNumber(Y);
    if (meklee()) Hvaloda();
}

// ---------------------------------------------------------------- the save-and-quit panel

void SKATS::recordView() {
    WriteIni(pamati::saveFilePath, "Viskas", "bilde",
             ReadIni(pamati::mainDataFilePath, pamati::activeView, "bilde", pamati::missingValue));
    WriteIni(pamati::saveFilePath, "Viskas", "skats", pamati::activeView);
}

bool SKATS::saveNameInFolder(std::string_view name) {
    for (unsigned char c : name)
        if (c < 32 || c == 127) return false;
    // A separator in front names the root, not the program folder.
    if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return false;
    // A ".." part or a drive leaves the folder.
    if (platform::programPath(name).empty()) return false;
    const std::size_t lastSeparator = name.find_last_of("/\\");
    if (lastSeparator == std::string_view::npos) return true;
    // The copy makes no folder: the one named must be there already, in any letter case.
    std::error_code error;
    return std::filesystem::is_directory(
        platform::resolvePath(platform::programPath(name.substr(0, lastSeparator))), error);
}

void SKATS::jaa_Click() {
    if (jaanee.Caption == kAskEnd) {
        // Quitting goes on past any error. The rename to the named save is left out: it could
        // only fail here, and where renaming replaces files it would move the save in use away.
        try {
            stopSKAN();
        } catch (const std::exception&) {
        }
        forms::End();
    }
    recordView();
    kaajaunu.Visible = true;
    Vieta.Visible = true;
    Vieta.SetFocus();
    KeyPreview = false;
    jaanee.Caption = kAskName;
}

void SKATS::nee_Click() {
    if (jaanee.Caption == kAskEnd) {
        jaanee.Visible = false;
        KeyPreview = true;
        return;
    }
    stopSKAN();
    jaanee.Visible = false;
    forms::End();
}

void SKATS::kaajaunu_Click() {
    if (!Vieta.Visible) {
        Vieta.Visible = true;
        Vieta.SetFocus();
        jaanee.Caption = kAskName;
        return;
    }
    // The name comes from the player: only a file in the program folder or a folder already in
    // it will do, and a failed copy leaves the panel open to try again.
    const std::string name = Vieta.Text;
    if (!saveNameInFolder(name)) {
        forms::MsgBox("Nederiigs nosaukums! Ieraksti faila vaardu, pirms taa var buut speeles mapee esosha mape; "
                      "bez \"..\" un bez diska vai saknes.",
                      forms::vbExclamation, "Tuvolk");
        Vieta.SetFocus();  // the press on Save took it; the player types the name again
        return;
    }
    if (!platform::copyFile(pamati::saveFilePath, platform::programPath(name + ".sag"))) {
        forms::MsgBox("Neizdevaas saglabaat spehli kah \"" + name + ".sag\"!", forms::vbExclamation, "Tuvolk");
        Vieta.SetFocus();
        return;
    }
    Vieta.Visible = false;
    jaanee.Caption = kAskEnd;
    kaajaunu.Visible = false;
    jaa.Visible = true;
    nee.Visible = true;
}

void SKATS::Image1_Click() {
    jaanee.Visible = false;
    KeyPreview = true;
}

// ---------------------------------------------------------------- closing

void SKATS::Form_QueryUnload(int&, int) {
    // The installation's own batch file, run directly and not waited for; none, nothing runs.
    platform::startProgram(platform::resolvePath("stopsnd.bat"));
}

void SKATS::Form_Unload(int&) {
    SKAN(platform::programPath("kl.wav"));
    IniBatch oneReplacement;  // the view, the hands, the bag and the character as one save
    recordView();
    FONS& fons = forms::the<FONS>();
    WriteIni(pamati::saveFilePath, "Stringi", "rokapalabi", fons.rokaLabah.Caption);
    WriteIni(pamati::saveFilePath, "Stringi", "rokapakreisi", fons.rokaKreisah.Caption);
    forms::the<soma>().Sag();
    forms::the<PT>().Sag();
}

void SKATS::Form_Terminate() { recordView(); }
