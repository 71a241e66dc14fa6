#pragma once
// The user's language: every text the program shows or prints goes through one of the marks
// below, which look it up in the program's message catalogue (gettext, domain "poltrax") for
// the language the environment asks for (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as gettext takes
// them) and give the text itself where no catalogue matches.
//
// The window's texts are written in Polish, the command line's in English:
//   Tr("Polish text")                      TrEn("English text")
//   TrN("1 form", "other form", n)         TrEnN("1 form", "other form", n)
//   TrNoop("Polish") in a table, shown later through Tr(entry)
//   TrEnNoop("English") likewise, shown later through TrEn(entry)
// Numbers and names go in by position, never by joining pieces of a sentence:
//   Fill(TrN("Wczytano %1 ładunek", "Wczytano %1 ładunków", n), n)
// scripts/update-po.sh collects the marked texts into po/poltrax.pot and the catalogues.

#include <concepts>
#include <span>
#include <string>
#include <string_view>

// The catalogue domain and the folder its compiled catalogues are found in
// (FOLDER/LANG/LC_MESSAGES/poltrax.mo). Takes the message locale from the environment; call
// once at start, before any text is looked up. An empty folder means the one beside the
// program: "locale" in the build tree, else the installed share/locale.
void InitLanguage(const std::string& folder = {});

// The folder InitLanguage would choose for an empty argument.
std::string DefaultLocaleFolder();

// The language of the catalogue in use ("pl", "en", "uk"), or empty when the texts show their
// source.
std::string CurrentLanguage();

// Looks a text up. Each returns a pointer valid for the whole run.
const char* Tr(const char* polish);
const char* TrEn(const char* english);
const char* TrN(const char* polish_one, const char* polish_other, unsigned long n);
const char* TrEnN(const char* english_one, const char* english_other, unsigned long n);

// Marks a text for the catalogue without looking it up (for tables built at compile time).
constexpr const char* TrNoop(const char* polish) { return polish; }
constexpr const char* TrEnNoop(const char* english) { return english; }

// The pattern with %1 .. %9 replaced by the arguments in that order of number; a translation
// may place them in any order. Other % signs, and numbers past the arguments, stay as they are.
std::string FillList(std::string_view pattern, std::span<const std::string> args);

namespace i18n_detail {
inline std::string AsText(std::string_view text) { return std::string(text); }
inline std::string AsText(const char* text) { return text; }
template <std::integral N>
requires(!std::same_as<N, char> && !std::same_as<N, bool>) std::string AsText(N n) {
    return std::to_string(n);
}
}  // namespace i18n_detail

template <typename... Args>
std::string Fill(std::string_view pattern, const Args&... args) {
    const std::string texts[] = {i18n_detail::AsText(args)...};
    return FillList(pattern, texts);
}
