// Fuzz target: the INI reader and writer. The input is a file's text, then after a NUL byte a
// section, a key and a value to write, split by NUL bytes. Checks: an unchanged document is
// written back byte for byte; the files are read and written exactly as the same text in memory;
// a write the rules accept reads back as written; a write they refuse leaves the file as it was.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "INISprt.h"
#include "files.h"
#include "ini_document.h"
#include "scratch_folder.h"
#include "test_files.h"

namespace {

std::optional<testing_support::TempDir> scratch;
std::filesystem::path folder;

std::string next(std::string_view& rest) {
    const std::size_t nul = rest.find('\0');
    std::string part(rest.substr(0, nul));
    rest = nul == std::string_view::npos ? std::string_view{} : rest.substr(nul + 1);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch.emplace("tuvolk-fuzz-ini-", scratchFolder());  // removed at the end
    folder = scratch->path();
    if (folder.empty()) std::exit(2);
    platform::setProgramFolder(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ForgetIniFiles();  // what the last input's files left in memory
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string content = next(rest);
    const std::string section = next(rest), key = next(rest), value = next(rest);

    if (IniDocument(content).text() != content) std::abort();

    // A new file for each input: one rewritten in place at its old size within one clock tick
    // would look unchanged to the reader's cache, as it would to any reader that goes by stamps.
    static unsigned long inputs = 0;
    static std::filesystem::path previous;
    std::error_code ec;
    if (!previous.empty()) std::filesystem::remove(previous, ec);
    const std::string number = std::to_string(inputs++);
    const std::filesystem::path file = folder / ("data" + number + ".ini");
    previous = file;
    testing_support::writeFile(file, content);
    const std::string dataPath = platform::programFolderText() + "\\DATA" + number + ".ini";
    IniDocument memory(content);
    if (ReadIni(dataPath, section, key, "none") != readIniValue(memory, section, key, "none")) std::abort();

    WriteIni(dataPath, section, key, value);
    const bool written = writeIniValue(memory, section, key, value);
    if (testing_support::readFile(file) != (written ? memory.text() : content)) std::abort();
    const std::string_view k = trimIniBlanks(key);
    const bool refused = section.find_first_of("\r\n]") != std::string::npos ||
                         key.find_first_of("\r\n=") != std::string::npos ||
                         (!k.empty() && (k.front() == '[' || k.front() == ';'));
    if (refused) {
        if (testing_support::readFile(file) != content) std::abort();
        return 0;
    }
    if (trimIniBlanks(section).empty() || k.empty()) return 0;
    std::string expected(value);
    for (char& c : expected)
        if (c == '\r' || c == '\n') c = ' ';
    expected = std::string(trimIniBlanks(expected));
    if (expected.size() > 254) return 0;
    if (ReadIni(dataPath, section, key, "\x01missing") != expected) std::abort();
    // And as a fresh reader of the file sees it.
    if (IniDocument(testing_support::readFile(file)).find(section, key).value_or("\x01missing") != expected) std::abort();
    return 0;
}
