#include "base/i18n.h"

#include <libintl.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <system_error>

// Where the installed catalogues lie from the program's folder; the build says so, and a
// build that does not (the browser's) takes the usual prefix layout.
#ifndef POLTRAX_LOCALE_FROM_PROGRAM
#define POLTRAX_LOCALE_FROM_PROGRAM "../share/locale"
#endif

namespace {

constexpr const char* kDomain = "poltrax";

}  // namespace

std::string DefaultLocaleFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const fs::path beside = program.parent_path() / "locale";
    // The build tree keeps the compiled catalogues beside the program; an installed program
    // finds them in the share folder of its prefix.
    if (fs::is_directory(beside, error)) return beside.string();
    return (program.parent_path() / POLTRAX_LOCALE_FROM_PROGRAM).lexically_normal().string();
}

void InitLanguage(const std::string& folder) {
    // Only the messages follow the locale: numbers, in files and on the screen alike, keep
    // their one form.
    std::setlocale(LC_MESSAGES, "");
    const std::string where = folder.empty() ? DefaultLocaleFolder() : folder;
    if (!where.empty()) bindtextdomain(kDomain, where.c_str());
    // The texts reach Qt, the terminal and the files as UTF-8, whatever the character type of
    // the locale.
    bind_textdomain_codeset(kDomain, "UTF-8");
}

std::string CurrentLanguage() {
    // The header of the catalogue in use names its language.
    const char* header = dgettext(kDomain, "");
    if (header == nullptr || *header == '\0') return {};
    const char* field = std::strstr(header, "Language: ");
    if (field == nullptr) return {};
    field += std::strlen("Language: ");
    return std::string(field, std::strcspn(field, "\n"));
}

const char* Tr(const char* polish) { return dgettext(kDomain, polish); }
const char* TrEn(const char* english) { return dgettext(kDomain, english); }
const char* TrN(const char* polish_one, const char* polish_other, unsigned long n) {
    return dngettext(kDomain, polish_one, polish_other, n);
}
const char* TrEnN(const char* english_one, const char* english_other, unsigned long n) {
    return dngettext(kDomain, english_one, english_other, n);
}

std::string FillList(std::string_view pattern, std::span<const std::string> args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t k = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (k < args.size()) {
                out += args[k];
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}
