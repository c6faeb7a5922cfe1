#include "SlotScreen.h"

#include "FONS.h"
#include "INISprt.h"
#include "KARS.h"
#include "SKATS.h"
#include "pamati.h"
#include "picture.h"
#include "screens.h"
#include "soma.h"

// As large as the world view's picture area: the openers lay the screen over the view.
SlotScreen::SlotScreen(std::string name) : Form(std::move(name)) {
    Width = SKATS::viewWidth;
    Height = SKATS::viewHeight;
    BackColor = 0x000000;
    for (forms::Label* l : {&Kas, &spec}) l->Font.name = "OCR A Extended";
    Atpakalj.Picture = platform::OwnPicture("kaste_bulta.png");
    // The hover swaps in the bag's arrows, which are a little larger.
    Atpakalj.Stretch = true;
    Kas.Visible = false;
    spec.Visible = false;
    spec.Caption = "Label1";
    rez.Visible = false;
    rez.Stretch = true;
    rokaKreisah.Caption = "nekas";
    rokaLabah.Caption = "nekas";
    wireEvents();
}

forms::Image& SlotScreen::vieta(int k) {
    forms::Image* v[] = {&vieta1, &vieta2, &vieta3, &vieta4, &vieta5, &vieta6, &vieta7, &vieta8};
    return *v[k - 1];
}

// The handlers call through virtual members, so a derived screen's own steps run.
void SlotScreen::wireEvents() {
    for (int k = 1; k <= 8; ++k)
        vieta(k).MouseDown = [this, k](int Button, int, float, float) { vieta_MouseDown(k, Button); };
    KreisahRoka.MouseDown = [this](int Button, int, float, float) { KreisahRoka_MouseDown(Button); };
    LabahRoka.MouseDown = [this](int Button, int, float, float) { LabahRoka_MouseDown(Button); };
    Atpakalj.Click = [this] { Atpakalj_Click(); };
    Atpakalj.MouseMove = [this](int, int, float, float) { Atpakalj_MouseMove(); };
    imgKaste.MouseMove = [this](int, int, float, float) { imgKaste_MouseMove(); };
}

void SlotScreen::MAINJA() {
    forms::Label& handLabel = leftButton ? rokaKreisah : rokaLabah;
    forms::Image& handImage = leftButton ? KreisahRoka : LabahRoka;
    swapItem = placeLabel->Caption;
    rez.Picture = placeImage->Picture;
    placeLabel->Caption = handLabel.Caption;
    placeImage->Picture = handImage.Picture;
    handLabel.Caption = swapItem;
    handImage.Picture = rez.Picture;
}

void SlotScreen::vieta_MouseDown(int k, int Button) {
    leftButton = Button == forms::vbLeftButton;
    placeImage = &vieta(k);
    spec.Caption = slotItems(k);
    placeLabel = &spec;
    MAINJA();
    slotItems(k) = spec.Caption;
}

void SlotScreen::KreisahRoka_MouseDown(int Button) {
    leftButton = Button == forms::vbLeftButton;
    placeImage = &KreisahRoka;
    placeLabel = &rokaKreisah;
    MAINJA();
}

void SlotScreen::LabahRoka_MouseDown(int Button) {
    leftButton = Button == forms::vbLeftButton;
    placeImage = &LabahRoka;
    placeLabel = &rokaLabah;
    MAINJA();
}

void SlotScreen::placeSlots(const At (&at)[8]) {
    for (int k = 1; k <= 8; ++k) vieta(k).Move(at[k - 1].left, at[k - 1].top, 1515, 1365);
}

void SlotScreen::textLabel(forms::Label& l, int left, int top, int width, int height, const char* caption,
                           std::uint32_t colour, double size, int alignment) {
    l.Move(left, top, width, height);
    l.Caption = caption;
    l.Font.name = "OCR A Extended";
    l.Font.size = size;
    l.ForeColor = colour;
    screens::styleLabel(l, alignment, true);
}

void SlotScreen::readSlots(const std::string& file, const std::string& keyWord) {
    for (int k = 1; k <= 8; ++k) {
        loadKey = keyWord + std::to_string(k);
        slotItems(k) = ReadIni(file, Kas.Caption, loadKey, "nekas");
    }
}

void SlotScreen::writeSlots(const std::string& file, const std::string& keyWord) {
    IniBatch oneReplacement;
    for (int k = 1; k <= 8; ++k) WriteIni(file, Kas.Caption, keyWord + std::to_string(k), slotItems(k));
}

void SlotScreen::dab_att() {
    soma& bag = forms::the<soma>();
    for (int k = 1; k <= 8; ++k) {
        spec.Caption = slotItems(k);
        rez.Tag = std::to_string(k);
        bag.ahrzemehm(*this);
    }
}

// The slots and the hands that took from them or gave to them go to the disk as one change, so
// that wherever the program stops an item is either in its slot or in a hand, never both.
void SlotScreen::saveWithHands() {
    IniBatch oneChange;
    Sag();
    WriteIni(pamati::saveFilePath, "Stringi", "rokapalabi", rokaLabah.Caption);
    WriteIni(pamati::saveFilePath, "Stringi", "rokapakreisi", rokaKreisah.Caption);
}

void SlotScreen::Atpakalj_Click() {
    Hide();
    saveWithHands();
    forms::the<SKATS>().Show();
    FONS& fons = forms::the<FONS>();
    fons.rokaLabah.Caption = rokaLabah.Caption;
    fons.rokaKreisah.Caption = rokaKreisah.Caption;
    soma& bag = forms::the<soma>();
    bag.LabahRoka.Picture = LabahRoka.Picture;
    bag.rokaLabah.Caption = rokaLabah.Caption;
    bag.KreisahRoka.Picture = KreisahRoka.Picture;
    bag.rokaKreisah.Caption = rokaKreisah.Caption;
    // Opened by a script over a fight: the fight stays in front and goes on with these hands,
    // or its next attack would give the bag back the hands it held before.
    if (KARS* fight = forms::loaded<KARS>(); fight && fight->Visible) {
        fight->KRoka.Caption = rokaKreisah.Caption;
        fight->LRoka.Caption = rokaLabah.Caption;
        fight->ZOrder(0);
    }
    // The layer frees the instance after the running event; the next opening starts afresh.
    forms::Application::instance().unload(*this);
}

// Pictures are compared by identity: the arrow shows the bag's highlighted arrow or not.
void SlotScreen::Atpakalj_MouseMove() {
    soma& bag = forms::the<soma>();
    if (Atpakalj.Picture != bag.pilnabultak.Picture) Atpakalj.Picture = bag.pilnabultak.Picture;
}

void SlotScreen::imgKaste_MouseMove() {
    soma& bag = forms::the<soma>();
    if (Atpakalj.Picture == bag.pilnabultak.Picture) Atpakalj.Picture = bag.bultaK.Picture;
}
