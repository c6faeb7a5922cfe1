#include "timeline_file.h"

#include <cerrno>
#include <cstring>

#include "files.h"

namespace intro {

bool WriteTimelineFile(const std::filesystem::path& file, const std::string& date, const std::string& time,
                       std::string& error) {
    // An empty path is one that leads out of the show's folder.
    if (file.empty()) {
        error = "it leads out of the show's folder";
        return false;
    }
    const std::string text = "### TUVOLK Intro skanju ierakstu ilgumi sekundees ####\n"
                             "Ieraksts izdariits: " + date + " - " + time + "\n"
                             "####... faila beigas\n";
    // Replaced whole: never written through a FIFO or a device, never half written.
    errno = 0;
    if (platform::replaceFile(file, text)) return true;
    const platform::FileState state = platform::fileState(file);
    error = state.exists && !state.regular ? "it is not a regular file"
            : errno != 0                  ? std::strerror(errno)
                                          : "it cannot be replaced";
    return false;
}

}  // namespace intro
