// The bag's contents in the save file, and item pictures from the items file.
#include <algorithm>

#include "FONS.h"
#include "INISprt.h"
#include "files.h"
#include "pamati.h"
#include "picture.h"
#include "soma.h"

namespace {

std::string kabata(int i) { return "kabata " + std::to_string(i); }

struct SavedInteger {
    const char* key;
    std::int16_t soma::* field;
};

// In the order the save writes them.
constexpr SavedInteger kIntegers[] = {
    {"numis", &soma::numis}, {"pirmais", &soma::pirmais}, {"robezha", &soma::robezha},
    {"kab", &soma::kab}, {"saraksta_items", &soma::saraksta_items}, {"skirklis", &soma::skirklis},
    {"max", &soma::max}, {"maxi", &soma::maxi}, {"n", &soma::n},
    {"mainihgais", &soma::mainihgais}, {"nu", &soma::nu},
};

}  // namespace

// What the player holds is watched; the screen's own texts and numbers go with it.
void soma::eachSaved(const std::string& left, const std::string& right, SavedRecord::Visitor& v) {
    const std::vector<std::string>& list = saraksts.items();
    static const std::string none;
    for (int i = 0; i < kListEntries; ++i)
        v.text("Somas_saturs", "kabata ", i, i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : none);
    v.text("Stringi", "an", -1, an, false);
    v.text("Stringi", "p", -1, p, false);
    v.text("Stringi", "starp", -1, starp, false);
    v.text("Stringi", "luhps", -1, luhps, false);
    v.text("Stringi", "rokapalabi", -1, right);
    v.text("Stringi", "rokapakreisi", -1, left);
    for (int k = 1; k <= 7; ++k) v.text("Stringi", "slp", k, slp(k).Tag);
    // The worn armour is an item like any other: it would vanish from the game if not saved.
    v.text("Stringi", "bruna", -1, bruna.Caption);
    v.text("Stringi", "brunu_indikahtors", -1, brunu_indikahtors.Caption);
    for (const SavedInteger& i : kIntegers) v.number("Integeri", i.key, this->*i.field, false);
}

// The kept hands are saved, not the bag's working copy.
void soma::Sag() {
    FONS& fons = forms::the<FONS>();
    saved_.write(pamati::saveFilePath, [&](SavedRecord::Visitor& v) {
        eachSaved(fons.rokaKreisah.Caption, fons.rokaLabah.Caption, v);
    });
}

void soma::saveIfChanged() {
    // An open bag passes its working hands on whenever it is left: they are the hands it holds.
    const FONS* fons = forms::loaded<FONS>();
    if (!fons) return;
    const forms::Label& left = Visible ? rokaKreisah : fons->rokaKreisah;
    const forms::Label& right = Visible ? rokaLabah : fons->rokaLabah;
    saved_.writeIfChanged(pamati::saveFilePath,
                          [&](SavedRecord::Visitor& v) { eachSaved(left.Caption, right.Caption, v); });
}

void soma::ier() {
    const std::string& f = pamati::saveFilePath;
    for (const SavedInteger& v : kIntegers) {
        if (v.field == &soma::kab) continue;  // the bag opens at page 1 anyway
        const char* deflt = v.field == &soma::max ? "3" : v.field == &soma::nu ? "1" : "0";
        this->*v.field = pamati::LenientWholeNumber(ReadIni(f, "Integeri", v.key, deflt));
    }
    // More than 8 pages would let a drawer swap write past entry 35, which is never saved.
    max = std::clamp(max, kMinPages, kMaxPages);

    an = ReadIni(f, "Stringi", "an", "");
    p = ReadIni(f, "Stringi", "p", "");
    starp = ReadIni(f, "Stringi", "starp", "");
    luhps = ReadIni(f, "Stringi", "luhps", "");

    FONS& fons = forms::the<FONS>();
    rokaKreisah.Caption = fons.rokaKreisah.Caption;
    rokaLabah.Caption = fons.rokaLabah.Caption;
    if (rokaKreisah.Caption.empty()) rokaKreisah.Caption = "nekas";
    if (rokaLabah.Caption.empty()) rokaLabah.Caption = "nekas";

    for (int k = 1; k <= 7; ++k) slp(k).Tag = ReadIni(f, "Stringi", "slp" + std::to_string(k), "");
    for (int k = 1; k <= 7; ++k) {
        pictureTarget = &slp(k);
        an = slp(k).Tag;
        dot_att();
    }

    bruna.Caption = ReadIni(f, "Stringi", "bruna", "nekas");
    brunu_indikahtors.Caption = ReadIni(f, "Stringi", "brunu_indikahtors", "0");
    pictureTarget = &BRUNAS;
    an = bruna.Caption;
    dot_att();

    for (int i = 0; i < kListEntries; ++i) {
        std::string item = ReadIni(f, "Somas_saturs", kabata(i), "nekas");
        if (i < saraksts.ListCount()) saraksts.SetList(i, std::move(item));
        else saraksts.AddItem(std::move(item));
    }
    saved_.remember([&fons, this](SavedRecord::Visitor& v) {
        eachSaved(fons.rokaKreisah.Caption, fons.rokaLabah.Caption, v);
    });
}

void soma::b_pieshkjirshana() {
    if (nu >= 1 && nu <= 4) pictureTarget = &atvilkne(nu);
}

namespace {

// Picture of an item as the items file names it, appended to the program folder after its own "\".
platform::PicturePtr itemPicture(const std::string& item) {
    const std::string bilde = ReadIni(pamati::itemsFilePath, item, "bilde", "nefig");
    return platform::LoadPicture(platform::programPathAppended(bilde));
}

}  // namespace

// A picture that cannot be loaded leaves the target as it was.
void soma::dot_att() {
    if (!an.empty()) {
        try {
            platform::PicturePtr pic = itemPicture(an);
            if (pictureTarget) pictureTarget->Picture = std::move(pic);
        } catch (const std::exception&) {
        }
    } else {
        an = "nekas";
        pictureTarget = &Image1;
        try {
            Image1.Picture = itemPicture("nekas");
        } catch (const std::exception&) {
        }
    }
}

void soma::ahrzemehm(forms::Form& screen) {
    auto* spec = dynamic_cast<forms::Label*>(screen.findControl("spec"));
    an = spec ? spec->Caption : std::string();
    const forms::Control* rez = screen.findControl("rez");
    const std::string tag = rez ? rez->Tag : std::string();
    if (tag == "0") {
        pictureTarget = &Image1;
    } else if (tag.size() == 1 && tag[0] >= '1' && tag[0] <= '8') {
        if (auto* vieta = dynamic_cast<forms::Image*>(screen.findControl("vieta" + tag))) pictureTarget = vieta;
    }
    dot_att();
}
