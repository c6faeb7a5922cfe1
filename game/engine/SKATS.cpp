#include "SKATS.h"

SKATS::SKATS() : Form("SKATS") {
    Caption = "Tuvolk";
    Width = 12015;
    Height = 8445;
    KeyPreview = true;
    Komandu_liste.Visible = false;
    designMessages();
    designDialogue();
    designPanel();
}

void SKATS::designPanel() {}
void SKATS::Form_Load() {}
void SKATS::Form_KeyPress(int&) {}
void SKATS::Form_KeyUp(int&, int) {}
void SKATS::Form_MouseDown(int, int, float, float) {}
void SKATS::Form_MouseUp(int, int, float, float) {}
void SKATS::Form_QueryUnload(int&, int) {}
void SKATS::Form_Unload(int&) {}
void SKATS::Form_Terminate() {}
void SKATS::jaa_Click() {}
void SKATS::nee_Click() {}
void SKATS::kaajaunu_Click() {}
void SKATS::Image1_Click() {}
