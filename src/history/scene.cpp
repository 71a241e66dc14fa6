/*
 * Reads a scene, a text with one command to a line, into numbered steps, and writes steps back as
 * such a text. While reading, a small model of the program is kept (table, tool, pointer, view,
 * arrow), because the meaning of stamp and drag depends on the lines before them. Each step is
 * applied to that table as soon as it is made, so a later drag can find its charge. The first bad
 * line stops the reading with an error that SceneErrorText turns into a message. The writer must
 * leave out only what the reader would assume by itself.
 */
#include "history/scene.h"

#include <charconv>
#include <istream>
#include <limits>
#include <sstream>
#include <string_view>

#include "base/i18n.h"
#include "base/numbers.h"

namespace {

// Both read and written, so a change here turns away scenes saved before.
constexpr std::string_view kFirstLine = "poltrax-scene 1";
constexpr std::size_t kMaxLine = 4096;
// Client x is canvas x plus this, less the view's x; client y has only the view's y taken off.
constexpr int kPanelWidth = 100;

using Reason = SceneError::Reason;

struct Reader {
    SceneStart start;
    SceneContents out;
    int line = 0;
    // What the actions so far have left: the table, the tool, the pointer, the arrow shown.
    ChargeTable table;
    int tool = 1;
    int new_q = 1;
    int view_x = 150, view_y = 150;
    // Empty until a line gives a canvas point: a charge, a line through a point, a move or a drag.
    // A view or a tool change leaves it alone.
    std::optional<std::pair<int, int>> pointer;
    std::optional<std::pair<int, int>> arrow;  // client point of the arrow on the screen

    // Returns false so that a parser can fail and leave in one statement.
    bool Fail(Reason reason, std::string text = {}) {
        out.error = SceneError{line, reason, std::move(text)};
        return false;
    }

    void Push(Action a) {
        // The number has to be set before ApplyToTable, which copies it into the identity of the
        // charges placed. Numbers run on from first_serial without gaps, so with first_serial 7
        // the third step gets 9.
        a.serial = start.first_serial + out.steps.size();
        // The table follows, for the picks of later drags and the charge limit.
        ApplyToTable(table, a);
        out.steps.push_back(std::move(a));
    }

    // A menu command's last step: another tool takes the arrow off the screen.
    void ChooseTool(int t) {
        tool = t;
        // Keeps the rule that an arrow exists only while tool 4 is chosen.
        if (tool != 4) arrow.reset();
    }

    bool PlaceCharge(int x, int y, int q) {
        // Reported here, since ApplyToTable would pass over a charge too many in silence.
        if (table.size() >= static_cast<std::size_t>(MAX_CHARGES))
            return Fail(Reason::TooManyCharges);
        Action a = Action::Point(ActionKind::Charge, x, y);
        a.q = q;
        Push(std::move(a));
        return true;
    }

    bool Line(std::string_view text);
};

// The words are views into text and last only as long as it does. Runs of blanks give no empty
// words, so the callers may look at a word's first character.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
        if (j > i) words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

// The numbers after the word: exactly count of them, each within [low, high].
bool Numbers(Reader& r, const std::vector<std::string_view>& words, std::size_t first,
             std::size_t count, std::vector<int>& values, long low = -32768, long high = 32767) {
    // No word is there to blame, so the error names the command itself.
    if (words.size() < first + count) return r.Fail(Reason::MissingNumber, std::string(words[0]));
    values.clear();
    for (std::size_t k = first; k < first + count; ++k) {
        std::string_view w = words[k];
        // std::from_chars takes a minus sign but not a plus.
        if (!w.empty() && w.front() == '+') w.remove_prefix(1);
        long long v = 0;
        auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), v);
        // A number too big for long long still has all its digits consumed, so
        // 99999999999999999999 gets past this test and is reported as out of range, while 12x
        // stops at the x and is not a number.
        if (w.empty() || end != w.data() + w.size() ||
            (error != std::errc() && error != std::errc::result_out_of_range))
            return r.Fail(Reason::NotANumber, std::string(words[k]));
        if (error == std::errc::result_out_of_range || v < low || v > high)
            return r.Fail(Reason::OutOfRange, std::string(words[k]));
        values.push_back(static_cast<int>(v));
    }
    return true;
}

// used counts the command's own word as well; the first word past it is the one reported.
bool NoMore(Reader& r, const std::vector<std::string_view>& words, std::size_t used) {
    if (words.size() <= used) return true;
    return r.Fail(Reason::ExtraText, std::string(words[used]));
}

bool Reader::Line(std::string_view text) {
    const std::vector<std::string_view> words = Words(text);
    if (words.empty() || words[0].front() == '#') return true;
    const std::string_view word = words[0];
    std::vector<int> n;
    // Both checks come before any change, so a bad line leaves the tool, the pointer and the table
    // as they were.
    const auto point = [&](ActionKind kind, int new_tool) {
        if (!Numbers(*this, words, 1, 2, n) || !NoMore(*this, words, 3)) return false;
        ChooseTool(new_tool);
        pointer = {n[0], n[1]};
        Push(Action::Point(kind, n[0], n[1]));
        return true;
    };
    const auto command = [&](ActionKind kind) {
        if (!NoMore(*this, words, 1)) return false;
        Action a = Action::Command(kind);
        // Every command carries the view, though WriteScene writes it out only for the automatic
        // field lines and the stamp.
        a.view_x = view_x;
        a.view_y = view_y;
        Push(std::move(a));
        ChooseTool(tool);
        return true;
    };
    if (word == "charge") {
        if (!Numbers(*this, words, 1, 3, n) || !NoMore(*this, words, 4)) return false;
        ChooseTool(1);
        // The tool, the value and the pointer stay for a later stamp: after "charge 10 20 5" and
        // "move 30 30", "stamp" places another charge of 5 at (30, 30).
        new_q = n[2];
        pointer = {n[0], n[1]};
        return PlaceCharge(n[0], n[1], n[2]);
    }
    if (word == "equipotential") return point(ActionKind::Equipotential, 2);
    if (word == "field-line") return point(ActionKind::FieldLine, 3);
    if (word == "auto-field-lines") return command(ActionKind::AutoFieldLines);
    if (word == "map") return command(ActionKind::Map);
    if (word == "clear-lines") return command(ActionKind::ClearLines);
    if (word == "remove-last") return command(ActionKind::RemoveLast);
    if (word == "remove-all") return command(ActionKind::RemoveAll);
    if (word == "test-charge") {
        if (!NoMore(*this, words, 1)) return false;
        ChooseTool(4);
        // ChooseTool keeps the arrow for tool 4, so it is dropped here; a stamp then needs a new
        // move first.
        arrow.reset();
        return true;
    }
    if (word == "view") {
        if (!Numbers(*this, words, 1, 2, n) || !NoMore(*this, words, 3)) return false;
        // An arrow already shown keeps its client point, and a stamp pairs that point with the new
        // view.
        view_x = n[0];
        view_y = n[1];
        return true;
    }
    if (word == "move") {
        if (!Numbers(*this, words, 1, 2, n) || !NoMore(*this, words, 3)) return false;
        pointer = {n[0], n[1]};
        // With the view at (150, 150), "move 200 180" gives the client point (150, 30). The sum is
        // made in long and kept only if it fits 16 bits; a point with cx of 100 or less leaves the
        // arrow where it was.
        const long cx = static_cast<long>(n[0]) + kPanelWidth - view_x;
        const long cy = static_cast<long>(n[1]) - view_y;
        if (tool == 4 && cx > kPanelWidth && cx <= 32767 && cy >= -32768 && cy <= 32767)
            arrow = {static_cast<int>(cx), static_cast<int>(cy)};
        return true;
    }
    if (word == "stamp") {
        if (!NoMore(*this, words, 1)) return false;
        // Asked before the tool is looked at, so the error comes with any tool chosen.
        if (!pointer) return Fail(Reason::NoPointer);
        const auto [x, y] = *pointer;
        switch (tool) {
            case 1: return PlaceCharge(x, y, new_q);
            case 2: Push(Action::Point(ActionKind::Equipotential, x, y)); return true;
            case 3: Push(Action::Point(ActionKind::FieldLine, x, y)); return true;
            case 4:
                if (arrow) {
                    Action a = Action::Point(ActionKind::Stamp, arrow->first, arrow->second);
                    a.view_x = view_x;
                    a.view_y = view_y;
                    Push(std::move(a));
                    // The arrow is used up: a second stamp without a move adds nothing, whereas
                    // tools 1 to 3 act again at the same pointer.
                    arrow.reset();
                }
                return true;
            default: return true;  // a click of the move tool moves nothing
        }
    }
    if (word == "drag") {
        if (!Numbers(*this, words, 1, 4, n) || !NoMore(*this, words, 5)) return false;
        // The tool and the pointer change even when the drag takes no charge, as later stamps go
        // by them.
        ChooseTool(5);
        pointer = {n[2], n[3]};
        const int i = PickCharge(table, n[0], n[1]);
        if (i < 0 || (n[0] == n[2] && n[1] == n[3])) return true;  // nothing taken or moved
        Action a = Action::Point(ActionKind::Drag, n[0], n[1]);
        a.x1 = n[2];
        a.y1 = n[3];
        a.target = table[static_cast<std::size_t>(i)].id;
        // The pointer's release point decides this, not the place the charge's centre would reach.
        a.removes = OffCanvas(n[2], n[3]);
        // The charge keeps its offset from the pointer: one at (100, 100) taken at (103, 98) and
        // let go at (150, 120) moves by (47, 22) to (147, 122).
        a.to_x = table[static_cast<std::size_t>(i)].x + (n[2] - n[0]);
        a.to_y = table[static_cast<std::size_t>(i)].y + (n[3] - n[1]);
        Push(std::move(a));
        return true;
    }
    if (word == "load-charges") {
        // The count comes first and may be 0, which empties the table. It is held to the limit
        // before the triples are read; a count of 2 then needs 8 words in all, the command and the
        // count included.
        if (!Numbers(*this, words, 1, 1, n, 0, 32767)) return false;
        const int count = n[0];
        if (count > MAX_CHARGES) return Fail(Reason::TooManyCharges);
        std::vector<int> numbers;
        if (!Numbers(*this, words, 2, 3 * static_cast<std::size_t>(count), numbers) ||
            !NoMore(*this, words, 2 + 3 * static_cast<std::size_t>(count)))
            return false;
        Action a = Action::Command(ActionKind::LoadCharges);
        // The casts lose nothing, because Numbers has already held each value to the 16-bit range.
        for (int k = 0; k < count; ++k)
            a.charges.push_back({static_cast<std::int16_t>(numbers[3 * k]),
                                 static_cast<std::int16_t>(numbers[3 * k + 1]),
                                 static_cast<std::int16_t>(numbers[3 * k + 2])});
        Push(std::move(a));
        ChooseTool(tool);
        return true;
    }
    // Reached only when no built-in word matched, so an added kind that shares a built-in word is
    // not read as its own.
    if (const ActionType* type = FindActionType(word)) {
        if (!Numbers(*this, words, 1, type->numbers, n) || !NoMore(*this, words, 1 + type->numbers))
            return false;
        Action a = Action::Command(ActionKind::Other);
        a.word = type->word;
        a.numbers.assign(n.begin(), n.end());
        Push(std::move(a));
        ChooseTool(tool);
        return true;
    }
    return Fail(Reason::UnknownWord, std::string(word));
}

}  // namespace

SceneContents ReadScene(std::istream& in, const SceneStart& start) {
    Reader r;
    r.start = start;
    r.table = start.table;
    r.tool = start.tool;
    r.new_q = start.new_q;
    std::string text;
    for (;;) {
        ++r.line;
        text.clear();
        // Tells an empty line from the end of the input; a last line without a line feed is still
        // read.
        bool any = false;
        char c;
        while (in.get(c)) {
            any = true;
            if (c == '\n') break;
            // Checked before storing, so an endless line cannot fill memory. The line feed is
            // tested first, which lets a line of exactly 4096 characters through.
            if (text.size() >= kMaxLine) {
                r.Fail(Reason::TooLong);
                return std::move(r.out);
            }
            text.push_back(c);
        }
        // A failed read also ends the loop above, and without this test it would pass for the end
        // of the file.
        if (in.bad()) {
            r.Fail(Reason::ReadError);
            return std::move(r.out);
        }
        if (!any) break;
        // Lines may end in CR LF; left in place, the CR would stick to the last word and spoil a
        // number.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (r.line == 1) {
            std::string_view first = text;
            // A UTF-8 byte order mark, which some editors put first, is passed over, and so are
            // blanks after the text.
            if (first.size() >= 3 && first.substr(0, 3) == "\xEF\xBB\xBF") first.remove_prefix(3);
            while (!first.empty() && (first.back() == ' ' || first.back() == '\t'))
                first.remove_suffix(1);
            if (first != kFirstLine) {
                r.Fail(Reason::NotAScene);
                return std::move(r.out);
            }
            continue;
        }
        if (!r.Line(text)) return std::move(r.out);
    }
    if (r.line == 1) r.Fail(Reason::NotAScene);  // nothing at all
    if (r.out.error) r.out.steps.clear();
    return std::move(r.out);
}

// In the patterns %1 takes the line's number and %2 the offending word. The charge limit stands in
// the text as a figure, so a change of MAX_CHARGES has to be carried over here by hand.
std::string SceneErrorText(const SceneError& e, bool polish) {
    const std::string n = std::to_string(e.line);
    const std::string& t = e.text;
    switch (e.reason) {
        case Reason::NotAScene:
            return polish ? Tr("To nie jest plik sceny: jego pierwszy wiersz nie brzmi "
                               "„poltrax-scene 1”.")
                          : TrEn("line 1 is not \"poltrax-scene 1\": not a scene");
        case Reason::UnknownWord:
            return polish ? Fill(Tr("Wiersz %1: nieznane słowo „%2”."), n, t)
                          : Fill(TrEn("line %1: unknown word \"%2\""), n, t);
        case Reason::MissingNumber:
            return polish ? Fill(Tr("Wiersz %1: po „%2” brakuje liczby."), n, t)
                          : Fill(TrEn("line %1: a number is missing after \"%2\""), n, t);
        case Reason::ExtraText:
            return polish ? Fill(Tr("Wiersz %1: nadmiarowy tekst „%2”."), n, t)
                          : Fill(TrEn("line %1: extra text \"%2\""), n, t);
        case Reason::NotANumber:
            return polish ? Fill(Tr("Wiersz %1: „%2” nie jest liczbą całkowitą."), n, t)
                          : Fill(TrEn("line %1: \"%2\" is not a whole number"), n, t);
        case Reason::OutOfRange:
            return polish ? Fill(Tr("Wiersz %1: liczba %2 jest poza zakresem."), n, t)
                          : Fill(TrEn("line %1: the number %2 is out of range"), n, t);
        case Reason::TooManyCharges:
            return polish ? Fill(Tr("Wiersz %1: nie możesz użyć więcej niż 50 ładunków."), n)
                          : Fill(TrEn("line %1: more than 50 charges"), n);
        case Reason::NoPointer:
            return polish ? Fill(Tr("Wiersz %1: „stamp” przed pierwszym „move”."), n)
                          : Fill(TrEn("line %1: \"stamp\" before the pointer was put anywhere"), n);
        case Reason::TooLong:
            return polish ? Fill(Tr("Wiersz %1 jest za długi."), n)
                          : Fill(TrEn("line %1 is too long"), n);
        case Reason::ReadError:
            return polish ? Fill(Tr("Wiersz %1: błąd odczytu pliku."), n)
                          : Fill(TrEn("line %1: the file could not be read"), n);
    }
    return {};
}

std::string WriteScene(const std::vector<Action>& steps, const ChargeTable& base) {
    std::ostringstream out;
    out << kFirstLine << '\n';
    // The reader makes this line a step of its own, ahead of the given ones. Identities are not
    // written, since reading gives new ones.
    if (!base.empty()) {
        out << "load-charges " << base.size();
        for (const TableCharge& c : base) out << ' ' << c.x << ' ' << c.y << ' ' << c.q;
        out << '\n';
    }
    // Must equal the view a Reader starts with, because a view line is written only when a step's
    // view differs from the last one.
    int view_x = 150, view_y = 150;
    const auto view = [&](const Action& a) {
        if (a.view_x == view_x && a.view_y == view_y) return;
        view_x = a.view_x;
        view_y = a.view_y;
        out << "view " << view_x << ' ' << view_y << '\n';
    };
    for (const Action& a : steps) {
        switch (a.kind) {
            case ActionKind::Charge:
                out << "charge " << a.x << ' ' << a.y << ' ' << a.q << '\n';
                break;
            case ActionKind::Equipotential:
                out << "equipotential " << a.x << ' ' << a.y << '\n';
                break;
            case ActionKind::FieldLine: out << "field-line " << a.x << ' ' << a.y << '\n'; break;
            case ActionKind::AutoFieldLines:
                view(a);
                out << "auto-field-lines\n";
                break;
            case ActionKind::Map: out << "map\n"; break;
            case ActionKind::Stamp:
                // The view goes first, since the reader turns the move into a client point by the
                // view then in force.
                view(a);
                // Undoes the reader's sum: client x 150 under a view at 150 is written as 150 -
                // 100 + 150 = 200. The tool is named each time because steps before it may have
                // chosen another.
                out << "test-charge\nmove " << (a.x - kPanelWidth + a.view_x) << ' '
                    << (a.y + a.view_y) << "\nstamp\n";
                break;
            case ActionKind::ClearLines: out << "clear-lines\n"; break;
            case ActionKind::RemoveLast: out << "remove-last\n"; break;
            case ActionKind::RemoveAll: out << "remove-all\n"; break;
            case ActionKind::LoadCharges:
                out << "load-charges " << a.charges.size();
                for (const ChargePosition& c : a.charges)
                    out << ' ' << c.x << ' ' << c.y << ' ' << c.q;
                out << '\n';
                break;
            case ActionKind::Drag:
                // Only the pointer's two points are written; the reader finds the charge again
                // with PickCharge, which works as long as its table matches the one the drag was
                // made on.
                out << "drag " << a.x << ' ' << a.y << ' ' << a.x1 << ' ' << a.y1 << '\n';
                break;
            case ActionKind::Other:
                out << a.word;
                // No count is written; the reader takes it from the registered kind, so numbers
                // must hold exactly that many.
                for (std::int32_t v : a.numbers) out << ' ' << v;
                out << '\n';
                break;
        }
    }
    return out.str();
}
