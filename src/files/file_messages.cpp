/*
 * Turns the outcome of reading or writing a charge file into text for the user. LoadReport words
 * what ReadChargeFile returned, while the failure functions word errors met around it: opening,
 * reading whole, saving. SystemErrorText supplies the reason that most of these put after a colon,
 * so its phrases are fragments without a capital or full stop. File names and words quoted from a
 * file go through Printable before they enter a message, and messages about a file that replaced
 * nothing end with Unchanged().
 */
#include "files/file_messages.h"

#include "base/bounded_read.h"

#include <cerrno>
#include <cstring>

#include "base/i18n.h"
#include "base/safe_write.h"

namespace {

// Said after a failure that left the charges as they were.
std::string Unchanged() { return ScreenUnchanged(); }

// Text from a file, fit to be shown: control characters and bytes that are not UTF-8 are
// written as \xNN, so that the message says exactly which bytes stand there.
std::string Printable(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte give the character's length: 0xC5 >> 5 is 0x06, so two
        // bytes. A length of 0 marks a byte that cannot begin a character, such as a continuation
        // byte standing alone.
        const std::size_t length = c < 0x80           ? 1
                                   : (c >> 5) == 0x06 ? 2
                                   : (c >> 4) == 0x0E ? 3
                                   : (c >> 3) == 0x1E ? 4
                                                      : 0;
        // The length is compared with what is left first, so that the loop below cannot read past
        // the end when the text stops in the middle of a character.
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) >> 6) == 2;
        // Only this one byte is escaped, and the scan resumes at the next: 0xC5 followed by "A"
        // comes out as \xC5A, with the "A" kept as text.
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

// Separates the two cases the reader reports alike as NoCount: "99999" or "-40000", integers that
// do not fit 16 bits, and words such as "abc" or a lone "-". One digit after the optional sign is
// enough, because the reader only quotes a word as not a number when no digit stands there.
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
    if (c.status == ChargeFileStatus::OutOfRange ||
        (c.status == ChargeFileStatus::NoCount && LooksNumeric(c.found)))
        return Fill(Tr("liczba %1 w wierszu %2 wykracza poza zakres od -32768 do 32767"), c.found,
                    c.line);
    return Fill(Tr("w wierszu %1 zamiast liczby całkowitej jest „%2”"), c.line, Printable(c.found));
}

}  // namespace

const char* FileErrorCaption() { return Tr("Błąd"); }
const char* FileWarningCaption() { return Tr("Ostrzeżenie"); }

std::string LoadReport(const ChargeFileContents& c, const std::string& name) {
    const std::string file = Printable(name);
    const std::size_t read = c.charges.size();
    // Part of the file was read: how much, and what stopped the reading.
    const auto partly = [&](const std::string& reason) {
        // The plural form follows the announced count, not the number read. A negative count is
        // made 0 first, since the conversion to unsigned would turn it into a huge number.
        const unsigned long n = c.announced < 0 ? 0 : static_cast<unsigned long>(c.announced);
        return Fill(TrN("Wczytano %1 z %2 ładunku ze zbioru %3: %4.",
                        "Wczytano %1 z %2 ładunków ze zbioru %3: %4.", n),
                    read, c.announced, file, reason);
    };
    switch (c.status) {
        case ChargeFileStatus::Complete: return {};
        case ChargeFileStatus::Empty:
            return Fill(Tr("Zbiór %1 jest pusty: nie podaje liczby ładunków."), file) + Unchanged();
        case ChargeFileStatus::NoCount:
            if (CountBeyondTheTable(c)) {
                // A count such as -40000 does not fit 16 bits, so it arrives here as NoCount and
                // not as NegativeCount, yet the user is told the same thing. found cannot be empty
                // here, as LooksNumeric has seen a digit in it.
                if (c.found[0] == '-')
                    return Fill(Tr("Liczba ładunków w zbiorze %1 jest ujemna (%2): nie wczytano "
                                   "żadnego ładunku."),
                                file, Printable(c.found)) +
                           Unchanged();
                // The count is quoted from found, because announced stays 0 when no count was
                // accepted.
                return Fill(Tr("Liczba ładunków w zbiorze %1 wynosi %2, a tablica ładunków "
                               "mieści najwyżej %3 ładunków: nie wczytano żadnego ładunku."),
                            file, Printable(c.found), c.capacity) +
                       Unchanged();
            }
            return Fill(Tr("Nie można odczytać liczby ładunków ze zbioru %1: %2."), file,
                        Fault(c)) +
                   Unchanged();
        case ChargeFileStatus::ReadError:
            // Without a count nothing was loaded and line was not set. Once the count is read, the
            // charges before the fault are kept, so the message tells how many there are and where
            // the reading stopped.
            if (!c.counted)
                return Fill(Tr("Nie można odczytać zbioru %1: błąd odczytu."), file) + Unchanged();
            return partly(Fill(Tr("błąd odczytu w wierszu %1"), c.line));
        case ChargeFileStatus::NegativeCount:
            // No Unchanged() here: a negative count is still a count that was read, so
            // GivesNoCharges is false for such a file.
            return Fill(Tr("Liczba ładunków w zbiorze %1 jest ujemna (%2): nie wczytano żadnego "
                           "ładunku."),
                        file, c.announced);
        case ChargeFileStatus::TooMany:
            // The reader gives TooMany only after filling the table to its capacity, so read is
            // both the limit and the number loaded: 100 announced with room for 30 puts 30 in %3
            // and picks the plural form for 30.
            return Fill(TrN("Liczba ładunków w zbiorze %1 wynosi %2, a program używa najwyżej %3 "
                            "ładunku: wczytano pierwszy, pozostałe pominięto.",
                            "Liczba ładunków w zbiorze %1 wynosi %2, a program używa najwyżej %3 "
                            "ładunków: wczytano pierwsze %3, pozostałe pominięto.",
                            read),
                        file, c.announced, read);
        case ChargeFileStatus::Ended:
            // For 5 charges announced and a file that ends after the third, this says that 3 of 5
            // were read.
            return partly(Tr("zbiór kończy się wcześniej, niż zapowiada jego pierwszy wiersz"));
        case ChargeFileStatus::NotANumber:
        case ChargeFileStatus::OutOfRange: return partly(Fault(c));
    }
    return {};
}

std::string OpenFailure(const std::string& name, int error) {
    return Fill(Tr("Nie można otworzyć zbioru %1: %2."), Printable(name), SystemErrorText(error)) +
           Unchanged();
}

std::string ScreenUnchanged() { return Tr("\nUkład ładunków na ekranie pozostał bez zmian."); }

std::string PlacedUnchanged() { return Tr("\nŁadunki umieszczone dotąd pozostały bez zmian."); }

std::string TooLargeFailure(const std::string& name, std::size_t limit) {
    // The shift turns bytes into whole megabytes of 1048576 bytes, rounding down: a limit of
    // 4194304 is shown as 4.
    return Fill(Tr("Zbiór %1 jest większy niż %2 MB: to nie jest zbiór położeń ładunków."),
                Printable(name), limit >> 20) +
           Unchanged();
}

std::string ReadFailure(const std::string& name, int error) {
    return Fill(Tr("Nie można odczytać zbioru %1: %2."), Printable(name), SystemErrorText(error)) +
           Unchanged();
}

std::string SaveFailure(const std::string& name, const std::string& reason, bool kept_old) {
    std::string text = Fill(Tr("Nie udało się zapisać zbioru %1: %2."), Printable(name), reason);
    if (kept_old) text += Tr("\nZbiór, który był tam wcześniej, pozostał bez zmian.");
    return text;
}

std::string WriteFailureText(const poltrax::Failure& failure) {
    using namespace poltrax;
    // TrNoop only marks the texts for translation; Tr translates the chosen one at the time of the
    // call, so the table can be static and still follow the user's language.
    static const struct {
        const char* reason;
        const char* text;
    } kRefused[] = {
        {kIsFolder, TrNoop("to jest folder, nie zbiór")},
        {kIsSocket, TrNoop("to jest gniazdo, nie zbiór")},
        {kIsBlockDevice, TrNoop("to jest urządzenie blokowe, nie zbiór")},
        {kIsLinkLoop, TrNoop("to jest pętla dowiązań symbolicznych")},
        {kIsOther, TrNoop("tego rodzaju zbioru nie można zapisać")},
        {kNoFileName, TrNoop("to nie jest nazwa zbioru")},
        {kNoReader, TrNoop("żaden program nie czyta z tego potoku")},
    };
    // The named reasons are tried before the step and the error number, as they say more exactly
    // what stands at that path.
    for (const auto& refused : kRefused)
        if (failure.reason == refused.reason) return Tr(refused.text);
    const std::string system = SystemErrorText(failure.error);
    if (failure.step == kStepMake) return Fill(Tr("nie można utworzyć nowego zbioru: %1"), system);
    if (failure.step == kStepWrite) return Fill(Tr("błąd zapisu: %1"), system);
    if (failure.step == kStepPlace) return Fill(Tr("nie można zastąpić zbioru nowym: %1"), system);
    // Two things went wrong here: the write itself, and putting the old contents back. The user
    // has to learn that the earlier file may be damaged.
    if (failure.step == kStepRestore)
        return Fill(Tr("błąd zapisu: %1; nie udało się też przywrócić poprzedniej zawartości"),
                    system);
    // A failure at any other step is told by the system's reason alone.
    return system;
}

std::string SystemErrorText(int error) {
    switch (error) {
        case ENOENT: return Tr("nie ma takiego zbioru ani folderu");
        case EACCES:
        case EPERM: return Tr("brak uprawnień");
        case EISDIR: return Tr("to jest folder, nie zbiór");
        case ENOTDIR: return Tr("część ścieżki nie jest folderem");
        case ENAMETOOLONG: return Tr("za długa nazwa");
        case ELOOP: return Tr("za dużo dowiązań symbolicznych w ścieżce");
        case ENOSPC: return Tr("brak miejsca na dysku");
        case EDQUOT: return Tr("przekroczony przydział miejsca na dysku");
        case EFBIG: return Tr("zbiór byłby za duży");
        case EROFS: return Tr("system plików jest tylko do odczytu");
        case EIO: return Tr("błąd wejścia-wyjścia");
        case EMFILE:
        case ENFILE: return Tr("za dużo otwartych zbiorów");
        case EXDEV: return Tr("nie można przenieść zbioru na inny system plików");
        // Zero means that no error number was recorded; strerror would describe it as a success.
        case 0: return Tr("nieznany błąd");
        default: return Fill(Tr("błąd systemu nr %1 (%2)"), error, std::strerror(error));
    }
}

std::string BoundedReadFailure(const std::string& name, const poltrax::Failure& failure,
                               std::size_t limit) {
    // The size limit is recognised by its reason, before the step is looked at, since its message
    // needs the limit and not an error number. Any failure that is neither this nor one of opening
    // counts as a failed read.
    if (failure.reason == poltrax::kTooLarge) return TooLargeFailure(name, limit);
    if (failure.step == poltrax::kStepOpen) return OpenFailure(name, failure.error);
    return ReadFailure(name, failure.error);
}
