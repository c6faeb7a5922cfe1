#pragma once
// One INI file held in memory as its raw lines, with an index of its sections and keys.
// Lines the game never changes are kept byte for byte, line ends included.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The blank characters of INI lines, the one definition for reading and writing: a line's
// leading blanks, and the blanks around names and values, are these five.
bool isIniBlank(char c);
std::string_view trimIniBlanks(std::string_view text);

class IniDocument {
public:
    // An empty document; lines added to it end in CR LF.
    IniDocument();
    // Parses file content with CR LF or LF line ends. A UTF-8 byte-order mark in front, as
    // editors put there, is no part of the first line, and the text is written back with it.
    explicit IniDocument(std::string_view content);

    // The value of the first key `key` in the first section `section` (names without regard to
    // ASCII letter case), without the blanks around it; nothing when either is missing.
    std::optional<std::string_view> find(std::string_view section, std::string_view key) const;

    // Stores the value unchanged: an existing key is replaced on its own line, a new key goes
    // after the last key of its section, a missing section is added at the end. The caller
    // makes sure that the names and the value fit on one line.
    void set(std::string_view section, std::string_view key, std::string_view value);

    // The whole file as it is to be written.
    std::string text() const;

private:
    enum class LineEnd : unsigned char { none, lf, crlf };
    struct Line {
        std::string content;  // without its line end
        LineEnd end = LineEnd::none;
    };
    struct Section {
        std::vector<Line> lines;  // the header first (none for the lines before any header)
        std::unordered_map<std::string, std::size_t> keys;  // lower-case key -> first key line
        std::size_t lastKeyLine = 0;  // the header when the section has no key yet
    };

    void addLine(std::string_view content, LineEnd end);
    void endLastLine();

    std::vector<Section> sections_;  // [0]: the lines before the first header
    std::unordered_map<std::string, std::size_t> sectionIndex_;  // lower-case name -> first
    LineEnd newLineEnd_ = LineEnd::crlf;
    bool utf8Mark_ = false;
};

// What ReadIni and WriteIni do to the document of one file; those two add only the files.
// Every argument ends at its first NUL character, as a C string would.
std::string_view untilNul(std::string_view text);

// The value under the key, without the blanks around it, or `deflt` when the section or the key
// is missing. Either way at most 254 characters: a valid UTF-8 letter counts as one and is never
// split, and every other byte counts as one on its own (so at most 254 x 4 bytes).
std::string readIniValue(const IniDocument& doc, std::string_view section, std::string_view key,
                         std::string_view deflt);

// Whether the names can stand on one line and read back as themselves: no CR or LF in either,
// no "]" in the section, no "=" in the key, and no key starting, after its blanks, with "[" or
// ";".
bool iniNamesFit(std::string_view section, std::string_view key);

// Stores the value with each CR and LF in it turned into one blank. False, and the document left
// as it was, when the names do not fit.
bool writeIniValue(IniDocument& doc, std::string_view section, std::string_view key,
                   std::string_view value);
