/*
 * Turns a command line into files and an exit status. A --render run goes through fixed stages:
 * the arguments become planned actions and output names, the names are resolved and compared, a
 * RenderHost plays the actions inside WinMain, and the results are encoded in memory and handed to
 * WriteOutputs in one call. A stage that fails ends the run, and since writing comes last, an
 * earlier refusal leaves the named files alone. The checking functions return their reason as text
 * or as a Failure, and RunCommandLine passes it to Refuse, which prints it and gives the status.
 */
#include "cli/cli.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "app/winmain.h"
#include "base/i18n.h"
#include "cli/actions.h"
#include "cli/outputs.h"
#include "cli/render_host.h"
#include "cli/shown.h"
#include "png/png_file.h"
#include "resources/resources.h"
#include "vector/svg_file.h"

namespace {

namespace fs = std::filesystem;

// Stays null until SetPdfEncoder is called; while it is null, RunCommandLine refuses a .pdf canvas
// before the run.
PdfEncoder pdf_encoder = nullptr;

// What a canvas output's name asks for, by its extension in any case; anything else is PNG.
enum class CanvasFormat { kPng, kSvg, kPdf };

CanvasFormat FormatOf(const std::string& path) {
    // Only the last extension counts: plot.svg.PNG gives .PNG, lowered to .png, and so PNG.
    std::string extension = fs::path(path).extension().string();
    // tolower is undefined for negative values other than EOF, and a plain char may be negative
    // for bytes above 127, hence the cast to unsigned char first.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".svg") return CanvasFormat::kSvg;
    if (extension == ".pdf") return CanvasFormat::kPdf;
    return CanvasFormat::kPng;
}

using poltrax::Result;

constexpr int kDone = 0;
constexpr int kRefused = 2;

// An empty path means that output was not asked for. ParseRender refuses an empty name, so the two
// cannot be confused.
struct RenderRequest {
    std::vector<PlannedAction> steps;
    std::string canvas_path;  // -o
    std::string window_path;  // --window
};

void PrintUsage(std::FILE* to) {
    std::fputs(
        TrEn("Usage: poltrax --render ACTION... [-o CANVAS.png] [--window WINDOW.png]\n"
             "       poltrax --help\n"
             "       poltrax [FILE.ped]\n"
             "Without arguments poltrax opens its window; with the name of a charge file it opens\n"
             "the window with those charges loaded.\n"
             "\n"
             "--render plays the actions, in the order given, on the program's own window without\n"
             "showing it, then writes the pictures. The window starts as the program starts: the\n"
             "charge tool with +1, the view at canvas (150, 150), no charges, a clear canvas with\n"
             "its grid. X and Y are pixels of the 800 x 800 canvas, (0, 0) at its top left, y\n"
             "growing downward, (400, 400) where the axes cross; every number is a whole number\n"
             "from -32768 to 32767.\n"
             "\n"
             "Actions:\n"),
        to);
    for (const ActionEntry& a : Actions()) {
        // An action without a value has a null placeholder, which must not be appended to a
        // string. The joined text is padded to 22 columns; a longer one pushes its help text to
        // the right.
        std::string left = std::string(a.option) + (a.placeholder ? " " : "") +
                           (a.placeholder ? a.placeholder : "");
        std::fprintf(to, "  %-22s %s\n", left.c_str(), TrEn(a.help));
    }
    std::fputs(
        TrEn("\n"
             "Outputs (at least one unless the run prints; - as FILE is standard output):\n"
             "  -o FILE.png            the 800 x 800 canvas, as 8-bit RGB\n"
             "  -o FILE.svg            the canvas as an SVG picture: the grid, lines, charges and\n"
             "                         arrows as shapes, a potential map as an embedded PNG\n"
             "  -o FILE.pdf            the canvas as a one-page PDF, drawn as the SVG is\n"
             "  --window FILE.png      the 632 x 434 client area of the 640 x 480 window, as the\n"
             "                         user sees it below the menu bar: panel, readouts, tool\n"
             "                         picture, view and scroll bars\n"
             "\n"
             "The panel pictures g001.gif .. g014.gif are read from the working folder or, when\n"
             "they are not there, from beside the program or the folder it was installed with;\n"
             "with --window, a picture read nowhere is named on standard error.\n"
             "--probe lets the right button go outside the window, as a user may: the readouts\n"
             "keep its values, and later moves go on probing. Its lines, and those of --status,\n"
             "go to standard output once the pictures are written; a run with either needs no\n"
             "picture.\n"
             "Exit status: 0 when the pictures were written; 2, with a one-line message, for a\n"
             "malformed command line, an action the program refused, or a picture that could not\n"
             "be written (no file is then made or changed).\n"),
        to);
}

// Returns the status as well as printing, so a caller can end the run with a single return.
int Refuse(const std::string& reason) {
    std::fprintf(stderr, "poltrax: %s\n", reason.c_str());
    return kRefused;
}

// A failure in the user's language: the steps and reasons of our own are in the catalogue,
// the system's reasons come in its own words.
std::string Said(const poltrax::Failure& failure) {
    if (failure.step.empty()) return TrEn(failure.reason.c_str());
    // TRANSLATORS: what could not be done, then why.
    return Fill(TrEn("%1: %2"), TrEn(failure.step.c_str()), TrEn(failure.reason.c_str()));
}

// What the pictures are written as, by the extension of a file's name (any case). A name of a
// FIFO or device is written into whatever it is called.
struct PictureFormat {
    // Has to be in lower case, since EndsWithIgnoringCase lowers only the text it compares this
    // with.
    const char* extension;  // with its dot
    const char* name;
    bool canvas_only;  // the canvas's figures; the window's picture is pixels only
};
// The order here is the order in the refusal message. A further format also needs a CanvasFormat
// value, a test in FormatOf and a case in the encoding switch.
constexpr PictureFormat kPictureFormats[] = {
    {".png", "PNG", false},
    {".svg", "SVG", true},
    {".pdf", "PDF", true},
};

// Folds ASCII letters only, whatever the locale, and expects end in lower case. For "A.PNG" and
// ".png" the comparison starts at index 5 - 4 = 1 and matches all four characters.
bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    // For a text shorter than the ending, the unsigned subtraction below would wrap round and
    // index out of range.
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = text[text.size() - end.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != end[i]) return false;
    }
    return true;
}

// The refusal of a picture's file name whose extension is none of the formats'.
std::optional<std::string> PictureNameRefused(const char* option, const OutputTarget& target) {
    if (target.standard_output) return std::nullopt;
    const auto kind = target.file.kind;
    // A missing file is checked like a regular one, because the run would create it under this
    // name.
    if (kind != poltrax::TargetKind::Regular && kind != poltrax::TargetKind::Missing)
        return std::nullopt;
    std::string formats, extensions;
    for (const PictureFormat& format : kPictureFormats) {
        // So --window plot.svg is refused with only PNG offered, while -o plot.svg is accepted.
        if (format.canvas_only && std::string_view(option) != "-o") continue;
        if (EndsWithIgnoringCase(target.given, format.extension)) return std::nullopt;
        // The lists grow while a match is sought and are used only when there is none. For -o
        // plot.jpg they end, in English, as "PNG or SVG or PDF" and ".png or .svg or .pdf".
        formats += (formats.empty() ? "" : TrEn(" or ")) + std::string(format.name);
        extensions += (extensions.empty() ? "" : TrEn(" or ")) + std::string(format.extension);
    }
    return Fill(TrEn("cannot write %1: %2 writes a %3 picture; give a name ending in %4"),
                Shown(target.given), option, formats, extensions);
}

// Reads everything after --render. An option that needs a value takes the next argument.
std::optional<std::string> ParseRender(int argc, char** argv, int first, RenderRequest& request) {
    // Returns the reason for a refusal, or nothing when the request is complete. The index also
    // advances inside the body, when an option takes its value.
    for (int i = first; i < argc; ++i) {
        std::string_view option = argv[i];
        bool is_output = option == "-o" || option == "--window";
        const ActionEntry* action = is_output ? nullptr : FindAction(option);
        if (!is_output && !action) {
            if (option == "--render") return Fill(TrEn("%1 given twice"), option);
            return Fill(TrEn("unknown action %1 (see --help)"), Quoted(option));
        }
        // Unless this is an output, action is non-null here, since unknown options have already
        // returned. A null parse marks an action that takes no value.
        bool wants_value = is_output || action->parse != nullptr;
        if (wants_value && i + 1 >= argc)
            return is_output ? Fill(TrEn("%1 needs a file name"), option)
                             : Fill(TrEn("%1 needs %2"), option, action->placeholder);
        if (is_output) {
            std::string& path = option == "-o" ? request.canvas_path : request.window_path;
            // A non-empty path doubles as the sign that the option was already seen, which is why
            // an empty name has to be refused below.
            if (!path.empty()) return Fill(TrEn("%1 given twice"), option);
            // The next argument is taken whatever it looks like: -o --window makes "--window" the
            // file name.
            path = argv[++i];
            if (path.empty()) return Fill(TrEn("%1 needs a file name"), option);
            continue;
        }
        PlannedAction step{action, {}};
        if (action->parse) {
            Result<> parsed = action->parse(argv[++i], step.arguments);
            // TRANSLATORS: an option, then what it expects ("expects X,Y, ...").
            if (!parsed) return Fill(TrEn("%1 %2"), option, parsed.failure().reason);
        }
        request.steps.push_back(std::move(step));
    }
    // A run that prints readings needs no picture.
    const bool prints = std::any_of(request.steps.begin(), request.steps.end(), [](const auto& s) {
        const std::string_view option = s.action->option;
        return option == "--probe" || option == "--status";
    });
    if (request.canvas_path.empty() && request.window_path.empty() && !prints)
        return TrEn("nothing to write: give -o CANVAS.png or --window WINDOW.png");
    return std::nullopt;
}

}  // namespace

// Has to run before RunCommandLine, which reads the pointer once to refuse and again to encode.
void SetPdfEncoder(PdfEncoder encoder) { pdf_encoder = encoder; }

int RunCommandLine(int argc, char** argv) {
    if (argc < 2) return Refuse(TrEn("no arguments (see --help)"));
    std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        PrintUsage(stdout);
        return kDone;
    }
    if (first == "--version") {
        std::printf("poltrax %s\n", POLTRAX_VERSION);
        return kDone;
    }
    if (first != "--render") {
        // An action or an output on its own: the user meant a run.
        if (first == "-o" || first == "--window" || FindAction(first) != nullptr) {
            // Shows the corrected command: poltrax -o a.png --status is answered with poltrax
            // --render -o a.png --status.
            std::string form = "poltrax --render";
            for (int i = 1; i < argc; ++i) form += " " + std::string(argv[i]);
            return Refuse(Fill(TrEn("%1 is given after --render: %2"), Quoted(first), Shown(form)));
        }
        return Refuse(Fill(TrEn("unknown option %1 (see --help)"), Quoted(first)));
    }

    RenderRequest request;
    if (auto reason = ParseRender(argc, argv, 2, request)) return Refuse(*reason);
    // Standard output has no extension to go by, so it gets PNG. An absent canvas path also comes
    // out as PNG, which keeps the PDF test below from firing.
    const CanvasFormat canvas_format =
        request.canvas_path == "-" ? CanvasFormat::kPng : FormatOf(request.canvas_path);
    // Refusing here spares the user a run that could not be written, and guarantees that the
    // encoding switch never calls a null pointer.
    if (canvas_format == CanvasFormat::kPdf && pdf_encoder == nullptr)
        return Refuse(Fill(TrEn("cannot write %1: this build of poltrax writes no PDF"),
                           Shown(request.canvas_path)));
    // The names are checked before the run, against the folder the program was started in.
    OutputTarget canvas_target, window_target;
    // The tuples hold pointers, so what the loop resolves lands in canvas_target and window_target
    // themselves.
    for (auto [option, path, target] :
         {std::tuple("-o", &request.canvas_path, &canvas_target),
          std::tuple("--window", &request.window_path, &window_target)}) {
        if (path->empty()) continue;
        Result<OutputTarget> resolved = ResolveOutput(*path);
        if (!resolved) return Refuse(Said(resolved.failure()));
        *target = std::move(*resolved);
        if (auto refused = PictureNameRefused(option, *target)) return Refuse(*refused);
    }
    // A target that was not asked for is only default-filled, so the comparison makes sense when
    // both names were given. It also catches - given for both.
    if (!request.canvas_path.empty() && !request.window_path.empty() &&
        SameOutput(canvas_target, window_target))
        return Refuse(Fill(TrEn("%1 and %2 name the same file %3"), "-o", "--window",
                           Shown(request.window_path)));

    // The charge files of --save are outputs too: the program's saves are held in memory, and
    // put in place with the pictures once every action has run.
    std::vector<std::pair<std::string, OutputTarget>> saves;
    for (const PlannedAction& step : request.steps) {
        const std::string_view saving = step.action->option;
        if (saving != "--save" && saving != "--save-scene") continue;
        Result<OutputTarget> target = ResolveOutput(step.arguments.path);
        if (!target) return Refuse(Said(target.failure()));
        // An empty given name marks a picture that was not asked for. Two saves to one name are
        // not refused; the last one is chosen after the run.
        for (auto [option, picture] :
             {std::pair("-o", &canvas_target), std::pair("--window", &window_target)})
            if (!picture->given.empty() && SameOutput(*picture, *target))
                return Refuse(Fill(TrEn("%1 and %2 name the same file %3"), option, saving,
                                   Shown(step.arguments.path)));
        // The name is kept as typed because the held writes are looked up by it after the run.
        saves.emplace_back(step.arguments.path, std::move(*target));
    }

    // The steps are moved out here, so whatever needs request.steps has to come before this line;
    // the two paths stay usable.
    RenderHost host(std::move(request.steps));
    poltrax::WriteHold held;
    poltrax::SetWriteHold(&held);
    // Only the window picture shows the panel: a missing picture matters there alone.
    WarnAboutPictures(!request.window_path.empty());
    // The bar redraws itself with carriage returns, which would only clutter a redirected log.
    if (::isatty(STDERR_FILENO)) host.show_progress_on(stderr);
    SetHost(&host);
    // Returns once the host has closed the window, after the last action or the first failure. The
    // outcome is read from the host, not from the return value.
    WinMain(ProgramInstance(), nullptr, "", SW_SHOWNORMAL);
    SetHost(nullptr);
    // The hold and the host are locals, so both are unregistered before this function can return.
    // From here on, writes are no longer diverted into held.
    poltrax::SetWriteHold(nullptr);
    WarnAboutPictures(true);

    // A run stopped by a failure normally has no pictures either, so its specific reason is tested
    // before the general message.
    if (!host.failure().empty()) return Refuse(host.failure());
    if (!host.finished()) return Refuse(TrEn("the window ended before the pictures were made"));

    // A picture on standard output would be spoilt by the lines printed after it.
    if ((canvas_target.standard_output || window_target.standard_output) && !host.printed().empty())
        return Refuse(
            TrEn("the probe's readings go to standard output, which - gives the picture"));
    // Everything is encoded into memory first, so a picture that fails to encode stops the run
    // before any file is touched.
    std::vector<Output> outputs;
    for (auto [path, target, picture] :
         {std::tuple(&request.canvas_path, &canvas_target, &host.canvas()),
          std::tuple(&request.window_path, &window_target, &host.client())}) {
        if (path->empty()) continue;
        // Comparing the pointers tells which of the two entries this is; the window's picture is
        // PNG whatever its target is called.
        const CanvasFormat format =
            path == &request.canvas_path ? canvas_format : CanvasFormat::kPng;
        Result<std::string> bytes = std::string();
        switch (format) {
            case CanvasFormat::kPng: bytes = EncodePng(*picture); break;
            // SVG and PDF are made from the recorded figures, not from the pixels in picture.
            case CanvasFormat::kSvg: bytes = EncodeSvg(host.canvas_figures()); break;
            case CanvasFormat::kPdf: bytes = pdf_encoder(host.canvas_figures()); break;
        }
        if (!bytes)
            return Refuse(Fill(TrEn("cannot write %1: %2"), Shown(*path),
                               TrEn(bytes.failure().reason.c_str())));
        outputs.push_back(Output{*target, std::move(*bytes)});
    }
    // Of several saves to one name the last stays.
    std::vector<std::string> placed;
    // Walking backwards meets the newest write first: for a, b, a again, the second a is taken,
    // then b, and the first a is skipped.
    for (auto it = held.writes.rbegin(); it != held.writes.rend(); ++it) {
        if (std::find(placed.begin(), placed.end(), it->path) != placed.end()) continue;
        placed.push_back(it->path);
        // Only a write whose name was resolved before the run becomes an output.
        for (const auto& [name, target] : saves)
            if (name == it->path) {
                outputs.push_back(Output{target, std::move(it->bytes)});
                // The same name may stand in saves twice, and its bytes have just been moved away,
                // so a second match must not be used.
                break;
            }
    }
    // Printed lines follow only after a successful write, so a failed run puts no readings on
    // standard output.
    if (Result<> written = WriteOutputs(outputs); !written) return Refuse(Said(written.failure()));
    for (const std::string& line : host.printed()) std::printf("%s\n", line.c_str());
    return kDone;
}
