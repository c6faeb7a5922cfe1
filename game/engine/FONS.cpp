#include "FONS.h"

#include <stdexcept>

#include "INISprt.h"
#include "PT.h"
#include "SKATS.h"
#include "files.h"
#include "pamati.h"
#include "picture.h"
#include "soma.h"
#include "world_check.h"

using forms::the;

namespace {

// The bag, the hands and the character as the action left them, each only when it changed.
void saveWhatTheActionChanged() noexcept {
    try {
        if (soma* bag = forms::loaded<soma>()) bag->saveIfChanged();
        if (PT* character = forms::loaded<PT>()) character->saveIfChanged();
    } catch (const std::exception&) {
        // Out of memory while writing: the values stay as the disk had them, as for a full disk.
    }
}

}  // namespace

FONS::FONS() : Form("FONS") {
    Caption = "Tuvolk";
    Width = designWidth;
    Height = designHeight;
    BackColor = 0x000000;
    // The frame is the program's own art; a build without it just shows the colour.
    Picture = platform::OwnPicture("fons.png");

    for (forms::Label* hand : {&rokaKreisah, &rokaLabah}) {
        hand->Caption = "nekas";
        hand->ForeColor = 0x00FFFF;  // yellow
        hand->BackStyle = 0;
        hand->Font.name = "OCR A Extended";
    }
    rokaKreisah.Move(120, 8685, 6525, 315);
    rokaLabah.Move(5880, 8655, 6045, 315);
    rokaKreisah.Click = [this] { rokaKreisah_Click(); };
    rokaLabah.Click = [this] { rokaLabah_Click(); };
}

void FONS::measureScreen() {
    const auto& app = forms::Application::instance();
    screenHeight = pamati::WholeNumber(app.screenHeight);
    screenWidth = pamati::WholeNumber(app.screenWidth);
}

// A container, the market or a fight lying over the world view stays in front of it until its
// own Back: only this window goes behind them all.
void FONS::placeWorldView() {
    SKATS& skats = the<SKATS>();
    skats.Left = Left;
    skats.Top = Top + 200;
    if (!SKATS::screenWithHandsOpen()) skats.ZOrder(0);
    ZOrder(1);
    skats.Visible = true;
}

void FONS::Form_Load() {
    // Every player action is one change on the disk: a click with the view it enters, that
    // view's record and its entry script, a deal, a Back, a key, a timer tick, and with them
    // what the action did to the bag, the hands and the character. Before a message box waits
    // for the player, what the action did so far goes out, so a kill meanwhile loses none of it.
    auto& app = forms::Application::instance();
    app.aroundEvent = [](const std::function<void()>& event) {
        IniBatch oneChange;
        struct AtTheEnd {
            // Also when the action ends the program at once or fails: its other writes go out.
            ~AtTheEnd() { saveWhatTheActionChanged(); }
        } atTheEnd;
        event();
    };
    app.beforePlayerWait = [] {
        saveWhatTheActionChanged();
        IniBatch::writeOutNow();
    };

    pamati::readingSpeed = pamati::LenientWholeNumber(ReadIni("config.tvk", "uzstaad", "Vlas", "100"));
    measureScreen();

    SKATS& skats = the<SKATS>();
    skats.Show();
    Top = pamati::WholeNumber(pamati::RoundHalfEven((screenHeight - Height) / 2.0));
    Left = pamati::WholeNumber(pamati::RoundHalfEven((screenWidth - Width) / 2.0));
    Width = skats.Width;
    placeWorldView();

    // The files the index names stay in the program folder: a name that leads out names none.
    using platform::programPath;
    pamati::indexFileName = ReadIni(programPath("index.tvk"), "index", "index", pamati::missingValue);
    const std::string indexFile = programPath(pamati::indexFileName);
    pamati::saveFilePath = programPath(ReadIni(indexFile, "current", "sinifile", "sinifile") + ".sag");
    pamati::creaturesFilePath = programPath(ReadIni(indexFile, "index", "buut_dat", pamati::missingValue));
    pamati::chestsFilePath = programPath(ReadIni(indexFile, "index", "kast_dat", pamati::missingValue));
    pamati::dialogueFilePath = programPath(ReadIni(indexFile, "index", "runas_dat", pamati::missingValue));
    pamati::mainDataFilePath = programPath(ReadIni(indexFile, "index", "galv_dat", pamati::missingValue));
    pamati::saveCopyFilePath = pamati::saveFilePath;
    pamati::itemsFilePath = programPath(ReadIni(indexFile, "index", "prieks", pamati::missingValue));
    const std::string startView = ReadIni(indexFile, "index", "skats", pamati::missingValue);
    pamati::requestedView = ReadIni(pamati::saveFilePath, "Viskas", "skats", startView);

    try {
        skats.uzskats();
    } catch (const platform::PictureError&) {
        // A world that is not there fails here; say which of its files is missing.
        if (const std::string missing = missingWorldPart(pamati::requestedView, startView); !missing.empty())
            throw std::runtime_error(missing);
        throw;
    }
    if (pamati::requestedView != startView) skats.SkatLaade(startView);

    rokaKreisah.Caption = ReadIni(pamati::saveFilePath, "Stringi", "rokapakreisi", "nekas");
    rokaLabah.Caption = ReadIni(pamati::saveFilePath, "Stringi", "rokapalabi", "nekas");
    if (ReadIni(pamati::saveFilePath, "vispar", "nauda", "").empty())
        WriteIni(pamati::saveFilePath, "vispar", "nauda", "0");
    pamati::readingSpeed = 69;
    the<soma>().ier();
}

void FONS::Form_Activate() {
    // The world view is about to come back over an open bag with these hands.
    if (soma* bag = forms::loaded<soma>()) bag->leaveBeforeTheKeptHandsAreUsed();
    measureScreen();
    placeWorldView();
}

// While a screen lies over the world view its message panel is out of sight, and the screen's
// own hands are the ones in play: the kept hand's description would be of an old copy.
void FONS::showDescription(const forms::Label& hand) {
    if (SKATS::screenWithHandsOpen()) return;
    SKATS& skats = the<SKATS>();
    skats.Info.Caption = pamati::ConvertDigraphs(ReadIni(pamati::itemsFilePath, hand.Caption, "apraksts", ""));
    skats.raad();
}

void FONS::rokaKreisah_Click() { showDescription(rokaKreisah); }
void FONS::rokaLabah_Click() { showDescription(rokaLabah); }

void FONS::Form_Unload(int&) {
    // The batch file lies outside the game; without it there is nothing to run. It sees the
    // closing saves on the disk.
    IniBatch::writeOutNow();
    if (platform::fileExists("stopsnd.bat")) platform::startProgram(platform::resolvePath("stopsnd.bat"));
}

void FONS::hostWindowClosed() {
    auto& app = forms::Application::instance();
    {
        // Leaving the screens and the world view's closing saves reach the disk as one change,
        // before the background's closing runs the stop-sound batch file.
        IniBatch oneChange;
        if (SKATS* view = forms::loaded<SKATS>()) view->leaveScreensForExit();
        if (!forms::Unload<SKATS>(forms::vbFormControlMenu)) return;
    }
    if (!forms::Unload<FONS>(forms::vbFormControlMenu)) return;
    app.quit();
}
