#pragma once
// A fresh game folder per test: data files written with CRLF, a fresh forms application on the
// test clock, a recording sound device and the game-wide variables at their start values.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "PT.h"
#include "files.h"
#include "forms.h"
#include "forms_test_backend.h"
#include "game_files.h"
#include "game_start.h"
#include "pamati.h"
#include "sound.h"
#include "test_files.h"

class GameWorld : public ::testing::Test {
protected:
    std::filesystem::path dir;
    platform::RecordingSound* sound = nullptr;
    forms::Application& app = forms::Application::instance();

    void SetUp() override {
        folder_.emplace("tuvolk-test-");
        ASSERT_FALSE(folder_->path().empty());
        dir = folder_->path();
        platform::setProgramFolder(dir);
        sound = testing_support::freshGame(app);
    }
    void TearDown() override {
        inFolder_.reset();
        app.reset();
        folder_.reset();
    }

    // The program folder as the current folder too, until the test ends: the game looks for
    // some files there and starts programs there.
    void enterProgramFolder() { inFolder_.emplace(dir); }

    // Between the cases of one test: the application and the game-wide variables afresh, the
    // program folder empty.
    void freshWorld() {
        app.reset();
        pamati::resetGameWideVariables();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }

    // Writes a file in the program folder; "\n" in the text become CRLF, as the data has them.
    void write(const std::string& name, const std::string& text) { testing_support::writeFile(dir / name, testing_support::crlf(text)); }
    std::string read(const std::string& name) const { return testing_support::readFile(dir / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
    // The data path of a file in the program folder, as the game builds it.
    std::string path(const std::string& name) const { return platform::programFolderText() + "\\" + name; }
    // The data files' paths as the start-up takes them from the world file: galv.dat, buut.dat,
    // kast.dat, the given talks' and items' files, and the save spele.sag (its copy too).
    void setDataPaths(const std::string& dialogues, const std::string& items) {
        pamati::mainDataFilePath = path("galv.dat");
        pamati::creaturesFilePath = path("buut.dat");
        pamati::chestsFilePath = path("kast.dat");
        pamati::dialogueFilePath = path(dialogues);
        pamati::itemsFilePath = path(items);
        pamati::saveFilePath = pamati::saveCopyFilePath = path("spele.sag");
    }

    // index.tvk and the world file it names (see testing_support::writeIndexFiles).
    void writeIndexFiles(const std::string& worldFile = "speele.tvk") { testing_support::writeIndexFiles(dir, worldFile); }
    // A picture width x 1 pixels, enough for a view to be entered or an item told apart.
    void writePicture(const std::string& name, int width = 1) { testing_support::writeFile(dir / name, testing_support::bmpBytes(width)); }

    // A label of the character sheet, by its name.
    static forms::Label& sheetLabel(const std::string& name) {
        auto* l = dynamic_cast<forms::Label*>(forms::the<PT>().findControl(name));
        if (!l) throw std::runtime_error("no sheet label " + name);
        return *l;
    }

    // Screen twips of a control's centre, where a player would press it.
    static int centreX(const forms::Control& c) { return c.parent().Left + c.formLeft() + c.Width / 2; }
    static int centreY(const forms::Control& c) { return c.parent().Top + c.formTop() + c.Height / 2; }

private:
    std::optional<testing_support::TempDir> folder_;
    std::optional<testing_support::InDir> inFolder_;
};
