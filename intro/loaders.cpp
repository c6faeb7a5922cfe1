// Loading the show's pictures and waves: a missing file is skipped, so later items move down.
#include <iostream>

#include "files.h"
#include "slaideris.h"

namespace intro {

bool Tslaideris::FileFound(const std::string& file) const { return platform::fileExists(file); }

void Tslaideris::LoadPictures(const std::string& base, int count, TPictureList& list, TColor transparent) {
    for (int n = 1; n <= count; ++n) {
        std::string name = base + std::to_string(n) + ".dib";
        if (FileFound(name)) AddPicture(name, list, transparent);
    }
}

void Tslaideris::AddPicture(const std::string& file, TPictureList& list, TColor transparent) {
    auto pic = canvas_.loadPicture(file, transparent);
    if (!pic) {
        // An unreadable file counts as missing, so the show can still start.
        std::cerr << "intro: picture " << file << " cannot be read\n";
        return;
    }
    list.push_back({file, *pic});
}

void Tslaideris::LoadWaves(const std::string& base, TWaveList& list, bool looped, int first) {
    for (int n = first;; ++n) {
        std::string name = base + std::to_string(n) + ".wav";
        if (!FileFound(name)) break;
        AddWave(name, list, looped);
    }
}

void Tslaideris::AddWave(const std::string& file, TWaveList& list, bool looped) {
    if (!audio_.loadWave(file)) {
        std::cerr << "intro: sound " << file << " cannot be read\n";
        return;
    }
    list.push_back({file, looped});
}

}  // namespace intro
