// The command line's progress bar: drawn on standard error only when that is a terminal, from
// the window's progress readout while a long command runs, and wiped when the command is done.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace {

// Runs the command line with standard error on a fresh terminal; gives what reached it.
std::string RunOnTerminal(std::vector<std::string> args, int* status) {
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "no terminal to be had";
        return {};
    }
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(slave, STDERR_FILENO);
    args.insert(args.begin(), "poltrax");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    *status = RunCommandLine(static_cast<int>(args.size()), argv.data());
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(slave);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(master);
    return text;
}

std::string Bar(int percent) {
    const int filled = percent * 40 / 100;
    char text[96];
    std::snprintf(text, sizeof text, "\rpoltrax: [%s%s] %3d%%", std::string(filled, '#').c_str(),
                  std::string(40 - filled, '.').c_str(), percent);
    return text;
}

TEST(ProgressBar, FollowsTheReadoutLineByLineAndIsWipedAtTheEnd) {
    const auto out = std::filesystem::temp_directory_path() /
                     ("poltrax-progress-" + std::to_string(::getpid()) + ".png");
    int status = -1;
    // One +2 charge: 18 lines, the readout at 5, 11, 16, ... 100.
    const std::string text =
        RunOnTerminal({"--render", "--charge", "400,400,2", "--auto-field-lines", "--field-line",
                       "300,300", "-o", out.string()},
                      &status);
    EXPECT_EQ(status, 0) << text;
    std::string want;
    for (int done = 1; done <= 18; ++done) want += Bar(done * 1000 / 18 / 10);
    want += "\r" + std::string(56, ' ') + "\r";
    // Nothing for the clicked line, which is no long command.
    EXPECT_EQ(text, want);
    std::filesystem::remove(out);
}

TEST(ProgressBar, NoneWithoutACommandThatCounts) {
    int status = -1;
    const auto out = std::filesystem::temp_directory_path() /
                     ("poltrax-progress-none-" + std::to_string(::getpid()) + ".png");
    EXPECT_EQ(RunOnTerminal({"--render", "--auto-field-lines", "--charge", "400,400,1",
                             "--equipotential", "450,400", "-o", out.string()},
                            &status),
              "");
    EXPECT_EQ(status, 0);
    std::filesystem::remove(out);
}

}  // namespace
