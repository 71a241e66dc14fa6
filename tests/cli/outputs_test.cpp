// The command line's output files: all are written or none, links lead to the file replaced,
// only regular files the user may write are replaced, "-" is standard output, two names of one
// file are refused, and a long argument is cut in its message.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cli/outputs.h"
#include "command_line.h"

namespace fs = std::filesystem;

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool IsPng(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

const std::vector<std::string> kLayout = {"--render", "--charge", "300,400,2", "--equipotential",
                                          "340,400"};

// Runs in the pictures' folder, so that a window picture has its panel pictures (and the run
// says nothing of them). Every name given is absolute.
Outcome RenderWithPictures(const std::vector<std::string>& args) {
    fs::path before = fs::current_path();
    fs::current_path(std::string(POLTRAX_SOURCE_DIR) + "/pictures");
    Outcome o = Render(args);
    fs::current_path(before);
    return o;
}

std::vector<std::string> WithLayout(const std::vector<std::string>& outputs) {
    std::vector<std::string> args = kLayout;
    args.insert(args.end(), outputs.begin(), outputs.end());
    return args;
}

void ExpectRefused(const Outcome& o, const std::string& start, const std::string& what) {
    EXPECT_EQ(o.status, 2) << what << "\n" << o.err;
    EXPECT_EQ(o.err.rfind("poltrax: " + start, 0), 0u) << what << "\n" << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << what << "\n" << o.err;
}

}  // namespace

TEST(Outputs, AFailedRunLeavesEveryFileAsItWasAndMakesNone) {
    Scratch scratch("failed");
    std::vector<std::string> fifty_one = {"--render"};
    for (int k = 0; k < 51; ++k) fifty_one.insert(fifty_one.end(), {"--charge", "100,100,1"});
    std::vector<std::string> fifty_one_out = fifty_one;
    fifty_one_out.insert(fifty_one_out.end(),
                         {"-o", scratch / "a.png", "--window", scratch / "new.png"});
    ASSERT_EQ(::mkfifo((scratch / "fifo").c_str(), 0600), 0);
    fs::create_directory(scratch / "folder");

    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {"the window's folder is missing",
         WithLayout({"-o", scratch / "a.png", "--window", scratch / "nope/w.png"}),
         "cannot write " + scratch / "nope/w.png" + ": No such file or directory"},
        {"the canvas's name is a folder",
         WithLayout({"--window", scratch / "a.png", "-o", scratch / "folder"}),
         "cannot write " + scratch / "folder" + ": it is a folder"},
        {"the canvas's name is not a PNG's",
         WithLayout({"--window", scratch / "a.png", "-o", scratch / "b.jpg"}),
         "cannot write " + scratch / "b.jpg" +
             ": -o writes a PNG or SVG or PDF picture; give a name ending in .png or .svg or .pdf"},
        {"the program refuses a charge", fifty_one_out, "Nie możesz"},
    };
    for (const Case& c : cases) {
        Put(scratch / "a.png", "earlier");
        Outcome o = RenderWithPictures(c.args);
        ExpectRefused(o, c.message, c.what);
        EXPECT_EQ(Contents(scratch / "a.png"), "earlier") << c.what;
        EXPECT_EQ(scratch.names(), (std::vector<std::string>{"a.png", "fifo", "folder"})) << c.what;
    }
}

// What was put in place is taken back when a later output fails, also when that is standard
// output; what succeeds keeps the permissions of the file it replaces.
TEST(Outputs, AreAllPutInPlaceOrNone) {
    Scratch scratch("commit");
    fs::create_directory(scratch / "sub");
    auto target = [](const std::string& path) {
        poltrax::Result<OutputTarget> t = ResolveOutput(path);
        EXPECT_TRUE(t) << path;
        return t ? *t : OutputTarget{};
    };
    Put(scratch / "old.png", "old");
    ::chmod((scratch / "old.png").c_str(), 0640);
    Put(scratch / "other.png", "other");
    std::vector<Output> outputs = {{target(scratch / "old.png"), "new old"},
                                   {target(scratch / "other.png"), "new other"},
                                   {target(scratch / "made.png"), "made"},
                                   {target(scratch / "sub/late.png"), "late"}};
    fs::remove(scratch / "sub");  // the last output's folder goes after it was checked
    poltrax::Result<> failed = WriteOutputs(outputs);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.failure().text().rfind("cannot write " + scratch / "sub/late.png" + ": ", 0),
              0u)
        << failed.failure().text();
    EXPECT_EQ(Contents(scratch / "old.png"), "old");
    EXPECT_EQ(Contents(scratch / "other.png"), "other");
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"old.png", "other.png"}));

    // Standard output with no reader: the files already exchanged come back.
    outputs.pop_back();
    poltrax::Result<OutputTarget> out = ResolveOutput("-");
    ASSERT_TRUE(out);
    outputs.push_back({*out, std::string(1 << 20, 'x')});
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    ::close(pipe_ends[0]);
    std::fflush(stdout);
    int saved = ::dup(STDOUT_FILENO);
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    ::close(pipe_ends[1]);
    failed = WriteOutputs(outputs);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.failure().text(), "cannot write to standard output: Broken pipe");
    EXPECT_EQ(Contents(scratch / "old.png"), "old");
    EXPECT_EQ(Contents(scratch / "other.png"), "other");
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"old.png", "other.png"}));

    outputs.pop_back();
    ASSERT_TRUE(WriteOutputs(outputs));
    EXPECT_EQ(Contents(scratch / "old.png"), "new old");
    EXPECT_EQ(Contents(scratch / "other.png"), "new other");
    EXPECT_EQ(Contents(scratch / "made.png"), "made");
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"made.png", "old.png", "other.png"}));
    struct stat st;
    ASSERT_EQ(::stat((scratch / "old.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(Outputs, LinksLeadToTheFileReplaced) {
    Scratch scratch("links");
    fs::create_directory(scratch / "sub");
    Put(scratch / "real.png", "earlier");
    fs::create_symlink("real.png", scratch / "link.png");
    fs::create_symlink("../link.png", scratch / "sub/chain.png");  // link to a link
    fs::create_symlink("sub/made.png", scratch / "dangling.png");  // to a file not yet made
    fs::create_directory(scratch / "sub/inner");
    fs::create_symlink(scratch / "sub/inner", scratch / "here");  // a linked folder

    struct Case {
        std::string name;  // given to -o
        std::string file;  // the file that must hold the picture afterwards
    };
    for (const Case& c : {Case{scratch / "link.png", scratch / "real.png"},
                          Case{scratch / "sub/chain.png", scratch / "real.png"},
                          Case{scratch / "dangling.png", scratch / "sub/made.png"},
                          // The folder above the one the link leads to, not the link's own.
                          Case{scratch / "here/../real.png", scratch / "sub/real.png"}}) {
        Put(scratch / "real.png", "earlier");
        fs::remove(scratch / "sub/made.png");
        Outcome o = Render(WithLayout({"-o", c.name}));
        ASSERT_EQ(o.status, 0) << c.name << "\n" << o.err;
        EXPECT_TRUE(IsPng(Contents(c.file))) << c.name;
        for (const char* link : {"link.png", "sub/chain.png", "dangling.png", "here"})
            EXPECT_TRUE(fs::is_symlink(scratch / link)) << c.name << ": " << link;
    }
    EXPECT_EQ(Contents(scratch / "real.png"), "earlier");
    EXPECT_EQ(scratch.names(),
              (std::vector<std::string>{"dangling.png", "here", "link.png", "real.png", "sub"}));
}

// A FIFO or a character device is written into; a folder, a socket, a block device or a loop
// of links is refused, saying what the name is.
TEST(Outputs, FifosAndDevicesAreWrittenIntoAndOtherKindsRefused) {
    Scratch scratch("special");
    ASSERT_EQ(::mkfifo((scratch / "fifo").c_str(), 0600), 0);
    fs::create_directory(scratch / "folder");
    fs::create_symlink("loop2", scratch / "loop1");
    fs::create_symlink("loop1", scratch / "loop2");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_name = scratch / "socket";
    ASSERT_LT(socket_name.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socket_name.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const bool root = ::geteuid() == 0;
    if (root) {  // device nodes of its own, not the system's
        ASSERT_EQ(::mknod((scratch / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        ASSERT_EQ(::mknod((scratch / "block").c_str(), S_IFBLK | 0600, makedev(7, 0)), 0);
    }

    struct Case {
        std::string name;
        std::string reason;
    };
    std::vector<Case> cases = {{scratch / "folder", "it is a folder"},
                               {scratch / "folder/", "it is not a file name"},
                               {scratch / "socket", "it is a socket"},
                               {scratch / "loop1", "it is a loop of symbolic links"}};
    if (root) cases.push_back({scratch / "block", "it is a block device"});
    for (const Case& c : cases) {
        Outcome o = Render(WithLayout({"-o", c.name}));
        EXPECT_EQ(o.status, 2) << c.name;
        EXPECT_EQ(o.err, "poltrax: cannot write " + c.name + ": " + c.reason + "\n");
    }
    EXPECT_TRUE(fs::is_empty(scratch / "folder"));
    ::close(sock);

    // The FIFO's reader gets the picture, whatever the FIFO is called.
    std::string piped;
    std::thread reader([&] { piped = Contents(scratch / "fifo"); });
    Outcome o = Render(WithLayout({"-o", scratch / "fifo"}));
    reader.join();
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(IsPng(piped));
    EXPECT_TRUE(fs::is_fifo(scratch / "fifo"));
    if (root) {
        o = Render(WithLayout({"-o", scratch / "null", "--save", scratch / "null"}));
        EXPECT_EQ(o.status, 2) << "one file for two outputs";
        o = Render(WithLayout({"-o", scratch / "null"}));
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(fs::is_character_file(scratch / "null"));
        EXPECT_TRUE(fs::is_block_file(scratch / "block"));
    }
}

TEST(Outputs, OnlyRegularFilesTheUserMayWriteAreReplaced) {
    Scratch scratch("theirs");
    const bool root = ::geteuid() == 0;
    // Another user's file that this user may only read, in a folder anyone may write: root may
    // write anything, so the run is made as nobody.
    Put(scratch / "theirs.png", "theirs");
    ::chmod(scratch.path().c_str(), 0777);
    ::chmod((scratch / "theirs.png").c_str(), 0644);
    std::function<Outcome()> run = [&] {
        return Render(WithLayout({"-o", scratch / "theirs.png"}));
    };
    if (!root) {
        ::chmod((scratch / "theirs.png").c_str(), 0444);
        Outcome o = run();
        EXPECT_EQ(o.err,
                  "poltrax: cannot write " + scratch / "theirs.png" + ": Permission denied\n");
    } else {
        std::fflush(nullptr);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
            Outcome o = run();
            ::_exit(dropped && o.status == 2 &&
                            o.err == "poltrax: cannot write " + scratch / "theirs.png" +
                                         ": Permission denied\n"
                        ? 0
                        : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "as nobody, the run did not refuse root's read-only file";
    }
    EXPECT_EQ(Contents(scratch / "theirs.png"), "theirs");
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"theirs.png"});
}

TEST(Outputs, AMinusIsStandardOutput) {
    Scratch scratch("stdout");
    Outcome file = RenderWithPictures(
        WithLayout({"-o", scratch / "canvas.png", "--window", scratch / "window.png"}));
    ASSERT_EQ(file.status, 0) << file.err;
    for (const char* option : {"-o", "--window"}) {
        std::string other = std::string(option) == "-o" ? "--window" : "-o";
        Outcome piped = RenderWithPictures(WithLayout({option, "-", other, scratch / "other.png"}));
        ASSERT_EQ(piped.status, 0) << piped.err;
        EXPECT_EQ(piped.err, "");
        EXPECT_EQ(piped.out,
                  Contents(scratch / (std::string(option) == "-o" ? "canvas.png" : "window.png")))
            << option;
        EXPECT_TRUE(IsPng(Contents(scratch / "other.png")));
    }
    // The probe's readings would follow the picture on standard output.
    Outcome mixed = Render(WithLayout({"--probe", "350,400", "-o", "-"}));
    EXPECT_EQ(mixed.status, 2);
    EXPECT_EQ(mixed.out, "");
    EXPECT_EQ(mixed.err, "poltrax: the probe's readings go to standard output, which - gives the "
                         "picture\n");
    EXPECT_FALSE(fs::exists("-"));
    EXPECT_FALSE(fs::exists(scratch / "-"));
}

TEST(Outputs, TwoNamesOfOneFileAreRefused) {
    Scratch scratch("same");
    fs::create_symlink(".", scratch / "here");
    Put(scratch / "old.png", "earlier");
    fs::create_symlink("old.png", scratch / "link.png");
    fs::create_hard_link(scratch / "old.png", scratch / "hard.png");
    struct Case {
        std::string canvas, window;
        bool same;
    };
    const Case cases[] = {
        {scratch / "c.png", scratch / "here/c.png", true},
        {scratch / "c.png", scratch / "here/./c.png", true},
        {scratch / "old.png", scratch / "link.png", true},
        {scratch / "here/link.png", scratch / "hard.png", true},
        {"-", "-", true},
        {scratch / "c.png", scratch / "here/d.png", false},
    };
    for (const Case& c : cases) {
        Outcome o = RenderWithPictures(WithLayout({"-o", c.canvas, "--window", c.window}));
        std::string what = c.canvas + " and " + c.window;
        if (c.same) {
            EXPECT_EQ(o.status, 2) << what;
            EXPECT_EQ(o.err, "poltrax: -o and --window name the same file " + c.window + "\n");
        } else {
            EXPECT_EQ(o.status, 0) << what << "\n" << o.err;
        }
    }
    EXPECT_EQ(Contents(scratch / "old.png"), "earlier");
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"c.png", "d.png", "hard.png", "here",
                                                         "link.png", "old.png"}));
}

// Charge files of --save are outputs like the pictures: put in place only by a run that ends
// well, through links, and never as a second name of a picture.
TEST(Outputs, ChargeFilesAreSavedWithThePicturesOrNotAtAll) {
    Scratch scratch("saves");
    Put(scratch / "old.ped", "earlier");
    std::vector<std::string> failing = {"--render",         "--charge",          "300,400,2",
                                        "--save",           scratch / "old.ped", "--save",
                                        scratch / "new.ped"};
    for (int k = 0; k < 50; ++k) failing.insert(failing.end(), {"--charge", "100,100,1"});
    failing.insert(failing.end(), {"-o", scratch / "out.png"});
    Outcome o = Render(failing);
    ExpectRefused(o, "Nie możesz", "a charge too many after the saves");
    EXPECT_EQ(Contents(scratch / "old.ped"), "earlier");
    EXPECT_EQ(scratch.names(), std::vector<std::string>{"old.ped"});

    // A load reads what the run saved before it; of two saves to one name the last stays; a
    // link leads to the file saved.
    fs::create_symlink("old.ped", scratch / "link.ped");
    o = Render({"--render", "--charge", "300,400,2", "--save", scratch / "s.ped", "--remove-all",
                "--charge", "100,100,-1", "--load", scratch / "s.ped", "--charge", "500,420,-3",
                "--save", scratch / "s.ped", "--save", scratch / "link.ped", "-o",
                scratch / "loaded.png"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Contents(scratch / "s.ped"), "2\r\n300 400 2\r\n500 420 -3\r\n");
    EXPECT_EQ(Contents(scratch / "old.ped"), "2\r\n300 400 2\r\n500 420 -3\r\n");
    EXPECT_TRUE(fs::is_symlink(scratch / "link.ped"));
    o = Render({"--render", "--charge", "300,400,2", "--charge", "500,420,-3", "-o",
                scratch / "placed.png"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(Contents(scratch / "loaded.png"), Contents(scratch / "placed.png"));

    fs::create_symlink("old.ped", scratch / "same.png");
    o = Render({"--render", "--save", scratch / "link.ped", "-o", scratch / "same.png"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "poltrax: -o and --save name the same file " + scratch / "link.ped" + "\n");
    EXPECT_EQ(Contents(scratch / "old.ped"), "2\r\n300 400 2\r\n500 420 -3\r\n");
}

// A message shows a long or many-lined argument cut to its start and end, on one line, without
// splitting a character.
TEST(Outputs, MessagesCutALongArgument) {
    Scratch scratch("long");
    const std::string digits(131000, '1');
    std::string letters;
    for (int k = 0; k < 2000; ++k) letters += "\u0142";  // ł, two bytes
    const std::string folder = scratch / std::string(4000, 'd');
    struct Case {
        std::vector<std::string> args;
        std::string start;  // the message begins with this, after "poltrax: "
        std::string end;    // and ends with this
    };
    const Case cases[] = {
        {{"--render", "--charge", digits, "-o", scratch / "o.png"},
         "--charge expects X,Y,Q, three integers from -32768 to 32767, not '1111",
         "1111'"},
        {{"--render", "--equipotential", letters + "x", "-o", scratch / "o.png"},
         "--equipotential expects X,Y",
         "\u0142x'"},
        {{"--render", "--charge", "1,2\n3", "-o", scratch / "o.png"},
         "--charge expects",
         "not '1,2?3'"},
        {{"--render", "--" + digits, "-o", scratch / "o.png"},
         "unknown action '--111",
         "111' (see --help)"},
        {{"--" + letters}, "unknown option '--\u0142", "\u0142' (see --help)"},
        {{"--render", "-o", folder + "/o.png"},
         "cannot write " + scratch.path(),
         "ddd/o.png: File name too long"},
    };
    for (const Case& c : cases) {
        Outcome o = Render(c.args);
        const std::string& shown = c.args.size() > 2 ? c.args[2] : c.args[0];
        EXPECT_EQ(o.status, 2) << shown.substr(0, 40);
        ASSERT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err.substr(0, 300);
        std::string line = o.err.substr(0, o.err.size() - 1);
        EXPECT_LT(line.size(), 220u) << line.substr(0, 300);
        EXPECT_EQ(line.rfind("poltrax: " + c.start, 0), 0u) << line;
        EXPECT_TRUE(line.size() >= c.end.size() &&
                    line.compare(line.size() - c.end.size(), c.end.size(), c.end) == 0)
            << line;
        // Valid UTF-8: every character's continuation bytes are there.
        for (std::size_t i = 0; i < line.size();) {
            unsigned char lead = static_cast<unsigned char>(line[i]);
            std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            ASSERT_NE(lead & 0xC0, 0x80) << "a cut character at " << i << " in " << line;
            for (std::size_t k = 1; k < length; ++k)
                ASSERT_EQ(static_cast<unsigned char>(line[i + k]) & 0xC0, 0x80) << line;
            i += length;
        }
    }
    EXPECT_EQ(scratch.names(), std::vector<std::string>{});
}

// A picture's file name says what it holds: one not ending in .png (any case) is refused before
// any action runs, a FIFO or device is written whatever its name, and "-" is standard output.
TEST(Outputs, APictureFileNameEndsInPng) {
    Scratch scratch("extension");
    std::vector<std::string> fifty_one = {"--render"};
    for (int k = 0; k < 51; ++k) fifty_one.insert(fifty_one.end(), {"--charge", "100,100,1"});
    for (const char* option : {"-o", "--window"}) {
        for (const char* name : {"out.jpg", "out", "out.png.txt"}) {
            std::vector<std::string> args = fifty_one;  // would fail at the 51st charge
            args.insert(args.end(), {option, scratch / name});
            Outcome o = Render(args);
            EXPECT_EQ(o.status, 2);
            // The canvas may also be a vector picture; the window's is pixels only.
            const std::string formats = std::string(option) == "-o"
                                            ? " writes a PNG or SVG or PDF picture; give a name "
                                              "ending in .png or .svg or .pdf\n"
                                            : " writes a PNG picture; give a name ending in .png\n";
            EXPECT_EQ(o.err, "poltrax: cannot write " + scratch / name + ": " + option + formats);
        }
    }
    EXPECT_TRUE(scratch.names().empty());
    Outcome o =
        RenderWithPictures(WithLayout({"-o", scratch / "OUT.PNG", "--window", scratch / "w.Png"}));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(scratch.names(), (std::vector<std::string>{"OUT.PNG", "w.Png"}));
}

// Actions or outputs given without --render are shown in the form that works; --version says
// what is running.
TEST(Outputs, WithoutRenderTheMessageShowsTheFormWithIt) {
    Outcome o = Render({"-o", "x.png"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "poltrax: '-o' is given after --render: poltrax --render -o x.png\n");
    o = Render({"--charge", "1,2,3", "-o", "x.png"});
    EXPECT_EQ(o.err, "poltrax: '--charge' is given after --render: poltrax --render --charge "
                     "1,2,3 -o x.png\n");
    EXPECT_FALSE(fs::exists("x.png"));
    o = Render({"--frobnicate"});
    EXPECT_EQ(o.err, "poltrax: unknown option '--frobnicate' (see --help)\n");

    o = Render({"--version"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, std::string("poltrax ") + POLTRAX_TEST_VERSION + "\n");
    EXPECT_EQ(o.err, "");
}
