#pragma once
// The bag window: the bag list, the working hands, hidden pockets, money, and the bag screen.
#include "forms.h"

class soma : public forms::Form {
public:
    soma();

    forms::Label Tinfo{*this, "Tinfo"};
    forms::Label rokaKreisah{*this, "rokaKreisah"};
    forms::Label rokaLabah{*this, "rokaLabah"};
    forms::Image KreisahRoka{*this, "KreisahRoka"};
    forms::Image LabahRoka{*this, "LabahRoka"};
    forms::ListBox saraksts{*this, "saraksts"};
    forms::Label Nauda{*this, "Nauda"};

    void ier();
    void Sag();
    void iesk();
};
