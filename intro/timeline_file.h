#pragma once
// The small text file the show leaves behind when it ends.
#include <filesystem>
#include <string>

namespace intro {

// Creates or replaces the file with its three lines (see platform::replaceFile); false with a
// reason when it could not.
bool WriteTimelineFile(const std::filesystem::path& file, const std::string& date, const std::string& time,
                       std::string& error);

}  // namespace intro
