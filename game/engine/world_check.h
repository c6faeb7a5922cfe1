#pragma once
// What keeps the start-up from a world: which of the files that lead to the first view's picture
// is missing, and where it was looked for.
#include <string>

// The text that names the first missing link from "index.tvk" in the program folder to the
// picture of the view entered at start-up (the index file, the main data file, the view's
// "bilde"); empty when each of them is there, so the failure lies elsewhere.
std::string missingWorldPart(const std::string& enteredView, const std::string& startView);
