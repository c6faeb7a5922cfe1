#include "SKATS.h"

void SKATS::designDialogue() {}
void SKATS::saakt_sarunu() {}
void SKATS::Ieruna() {}
void SKATS::ierna() {}
void SKATS::nolase() {}
void SKATS::beigt_sarunu() {}
void SKATS::visi_melli() {}
void SKATS::teic1_Click() {}
void SKATS::teic2_Click() {}
void SKATS::teic3_Click() {}
