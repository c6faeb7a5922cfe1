#include "FONS.h"

FONS::FONS() : Form("FONS") {}
void FONS::Form_Load() {}
void FONS::Form_Activate() {}
void FONS::Form_Unload(int&) {}
void FONS::rokaKreisah_Click() {}
void FONS::rokaLabah_Click() {}
