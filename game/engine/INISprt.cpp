#include "INISprt.h"

#include "files.h"
#include "ini_document.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kMaxCachedFiles = 64;

struct CachedFile {
    platform::FileStamp stamp;
    IniDocument doc;
    bool pending = false;  // changed by a batch and not yet written: newer than the disk
};

// File system path -> parsed content of the version on disk, or of a batch's pending version.
std::unordered_map<std::string, CachedFile>& documents() {
    static std::unordered_map<std::string, CachedFile> docs;
    return docs;
}

// Open batches, and the files their writes changed in the order first changed.
int batchDepth = 0;
std::vector<std::string>& pendingFiles() {
    static std::vector<std::string> files;
    return files;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The folder of a file system path and its name in lower case: how a name is found in its
// folder without regard to letter case.
std::string caseFreeKey(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return lowerAscii(path);
    return path.substr(0, slash + 1) + lowerAscii(std::string_view(path).substr(slash + 1));
}

// Files a batch creates, not yet on the disk, by caseFreeKey: another spelling of the name finds
// the same file in memory, as it would on the disk.
std::unordered_map<std::string, std::string>& newFiles() {
    static std::unordered_map<std::string, std::string> files;
    return files;
}

// Absolute data paths -> the file system path they led to last time, while the file there is
// the version last read or written through it, or a batch holds it: a read then looks at the
// disk once (and not at all while a batch holds the file) instead of finding the name again.
// Another file there (changed by someone else, or a link put in its place) is found afresh, so
// it cannot lead out.
std::unordered_map<std::string, std::string>& knownPaths() {
    static std::unordered_map<std::string, std::string> paths;
    return paths;
}

// Makes room without dropping a change that is still to be written.
void makeRoom() {
    auto& docs = documents();
    if (docs.size() < kMaxCachedFiles) return;
    for (auto it = docs.begin(); it != docs.end();) it = it->second.pending ? std::next(it) : docs.erase(it);
}

struct Located {
    std::string path;
    platform::FileState state;  // not looked at when held
    bool held = false;          // a batch holds a changed version of the file
};

// Whether the file at path is the version last read or written there.
bool cachedVersion(const std::string& path, const platform::FileStamp& stamp) {
    auto it = documents().find(path);
    return it != documents().end() && it->second.stamp == stamp;
}

bool heldByBatch(const std::string& path) {
    auto it = documents().find(path);
    return it != documents().end() && it->second.pending;
}

Located locate(std::string_view file, bool forWriting = false) {
    std::string dataPath;
    if (file.find_first_of("\\/") == std::string_view::npos) {
        dataPath = platform::programFolderText();
        dataPath += '\\';
    }
    dataPath += file;
    const bool absolute = !dataPath.empty() && (dataPath.front() == '/' || dataPath.front() == '\\');
    auto& known = knownPaths();
    Located loc;
    if (auto it = absolute ? known.find(dataPath) : known.end(); it != known.end()) {
        loc.path = it->second;
        if (heldByBatch(loc.path)) {
            loc.held = true;
            return loc;
        }
        loc.state = platform::fileState(loc.path, forWriting);
        if (loc.state.exists && cachedVersion(loc.path, loc.state.stamp)) return loc;
        known.erase(it);  // gone or another file: the name may now lead elsewhere
    }
    loc.path = platform::resolvePath(dataPath).string();
    loc.state = platform::fileState(loc.path, forWriting);
    // A path that leads out of the folder names no file: it is read as nothing, written never.
    if (loc.path.empty()) loc.state.exists = true;
    loc.held = heldByBatch(loc.path);
    if (!loc.state.exists && !loc.held) {
        auto created = newFiles().find(caseFreeKey(loc.path));
        if (created != newFiles().end() && heldByBatch(created->second)) {
            loc.path = created->second;
            loc.held = true;
        }
    }
    if (absolute && !loc.path.empty() && (loc.state.exists || loc.held)) {
        if (known.size() > 4096) known.clear();
        known.insert_or_assign(dataPath, loc.path);
    }
    return loc;
}

enum class Load { ok, missing, unreadable };

// The parsed file as it is on disk now (or as a batch has changed it); parses again only when
// the file has changed.
CachedFile* load(const Located& loc, Load& status) {
    auto& docs = documents();
    auto it = docs.find(loc.path);
    if (loc.held) {
        status = Load::ok;
        return &it->second;
    }
    if (!loc.state.exists || !loc.state.regular) {
        if (it != docs.end()) docs.erase(it);
        status = loc.state.exists ? Load::unreadable : Load::missing;
        return nullptr;
    }
    if (it != docs.end() && it->second.stamp == loc.state.stamp) {
        status = Load::ok;
        return &it->second;
    }
    status = Load::unreadable;
    if (it != docs.end()) docs.erase(it);
    std::string content;
    platform::FileStamp stamp;
    if (!platform::readWholeFile(loc.path, content, stamp)) return nullptr;
    makeRoom();
    status = Load::ok;
    return &docs.insert_or_assign(loc.path, CachedFile{stamp, IniDocument(content)}).first->second;
}

// Writes a changed document out; a document whose replacement failed is dropped from the cache,
// since it holds a change the disk has not.
void store(const std::string& path, CachedFile& cached) {
    cached.pending = false;
    if (!platform::replaceFile(path, cached.doc.text(), &cached.stamp)) documents().erase(path);
}

// Every file the batch changed, replaced as one change (all or none after a crash).
void commitPending() {
    std::vector<std::string> files;
    files.swap(pendingFiles());
    newFiles().clear();
    auto& docs = documents();
    std::vector<platform::Replacement> replacements;
    for (const std::string& path : files) {
        auto it = docs.find(path);
        if (it == docs.end() || !it->second.pending) continue;
        it->second.pending = false;
        platform::Replacement r;
        r.path = path;
        r.content = it->second.doc.text();
        replacements.push_back(std::move(r));
    }
    platform::replaceFiles(replacements);
    for (const platform::Replacement& r : replacements) {
        auto it = docs.find(r.path.string());
        if (it == docs.end()) continue;
        if (r.replaced) it->second.stamp = r.stamp;
        else docs.erase(it);  // it holds a change the disk has not
    }
}

}  // namespace

std::string ReadIni(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view deflt) {
    static const IniDocument noFile;
    Load status;
    const CachedFile* cached = load(locate(untilNul(file)), status);
    return readIniValue(cached ? cached->doc : noFile, section, key, deflt);
}

void WriteIni(std::string_view file, std::string_view section, std::string_view key,
              std::string_view value) {
    if (!iniNamesFit(section, key)) return;

    Located loc = locate(untilNul(file), true);
    Load status;
    CachedFile* cached = load(loc, status);
    if (!loc.held) {
        // What the disk would refuse is not stored in memory either, so a batch's reads see
        // what the same writes one at a time would have left.
        if (loc.state.exists && (!loc.state.regular || !loc.state.writable)) return;
        if (status == Load::unreadable) return;  // never replace what could not be read
        // A file that is there and writable can be written in place where its folder takes no
        // new file; a file to be made needs the folder.
        if (!loc.state.exists && !platform::folderTakesNewFiles(loc.path)) return;
    }
    if (!cached) {
        makeRoom();
        cached = &documents().insert_or_assign(loc.path, CachedFile{}).first->second;
    }
    writeIniValue(cached->doc, section, key, value);
    if (batchDepth > 0) {
        if (!cached->pending) {
            pendingFiles().push_back(loc.path);
            if (!loc.state.exists) newFiles().emplace(caseFreeKey(loc.path), loc.path);
        }
        cached->pending = true;
        return;
    }
    store(loc.path, *cached);
}

void ForgetIniFiles() {
    if (batchDepth > 0) return;
    std::unordered_map<std::string, CachedFile>().swap(documents());
    std::unordered_map<std::string, std::string>().swap(knownPaths());
    std::unordered_map<std::string, std::string>().swap(newFiles());
    std::vector<std::string>().swap(pendingFiles());
    platform::forgetRememberedPaths();
}

IniBatch::IniBatch() { ++batchDepth; }

IniBatch::~IniBatch() {
    if (--batchDepth == 0) commitPending();
}

void IniBatch::writeOutNow() { commitPending(); }
