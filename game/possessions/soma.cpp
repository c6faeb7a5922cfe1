#include "soma.h"

soma::soma() : Form("soma") { saraksts.Visible = false; }
void soma::ier() {}
void soma::Sag() {}
void soma::iesk() {}
