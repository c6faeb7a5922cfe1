// Folder tidying at start-up: the new files, rename lists and locks of runs that ended.
#include "files_internal.h"

#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

using namespace detail;

int removeStaleTemporaries(const std::filesystem::path& folder, bool recurse) {
    struct Owned {
        std::vector<fs::path> lists, newFiles;
        bool lockFile = false;
    };
    std::map<pid_t, Owned> owners;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!recurse) it.disable_recursion_pending();
        const OwnFile own = ownFile(it->path().filename().string());
        if (own.kind == OwnFile::none) continue;
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc)) continue;
        Owned& o = owners[own.owner];
        if (own.kind == OwnFile::list) o.lists.push_back(it->path());
        else if (own.kind == OwnFile::newFile) o.newFiles.push_back(it->path());
        else if (it.depth() == 0) o.lockFile = true;
    }
    Top top;
    const bool topOpened = folderTop(folder.string(), top);
    int removed = 0;
    // A path below the folder as its parts, walked from the folder's own descriptor.
    auto below = [&folder](const fs::path& file) { return splitPath(file.lexically_relative(folder).string(), false); };
    for (const auto& [owner, o] : owners) {
        // Its lock, held while its files are tidied, tells whether the owner still runs; taken,
        // it also keeps a new process with the same id from beginning a replacement meanwhile.
        const std::string lock = (folder / lockFileName(owner)).string();
        const int fd = topOpened ? takeLock(lock, false) : -1;
        if (fd < 0) continue;
        // Rename lists first: finishing one uses new files that would otherwise be removed.
        for (const fs::path& l : o.lists) {
            finishRenameList(top, below(l), owner);
            ++removed;
        }
        for (const fs::path& f : o.newFiles) {
            const Walked w = walkFrom(top, below(f), {Open::none, false, false, false});
            if (w.result == Walked::found && S_ISREG(w.st.st_mode) && ::unlinkat(w.folder->get(), w.name.c_str(), 0) == 0)
                ++removed;
        }
        ::unlink(lock.c_str());
        removed += o.lockFile;
        ::close(fd);
    }
    return removed;
}

}  // namespace platform
