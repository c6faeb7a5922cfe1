/*
 * Test doubles for the show. RecordingCanvas and RecordingAudio implement Canvas and Audio by
 * appending each request to vectors tests inspect. FixedServices gives repeatable random numbers
 * and a fixed date and time. ShowFolder creates every show file in a fresh temporary current
 * folder. ShowFixture owns these and builds a Tslaideris over canvas, audio and services, and
 * tests drive it through start, frames, second and at.
 */
#pragma once
// A canvas, an audio and services that record what the show asks of them.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "slaideris.h"
#include "test_files.h"

namespace introtest {

using namespace intro;

// Fields a kind does not use keep their defaults; a draw, for example, records alpha 255 and no
// text.
struct DrawOp {
    std::string kind{};  // fill, draw, stretch, alpha, text
    std::string picture{};
    int left = 0, top = 0, right = 0, bottom = 0;
    int alpha = 255;
    std::string text{};
    TextFont font{};
    TColor color = 0;
};

class RecordingCanvas : public Canvas {
public:
    // Any name not listed here gets 100 x 80.
    std::map<std::string, std::pair<int, int>> sizes{
        {"balts", {628, 425}}, {"VILP_lec", {226, 274}}, {"logo", {292, 182}}};
    std::vector<std::string> unreadable;
    bool drawable = true;
    // Every successful load, in load order.
    std::vector<std::pair<std::string, std::optional<TColor>>> loaded;  // name and transparent colour
    // flip moves ops into lastFrame, so tests see only the last completed frame.
    std::vector<DrawOp> ops;  // of the frame being drawn
    std::vector<DrawOp> lastFrame;
    int flips = 0;

    int width() const override { return 800; }
    int height() const override { return 600; }
    bool canDraw() const override { return drawable; }
    std::optional<PictureHandle> loadPicture(const std::string& file, std::optional<TColor> t) override {
        // Names match exactly, backslashes included.
        for (const auto& u : unreadable)
            if (u == file) return std::nullopt;
        return add(file, t);
    }
    // Design pictures never fail to load.
    std::optional<PictureHandle> loadDesignPicture(const std::string& name, std::optional<TColor> t) override {
        return add(name, t);
    }
    void fill(TColor c) override { ops.push_back({"fill", "", 0, 0, 800, 600, 255, "", {}, c}); }
    void draw(const PictureHandle& p, int x, int y) override {
        // Right and bottom come from the handle's size: the logo at (10, 20) records 10, 20, 302,
        // 202.
        ops.push_back({"draw", names_.at(p.id), x, y, x + p.width, y + p.height});
    }
    void stretchDraw(const PictureHandle& p, int l, int t, int r, int b) override {
        ops.push_back({"stretch", names_.at(p.id), l, t, r, b});
    }
    void drawAlpha(const PictureHandle& p, int l, int t, int r, int b, int alpha) override {
        ops.push_back({"alpha", names_.at(p.id), l, t, r, b, alpha});
    }
    void textOut(int x, int y, const std::string& text, const TextFont& f, TColor c) override {
        ops.push_back({"text", "", x, y, 0, 0, 255, text, f, c});
    }
    void flip() override {
        ++flips;
        lastFrame = std::move(ops);
        // A moved-from vector is valid but unspecified, so clear makes the next frame start empty.
        ops.clear();
    }

    std::vector<DrawOp> opsOf(const std::string& kind) const {
        std::vector<DrawOp> out;
        for (const auto& o : lastFrame)
            if (o.kind == kind) out.push_back(o);
        return out;
    }

private:
    // The handle's id is the index of the name in names_, so draw can map a handle back to its
    // name. The first load gets id 0, and names_.at throws for an id never given.
    PictureHandle add(const std::string& name, std::optional<TColor> t) {
        loaded.emplace_back(name, t);
        auto it = sizes.find(name);
        auto [w, h] = it != sizes.end() ? it->second : std::pair{100, 80};
        names_.push_back(name);
        return PictureHandle{static_cast<int>(names_.size()) - 1, w, h};
    }
    std::vector<std::string> names_;
};

class RecordingAudio : public Audio {
public:
    std::vector<std::string> calls;  // "open s", "play 34000", "stop", "wave 0 loop", "stopwave 0"
    // Keyed by the file given to openTrack; trackLengthMs gives -1 when that file has no entry.
    std::map<std::string, long> lengths;  // of tracks; unknown when missing
    std::vector<std::string> waves;
    std::string openFile;

    bool openTrack(const std::string& f) override {
        calls.push_back("open " + f);
        openFile = f;
        return true;
    }
    void playTrack(long ms) override { calls.push_back("play " + std::to_string(ms)); }
    void stopTrack() override { calls.push_back("stop"); }
    long trackLengthMs() const override {
        auto it = lengths.find(openFile);
        return it == lengths.end() ? -1 : it->second;
    }
    // Loading never fails and is recorded in waves, not in calls.
    bool loadWave(const std::string& f) override {
        waves.push_back(f);
        return true;
    }
    void playWave(int i, bool looped) override {
        calls.push_back("wave " + std::to_string(i) + (looped ? " loop" : " once"));
    }
    void stopWave(int i) override { calls.push_back("stopwave " + std::to_string(i)); }
};

// Random numbers from a list (repeated from its start at every Randomize), a fixed date.
class FixedServices : public ShowServices {
public:
    std::vector<double> numbers{0.5};
    std::size_t next = 0;
    int randomizes = 0;
    void Randomize() override {
        ++randomizes;
        next = 0;
    }
    // Cycles through numbers by modulo. Randomize resets next, so each Randomize repeats the
    // sequence; with the default {0.5} every call gives 0.5.
    double Random() override { return numbers[next++ % numbers.size()]; }
    std::string DateText() override { return "17.04.2000"; }
    std::string TimeText() override { return "21:05:09"; }
};

// Every show file, in a fresh current folder; a test removes the ones it wants missing.
class ShowFolder {
public:
    // The body runs after folder_ and inFolder_ are built, so these relative paths land in the
    // temporary folder: 24 + 2 + 8 + 4 pictures and w13.wav.
    ShowFolder() {
        for (int n = 1; n <= 24; ++n) touch("att/bilde" + std::to_string(n) + ".dib");
        for (int n = 1; n <= 2; ++n) touch("att/debess" + std::to_string(n) + ".dib");
        for (int n = 1; n <= 8; ++n) touch("att/Vilp/krit" + std::to_string(n) + ".dib");
        for (int n = 1; n <= 4; ++n) touch("att/maakonji/maakon" + std::to_string(n) + ".dib");
        touch("skana/w13.wav");
    }
    // The content is irrelevant, since RecordingCanvas loads by name.
    static void touch(const std::filesystem::path& p) { testing_support::writeFile(p, "x"); }
    // Removing an absent file returns false and is not an error.
    static void remove(const std::filesystem::path& p) { std::filesystem::remove(p); }
    const std::filesystem::path& dir() const { return folder_.path(); }

private:
    testing_support::TempDir folder_{"intro_test_"};
    // Declared after folder_, so the folder exists before it is made current.
    testing_support::InDir inFolder_{folder_.path()};
};

// A loaded show with recording backends; frames per show second fixed.
class ShowFixture : public ::testing::Test {
protected:
    static constexpr int kFramesPerSecond = 60;
    ShowFolder folder;
    RecordingCanvas canvas;
    RecordingAudio audio;
    FixedServices services;
    // Declared last, so the show is built after the objects it refers to and destroyed before
    // them.
    Tslaideris show{canvas, audio, services};

    void start() {
        show.FormCreate();
        show.BILDEInitialize();
    }
    void frames(int n) {
        // One call to PLKSTTimer per frame.
        for (int i = 0; i < n; ++i) show.PLKSTTimer();
    }
    // The frames of the current second, then the clock's tick.
    void second(int n = kFramesPerSecond) {
        frames(n);
        show.PulkstTimer();
    }
    // Jumps to a second without running the ones before.
    void at(int s) {
        // Nothing the earlier seconds would have drawn, played or loaded happens.
        show.Clock = s;
    }
};

}  // namespace introtest
