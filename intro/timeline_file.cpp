#include "timeline_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace intro {

bool WriteTimelineFile(const std::filesystem::path& file, const std::string& date, const std::string& time,
                       std::string& error) {
    std::ofstream out(file, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out) {
        error = std::strerror(errno);
        return false;
    }
    out << "### TUVOLK Intro skanju ierakstu ilgumi sekundees ####\n"
        << "Ieraksts izdariits: " << date << " - " << time << "\n"
        << "####... faila beigas\n";
    out.close();
    if (!out) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace intro
