/*
 * Render hands its arguments to RunCommandLine as a C argv and returns the exit status with the
 * captured standard output and error, so a test can check all three, while Scratch builds the file
 * names to pass in and lists what the run left behind.
 */
#pragma once
// Running the command line in this test process, and a scratch folder per test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline Outcome Render(std::vector<std::string> args) {
    args.insert(args.begin(), "poltrax");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change from here until the run
    // returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Outcome o;
    o.status = RunCommandLine(static_cast<int>(args.size()), argv.data());
    o.err = testing::internal::GetCapturedStderr();
    o.out = testing::internal::GetCapturedStdout();
    return o;
}

// A folder of its own for each test, empty at the start.
class Scratch {
public:
    explicit Scratch(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("poltrax-cli-" + name + "-" + std::to_string(::getpid()))) {
        // Clears what an earlier process with the same id may have left under this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Scratch() { std::filesystem::remove_all(path_); }
    std::string path() const { return path_.string(); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            n.push_back(e.path().filename());
        // A directory iterator promises no order; sorting lets tests compare with a fixed list.
        std::sort(n.begin(), n.end());
        return n;
    }

private:
    std::filesystem::path path_;
};
