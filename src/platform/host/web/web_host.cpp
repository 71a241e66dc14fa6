#include "platform/host/web/web_host.h"

// How the page and the program meet.
//
// The page calls the exported poltrax_* functions below with what the user did; they only
// queue it (under a lock: with threads they run on the page's thread, beside the program's).
// The program's thread takes the queue in wait_for_input and turns it into messages, exactly
// as a desktop host's widget handlers do. What the program shows goes the other way as calls
// of Module.poltraxPage on the page's thread, made without waiting for them, so a present in the
// middle of a long command reaches the screen at once while the command goes on; the pixels
// are copied out first, as the page cannot show shared memory.
//
// Each input the page sends is counted on both sides. The page shows itself busy from the
// moment it sends one, and idle again only when the program, waiting with nothing queued, says
// it has taken as many as the page sent.

#include <emscripten.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/i18n.h"
#include "platform/host/qt/cursor_picture.h"
#include "platform/host/scroll_bar_picture.h"
#include "platform/user/beside_client.h"
#include "platform/user/resources_access.h"

namespace {

// What the page sends, in the order the user did it.
enum InputKind : int {
    kPointerDown = 0,
    kPointerUp = 1,
    kPointerMove = 2,
    kWheel = 3,
    kCommand = 4,
    kClose = 5,
    kResize = 6,
    kAnswer = 7,
    kFileAnswer = 8,
    kFormChange = 9,   // a form's fields or its choice changed: a = the choice
    kFormAnswer = 10,  // a = 1 for OK, 0 for cancelled; b = the choice
};

struct Input {
    int kind = 0;
    int a = 0, b = 0, c = 0, d = 0;
    std::string text;
};

// The queue between the page's calls and the program's thread.
std::mutex queue_lock;
std::condition_variable queue_filled;
std::deque<Input> queue;

void Push(Input input) {
    {
        const std::lock_guard<std::mutex> hold(queue_lock);
        queue.push_back(std::move(input));
    }
    queue_filled.notify_one();
#if !defined(__EMSCRIPTEN_PTHREADS__)
    // The program sleeps in the worker's event loop: wake it.
    EM_ASM({
        if (Module.poltraxWake) Module.poltraxWake();
    });
#endif
}

#if !defined(__EMSCRIPTEN_PTHREADS__)
// Without threads the program waits by giving the worker back to its event loop until the
// page sends something, or until timeout_ms (negative: no limit) have passed.
EM_ASYNC_JS(void, SleepUntilInput, (int timeout_ms), {
    await new Promise(function(resolve) {
        Module.poltraxWake = resolve;
        if (timeout_ms >= 0) setTimeout(resolve, timeout_ms);
    });
    Module.poltraxWake = null;
});
#endif

// Takes the oldest input; waits up to timeout_ms for one (negative: as long as it takes, 0:
// not at all). False when none came.
bool Take(Input& out, int timeout_ms) {
#if defined(__EMSCRIPTEN_PTHREADS__)
    std::unique_lock<std::mutex> hold(queue_lock);
    const auto ready = [] { return !queue.empty(); };
    if (timeout_ms < 0)
        queue_filled.wait(hold, ready);
    else if (!queue_filled.wait_for(hold, std::chrono::milliseconds(timeout_ms), ready))
        return false;
    out = std::move(queue.front());
    queue.pop_front();
    return true;
#else
    if (queue.empty() && timeout_ms != 0) SleepUntilInput(timeout_ms);
    if (queue.empty()) return false;
    out = std::move(queue.front());
    queue.pop_front();
    return true;
#endif
}

bool QueueEmpty() {
    const std::lock_guard<std::mutex> hold(queue_lock);
    return queue.empty();
}

// A copy of text for the page, which frees it.
char* PageText(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// The name part of a path.
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where files chosen in the page are put for the program to read, and where it writes the
// files the page then downloads.
constexpr const char* kLoadFolder = "/home/web_user/chosen";
constexpr const char* kSaveFolder = "/home/web_user/saved";

// A press on a scroll-bar arrow or its trough repeats while held, as the desktop's does.
constexpr int kRepeatFirstMs = 400;
constexpr int kRepeatMs = 100;

struct WebScrollBar : HostScrollBar {
    HWND window = nullptr;
    bool horizontal = false;
    RECT place{};
    int low = 0;
    int high = 0;
    int position = 0;
    int line_step = 1;
    int page_step = 10;

    ScrollBarLook look() const { return {place, horizontal, low, high, position, page_step}; }
};

bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

RECT Union(const RECT& a, const RECT& b) {
    if (a.left >= a.right || a.top >= a.bottom) return b;
    if (b.left >= b.right || b.top >= b.bottom) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

class WebHost final : public Host {
public:
    WebHost();

    void create_main_window(HWND window, const std::string& caption, const RECT& outer, HMENU menu,
                            HICON icon) override;
    void show_main_window(int show_state) override;
    void destroy_main_window() override;
    RECT client_rect() const override { return RECT{0, 0, width_, height_}; }
    void present(const BitmapObject& surface, const RECT& changed) override;
    void set_cursor(HCURSOR cursor) override;
    int message_box(const std::string& text, const std::string& caption, UINT style) override;
    bool file_dialog(FileDialogRequest& request) override;
    bool set_clipboard_image(const BitmapObject& picture) override;
    void menu_item_changed(HMENU menu, int command) override;
    void set_status_line(const StatusLine& line) override;
    void set_client_mark(const ClientMark& mark) override;
    bool form_dialog(FormDialogRequest& request) override;
    HostScrollBar* create_scroll_bar(HWND bar, bool horizontal) override;
    void move_scroll_bar(HostScrollBar* bar, int x, int y, int width, int height) override;
    void set_scroll_bar(HostScrollBar* bar, int low, int high, int position, int line_step,
                        int page_step) override;
    void destroy_scroll_bar(HostScrollBar* bar) override;
    int scroll_bar_thickness() const override { return kThickness; }
    bool wait_for_input() override;

private:
    // The desktop's bars as the command line draws them.
    static constexpr int kThickness = 16;

    // Which part of a bar a press is on.
    enum class Part { None, StartArrow, EndArrow, StartTrough, EndTrough, Thumb };

    WebScrollBar* own(HostScrollBar* bar) const;
    void Handle(const Input& input);
    void Pointer(const Input& input);
    void Wheel(int notches, bool horizontal);
    WebScrollBar* BarAt(int x, int y);
    Part PartAt(const WebScrollBar& bar, int x, int y) const;
    int Along(const WebScrollBar& bar, int x, int y) const;
    void Step(WebScrollBar& bar, Part part);
    bool RepeatStep();
    void ShowBar(const WebScrollBar& bar, const RECT& also);
    void Send(const RECT& area);
    void Idle();
    void SendDownloads();
    // Waits for the answer of a box or dialog (of one of two kinds); other input stays queued
    // for afterwards.
    Input WaitForAnswer(int kind, int other_kind = -1);
    void SendForm(const FormDialogRequest& request);

    HWND main_ = nullptr;
    HMENU menu_ = nullptr;
    int width_ = 632;
    int height_ = 434;
    // The client area as the page shows it: the surface with the bars drawn over it.
    BitmapObject shown_;
    std::vector<std::unique_ptr<WebScrollBar>> bars_;
    std::unordered_map<HCURSOR, int> cursor_ids_;
    HCURSOR current_cursor_ = nullptr;
    bool heard_left_ = false;
    bool heard_right_ = false;
    // A press on a bar, held: the bar, the part, and where a dragged thumb is now.
    WebScrollBar* pressed_bar_ = nullptr;
    Part pressed_part_ = Part::None;
    int press_along_ = 0;             // where the press is along the bar
    int drag_offset_ = 0;             // from the thumb's start to the press
    int drag_position_ = 0;           // the position the thumb is dragged to
    bool repeated_ = false;           // the held press has stepped more than once
    std::vector<Input> held_;         // input that came while a box was open
    std::vector<std::string> saves_;  // files the program may have written for the page
    unsigned taken_ = 0;              // inputs taken from the page
    StatusLine status_line_;
    bool status_shown_ = false;
    ClientMark mark_;
};

WebHost::WebHost() {
    width_ = MAIN_THREAD_EM_ASM_INT({ return Module.poltraxPage.initialWidth(); });
    height_ = MAIN_THREAD_EM_ASM_INT({ return Module.poltraxPage.initialHeight(); });
    width_ = std::max(1, width_);
    height_ = std::max(1, height_);
    ::mkdir("/home/web_user", 0755);
    ::mkdir(kLoadFolder, 0755);
    ::mkdir(kSaveFolder, 0755);
}

WebScrollBar* WebHost::own(HostScrollBar* bar) const {
    for (const auto& b : bars_)
        if (b.get() == bar) return b.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The window

void WebHost::create_main_window(HWND window, const std::string& caption, const RECT&, HMENU menu,
                                 HICON) {
    main_ = window;
    menu_ = menu;
    current_cursor_ = nullptr;
    std::string json = "[";
    if (const MenuResource* resource = menu != nullptr ? MenuTemplate(menu) : nullptr) {
        for (const MenuPopupResource& popup : resource->popups) {
            if (json.size() > 1) json += ",";
            json += "{\"text\":" + JsonString(popup.text) + ",\"items\":[";
            bool first = true;
            for (const MenuItemResource& item : popup.items) {
                if (!first) json += ",";
                first = false;
                const char* now = item.command != 0
                                      ? GetMenuItemText(menu, static_cast<UINT>(item.command))
                                      : nullptr;
                const bool enabled =
                    item.command == 0 ||
                    IsMenuItemEnabled(menu, static_cast<UINT>(item.command)) != FALSE;
                json += "{\"text\":" +
                        JsonString(now != nullptr         ? now
                                   : item.text != nullptr ? item.text
                                                          : "") +
                        ",\"command\":" + std::to_string(item.command) + ",\"shortcuts\":" +
                        JsonString(item.shortcuts != nullptr ? item.shortcuts : "") +
                        ",\"enabled\":" + (enabled ? "true" : "false") + "}";
            }
            json += "]}";
        }
    }
    json += "]";
    // The page's own words, in the program's language.
    std::string texts = "{\"language\":" + JsonString(CurrentLanguage()) +
                        ",\"yes\":" + JsonString(Tr("&Tak")) + ",\"no\":" + JsonString(Tr("&Nie")) +
                        ",\"ok\":" + JsonString(Tr("OK")) +
                        ",\"cancel\":" + JsonString(Tr("Anuluj")) +
                        // TRANSLATORS: the title of the browser page's dialog that loads a file.
                        ",\"open\":" + JsonString(Tr("Otwórz")) +
                        // TRANSLATORS: the title of the browser page's dialog that names a
                        // file to be saved (it is then downloaded).
                        ",\"saveAs\":" + JsonString(Tr("Zapisz jako")) +
                        ",\"fileName\":" + JsonString(Tr("Nazwa pliku:")) +
                        ",\"fileType\":" + JsonString(Tr("Typ pliku:")) +
                        // TRANSLATORS: shown in the browser page once the program has ended.
                        ",\"ended\":" + JsonString(Tr("Program zakończył pracę.")) +
                        // TRANSLATORS: the browser page's close box, for screen readers.
                        ",\"close\":" + JsonString(Tr("Zamknij")) + "}";
    MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.window($0, $1, $2); }, PageText(caption),
                             PageText(json), PageText(texts));
}

void WebHost::menu_item_changed(HMENU menu, int command) {
    // Greyed, made available or renamed: the page's entry follows.
    if (menu == nullptr || menu != menu_ || command == 0) return;
    const char* text = GetMenuItemText(menu, static_cast<UINT>(command));
    const int enabled = IsMenuItemEnabled(menu, static_cast<UINT>(command)) != FALSE ? 1 : 0;
    MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.menuItem($0, $1, $2); }, command,
                             text != nullptr ? PageText(text) : nullptr, enabled);
}

void WebHost::show_main_window(int show_state) {
    // The first size the program hears of is the page's.
    if (show_state != SW_HIDE && main_ != nullptr) HostClientResized(main_, width_, height_);
}

void WebHost::destroy_main_window() {
    main_ = nullptr;
    MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.closed(); });
}

// ---------------------------------------------------------------------------------------------
// Pixels

void WebHost::present(const BitmapObject& surface, const RECT& changed) {
    if (surface.width <= 0 || surface.height <= 0) return;
    RECT area = changed;
    if (shown_.width != surface.width || shown_.height != surface.height) {
        shown_.width = surface.width;
        shown_.height = surface.height;
        shown_.bits.assign(surface.bits.size(), RGB(255, 255, 255));
        area = RECT{0, 0, surface.width, surface.height};
    }
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, surface.width);
    area.bottom = std::min(area.bottom, surface.height);
    if (area.left >= area.right || area.top >= area.bottom) return;
    for (int y = area.top; y < area.bottom; ++y)
        std::copy(surface.row(y) + area.left, surface.row(y) + area.right,
                  shown_.row(y) + area.left);
    // The bars lie over the surface: what was drawn under one is covered again.
    for (const auto& bar : bars_) {
        const RECT& p = bar->place;
        if (p.left < area.right && area.left < p.right && p.top < area.bottom &&
            area.top < p.bottom) {
            ScrollBarLook look = bar->look();
            if (bar.get() == pressed_bar_ && pressed_part_ == Part::Thumb)
                look.position = drag_position_;
            DrawScrollBarPicture(shown_, look);
            area = Union(area, p);
        }
    }
    Send(area);
}

void WebHost::Send(const RECT& wanted) {
    const RECT area{std::max<int>(wanted.left, 0), std::max<int>(wanted.top, 0),
                    std::min<int>(wanted.right, shown_.width),
                    std::min<int>(wanted.bottom, shown_.height)};
    if (area.left >= area.right || area.top >= area.bottom) return;
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    auto* pixels = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(w) * h * 4));
    if (pixels == nullptr) return;
    std::uint8_t* out = pixels;
    for (int y = area.top; y < area.bottom; ++y) {
        const COLORREF* in = shown_.row(y) + area.left;
        for (int x = 0; x < w; ++x, ++in, out += 4) {
            out[0] = GetRValue(*in);
            out[1] = GetGValue(*in);
            out[2] = GetBValue(*in);
            out[3] = 0xFF;
        }
    }
    MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.present($0, $1, $2, $3, $4, $5, $6); }, pixels,
                             area.left, area.top, w, h, shown_.width, shown_.height);
}

void WebHost::ShowBar(const WebScrollBar& bar, const RECT& also) {
    if (shown_.width <= 0) return;
    // What lay under the bar before it moved is the surface's again.
    if (const BitmapObject* surface = main_ != nullptr ? HostSurface(main_) : nullptr) {
        if (surface->width == shown_.width && surface->height == shown_.height) {
            const RECT r{std::max<int>(also.left, 0), std::max<int>(also.top, 0),
                         std::min<int>(also.right, shown_.width),
                         std::min<int>(also.bottom, shown_.height)};
            for (int y = r.top; y < r.bottom; ++y)
                if (r.left < r.right)
                    std::copy(surface->row(y) + r.left, surface->row(y) + r.right,
                              shown_.row(y) + r.left);
        }
    }
    ScrollBarLook look = bar.look();
    if (&bar == pressed_bar_ && pressed_part_ == Part::Thumb) look.position = drag_position_;
    DrawScrollBarPicture(shown_, look);
    Send(Union(also, bar.place));
}

void WebHost::set_cursor(HCURSOR cursor) {
    if (cursor == nullptr || cursor == current_cursor_) return;
    current_cursor_ = cursor;
    if (SystemCursorId(cursor) != 0) {
        const int wait = SystemCursorId(cursor) == IDC_WAIT ? 1 : 0;
        MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.systemCursor($0); }, wait);
        return;
    }
    const CursorResource* picture = CursorPicture(cursor);
    if (picture == nullptr) return;
    auto found = cursor_ids_.find(cursor);
    const bool known = found != cursor_ids_.end();
    const int id = known ? found->second : static_cast<int>(cursor_ids_.size()) + 1;
    if (known) {
        MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.cursor($0, 0, 0, 0); }, id);
        return;
    }
    cursor_ids_.emplace(cursor, id);
    // The desktop's two planes as an RGBA picture.
    const MonoCursorPlanes planes = MakeMonoCursorPlanes(*picture);
    auto* pixels = static_cast<std::uint8_t*>(std::malloc(32 * 32 * 4));
    if (pixels == nullptr) return;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const std::uint32_t bit = 0x80000000u >> x;
            std::uint8_t* p = pixels + (y * 32 + x) * 4;
            const bool opaque = (planes.mask[y] & bit) != 0;
            const std::uint8_t level = (planes.image[y] & bit) ? 0 : 255;
            p[0] = p[1] = p[2] = level;
            p[3] = opaque ? 255 : 0;
        }
    }
    MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.cursor($0, $1, $2, $3); }, id, pixels,
                             picture->hot_x, picture->hot_y);
}

bool WebHost::set_clipboard_image(const BitmapObject& picture) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    auto* pixels = static_cast<std::uint8_t*>(
        std::malloc(static_cast<std::size_t>(picture.width) * picture.height * 4));
    if (pixels == nullptr) return false;
    std::uint8_t* out = pixels;
    for (const COLORREF c : picture.bits) {
        out[0] = GetRValue(c);
        out[1] = GetGValue(c);
        out[2] = GetBValue(c);
        out[3] = 0xFF;
        out += 4;
    }
    MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.clipboard($0, $1, $2); }, pixels, picture.width,
                             picture.height);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Boxes and dialogs

Input WebHost::WaitForAnswer(int kind, int other_kind) {
    for (;;) {
        if (QueueEmpty()) Idle();
        Input input;
        if (!Take(input, -1)) continue;
        ++taken_;
        if (input.kind == kind || input.kind == other_kind) return input;
        // The page's dialog is modal: what came meanwhile waits for the program.
        if (input.kind != kAnswer && input.kind != kFileAnswer && input.kind != kFormChange &&
            input.kind != kFormAnswer)
            held_.push_back(std::move(input));
    }
}

int WebHost::message_box(const std::string& text, const std::string& caption, UINT style) {
    MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.messageBox($0, $1, $2); }, PageText(text),
                             PageText(caption), static_cast<int>(style));
    const Input answer = WaitForAnswer(kAnswer);
    switch (style & 0x0Fu) {
        case MB_YESNO: return answer.a == IDYES ? IDYES : IDNO;
        case MB_OKCANCEL: return answer.a == IDOK ? IDOK : IDCANCEL;
        default: return IDOK;
    }
}

bool WebHost::file_dialog(FileDialogRequest& request) {
    std::string json = "{\"save\":" + std::string(request.save ? "true" : "false") +
                       ",\"filterIndex\":" + std::to_string(request.filter_index) +
                       ",\"name\":" + JsonString(BaseName(request.proposed_name)) +
                       ",\"extension\":" + JsonString(request.default_extension) + ",\"filters\":[";
    for (std::size_t i = 0; i < request.filters.size(); ++i) {
        if (i > 0) json += ",";
        json += "[" + JsonString(request.filters[i].first) + "," +
                JsonString(request.filters[i].second) + "]";
    }
    json += "]}";
    MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.fileDialog($0); }, PageText(json));
    const Input answer = WaitForAnswer(kFileAnswer);
    if (answer.a == 0) return false;
    // Only a plain name, in our own folder: whatever the page sends cannot reach elsewhere.
    std::string name = BaseName(answer.text);
    if (name.empty() || name == "." || name == "..") return false;
    if (request.save) {
        request.chosen_path = std::string(kSaveFolder) + "/" + name;
        ::unlink(request.chosen_path.c_str());
        if (std::find(saves_.begin(), saves_.end(), request.chosen_path) == saves_.end())
            saves_.push_back(request.chosen_path);
    } else {
        request.chosen_path = std::string(kLoadFolder) + "/" + name;
        struct stat info {};
        if (request.file_must_exist && ::stat(request.chosen_path.c_str(), &info) != 0)
            return false;
    }
    if (answer.b >= 1 && static_cast<std::size_t>(answer.b) <= request.filters.size())
        request.filter_index = answer.b;
    return true;
}

void WebHost::SendDownloads() {
    // A file the program wrote for the user goes to the page once the command has ended.
    for (const std::string& path : saves_) {
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        in.close();
        ::unlink(path.c_str());
        auto* copy = static_cast<char*>(std::malloc(std::max<std::size_t>(1, bytes.size())));
        if (copy == nullptr) continue;
        std::memcpy(copy, bytes.data(), bytes.size());
        MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.download($0, $1, $2); },
                                 PageText(BaseName(path)), copy, static_cast<int>(bytes.size()));
    }
    saves_.clear();
}

// ---------------------------------------------------------------------------------------------
// Beside the client area: the status line, the mark, the form dialog

void WebHost::set_status_line(const StatusLine& line) {
    if (status_shown_ && line == status_line_) return;
    status_shown_ = true;
    status_line_ = line;
    std::string json = "{\"parts\":[";
    bool first = true;
    for (const std::string& part : line.parts) {
        if (part.empty()) continue;
        if (!first) json += ",";
        first = false;
        json += JsonString(part);
    }
    json += "],\"bar\":" + std::string(line.bar ? "true" : "false") +
            ",\"label\":" + JsonString(line.bar_label) + ",\"low\":" + JsonString(line.bar_low) +
            ",\"high\":" + JsonString(line.bar_high) +
            ",\"lowColour\":" + std::to_string(line.bar_low_colour) +
            ",\"highColour\":" + std::to_string(line.bar_high_colour) + "}";
    MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.statusLine($0); }, PageText(json));
}

void WebHost::set_client_mark(const ClientMark& mark) {
    if (mark == mark_) return;
    mark_ = mark;
    MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.mark($0, $1, $2, $3, $4, $5, $6, $7); },
                             mark.shown ? 1 : 0, mark.at.x, mark.at.y, mark.clip.left,
                             mark.clip.top, mark.clip.right, mark.clip.bottom, CLIENT_MARK_ARM);
}

// Fields' texts travel joined by this character, which no field can hold.
constexpr char kFieldSeparator = '\x1f';

void WebHost::SendForm(const FormDialogRequest& request) {
    std::string json = "{\"caption\":" + JsonString(request.caption) + ",\"fields\":[";
    for (std::size_t i = 0; i < request.fields.size(); ++i) {
        if (i > 0) json += ",";
        json += "[" + JsonString(request.fields[i].label) + "," +
                JsonString(request.fields[i].text) + "]";
    }
    json += "],\"choiceLabel\":" + JsonString(request.choice_label) + ",\"choices\":[";
    for (std::size_t i = 0; i < request.choices.size(); ++i) {
        if (i > 0) json += ",";
        json += JsonString(request.choices[i]);
    }
    json += "],\"choice\":" + std::to_string(request.choice) + ",\"problems\":[";
    const std::vector<std::string> problems =
        request.check ? request.check(request) : std::vector<std::string>{};
    for (std::size_t i = 0; i < problems.size(); ++i) {
        if (i > 0) json += ",";
        json += JsonString(problems[i]);
    }
    json += "]}";
    MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.form($0); }, PageText(json));
}

bool WebHost::form_dialog(FormDialogRequest& request) {
    const auto take_fields = [&request](const std::string& joined) {
        std::size_t start = 0;
        for (FormField& field : request.fields) {
            const std::size_t end = std::min(joined.find(kFieldSeparator, start), joined.size());
            field.text = start <= joined.size() ? joined.substr(start, end - start) : "";
            start = end + 1;
        }
    };
    const auto take_choice = [&request](int choice) {
        if (choice < 0 || static_cast<std::size_t>(choice) >= request.choices.size()) return;
        const int previous = request.choice;
        request.choice = choice;
        if (choice != previous && request.choice_changed) request.choice_changed(request, previous);
    };
    SendForm(request);
    for (;;) {
        const Input answer = WaitForAnswer(kFormChange, kFormAnswer);
        take_fields(answer.text);
        if (answer.kind == kFormChange) {
            // As the user types: the fields as they stand checked again, and rewritten for a
            // new choice.
            take_choice(answer.a);
            SendForm(request);
            continue;
        }
        if (answer.a == 0) return false;
        take_choice(answer.b);
        if (!request.check || request.check(request).empty()) return true;
        SendForm(request);  // not acceptable after all: the dialog stays, saying why
    }
}

// ---------------------------------------------------------------------------------------------
// Scroll bars

HostScrollBar* WebHost::create_scroll_bar(HWND bar, bool horizontal) {
    auto made = std::make_unique<WebScrollBar>();
    made->window = bar;
    made->horizontal = horizontal;
    bars_.push_back(std::move(made));
    return bars_.back().get();
}

void WebHost::move_scroll_bar(HostScrollBar* handle, int x, int y, int width, int height) {
    WebScrollBar* bar = own(handle);
    if (bar == nullptr) return;
    const RECT before = bar->place;
    bar->place = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    ShowBar(*bar, before);
}

void WebHost::set_scroll_bar(HostScrollBar* handle, int low, int high, int position, int line_step,
                             int page_step) {
    WebScrollBar* bar = own(handle);
    if (bar == nullptr) return;
    bar->low = low;
    bar->high = high;
    bar->position = position;
    bar->line_step = line_step;
    bar->page_step = page_step;
    ShowBar(*bar, bar->place);
}

void WebHost::destroy_scroll_bar(HostScrollBar* handle) {
    WebScrollBar* bar = own(handle);
    if (bar == nullptr) return;
    if (pressed_bar_ == bar) pressed_bar_ = nullptr;
    bars_.erase(
        std::find_if(bars_.begin(), bars_.end(),
                     [bar](const std::unique_ptr<WebScrollBar>& b) { return b.get() == bar; }));
}

WebScrollBar* WebHost::BarAt(int x, int y) {
    for (auto& bar : bars_)
        if (Inside(bar->place, x, y)) return bar.get();
    return nullptr;
}

int WebHost::Along(const WebScrollBar& bar, int x, int y) const {
    return bar.horizontal ? x - bar.place.left : y - bar.place.top;
}

WebHost::Part WebHost::PartAt(const WebScrollBar& bar, int x, int y) const {
    const ScrollBarParts parts = ScrollBarLayout(bar.look());
    if (!parts.enabled) return Part::None;
    const int along = Along(bar, x, y);
    if (along < parts.thickness) return Part::StartArrow;
    if (along >= parts.length - parts.thickness) return Part::EndArrow;
    if (parts.thumb_length <= 0) return Part::None;
    if (along < parts.thumb_start) return Part::StartTrough;
    if (along >= parts.thumb_start + parts.thumb_length) return Part::EndTrough;
    return Part::Thumb;
}

void WebHost::Step(WebScrollBar& bar, Part part) {
    int code = -1;
    switch (part) {
        case Part::StartArrow: code = SB_LINEUP; break;
        case Part::EndArrow: code = SB_LINEDOWN; break;
        case Part::StartTrough: code = SB_PAGEUP; break;
        case Part::EndTrough: code = SB_PAGEDOWN; break;
        default: return;
    }
    PostMessage(bar.window, bar.horizontal ? WM_HSCROLL : WM_VSCROLL, static_cast<WPARAM>(code),
                bar.position);
}

bool WebHost::RepeatStep() {
    if (pressed_bar_ == nullptr) return false;
    if (pressed_part_ == Part::StartTrough || pressed_part_ == Part::EndTrough) {
        // The trough pages until the thumb reaches the pointer.
        const ScrollBarParts parts = ScrollBarLayout(pressed_bar_->look());
        if (pressed_part_ == Part::StartTrough && press_along_ >= parts.thumb_start) return false;
        if (pressed_part_ == Part::EndTrough &&
            press_along_ < parts.thumb_start + parts.thumb_length)
            return false;
    }
    Step(*pressed_bar_, pressed_part_);
    repeated_ = true;
    return true;
}

void WebHost::Wheel(int notches, bool horizontal) {
    WebScrollBar* bar = nullptr;
    for (auto& b : bars_)
        if (b->horizontal == horizontal) bar = b.get();
    // A bar with nothing to scroll takes no wheel turns.
    if (bar == nullptr || bar->high <= bar->low || notches == 0) return;
    const UINT message = horizontal ? WM_HSCROLL : WM_VSCROLL;
    const WPARAM code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int i = 0; i < std::abs(notches); ++i) {
        PostMessage(bar->window, message, code, bar->position);
        PostMessage(bar->window, message, SB_ENDSCROLL, bar->position);
    }
}

// ---------------------------------------------------------------------------------------------
// Input

void WebHost::Pointer(const Input& input) {
    const int x = input.c;
    const int y = input.d;
    // The buttons held and the keys down, as the page saw them.
    const WPARAM keys = ((input.a & 4) ? MK_LBUTTON : 0) | ((input.a & 8) ? MK_RBUTTON : 0) |
                        ((input.a & 1) ? MK_SHIFT : 0) | ((input.a & 2) ? MK_CONTROL : 0);
    const bool left = input.b == 0;
    const bool right = input.b == 2;
    const bool over_client = x >= 0 && y >= 0 && x < width_ && y < height_;
    switch (input.kind) {
        case kPointerDown: {
            if (!over_client) return;
            if (WebScrollBar* bar = BarAt(x, y)) {
                // A press on a bar is the bar's, also where it has nothing to scroll.
                if (!left || pressed_bar_ != nullptr) return;
                const Part part = PartAt(*bar, x, y);
                if (part == Part::None) return;
                pressed_bar_ = bar;
                pressed_part_ = part;
                press_along_ = Along(*bar, x, y);
                repeated_ = false;
                if (part == Part::Thumb) {
                    drag_offset_ = press_along_ - ScrollBarLayout(bar->look()).thumb_start;
                    drag_position_ = bar->position;
                } else {
                    Step(*bar, part);
                }
                return;
            }
            if (left) heard_left_ = true;
            if (right) heard_right_ = true;
            if (left || right)
                PostMessage(main_, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, keys, MAKELPARAM(x, y));
            return;
        }
        case kPointerUp: {
            if (left && pressed_bar_ != nullptr) {
                WebScrollBar& bar = *pressed_bar_;
                const UINT message = bar.horizontal ? WM_HSCROLL : WM_VSCROLL;
                if (pressed_part_ == Part::Thumb) {
                    const int position = drag_position_;
                    pressed_bar_ = nullptr;
                    if (position != bar.position) {
                        PostMessage(bar.window, message, SB_THUMBPOSITION, position);
                        PostMessage(bar.window, message, SB_ENDSCROLL, position);
                    }
                    ShowBar(bar, bar.place);
                } else {
                    pressed_bar_ = nullptr;
                    PostMessage(bar.window, message, SB_ENDSCROLL, bar.position);
                }
                return;
            }
            bool* heard = left ? &heard_left_ : right ? &heard_right_ : nullptr;
            if (heard == nullptr || !*heard) return;
            *heard = false;
            // The program does not capture the pointer: a release reaches it only over its own
            // client area, not over a bar.
            if (!over_client || BarAt(x, y) != nullptr) return;
            PostMessage(main_, left ? WM_LBUTTONUP : WM_RBUTTONUP, keys, MAKELPARAM(x, y));
            return;
        }
        case kPointerMove: {
            if (pressed_bar_ != nullptr) {
                if (pressed_part_ == Part::Thumb) {
                    WebScrollBar& bar = *pressed_bar_;
                    const ScrollBarParts parts = ScrollBarLayout(bar.look());
                    const int track = parts.length - 2 * parts.thickness - parts.thumb_length;
                    const int start = Along(bar, x, y) - drag_offset_ - parts.thickness;
                    const long range = static_cast<long>(bar.high) - bar.low;
                    int position = bar.low;
                    if (track > 0)
                        position =
                            bar.low + static_cast<int>(std::clamp(static_cast<long>(start), 0L,
                                                                  static_cast<long>(track)) *
                                                       range / track);
                    if (position != drag_position_) {
                        drag_position_ = position;
                        ShowBar(bar, bar.place);
                    }
                } else {
                    press_along_ = Along(*pressed_bar_, x, y);
                }
                return;
            }
            if (!over_client || BarAt(x, y) != nullptr) return;
            PostMessage(main_, WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
            return;
        }
        default: return;
    }
}

void WebHost::Handle(const Input& input) {
    if (main_ == nullptr) return;
    switch (input.kind) {
        case kPointerDown:
        case kPointerUp:
        case kPointerMove: Pointer(input); break;
        case kWheel: Wheel(input.a, input.b != 0); break;
        case kCommand: PostMessage(main_, WM_COMMAND, static_cast<WPARAM>(input.a), 0); break;
        case kClose: PostMessage(main_, WM_CLOSE, 0, 0); break;
        case kResize:
            width_ = std::max(1, input.a);
            height_ = std::max(1, input.b);
            HostClientResized(main_, width_, height_);
            break;
        default: break;  // an answer with no box open
    }
}

void WebHost::Idle() {
    MAIN_THREAD_ASYNC_EM_ASM({ Module.poltraxPage.idle($0); }, static_cast<int>(taken_));
}

bool WebHost::wait_for_input() {
    if (main_ == nullptr) return false;
    SendDownloads();
    // What came while a box was open goes first.
    if (!held_.empty()) {
        std::vector<Input> held = std::move(held_);
        held_.clear();
        for (const Input& input : held) Handle(input);
        return main_ != nullptr;
    }
    for (;;) {
        const bool repeating = pressed_bar_ != nullptr && pressed_part_ != Part::Thumb;
        if (QueueEmpty() && !repeating) Idle();
        Input input;
        if (!Take(input, repeating ? (repeated_ ? kRepeatMs : kRepeatFirstMs) : -1)) {
            // A held arrow or trough steps again.
            if (RepeatStep()) return true;
            continue;
        }
        ++taken_;
        Handle(input);
        // Whatever else is queued is posted behind it.
        while (Take(input, 0)) {
            ++taken_;
            Handle(input);
        }
        return main_ != nullptr;
    }
}

}  // namespace

std::unique_ptr<Host> MakeWebHost() { return std::make_unique<WebHost>(); }

// ---------------------------------------------------------------------------------------------
// What the page calls

extern "C" {

// keys: 1 Shift, 2 Ctrl, 4 the left button held, 8 the right one.
EMSCRIPTEN_KEEPALIVE void poltrax_pointer(int kind, int button, int x, int y, int keys) {
    Push(Input{kind, keys, button, x, y, {}});
}

EMSCRIPTEN_KEEPALIVE void poltrax_wheel(int notches, int horizontal) {
    Push(Input{kWheel, notches, horizontal, 0, 0, {}});
}

EMSCRIPTEN_KEEPALIVE void poltrax_command(int command) {
    Push(Input{kCommand, command, 0, 0, 0, {}});
}

EMSCRIPTEN_KEEPALIVE void poltrax_close() { Push(Input{kClose, 0, 0, 0, 0, {}}); }

EMSCRIPTEN_KEEPALIVE void poltrax_resize(int width, int height) {
    Push(Input{kResize, width, height, 0, 0, {}});
}

EMSCRIPTEN_KEEPALIVE void poltrax_answer(int button) { Push(Input{kAnswer, button, 0, 0, 0, {}}); }

// chosen: 1 with the file's name (already written into the load folder for a load), 0 for a
// dialog cancelled.
EMSCRIPTEN_KEEPALIVE void poltrax_file_answer(int chosen, int filter_index, const char* name) {
    Push(Input{kFileAnswer, chosen, filter_index, 0, 0, name != nullptr ? name : ""});
}

EMSCRIPTEN_KEEPALIVE const char* poltrax_load_folder() { return kLoadFolder; }

// A form's fields as they stand, joined by the unit separator: changed (with the choice), or
// answered (ok 1 or 0, with the choice).
EMSCRIPTEN_KEEPALIVE void poltrax_form_change(int choice, const char* fields) {
    Push(Input{kFormChange, choice, 0, 0, 0, fields != nullptr ? fields : ""});
}
EMSCRIPTEN_KEEPALIVE void poltrax_form_answer(int ok, int choice, const char* fields) {
    Push(Input{kFormAnswer, ok, choice, 0, 0, fields != nullptr ? fields : ""});
}

}  // extern "C"
