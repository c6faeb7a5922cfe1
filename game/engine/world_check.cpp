/*
 * Follows the chain from index.tvk through the index file and the main data file to the entered
 * view's "bilde" key. It stops at the first broken link and returns a message naming it. Each
 * ReadIni passes pamati::missingValue as its default, so an absent key can be told apart from an
 * empty one.
 */
#include "world_check.h"

#include "INISprt.h"
#include "files.h"
#include "pamati.h"

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string missingWorldPart(const std::string& enteredView, const std::string& startView) {
    using platform::programPath;
    const std::string missing = pamati::missingValue;
    const std::string where = "No world in " + platform::programFolderText() + ": ";

    const std::string boot = programPath("index.tvk");
    if (!platform::fileExists(boot)) return where + "the file \"index.tvk\" is missing";
    const std::string indexName = ReadIni(boot, "index", "index", missing);
    if (indexName == missing) return where + "index.tvk names no index file (key \"index\" in [index])";
    const std::string index = programPath(indexName);
    if (!platform::fileExists(index))
        return where + "the index file " + quoted(indexName) + " that index.tvk names is missing";

    const std::string mainName = ReadIni(index, "index", "galv_dat", missing);
    if (mainName == missing)
        return where + indexName + " names no main data file (key \"galv_dat\" in [index])";
    if (!platform::fileExists(programPath(mainName)))
        return where + "the main data file " + quoted(mainName) + " that " + indexName + " names is missing";

    if (ReadIni(programPath(mainName), enteredView, "bilde", missing) == missing) {
        // An entered view equal to the missing marker means no view name was found at all, so the
        // message points at the index's start-view key rather than at the main data file.
        if (enteredView == missing) return where + indexName + " names no start view (key \"skats\" in [index])";
        // Comparing with startView tells whether the failing view came from the start setting or
        // from a save.
        const std::string which = enteredView == startView ? "the start view " : "the saved view ";
        return where + which + quoted(enteredView) + " has no picture in " + quoted(mainName) +
               " (no section [" + enteredView + "] with a key \"bilde\")";
    }
    return {};
}
