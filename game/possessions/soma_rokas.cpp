// Hand actions on the bag screen: hand pictures, Use, Throw away, skill tokens, the money and
// info-line keys, and the highlights of the action labels. Not built yet: each handler is the
// place its action goes.
#include "soma.h"

void soma::KreisahRoka_MouseDown(int) {}
void soma::LabahRoka_MouseDown(int) {}
void soma::Izmantot_MouseDown(int) {}
void soma::Izmest_MouseDown(int) {}
void soma::Pavahrs_MouseDown(int) {}
void soma::Meistars_MouseDown(int) {}
void soma::Zaglis_MouseDown(int) {}
void soma::Nauda_Click() {}
void soma::lblAg_Click() {}
void soma::Tinfo_Click() {}
void soma::Izmantot_MouseMove() {}
void soma::Izmest_MouseMove() {}
void soma::Pavahrs_MouseMove() {}
void soma::Meistars_MouseMove() {}
void soma::Zaglis_MouseMove() {}
void soma::somis_MouseMove() {}
