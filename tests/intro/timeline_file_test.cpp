// The show's timeline.txt while another program swaps it for a link out of the show's folder as
// fast as it can: it is written in the folder or not at all, never through the link.
#include "timeline_file.h"

#include "files.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

TEST(TimelineFile, SwappedForALinkOutIsNeverWrittenThroughIt) {
    testing_support::TempDir t;
    const fs::path show = t.path() / "show";
    writeFile(t.path() / "timeline.txt", "outside\n");
    writeFile(show / "timeline.txt", "old\n");
    fs::create_symlink("../timeline.txt", show / "saite");
    testing_support::InDir in(show);
    std::string error;
    ASSERT_TRUE(intro::WriteTimelineFile(platform::resolvePath("timeline.txt"), "1.1.2026", "12:00:00", error)) << error;

    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        while (!stop)
            if (::renameat2(AT_FDCWD, "timeline.txt", AT_FDCWD, "saite", RENAME_EXCHANGE) == 0) ++swaps;
    });
    int written = 0;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1); std::chrono::steady_clock::now() < end;)
        written += intro::WriteTimelineFile(platform::resolvePath("timeline.txt"), "1.1.2026", "12:00:00", error);
    stop = true;
    swapper.join();
    EXPECT_GT(swaps, 100);
    EXPECT_GT(written, 0);
    EXPECT_EQ(readFile(t.path() / "timeline.txt"), "outside\n");
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(t.path())) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"show", "timeline.txt"}));
}
