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
}

void PT::Form_Unload(int&) {
    Komanda.Caption = "Sag";
    Sag();
}

void PT::Sag() {
    const std::string& file = pamati::saveFilePath;
    WriteIni(file, "Cilvehks", "maxdz", pamati::BlankNumberText(maxdz));
    WriteIni(file, "Cilvehks", "paliels", paliels);
    WriteIni(file, "Cilvehks", "PVahrds", Vahrds.Text);
    WriteIni(file, "Cilvehks", "varnevarcapt", VARnevar.Caption);
    for (int i = 0; i < pointLabelCount; ++i)
        WriteIni(file, "Cilvehks", pointKey(i), pamati::BlankNumberText(committedLevels[i]));
}

void PT::ier() {
    using pamati::LenientNumber;
    using pamati::LenientWholeNumber;
    const std::string& file = pamati::saveFilePath;
    Vahrds.Text = ReadIni(file, "Cilvehks", "PVahrds", "");
    VARnevar.Caption = ReadIni(file, "Cilvehks", "varnevarcapt", "V");
    paliels = ReadIni(file, "Cilvehks", "paliels", "");
    maxdz = LenientWholeNumber(ReadIni(file, "Cilvehks", "maxdz", "100"));
    attributePoints = LenientWholeNumber(ReadIni(file, "Cilvehks", "max", "0"));
    skillPoints = LenientWholeNumber(ReadIni(file, "Cilvehks", "maxp", "0"));
    warArtPoints = LenientWholeNumber(ReadIni(file, "Cilvehks", "maxk", "0"));
    for (int i = 0; i < pointLabelCount; ++i)
        committedLevels[i] = LenientWholeNumber(ReadIni(file, "Cilvehks", pointKey(i), "0"));
    for (int i = 0; i < pointLabelCount; ++i)
        pointLabel(i).Caption = pamati::PlainNumberText(LenientNumber(ReadIni(file, "Cilvehks", pointKey(i), "0")));
}
