#pragma once
// The files every small game folder starts from, and the pictures its views and items show.
#include <cstdint>
#include <filesystem>
#include <string>

#include "test_files.h"

namespace testing_support {

// A 24-bit BMP of width x 1 pixels, one colour throughout.
inline std::string bmpBytes(int width) {
    const int row = (width * 3 + 3) / 4 * 4;
    const std::uint32_t size = 54 + row;
    std::string b(size, '\0');
    auto put32 = [&](int at, std::uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i)); };
    b[0] = 'B'; b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, 1);
    b[26] = 1; b[28] = 24;
    put32(34, std::uint32_t(row));
    put32(38, 2835);  // 72 dots an inch
    put32(42, 2835);
    for (int x = 0; x < width; ++x) {
        b[54 + 3 * x] = '\x20';
        b[55 + 3 * x] = '\x40';
        b[56 + 3 * x] = '\x60';
    }
    return b;
}

// The two index files of a game folder, CRLF: index.tvk names the world file, which names the
// data files galv.dat, buut.dat, kast.dat, runas.dat and prieks.dat, the start view "sakums" and
// the save "spele".
inline void writeIndexFiles(const std::filesystem::path& folder, const std::string& worldFile = "speele.tvk") {
    writeFile(folder / "index.tvk", crlf("[index]\nindex=" + worldFile + "\n"));
    writeFile(folder / worldFile,
              crlf("[index]\ngalv_dat=galv.dat\nbuut_dat=buut.dat\nkast_dat=kast.dat\nrunas_dat=runas.dat\n"
                   "prieks=prieks.dat\nskats=sakums\n[current]\nsinifile=spele\n"));
}

}  // namespace testing_support
