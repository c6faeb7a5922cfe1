// Conversations: the partner's line in the message panel with the speech bubble, three reply
// lines leading to further nodes, node scripts, and the farewell.
#include "SKATS.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "INISprt.h"
#include "pamati.h"
#include "random.h"

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kHighlight = 0x990000;  // &HBBGGRR: dark blue
// The reply bars: the first one's top, each bar's and line's height, one bar's step to the next.
constexpr int kFirstReplyTop = 2460, kReplyBarHeight = 375, kReplyHeight = 285, kReplyBarStep = 420;

const char* const kFarewells[8] = {
    "Visu labu!", "Paliec sveiks!", "Ataa!", "Chauu!",
    "Lihdz nahkamajai reizei!", "Uz redzi!", "Uz redzehshanos!", "Ardievu!",
};

std::string dialogueText(const std::string& key, const char* deflt = "") {
    return ReadIni(pamati::dialogueFilePath, pamati::talkPartner, key, deflt);
}

}  // namespace

void SKATS::designDialogue() {
    forms::Frame* frames[] = {&paklajsa, &paklajsb, &paklajsc};
    forms::Label* lines[] = {&teic1, &teic2, &teic3};
    for (int i = 0; i < 3; ++i) {
        forms::Frame& f = *frames[i];
        f.Move(3000, kFirstReplyTop + i * kReplyBarStep, 5400, kReplyBarHeight);
        f.BackColor = 0xE8F0F4;
        f.Visible = false;
        forms::Label& t = *lines[i];
        t.Container = &f;
        t.Move(60, 45, 5280, kReplyHeight);
        t.Font = {"Courier New", 9.75, false, false};
        t.ForeColor = kBlack;
        t.BackStyle = 0;
        t.WordWrap = true;
        // Off until a conversation starts: the first line's own flag says whether one is on.
        t.Visible = false;
    }
    // At its place in a conversation (left 8, top 240) the bubble ends before the cloud and the
    // panel begin, so it does not hide the partner's line.
    burblis.Stretch = true;
    burblis.Width = 2385;
    burblis.Height = 1045;
    teic1.Click = [this] { teic1_Click(); };
    teic2.Click = [this] { teic2_Click(); };
    teic3.Click = [this] { teic3_Click(); };
    teic1.MouseMove = [this](int b, int s, float x, float y) { teic1_MouseMove(b, s, x, y); };
    teic2.MouseMove = [this](int b, int s, float x, float y) { teic2_MouseMove(b, s, x, y); };
    teic3.MouseMove = [this](int b, int s, float x, float y) { teic3_MouseMove(b, s, x, y); };
}

// A reply longer than its bar makes the bar taller by whole lines; the bars below move down by
// as much, so every reply shows whole and short ones stay where the design puts them.
void SKATS::fitReplies() {
    forms::Frame* frames[] = {&paklajsa, &paklajsb, &paklajsc};
    forms::Label* lines[] = {&teic1, &teic2, &teic3};
    int top = kFirstReplyTop;
    for (int i = 0; i < 3; ++i) {
        const int extra = std::max(0, forms::TextHeight(lines[i]->Font, lines[i]->Caption, lines[i]->Width) - kReplyHeight);
        lines[i]->Height = kReplyHeight + extra;
        frames[i]->Top = top;
        frames[i]->Height = kReplyBarHeight + extra;
        top += kReplyBarStep + extra;
    }
}

void SKATS::saakt_sarunu() {
    dialogueNode = "";
    for (forms::Frame* f : {&paklajsa, &paklajsb, &paklajsc}) {
        f->Visible = true;
        f->BorderStyle = 0;
    }
    teic1.Visible = true;
    teic2.Visible = true;
    teic3.Visible = true;
    paklaji.Visible = true;
    Info.Visible = true;
    maakonis.Visible = true;
    burblis.Top = 240;
    burblis.Left = 8;
    burblis.Visible = true;
    laiksZin.Enabled = false;
    Ieruna();
}

void SKATS::Ieruna() {
    Info.Caption = pamati::ConvertDigraphs(dialogueText("saka"));
    teic1.Caption = pamati::ConvertDigraphs(dialogueText("teica"));
    teic2.Caption = pamati::ConvertDigraphs(dialogueText("teicb"));
    teic3.Caption = pamati::ConvertDigraphs(dialogueText("teicc"));
    nextNode1 = dialogueText("izva");
    nextNode2 = dialogueText("izvb");
    nextNode3 = dialogueText("izvc");
    fitTexts();
    nolase();
}

void SKATS::teic1_Click() {
    chosenNode = nextNode1;
    ierna();
}

void SKATS::teic2_Click() {
    chosenNode = nextNode2;
    ierna();
}

void SKATS::teic3_Click() {
    chosenNode = nextNode3;
    ierna();
}

void SKATS::ierna() {
    const std::string node = chosenNode;
    dialogueNode = node;
    // The frame comes to the front with what it holds, as a frame does.
    paklaji.ZOrder(0);
    for (forms::Control* c : std::vector<forms::Control*>(controls()))
        if (c->Container == &paklaji) c->ZOrder(0);
    paklaji.Visible = true;
    paklaji.BorderStyle = 0;
    Info.Visible = true;
    maakonis.Visible = true;
    Info.Caption = pamati::ConvertDigraphs(dialogueText("saka" + node));
    teic1.Caption = pamati::ConvertDigraphs(dialogueText("teica" + node));
    teic2.Caption = pamati::ConvertDigraphs(dialogueText("teicb" + node));
    teic3.Caption = pamati::ConvertDigraphs(dialogueText("teicc" + node));
    nextNode1 = dialogueText("izva" + node);
    nextNode2 = dialogueText("izvb" + node);
    nextNode3 = dialogueText("izvc" + node);
    fitTexts();
    // Kept as designed: a node whose last line index is 0 runs no script when entered by a reply.
    if (pamati::LenientWholeNumber(dialogueText("daudzums" + node, "0")) != 0) nolase();
}

void SKATS::nolase() {
    run.linesLoaded();
    Komandu_liste.Clear();
    const int n = pamati::LenientWholeNumber(dialogueText("daudzums" + dialogueNode, "0"));
    for (int i = 0; i <= n; ++i)
        Komandu_liste.AddItem(dialogueText("saciitais" + dialogueNode + "kom" + pamati::PlainNumberText(i)));
    Hvaloda();
}

void SKATS::beigt_sarunu() {
    // Inverted, not hidden: ending a conversation that is not on makes the lines count as shown.
    teic1.Visible = !teic1.Visible;
    teic2.Visible = !teic2.Visible;
    teic3.Visible = !teic3.Visible;
    paklajsa.Visible = false;
    paklajsb.Visible = false;
    paklajsc.Visible = false;

    platform::Randomize();
    int index = static_cast<int>(platform::Rnd() * 8);
    if (index > 7) index = 7;
    Info.Caption = kFarewells[index];
    fitMessage();

    paklaji.Visible = true;
    Info.Visible = true;
    maakonis.Visible = true;
    laiksZin.Enabled = true;
    burblis.Visible = false;
}

void SKATS::visi_melli() {
    for (forms::Label* t : {&teic1, &teic2, &teic3})
        if (t->ForeColor != kBlack) t->ForeColor = kBlack;
}

namespace {
void highlight(forms::Label& line) {
    if (line.ForeColor != kHighlight) line.ForeColor = kHighlight;
}
}  // namespace

void SKATS::teic1_MouseMove(int, int, float, float) {
    visi_melli();
    highlight(teic1);
}

void SKATS::teic2_MouseMove(int, int, float, float) {
    visi_melli();
    highlight(teic2);
}

void SKATS::teic3_MouseMove(int, int, float, float) {
    visi_melli();
    highlight(teic3);
}
