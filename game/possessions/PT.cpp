#include "PT.h"

#include "INISprt.h"
#include "pamati.h"

namespace {

struct PointEntry {
    forms::Label PT::*label;
    const char* key;
    std::int16_t levelAfterLoad;
};

// The save order of [Cilvehks], which ier reads back in the same order.
constexpr PointEntry pointEntries[PT::pointLabelCount] = {
    {&PT::Aktieris, "akt", 777},   {&PT::Celjotahjs, "cel", 111}, {&PT::Ahrsts, "ahr", 111},
    {&PT::Zaglis, "zag", 111},     {&PT::Sportists, "spo", 111},  {&PT::Meistars, "mei", 777},
    {&PT::Pavahrs, "pav", 777},    {&PT::Juhrnieks, "juh", 100},  {&PT::Spehks, "s", 111},
    {&PT::Veiklihba, "v", 111},    {&PT::Iespaidihgums, "i", 111}, {&PT::Manjas, "m", 111},
    {&PT::Prasmihgums, "p", 111},  {&PT::Vahle, "vah", 111},      {&PT::Zobens, "zob", 111},
    {&PT::Rokas, "rok", 777},      {&PT::Shaujamie, "sha", 777},
};

// The state of the body, saved like the point labels under the label's own name.
constexpr forms::Label PT::*bodyLabels[] = {&PT::Veselums, &PT::Atveseljoshanahs, &PT::Izsalkums, &PT::Nogurums,
                                            &PT::Pieredze,  &PT::FizSag,           &PT::Skaistums};

// Stands for a missing key: no stored value can hold a line break.
const char* const kMissing = "\n";

}  // namespace

PT::PT() : Form("PT") {
    Tag = "1";
    for (forms::Label* l : {&Veiklihba, &Manjas, &Iespaidihgums, &Prasmihgums, &Pavahrs, &Meistars,
                            &Aktieris, &Juhrnieks, &Sportists, &Zaglis, &Ahrsts, &Celjotahjs,
                            &Shaujamie, &Rokas, &Vahle, &Zobens, &Izsalkums, &Nogurums, &Pieredze,
                            &FizSag, &Skaistums})
        l->Caption = "0";
    Spehks.Caption = "5";
    Veselums.Caption = "100";
    Atveseljoshanahs.Caption = " ";
    VARnevar.Caption = "V";
    Komanda.Caption = "Sag";
    Laiks.Caption = "11.05";
    Datums.Caption = "2001.03.04";
    design();
    designClock();
    wireEvents();
    wireHelp();
}

forms::Label& PT::pointLabel(int i) { return this->*pointEntries[i].label; }
const char* PT::pointKey(int i) { return pointEntries[i].key; }

int PT::pointIndex(const forms::Control& label) {
    for (int i = 0; i < pointLabelCount; ++i)
        if (&pointLabel(i) == &label) return i;
    return -1;
}

void PT::Form_Load() {
    clockYear = 2001;
    clockMonth = 4;
    clockDay = 3;
    clockHour = 11;
    clockMinute = 5;
    Veselums.Caption = "100";
    Atveseljoshanahs.Caption = "10";
    attributePoints = 11;
    warArtPoints = 4;
    skillPoints = 8;
    for (int i = 0; i < pointLabelCount; ++i) committedLevels[i] = pointEntries[i].levelAfterLoad;
    readSavedCharacter();
    // From here on a change of the character goes to the disk with the action that made it.
    saved_.remember([this](SavedRecord::Visitor& v) { eachSaved(v); });
}

void PT::readSavedCharacter() {
    // Older saves hold only the keys up to "sha"; they, and a first start, keep the design.
    if (ReadIni(pamati::saveFilePath, "Cilvehks", Spehks.Name, kMissing) == kMissing) return;
    readCharacter(true);
}

void PT::ier() { readCharacter(false); }

void PT::readCharacter(bool wholeCharacter) {
    // The whole character keeps what the load step set for a missing key; ier has fixed
    // defaults. Labels come back as plain number text, whatever was stored there, so that
    // nothing that reads them strictly can trip on it.
    auto text = [wholeCharacter](const std::string& key, const std::string& fixed, const std::string& now) {
        return ReadIni(pamati::saveFilePath, "Cilvehks", key, wholeCharacter ? now : fixed);
    };
    auto whole = [&text](const std::string& key, std::int16_t fixed, std::int16_t now) {
        return pamati::LenientWholeNumber(text(key, pamati::PlainNumberText(fixed), pamati::PlainNumberText(now)));
    };
    auto label = [&text](forms::Label& l, const std::string& key) {
        l.Caption = pamati::PlainNumberText(pamati::LenientNumber(text(key, "0", l.Caption)));
    };
    Vahrds.Text = text("PVahrds", "", Vahrds.Text);
    VARnevar.Caption = text("varnevarcapt", "V", VARnevar.Caption);
    paliels = text("paliels", "", paliels);
    maxdz = whole("maxdz", 100, maxdz);
    attributePoints = whole("max", 0, attributePoints);
    skillPoints = whole("maxp", 0, skillPoints);
    warArtPoints = whole("maxk", 0, warArtPoints);
    for (int i = 0; i < pointLabelCount; ++i) committedLevels[i] = whole(pointKey(i), 0, committedLevels[i]);
    // ier shows the committed levels; the whole character has its labels saved apart.
    for (int i = 0; i < pointLabelCount; ++i)
        label(pointLabel(i), wholeCharacter ? pointLabel(i).Name : std::string(pointKey(i)));
    if (!wholeCharacter) return;

    for (forms::Label PT::*l : bodyLabels) label(this->*l, (this->*l).Name);
    lblVahrds.Caption = text("lblVahrds", "", lblVahrds.Caption);
    if (!lblVahrds.Caption.empty()) {
        // Confirmed in an earlier run: the box stays closed as after its double-click.
        Vahrds.Enabled = false;
        Vahrds.Visible = false;
    }
    Tag = pamati::PlainNumberText(whole("komitejumi", 0, pamati::LenientWholeNumber(Tag)));
}

void PT::Form_Unload(int&) {
    Komanda.Caption = "Sag";
    Sag();
}

void PT::eachSaved(SavedRecord::Visitor& v) {
    v.number("Cilvehks", "maxdz", maxdz);
    v.text("Cilvehks", "paliels", -1, paliels);
    v.text("Cilvehks", "PVahrds", -1, Vahrds.Text);
    v.text("Cilvehks", "varnevarcapt", -1, VARnevar.Caption);
    for (int i = 0; i < pointLabelCount; ++i) v.number("Cilvehks", pointKey(i), committedLevels[i]);
    // Then the character itself, which the load step reads back.
    for (int i = 0; i < pointLabelCount; ++i) v.text("Cilvehks", pointLabel(i).Name, -1, pointLabel(i).Caption);
    for (forms::Label PT::*l : bodyLabels) v.text("Cilvehks", (this->*l).Name, -1, (this->*l).Caption);
    v.text("Cilvehks", "lblVahrds", -1, lblVahrds.Caption);
    v.number("Cilvehks", "max", attributePoints);
    v.number("Cilvehks", "maxp", skillPoints);
    v.number("Cilvehks", "maxk", warArtPoints);
    v.text("Cilvehks", "komitejumi", -1, Tag);
}

void PT::Sag() {
    saved_.write(pamati::saveFilePath, [this](SavedRecord::Visitor& v) { eachSaved(v); });
}

void PT::saveIfChanged() {
    saved_.writeIfChanged(pamati::saveFilePath, [this](SavedRecord::Visitor& v) { eachSaved(v); });
}
