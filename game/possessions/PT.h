#pragma once
// The character sheet window: the character lives in its labels.
#include "forms.h"

class PT : public forms::Form {
public:
    PT();
    void Sag();
};
