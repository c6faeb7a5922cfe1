#pragma once
// What the container screen (Kaste) and the market (Tirgus) share: eight slots of one
// container, copies of the bag's two hands, the exchange between a place and a hand, the
// slot pictures, the back arrow and leaving. Each derived form places the controls in its own
// design step and loads and saves its slots from its own data file.
#include <array>
#include <cstdint>
#include <string>

#include "forms.h"

class SlotScreen : public forms::Form {
public:
    explicit SlotScreen(std::string name);

    // Controls, back to front: the container picture lies behind the slots.
    forms::Image imgKaste{*this, "imgKaste"};
    forms::Image vieta1{*this, "vieta1"};
    forms::Image vieta2{*this, "vieta2"};
    forms::Image vieta3{*this, "vieta3"};
    forms::Image vieta4{*this, "vieta4"};
    forms::Image vieta5{*this, "vieta5"};
    forms::Image vieta6{*this, "vieta6"};
    forms::Image vieta7{*this, "vieta7"};
    forms::Image vieta8{*this, "vieta8"};
    forms::Image KreisahRoka{*this, "KreisahRoka"};
    forms::Image LabahRoka{*this, "LabahRoka"};
    forms::Label rokaKreisah{*this, "rokaKreisah"};
    forms::Label rokaLabah{*this, "rokaLabah"};
    forms::Image Atpakalj{*this, "Atpakalj"};
    forms::Label Kas{*this, "Kas"};    // text: the container's section; tag: its kind
    forms::Label spec{*this, "spec"};  // item of the slot being exchanged or drawn
    forms::Image rez{*this, "rez"};    // picture held during an exchange; tag: slot being drawn

    // The item of each slot, slotItems(1) .. slotItems(8); "nekas" is an empty slot.
    class SlotItems {
    public:
        std::string& operator()(int k) { return items_.at(static_cast<std::size_t>(k - 1)); }
        const std::string& operator()(int k) const { return items_.at(static_cast<std::size_t>(k - 1)); }

    private:
        std::array<std::string, 8> items_;
    };
    SlotItems slotItems;
    forms::Label* placeLabel = nullptr;  // spec for a slot, the hand's own label for a hand
    forms::Image* placeImage = nullptr;  // the clicked slot's or hand's picture
    bool leftButton = false;             // the last click was made with button 1
    std::string swapItem;
    std::string loadKey;

    forms::Image& vieta(int k);

    // Loads the eight slots from the container's data file and draws them.
    virtual void Ielahde() = 0;
    // Writes the eight slots back.
    virtual void Sag() = 0;

    // Exchanges the clicked place with the hand of the button.
    void MAINJA();
    // Button 1 exchanges slot k with the left hand, any other button with the right hand.
    virtual void vieta_MouseDown(int k, int Button);
    virtual void KreisahRoka_MouseDown(int Button);
    virtual void LabahRoka_MouseDown(int Button);
    // Draws the eight slot pictures through the bag's picture loader.
    void dab_att();
    // Saves the slots, and the hands into the save file, as one change on the disk.
    void saveWithHands();
    // Saves, gives the hands back to the bag and to the kept hands, shows the world view and
    // unloads this screen. Runs as an event (a click, or Application::dispatch): the layer
    // frees the screen after it, and nothing of the screen may be touched once it returns.
    virtual void Atpakalj_Click();
    void Atpakalj_MouseMove();
    virtual void imgKaste_MouseMove();

protected:
    // Design helpers: the eight slots (each 1515 x 1365) at these places, and a bold,
    // transparent label in the screens' face.
    struct At { int left, top; };
    void placeSlots(const At (&at)[8]);
    static void textLabel(forms::Label& l, int left, int top, int width, int height, const char* caption,
                          std::uint32_t colour, double size, int alignment);
    // The eight slots under the keys keyWord 1 .. keyWord 8 of the section Kas names.
    void readSlots(const std::string& file, const std::string& keyWord);
    void writeSlots(const std::string& file, const std::string& keyWord);

private:
    void wireEvents();
};
