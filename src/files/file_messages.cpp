#include "files/file_messages.h"

#include <cerrno>
#include <cstring>

#include "base/safe_write.h"

namespace {

constexpr const char* kUnchanged = kScreenUnchanged;

// "z 1 ładunku", "z 5 ładunków": after "z" the noun takes the genitive, singular only for one.
std::string OfCharges(long n) {
    return "z " + std::to_string(n) + (n == 1 ? " ładunku" : " ładunków");
}

// Text from a file, fit to be shown: control characters and bytes that are not UTF-8 are
// written as \xNN, so that the message says exactly which bytes stand there.
std::string Printable(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80          ? 1
                                   : (c >> 5) == 0x06 ? 2
                                   : (c >> 4) == 0x0E ? 3
                                   : (c >> 3) == 0x1E ? 4
                                                      : 0;
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) >> 6) == 2;
        if (!valid || c < 0x20 || c == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

bool LooksNumeric(const std::string& word) {
    std::size_t i = (!word.empty() && (word[0] == '-' || word[0] == '+')) ? 1 : 0;
    return i < word.size() && word[i] >= '0' && word[i] <= '9';
}

// The count is a number, but beyond every count a charge file can hold.
bool CountBeyondTheTable(const ChargeFileContents& c) {
    return c.status == ChargeFileStatus::NoCount && LooksNumeric(c.found);
}

// What stands at the fault: a word that is not a number, or a number too large.
std::string Fault(const ChargeFileContents& c) {
    const std::string line = std::to_string(c.line);
    if (c.status == ChargeFileStatus::OutOfRange ||
        (c.status == ChargeFileStatus::NoCount && LooksNumeric(c.found)))
        return "liczba " + c.found + " w wierszu " + line +
               " wykracza poza zakres od -32768 do 32767";
    return "w wierszu " + line + " zamiast liczby całkowitej jest „" + Printable(c.found) + "”";
}

}  // namespace

std::string LoadReport(const ChargeFileContents& c, const std::string& name) {
    const std::string file = Printable(name);
    const std::string read = "Wczytano " + std::to_string(c.charges.size()) + " " +
                             OfCharges(c.announced) + " ze zbioru " + file + ": ";
    switch (c.status) {
        case ChargeFileStatus::Complete:
            return {};
        case ChargeFileStatus::Empty:
            return "Zbiór " + file + " jest pusty: nie podaje liczby ładunków." + kUnchanged;
        case ChargeFileStatus::NoCount:
            if (CountBeyondTheTable(c)) {
                if (c.found[0] == '-')
                    return "Liczba ładunków w zbiorze " + file + " jest ujemna (" +
                           Printable(c.found) + "): nie wczytano żadnego ładunku." + kUnchanged;
                return "Liczba ładunków w zbiorze " + file + " wynosi " + Printable(c.found) +
                       ", a tablica ładunków mieści najwyżej " + std::to_string(c.capacity) +
                       " ładunków: nie wczytano żadnego ładunku." + kUnchanged;
            }
            return "Nie można odczytać liczby ładunków ze zbioru " + file + ": " + Fault(c) + "." +
                   kUnchanged;
        case ChargeFileStatus::ReadError:
            if (!c.counted) return "Nie można odczytać zbioru " + file + ": błąd odczytu." + kUnchanged;
            return read + "błąd odczytu w wierszu " + std::to_string(c.line) + ".";
        case ChargeFileStatus::NegativeCount:
            return "Liczba ładunków w zbiorze " + file + " jest ujemna (" +
                   std::to_string(c.announced) + "): nie wczytano żadnego ładunku.";
        case ChargeFileStatus::TooMany:
            return "Liczba ładunków w zbiorze " + file + " wynosi " + std::to_string(c.announced) +
                   ", a program używa najwyżej " + std::to_string(c.charges.size()) +
                   " ładunków: wczytano pierwsze " + std::to_string(c.charges.size()) +
                   ", pozostałe pominięto.";
        case ChargeFileStatus::Ended:
            return read + "zbiór kończy się wcześniej, niż zapowiada jego pierwszy wiersz.";
        case ChargeFileStatus::NotANumber:
        case ChargeFileStatus::OutOfRange:
            return read + Fault(c) + ".";
    }
    return {};
}

std::string OpenFailure(const std::string& name, int error) {
    return "Nie można otworzyć zbioru " + Printable(name) + ": " + SystemErrorText(error) + "." +
           kUnchanged;
}

std::string TooLargeFailure(const std::string& name, std::size_t limit) {
    return "Zbiór " + Printable(name) + " jest większy niż " + std::to_string(limit >> 20) +
           " MB: to nie jest zbiór położeń ładunków." + kUnchanged;
}

std::string ReadFailure(const std::string& name, int error) {
    return "Nie można odczytać zbioru " + Printable(name) + ": " + SystemErrorText(error) + "." +
           kUnchanged;
}

std::string SaveFailure(const std::string& name, const std::string& reason, bool kept_old) {
    std::string text = "Nie udało się zapisać zbioru " + Printable(name) + ": " + reason + ".";
    if (kept_old) text += "\nZbiór, który był tam wcześniej, pozostał bez zmian.";
    return text;
}

std::string WriteFailureText(const poltrax::Failure& failure) {
    using namespace poltrax;
    static const struct {
        const char* reason;
        const char* text;
    } kRefused[] = {
        {kIsFolder, "to jest folder, nie zbiór"},
        {kIsSocket, "to jest gniazdo, nie zbiór"},
        {kIsBlockDevice, "to jest urządzenie blokowe, nie zbiór"},
        {kIsLinkLoop, "to jest pętla dowiązań symbolicznych"},
        {kIsOther, "tego rodzaju zbioru nie można zapisać"},
        {kNoFileName, "to nie jest nazwa zbioru"},
        {kNoReader, "żaden program nie czyta z tego potoku"},
    };
    for (const auto& refused : kRefused)
        if (failure.reason == refused.reason) return refused.text;
    const std::string system = SystemErrorText(failure.error);
    if (failure.step == kStepMake) return "nie można utworzyć nowego zbioru: " + system;
    if (failure.step == kStepWrite) return "błąd zapisu: " + system;
    if (failure.step == kStepPlace) return "nie można zastąpić zbioru nowym: " + system;
    if (failure.step == kStepRestore)
        return "błąd zapisu: " + system + "; nie udało się też przywrócić poprzedniej zawartości";
    return system;
}

std::string SystemErrorText(int error) {
    switch (error) {
        case ENOENT: return "nie ma takiego zbioru ani folderu";
        case EACCES:
        case EPERM: return "brak uprawnień";
        case EISDIR: return "to jest folder, nie zbiór";
        case ENOTDIR: return "część ścieżki nie jest folderem";
        case ENAMETOOLONG: return "za długa nazwa";
        case ELOOP: return "za dużo dowiązań symbolicznych w ścieżce";
        case ENOSPC: return "brak miejsca na dysku";
        case EDQUOT: return "przekroczony przydział miejsca na dysku";
        case EFBIG: return "zbiór byłby za duży";
        case EROFS: return "system plików jest tylko do odczytu";
        case EIO: return "błąd wejścia-wyjścia";
        case EMFILE:
        case ENFILE: return "za dużo otwartych zbiorów";
        case EXDEV: return "nie można przenieść zbioru na inny system plików";
        case 0: return "nieznany błąd";
        default:
            return "błąd systemu nr " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}
