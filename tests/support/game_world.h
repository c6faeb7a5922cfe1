#pragma once
// A fresh game folder per test: data files written with CRLF, a fresh forms application on the
// test clock, a recording sound device and the game-wide variables at their start values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "files.h"
#include "forms.h"
#include "pamati.h"
#include "sound.h"

class GameWorld : public ::testing::Test {
protected:
    std::filesystem::path dir;
    platform::RecordingSound* sound = nullptr;
    forms::Application& app = forms::Application::instance();

    void SetUp() override {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() /
              ("tuvolk-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        platform::setProgramFolder(dir);
        app.reset();
        auto s = std::make_unique<platform::RecordingSound>();
        sound = s.get();
        platform::setSound(std::move(s));
        pamati::resetGameWideVariables();
    }
    void TearDown() override {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Writes a file in the program folder; "\n" in the text become CRLF, as the data has them.
    void write(const std::string& name, const std::string& text) {
        std::string crlf;
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << crlf;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
    // The data path of a file in the program folder, as the game builds it.
    std::string path(const std::string& name) const { return platform::programFolderText() + "\\" + name; }

    // Screen twips of a control's centre, where a player would press it.
    static int centreX(const forms::Control& c) { return c.parent().Left + c.formLeft() + c.Width / 2; }
    static int centreY(const forms::Control& c) { return c.parent().Top + c.formTop() + c.Height / 2; }
};
