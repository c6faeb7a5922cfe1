#include "PT.h"

PT::PT() : Form("PT") {}
void PT::Sag() {}
