#pragma once
// A Files on the real filesystem, in a fresh temporary directory that is
// removed afterwards; its name holds the process id, so parallel test
// processes never share one. write() goes through a temporary file and a rename,
// and can be told to stop after the temporary file is written, as a crash
// or power loss in the middle of a save would.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "platform/Files.h"

class TestFiles : public plat::Files {
public:
    TestFiles() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("vellora-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    ~TestFiles() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    bool interruptAfterTempWrite = false;  // leave the temporary file, skip the rename
    bool failOpen = false;                 // the file cannot be written at all

    std::string path(const std::string& name, plat::BaseDir) const override {
        return (dir_ / name).string();
    }
    std::optional<std::string> read(const std::string& fullPath) const override {
        std::ifstream in(fullPath, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool write(const std::string& fullPath, const std::string& data) override {
        if (failOpen) return false;
        const std::string temp = fullPath + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out) return false;
            out << data;
            if (!out.flush()) return false;
        }
        if (interruptAfterTempWrite) return false;
        std::error_code ec;
        std::filesystem::rename(temp, fullPath, ec);
        return !ec;
    }
    bool exists(const std::string& fullPath) const override {
        return std::filesystem::exists(fullPath);
    }
    bool remove(const std::string& fullPath) override {
        std::error_code ec;
        return std::filesystem::remove(fullPath, ec);
    }

    // Writes a file directly, for setting up a test.
    void put(const std::string& name, const std::string& data) const {
        std::ofstream(path(name, plat::BaseDir::Documents), std::ios::binary) << data;
    }
    std::string get(const std::string& name) const {
        return read(path(name, plat::BaseDir::Documents)).value_or("");
    }

private:
    std::filesystem::path dir_;
};
