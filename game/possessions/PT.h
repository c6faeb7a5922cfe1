#pragma once
// The character sheet window: the character lives in its labels. A run starts from the design
// texts below plus what the load step sets, and then takes back the character that the save
// file holds. Its procedures are split by topic: PT.cpp (the record: design texts, load, save,
// loader, unload), PT_lapa.cpp (the sheet screen: layout, point buying, commit, level-up,
// showing and hiding), PT_palidziba.cpp (help texts, name entry, clock).
#include <array>
#include <cstdint>
#include <string>

#include "SavedRecord.h"
#include "forms.h"

class PT : public forms::Form {
public:
    PT();

    // Attributes.
    forms::Label Spehks{*this, "Spehks"};
    forms::Label Veiklihba{*this, "Veiklihba"};
    forms::Label Manjas{*this, "Manjas"};
    forms::Label Iespaidihgums{*this, "Iespaidihgums"};
    forms::Label Prasmihgums{*this, "Prasmihgums"};
    // Skills.
    forms::Label Pavahrs{*this, "Pavahrs"};
    forms::Label Meistars{*this, "Meistars"};
    forms::Label Aktieris{*this, "Aktieris"};
    forms::Label Juhrnieks{*this, "Juhrnieks"};
    forms::Label Sportists{*this, "Sportists"};
    forms::Label Zaglis{*this, "Zaglis"};
    forms::Label Ahrsts{*this, "Ahrsts"};
    forms::Label Celjotahjs{*this, "Celjotahjs"};
    // War arts.
    forms::Label Shaujamie{*this, "Shaujamie"};
    forms::Label Rokas{*this, "Rokas"};
    forms::Label Vahle{*this, "Vahle"};
    forms::Label Zobens{*this, "Zobens"};
    // State of the body.
    forms::Label Veselums{*this, "Veselums"};
    forms::Label Atveseljoshanahs{*this, "Atveseljoshanahs"};
    forms::Label Izsalkums{*this, "Izsalkums"};
    forms::Label Nogurums{*this, "Nogurums"};
    forms::Label Pieredze{*this, "Pieredze"};
    forms::Label FizSag{*this, "FizSag"};
    forms::Label Skaistums{*this, "Skaistums"};
    // Name, lock letter, the use check's place, the unload command.
    forms::TextBox Vahrds{*this, "Vahrds"};
    forms::Label lblVahrds{*this, "lblVahrds"};
    forms::Label VARnevar{*this, "VARnevar"};
    forms::Label Forma{*this, "Forma"};
    forms::Label Komanda{*this, "Komanda"};
    // The sheet's clock.
    forms::Label Laiks{*this, "Laiks"};
    forms::Label Datums{*this, "Datums"};
    forms::Timer Laika_Vecis{*this, "Laika_Vecis", 60000, true};
    forms::Timer dziednieks{*this, "dziednieks", 60000, true};
    forms::Label Label1{*this, "Label1"};
    forms::Label Label2{*this, "Label2"};
    // The sheet's messages; its Tag says whether the last lowering was refused ("n") or not ("v").
    forms::TextBox INFO{*this, "INFO"};
    // The Next arrow: commits the sheet.
    forms::Image Tahlahk{*this, "Tahlahk"};

    static constexpr int pointLabelCount = 17;

    std::int16_t attributePoints = 0;
    std::int16_t warArtPoints = 0;
    std::int16_t skillPoints = 0;
    // One per point label, in the save order (akt, cel, ahr, ..., sha).
    std::array<std::int16_t, pointLabelCount> committedLevels{};
    std::int16_t maxdz = 0;
    std::string paliels;
    forms::Label* selectedIndicator = nullptr;  // the point label pressed last
    std::int16_t clockYear = 0, clockMonth = 0, clockDay = 0, clockHour = 0, clockMinute = 0;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Sag();
    // The end of an action: the character written as Sag writes it when it changed since the
    // last save or load (uncommitted raises on the sheet are saved as such, still uncommitted).
    void saveIfChanged();
    // The design's loader, which nothing calls: pools, committed levels and the point labels
    // from the committed levels, missing keys giving "0", "V" and "100".
    void ier();

    // The point label saved under committedLevels[i] and its save key.
    forms::Label& pointLabel(int i);
    static const char* pointKey(int i);
    // Index of a point label in committedLevels; -1 for any other control.
    int pointIndex(const forms::Control& label);

    // ---------------------------------------------------------------- sheet screen (PT_lapa.cpp)
    // Centred over a window and in front.
    void showOver(const forms::Form& view);
    void Form_KeyPress(int& KeyAscii) override;
    // The arrow and page keys scroll the messages wherever the focus is (PT_palidziba.cpp).
    void Form_KeyDown(int& KeyCode, int Shift) override;
    // A press on a point label; the three with side rules have their own handlers.
    void pointLabel_MouseDown(forms::Label& label, int Button);
    void Spehks_MouseDown(int Button);
    void Manjas_MouseDown(int Button);
    void Prasmihgums_MouseDown(int Button);
    void plus();
    void Mihnus();
    void PlusK();
    void MihnusK();
    void PlusP();
    void MihnusP();
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;
    void Tahlahk_MouseMove();
    void Tahlahk_Click();
    // War-art points a training conversion gives.
    std::int16_t trainingGain();

    // ---------------------------------------------------------------- help, name, clock (PT_palidziba.cpp)
    void laiks_Click();
    void Vahrds_DblClick();
    void Laika_Vecis_Timer();

private:
    // The values Sag writes, in its order.
    void eachSaved(SavedRecord::Visitor& v);
    SavedRecord saved_;

    // The character as the last Sag left it; a save without it leaves the design character.
    void readSavedCharacter();
    // The one reader of [Cilvehks]: the whole character, or ier's part of it.
    void readCharacter(bool wholeCharacter);
    void design();        // PT_lapa.cpp
    void wireEvents();    // PT_lapa.cpp
    void designClock();   // PT_palidziba.cpp
    void wireHelp();      // PT_palidziba.cpp
    // A lowering press on a label at its committed level: refused with a message.
    bool refusedAtCommittedLevel(forms::Label& label, int Button);
};
