// Entering a view and running its entry script, with the resumption of a script that a view
// switch interrupted.
#include "INISprt.h"
#include "SKATS.h"
#include "files.h"
#include "pamati.h"

namespace {

// A resumed script's lines are read up to and with the first one that ends a script.
bool endsScript(const std::string& line) { return line == " " || line.empty() || line == "stop"; }

}  // namespace

// Makes the requested view the active one, shows its "bilde" picture and stores both picture and
// view in the save file's "Viskas" section, then loads and runs the view's entry script.
void SKATS::uzskats() {
    paklaji.Visible = false;
    maakonis.Visible = false;
    previousView = pamati::activeView;
    pamati::activeView = pamati::requestedView;
    const std::string bilde = ReadIni(pamati::mainDataFilePath, pamati::activeView, "bilde", pamati::missingValue);
    Picture = platform::LoadPicture(platform::programPath(bilde));
    WriteIni(pamati::saveFilePath, "Viskas", "bilde", bilde);
    WriteIni(pamati::saveFilePath, "Viskas", "skats", pamati::activeView);
    Komandu_liste.Clear();
    SkatLaade(pamati::activeView);
}

void SKATS::SkatLaade(const std::string& view) {
    using pamati::PlainNumberText;
    // From uzskats, previousView holds the view just left, so asking for the view already shown
    // runs no entry script and resumes no waiting script.
    if (previousView == view) return;
    run.linesLoaded();
    Komandu_liste.Clear();
    const int last = pamati::LenientWholeNumber(ReadIni(pamati::mainDataFilePath, view, "daudzums", "0"));
    for (int i = 0; i <= last; ++i)
        setCommandLine(i, ReadIni(pamati::mainDataFilePath, view, view + "kom" + PlainNumberText(i), ""));
    Hvaloda();

    const Continuation::Waiting waiting = run.resumeWaiting();
    if (waiting == Continuation::Waiting::None) return;
    Komandu_liste.Clear();
    if (waiting == Continuation::Waiting::Node) {
        previousView = pamati::talkPartner;
        const std::string key = "saciitais" + dialogueNode + "kom";
        // The line that ends the script is stored too, so the runner stops on it; a missing key
        // reads "" and ends both the read and the run.
        for (int i = 0;; ++i) {
            const std::string line =
                ReadIni(pamati::dialogueFilePath, pamati::talkPartner, key + PlainNumberText(i), "");
            setCommandLine(i, line);
            if (endsScript(line)) break;
        }
    } else {
        // The field last hit is read from previousView, the view that was left, not from the one
        // just entered.
        const std::string key = pamati::fieldId + "kom";
        for (int i = 0;; ++i) {
            // The "stop" default makes a missing line end the read here and the run in Hvaloda.
            const std::string line = ReadIni(pamati::mainDataFilePath, previousView, key + PlainNumberText(i), "stop");
            setCommandLine(i, line);
            if (endsScript(line)) break;
        }
    }
    Hvaloda();
}
