#pragma once
// The character sheet window: the character lives in its labels. The game never shows it;
// every run starts from the design texts below plus what the load step sets.
#include <array>
#include <cstdint>
#include <string>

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

    static constexpr int pointLabelCount = 17;

    std::int16_t attributePoints = 0;
    std::int16_t warArtPoints = 0;
    std::int16_t skillPoints = 0;
    // One per point label, in the save order (akt, cel, ahr, ..., sha).
    std::array<std::int16_t, pointLabelCount> committedLevels{};
    std::int16_t maxdz = 0;
    std::string paliels;
    std::int16_t clockYear = 0, clockMonth = 0, clockDay = 0, clockHour = 0, clockMinute = 0;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Sag();
    void ier();

    // The point label saved under committedLevels[i] and its save key.
    forms::Label& pointLabel(int i);
    static const char* pointKey(int i);
};
