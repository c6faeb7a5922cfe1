#include "ini_document.h"

#include "pamati.h"

bool isIniBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimIniBlanks(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isIniBlank(text[begin])) ++begin;
    while (end > begin && isIniBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

namespace {

bool isBlank(char c) { return isIniBlank(c); }
std::string_view trim(std::string_view text) { return trimIniBlanks(text); }

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

enum class Kind { other, header, key };
struct Classified {
    Kind kind = Kind::other;
    std::string_view name;
};

// Comment lines start with ";", a header needs its "]", a key line needs its "=".
Classified classify(std::string_view content) {
    std::size_t start = 0;
    while (start < content.size() && isBlank(content[start])) ++start;
    if (start == content.size() || content[start] == ';') return {};
    if (content[start] == '[') {
        std::size_t close = content.find(']', start + 1);
        if (close == std::string_view::npos) return {};
        return {Kind::header, trim(content.substr(start + 1, close - start - 1))};
    }
    std::size_t eq = content.find('=', start);
    if (eq == std::string_view::npos) return {};
    return {Kind::key, trim(content.substr(start, eq - start))};
}

}  // namespace

IniDocument::IniDocument() { sections_.emplace_back(); }

namespace {
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
}

IniDocument::IniDocument(std::string_view content) {
    sections_.emplace_back();
    if (content.starts_with(kUtf8Mark)) {
        utf8Mark_ = true;
        content.remove_prefix(kUtf8Mark.size());
    }
    bool lineEndSeen = false;
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t nl = content.find('\n', pos);
        if (nl == std::string_view::npos) {
            addLine(content.substr(pos), LineEnd::none);
            break;
        }
        bool cr = nl > pos && content[nl - 1] == '\r';
        LineEnd end = cr ? LineEnd::crlf : LineEnd::lf;
        if (!lineEndSeen) {
            newLineEnd_ = end;  // new lines follow the file's own line ends
            lineEndSeen = true;
        }
        addLine(content.substr(pos, nl - pos - (cr ? 1 : 0)), end);
        pos = nl + 1;
    }
}

void IniDocument::addLine(std::string_view content, LineEnd end) {
    Classified c = classify(content);
    if (c.kind == Kind::header) {
        sections_.emplace_back();
        sectionIndex_.emplace(lower(c.name), sections_.size() - 1);  // the first one wins
    }
    Section& section = sections_.back();
    section.lines.push_back(Line{std::string(content), end});
    // Keys before the first header belong to no section.
    if (c.kind == Kind::key && sections_.size() > 1) {
        section.keys.emplace(lower(c.name), section.lines.size() - 1);
        section.lastKeyLine = section.lines.size() - 1;
    }
}

void IniDocument::endLastLine() {
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
        if (it->lines.empty()) continue;
        if (it->lines.back().end == LineEnd::none) it->lines.back().end = newLineEnd_;
        return;
    }
}

std::optional<std::string_view> IniDocument::find(std::string_view section,
                                                  std::string_view key) const {
    auto s = sectionIndex_.find(lower(trim(section)));
    if (s == sectionIndex_.end()) return std::nullopt;
    const Section& sec = sections_[s->second];
    auto k = sec.keys.find(lower(trim(key)));
    if (k == sec.keys.end()) return std::nullopt;
    std::string_view content = sec.lines[k->second].content;
    return trim(content.substr(content.find('=') + 1));
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    section = trim(section);
    key = trim(key);
    std::string keyLine;
    keyLine.reserve(key.size() + 1 + value.size());
    keyLine.append(key).append("=").append(value);

    auto s = sectionIndex_.find(lower(section));
    if (s == sectionIndex_.end()) {
        endLastLine();
        std::string header = "[";
        header.append(section).append("]");
        addLine(header, newLineEnd_);
        addLine(keyLine, newLineEnd_);
        return;
    }
    Section& sec = sections_[s->second];
    std::string lowerKey = lower(key);
    auto k = sec.keys.find(lowerKey);
    if (k != sec.keys.end()) {
        // Keep the key as the file spells it; the value follows the "=" directly.
        std::string& content = sec.lines[k->second].content;
        std::size_t eq = content.find('=');
        std::size_t keyEnd = eq;
        while (keyEnd > 0 && isBlank(content[keyEnd - 1])) --keyEnd;
        content.resize(keyEnd);
        content.append("=").append(value);
        return;
    }
    // After the last key line only blank, comment and odd lines follow, none of them indexed,
    // so inserting there moves no indexed line.
    std::size_t at = sec.lastKeyLine;
    if (sec.lines[at].end == LineEnd::none) sec.lines[at].end = newLineEnd_;
    sec.lines.insert(sec.lines.begin() + static_cast<std::ptrdiff_t>(at + 1),
                     Line{std::move(keyLine), newLineEnd_});
    sec.keys.emplace(std::move(lowerKey), at + 1);
    sec.lastKeyLine = at + 1;
}

std::string IniDocument::text() const {
    std::size_t size = 0;
    for (const Section& sec : sections_)
        for (const Line& line : sec.lines) size += line.content.size() + 2;
    std::string out;
    out.reserve(size + kUtf8Mark.size());
    if (utf8Mark_) out += kUtf8Mark;
    for (const Section& sec : sections_)
        for (const Line& line : sec.lines) {
            out += line.content;
            if (line.end == LineEnd::crlf) out += "\r\n";
            else if (line.end == LineEnd::lf) out += '\n';
        }
    return out;
}

namespace {

constexpr std::size_t kMaxValue = 254;  // characters: the profile functions' 255-byte buffer with its zero

// Letters are stored as UTF-8, each a byte where the data came from: the limit counts letters
// and never splits one. A byte that starts no valid letter is a letter by itself, so no text
// comes back longer than 254 letters of at most 4 bytes each.
std::string_view cut(std::string_view text) {
    std::size_t at = 0;
    for (std::size_t letters = 0; at < text.size() && letters < kMaxValue; ++letters)
        at += pamati::LetterBytes(text.substr(at));
    return text.substr(0, at);
}

}  // namespace

std::string_view untilNul(std::string_view text) { return text.substr(0, text.find('\0')); }

std::string readIniValue(const IniDocument& doc, std::string_view section, std::string_view key,
                         std::string_view deflt) {
    if (auto value = doc.find(untilNul(section), untilNul(key))) return std::string(cut(*value));
    return std::string(cut(untilNul(deflt)));
}

// A name that, written into its line, would read back as another section or key.
bool iniNamesFit(std::string_view section, std::string_view key) {
    section = untilNul(section);
    key = untilNul(key);
    if (section.find_first_of("\r\n]") != std::string_view::npos) return false;
    if (key.find_first_of("\r\n=") != std::string_view::npos) return false;
    key = trimIniBlanks(key);  // as the line will be read back
    return key.empty() || (key.front() != '[' && key.front() != ';');
}

bool writeIniValue(IniDocument& doc, std::string_view section, std::string_view key,
                   std::string_view value) {
    if (!iniNamesFit(section, key)) return false;
    std::string oneLine(untilNul(value));
    for (char& c : oneLine)
        if (c == '\r' || c == '\n') c = ' ';
    doc.set(untilNul(section), untilNul(key), oneLine);
    return true;
}
