#include "SKATS.h"

void SKATS::kom_zin() {}
void SKATS::kom_skana() {}
void SKATS::kom_fskana() {}
void SKATS::kom_skal() {}
void SKATS::kom_klusumu() {}
void SKATS::kom_kars() {}
void SKATS::kom_tirgus() {}
void SKATS::kom_kaste() {}
void SKATS::kom_runa() {}
void SKATS::kom_rnab() {}
void SKATS::kom_beigtSarunu() {}
void SKATS::kom_beigtInfo() {}
void SKATS::kom_skats() {}
void SKATS::kom_indekss() {}
void SKATS::kom_nosleept() {}
void SKATS::kom_laiksSolis() {}
void SKATS::kom_laiks() {}
void SKATS::kom_aizvieto() {}
void SKATS::kom_somah() {}
void SKATS::kom_izm() {}
void SKATS::kom_filma() {}
