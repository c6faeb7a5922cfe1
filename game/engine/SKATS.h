#pragma once
// The world view window: the view picture, the message panel, the conversation lines, the
// save-and-quit panel, and the story-script engine (command list, runner, interpreter, evaluator).
// Its procedures are split by topic over SKATS_*.cpp; this header is the one class.
#include <map>
#include <memory>
#include <string>

#include "ScriptRun.h"
#include "ScriptValue.h"
#include "forms.h"

class SKATS : public forms::Form {
public:
    SKATS();

    // The view's picture area (twips); the bag and its neighbours' screens lie over it exactly.
    static constexpr int viewWidth = 12015;
    static constexpr int viewHeight = 8445;

    // ---------------------------------------------------------------- window, save panel (SKATS.cpp)
    forms::Frame jaanee{*this, "jaanee"};
    forms::TextBox Vieta{*this, "Vieta"};
    forms::CommandButton kaajaunu{*this, "kaajaunu"};
    forms::CommandButton jaa{*this, "jaa"};
    forms::CommandButton nee{*this, "nee"};
    forms::Line Line1{*this, "Line1"};
    forms::Line Line2{*this, "Line2"};
    forms::Image Image1{*this, "Image1"};
    int activeButton = 0;
    int clickX = 0, clickY = 0;

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
    void Form_MouseUp(int Button, int Shift, float X, float Y) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_Terminate() override;
    void jaa_Click();
    void nee_Click();
    void kaajaunu_Click();
    void Image1_Click();
    void openBag();     // the bag over the world view, with the kept hands
    void recordView();  // [Viskas] bilde and skats of the view shown, into the save
    // A name typed for a named save: a file in the program folder, or in a folder already there
    // ("Saves\pirmais"); nothing that leaves the folder. The empty name is one: it saves as ".sag".
    static bool saveNameInFolder(std::string_view name);

    // ---------------------------------------------------------------- message panel, sound (SKATS_zinas.cpp)
    forms::Frame paklaji{*this, "paklaji"};
    forms::Label Info{*this, "Info"};
    forms::Image maakonis{*this, "maakonis"};
    forms::Image burblis{*this, "burblis"};
    forms::Timer laiksZin{*this, "laiksZin", 7000, false};
    bool mixerOpen = false;
    int volumeStep = 0;

    void raad();
    void Info_Click();
    void laiksZin_Timer();
    void SKAN(const std::string& sSoundName);
    void bgSKAN(const std::string& sSoundName);
    void stopSKAN();
    void Skal(int Value);
    void openMixer();  // the mixer part of the load step; false result ends the load step early
    // The message and the reply lines shown whole: a text longer than its design box grows it
    // downwards into the free space below (short texts keep the design exactly).
    void fitTexts();
    void fitMessage();
    void fitReplies();
    // Shows the panel and restarts the timeout for a text of that many characters.
    void showPanel(std::size_t characters);
    static std::size_t textCharacters(std::string_view utf8);

    // ---------------------------------------------------------------- script runner (SKATS_valoda.cpp)
    forms::ListBox Komandu_liste{*this, "Komandu_liste"};
    // The script being run; the commands below read their line and arguments from it.
    ScriptRun run;

    // Runs the command list: the clicked field's task lines unless a loader filled it, from
    // its start or, resuming an interrupted script, from after run.next.resumeIndex.
    void Hvaloda();

    // ---------------------------------------------------------------- values and variables (SKATS_maini.cpp)
    // The evaluator: run.scriptValue in, run.scriptValue out.
    void maini();
    // The argument evaluated by maini, as text.
    std::string evaluateText(const std::string& argument);
    void writeName(const std::string& name, const std::string& value, bool toIni);

    // ---------------------------------------------------------------- world commands (SKATS_komandas.cpp)
    std::string conversationView;
    bool handsHidden = false;
    std::string replaceOld, replaceNew;
    // One alarm timer per clock number, made on first use.
    std::map<int, std::unique_ptr<forms::Timer>> pamatlaiks;

    // One per world keyword; kastasir runs the one whose keyword equals run.commandPrefix.
    void kom_zin();        // "zin-"
    void kom_skana();      // "skana("
    void kom_fskana();     // "fskana("
    void kom_skal();       // "skal+("
    void kom_klusumu();    // "klusumu!"
    void kom_kars();       // "kars("
    void kom_tirgus();     // "tirgus("
    void kom_kaste();      // "kaste("
    void kom_runa();       // "runa(" and "rna("
    void kom_rnab();       // "rnab("
    void kom_beigtSarunu();  // "beigt-sarunu"
    void kom_beigtInfo();    // "beigt-info"
    void kom_skats();        // "->"
    void kom_indekss();      // "-=>"
    void kom_nosleept();     // "-nosleept-"
    void kom_laiksSolis();   // ":laiks:>", ":>", "laiks:>"
    void kom_laiks();        // "laiks("
    void kom_aizvieto();     // "aizvieto:"
    void kom_somah();        // "somah:"
    void kom_izm();          // "izm("
    void kom_filma();        // "filma("
    // The screens of the bag's neighbours, each opened from this one place (SKATS_ekraani.cpp).
    // fromField: a field action (size and turn decision too), else a script command.
    void openContainer(const std::string& kas, const std::string& kindTag, bool fromField);
    void openMarket(const std::string& kas);
    void openFight(bool fromField);
    // Before the game ends by its window: a container or market still open is left by its own
    // Back (an unanswered purchase is refused first), so what moved there is saved, and an open
    // bag by its own way, so the closing saves the hands it holds.
    void leaveScreensForExit();
    // A container, the market or a fight is up in front of this window: each works on copies of
    // the hands until its own Back (or flight), so nothing may come over it meanwhile.
    static bool screenWithHandsOpen();
    // A script wrote a kept hand (left or right): such a screen that is up takes it into its copy.
    static void screensTakeTheHand(bool left, const std::string& item);

    // ---------------------------------------------------------------- views and fields (SKATS_skati.cpp, SKATS_lauki.cpp)
    std::string previousView;
    bool restorePending = false;
    std::string viewToRestore;
    std::string containerName;
    std::string pickedItem;
    std::string afterView;
    std::string fieldSection;  // section the last hit field was read from
    // Read by the hit-test for the field action of this one click.
    std::string creatureName;
    double creatureStrength = 0, creatureAgility = 0, creatureSenses = 0;
    std::string lockSkill, chestKey;
    double lockLevel = 0;

    void uzskats();
    void SkatLaade(const std::string& view);
    bool meklee();
    void papildus();
    void notiek();
    bool somah();  // false when the bag had no empty entry
    void kastee();
    void kauja();
    void prieks_lietot();

    // ---------------------------------------------------------------- dialogue (SKATS_runa.cpp)
    forms::Frame paklajsa{*this, "paklajsa"};
    forms::Frame paklajsb{*this, "paklajsb"};
    forms::Frame paklajsc{*this, "paklajsc"};
    forms::Label teic1{*this, "teic1"};
    forms::Label teic2{*this, "teic2"};
    forms::Label teic3{*this, "teic3"};
    std::string dialogueNode;
    std::string nextNode1, nextNode2, nextNode3;
    std::string chosenNode;

    void saakt_sarunu();
    void Ieruna();
    void ierna();
    void nolase();
    void beigt_sarunu();
    void visi_melli();
    void teic1_Click();
    void teic2_Click();
    void teic3_Click();
    void teic1_MouseMove(int Button, int Shift, float X, float Y);
    void teic2_MouseMove(int Button, int Shift, float X, float Y);
    void teic3_MouseMove(int Button, int Shift, float X, float Y);

    // ---------------------------------------------------------------- movies and alarms (SKATS_filma.cpp)
    forms::Timer laiks{*this, "laiks", 0, false};
    std::string movieSection;
    int movieStep = 0;

    void filma();
    void laiks_Timer();
    void pamatlaiks_Timer(int Index);
    void designMovies();

private:
    // The runner's own steps (SKATS_valoda.cpp); the keyword table in kastasir names them.
    void kastasir();
    void mekleene();
    void ienolase();
    // Line i of the command list: replaced below the end, appended at the end.
    void setCommandLine(int index, const std::string& line);
    void jump();             // "uz ", "ej ", "ejuz "
    void jumpBack();         // "atpakal", "atpakalj"
    void separator();        // "|"
    void buttonCondition(int buttonCode);  // ":kpoga:", ":lpoga:", ":2poga:"
    void skipBlock();        // "ne", "---"
    void condition();        // "ja "
    void assignment();       // "[" and "#" (SKATS_maini.cpp)
    ScriptValue readName(const std::string& name);  // SKATS_maini.cpp

    void designPanel();      // SKATS.cpp
    void designMessages();   // SKATS_zinas.cpp
    void designDialogue();   // SKATS_runa.cpp
};
