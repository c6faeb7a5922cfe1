// Fuzz target: the script runner on a small started game, headless on the test clock. The input
// is a script, one line per line of input (at most 64); it runs as a field's task lines would,
// then the clock goes on a second so that what it started (movies, alarms) runs too; an alarm
// of a millisecond then runs its script a thousand times, each run saving.
// Each input starts from a fresh game folder.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "FONS.h"
#include "SKATS.h"
#include "files.h"
#include "scratch_folder.h"
#include "forms.h"
#include "pamati.h"
#include "sound.h"

namespace {

std::filesystem::path folder;

void write(const std::string& name, const std::string& text) {
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    std::ofstream(folder / name, std::ios::binary) << crlf;
}

void writeGame() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    write("index.tvk", "[index]\nindex=speele.tvk\n");
    write("speele.tvk",
          "[index]\ngalv_dat=galv.dat\nbuut_dat=buut.dat\nkast_dat=kast.dat\nrunas_dat=runas.dat\n"
          "prieks=prieks.dat\nskats=sakums\n[current]\nsinifile=spele\n");
    write("galv.dat",
          "[maini]\nmaini=mainigie\n[sakums]\nbilde=skats.bmp\ndaudzums=0\nsakumskom0=[T]=1\n"
          "[otrs]\nbilde=skats.bmp\ndaudzums=0\nsakumskom0=[T]=[T]+2\n");
    write("prieks.dat", "[nekas]\napraksts=Tuksha roka\nbilde=skats.bmp\n[nazis]\napraksts=Ass nazis\nbilde=skats.bmp\n");
    write("buut.dat", "[vilks]\nsuga=zvers\nnauda=5\n");
    write("kast.dat", "[lade]\nslots1=nazis\n");
    write("runas.dat", "[vilks]\nrinda=Sveiks\n");
    // A 1 x 1 picture.
    const char bmp[] = "BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0"
                       "\x04\0\0\0\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\x20\x40\x60\0";
    std::ofstream(folder / "skats.bmp", std::ios::binary).write(bmp, sizeof bmp - 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Scripts write files where they name them (kept in the program folder by the game): as root,
    // become nobody too, so that a fault there cannot write where only root may.
    if (::geteuid() == 0) {
        const gid_t none = 65534;
        if (::setgroups(1, &none) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) std::exit(2);
        ::prctl(PR_SET_DUMPABLE, 1);  // the leak checker stops the process's threads at exit
    }
    folder = scratchFolder() / ("tuvolk-fuzz-script-" + std::to_string(::getpid()));
    std::atexit([] { std::error_code ec; std::filesystem::remove_all(folder, ec); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= text.size() && lines.size() < 64;) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }

    writeGame();
    platform::setProgramFolder(folder);
    auto& app = forms::Application::instance();
    app.reset();
    platform::setSound(std::make_unique<platform::RecordingSound>());
    pamati::resetGameWideVariables();
    app.dispatch([] { forms::the<FONS>(); });
    if (!app.ended()) {
        SKATS& s = forms::the<SKATS>();
        s.Komandu_liste.Clear();
        for (const auto& l : lines) s.Komandu_liste.AddItem(l);
        pamati::commandListLoaded = true;
        app.dispatch([&s] { s.Hvaloda(); });
    }
    for (int step = 0; step < 10 && !app.ended(); ++step) app.advance(100);
    app.reset();
    return 0;
}
