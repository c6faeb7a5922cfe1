// Armour and the hidden pockets of the bag screen. Not built yet: each handler is the place its
// action goes; the pockets' items are already saved and loaded with the bag.
#include "soma.h"

void soma::BRUNAS_MouseDown(int) {}
void soma::BRUNAS_MouseMove() {}
void soma::brunu_indikahtors_Click() {}
void soma::cilvc_Click() {}
void soma::cilvc_MouseMove() {}
void soma::parahdihtSlehptuvi() {}
void soma::atp_Click() {}
void soma::atp_MouseMove() {}
void soma::Slehptuve_MouseMove() {}
void soma::slp_MouseDown(int, int) {}
