// Fuzz target: the script runner on a small started game, headless on the test clock. The input
// is a script, one line per line of input (at most 64); it runs as a field's task lines would,
// then the clock goes on a second so that what it started (movies, alarms) runs too; an alarm
// the script sets (down to 1 ms) may run its script up to a thousand times in that second.
// Each input starts from a fresh game folder, with nothing of the inputs before it in memory.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "FONS.h"
#include "INISprt.h"
#include "SKATS.h"
#include "files.h"
#include "forms.h"
#include "forms_test_backend.h"
#include "game_files.h"
#include "game_start.h"
#include "scratch_folder.h"
#include "test_files.h"

namespace {

std::optional<testing_support::TempDir> scratch;
std::filesystem::path folder;

void write(const std::string& name, const std::string& text) {
    testing_support::writeFile(folder / name, testing_support::crlf(text));
}

void writeGame() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    testing_support::writeIndexFiles(folder);
    write("galv.dat",
          "[maini]\nmaini=mainigie\n[sakums]\nbilde=skats.bmp\ndaudzums=0\nsakumskom0=[T]=1\n"
          "[otrs]\nbilde=skats.bmp\ndaudzums=0\nsakumskom0=[T]=[T]+2\n");
    write("prieks.dat", "[nekas]\napraksts=Tuksha roka\nbilde=skats.bmp\n[nazis]\napraksts=Ass nazis\nbilde=skats.bmp\n");
    write("buut.dat", "[vilks]\nsuga=zvers\nnauda=5\n");
    write("kast.dat", "[lade]\nslots1=nazis\n");
    write("runas.dat", "[vilks]\nrinda=Sveiks\n");
    testing_support::writeFile(folder / "skats.bmp", testing_support::bmpBytes(1));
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
    scratch.emplace("tuvolk-fuzz-script-", scratchFolder());  // removed at the end
    folder = scratch->path();
    if (folder.empty()) std::exit(2);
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

    // Nothing of the last input stays: its files, the paths they were found at, its forms.
    ForgetIniFiles();
    writeGame();
    platform::setProgramFolder(folder);
    auto& app = forms::Application::instance();
    testing_support::freshGame(app);
    app.dispatch([] { forms::the<FONS>(); });
    if (!app.ended()) {
        SKATS& s = forms::the<SKATS>();
        testing_support::loadScript(s, lines);
        app.dispatch([&s] { s.Hvaloda(); });
    }
    for (int step = 0; step < 10 && !app.ended(); ++step) forms::testBackend().advance(100);
    app.reset();
    return 0;
}
