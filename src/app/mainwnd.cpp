// The main window's life: construction, window class, canvas set-up, closing and the About box.

#include "app/mainwnd.h"

#include <string>

#include "app/cursors.h"
#include "base/i18n.h"
#include "base/version.h"
#include "image/gif_table.h"
#include "resources/resources.h"

namespace {

#ifdef __EMSCRIPTEN__
// Stored untranslated; CMAbout passes it through Tr whenever the box is opened.
constexpr const char* kPlatformName = TrNoop("w przeglądarce");
#else
constexpr const char* kPlatformName = TrNoop("dla systemu Linux");
#endif

// The module whose resources the window uses: the running application's, or the program's own
// when a window is made without one.
HINSTANCE ResourceModule() {
    TApplication* app = GetApplicationObject();
    if (app != nullptr && app->hInstance != nullptr) return app->hInstance;
    return ProgramInstance();
}

}  // namespace

// The key's kind matters as well as its number: child 100 is the horizontal scroll bar, while
// command 100 is the first charge command. Each command needs its own row, even where several
// share a handler; of the example range 320..339, only 320..322 are bound here.
const ResponseEntry<TMainWnd> TMainWnd::table[] = {
    {ResponseKey::Child(ID_HSCROLL), &TMainWnd::HandleScrollX},
    {ResponseKey::Child(ID_VSCROLL), &TMainWnd::HandleScrollY},
    {ResponseKey::Message(WM_LBUTTONDOWN), &TMainWnd::WMLButtonDown},
    {ResponseKey::Message(WM_RBUTTONDOWN), &TMainWnd::WMRButtonDown},
    {ResponseKey::Message(WM_RBUTTONUP), &TMainWnd::WMRButtonUp},
    {ResponseKey::Message(WM_MOUSEMOVE), &TMainWnd::WMMouseMove},
    {ResponseKey::Message(WM_SIZE), &TMainWnd::WMSize},
    {ResponseKey::Message(WM_COMMAND), &TMainWnd::WMCommand},
    {ResponseKey::Message(WM_LBUTTONUP), &TMainWnd::WMLButtonUp},
    {ResponseKey::Message(WM_KEYDOWN), &TMainWnd::WMKeyDown},
    {ResponseKey::Command(CM_FILELOAD), &TMainWnd::CMFileLoad},
    {ResponseKey::Command(CM_FILESAVE), &TMainWnd::CMFileSave},
    {ResponseKey::Command(CM_ABOUT), &TMainWnd::CMAbout},
    {ResponseKey::Command(CM_QUIT), &TMainWnd::CMQuit},
    {ResponseKey::Command(CM_REMOVEALLQ), &TMainWnd::CMRemoveAllQ},
    {ResponseKey::Command(CM_REMOVELASTQ), &TMainWnd::CMRemoveLastQ},
    {ResponseKey::Command(CM_AUTOVLINES), &TMainWnd::CMAutoDrawVLines},
    {ResponseKey::Command(CM_AUTOELINES), &TMainWnd::CMAutoDrawELines},
    {ResponseKey::Command(CM_CLEAR), &TMainWnd::CMClear},
    {ResponseKey::Command(CM_FIELDARROWS), &TMainWnd::CMFieldArrows},
    {ResponseKey::Command(CM_SINGLEFIELDLINES), &TMainWnd::CMSingleFieldLines},
    {ResponseKey::Command(CM_SAVEPICTURE), &TMainWnd::CMSavePicture},
    {ResponseKey::Command(CM_COPYPICTURE), &TMainWnd::CMCopyPicture},
    {ResponseKey::Command(CM_PRINTPICTURE), &TMainWnd::CMPrintPicture},
    {ResponseKey::Command(CM_ZOOM_FIRST), &TMainWnd::CMZoom},
    {ResponseKey::Command(CM_ZOOM_FIRST + 1), &TMainWnd::CMZoom},
    {ResponseKey::Command(CM_ZOOM_LAST), &TMainWnd::CMZoom},
    {ResponseKey::Command(CM_ZOOMIN), &TMainWnd::CMZoomIn},
    {ResponseKey::Command(CM_ZOOMOUT), &TMainWnd::CMZoomOut},
    {ResponseKey::Message(WM_MOUSELEAVE), &TMainWnd::WMMouseLeave},
    {ResponseKey::Command(CM_PLACECHARGE), &TMainWnd::CMPlaceCharge},
    {ResponseKey::Command(CM_UNDO), &TMainWnd::CMUndo},
    {ResponseKey::Command(CM_REDO), &TMainWnd::CMRedo},
    {ResponseKey::Command(CM_SCENELOAD), &TMainWnd::CMSceneLoad},
    {ResponseKey::Command(CM_SCENESAVE), &TMainWnd::CMSceneSave},
    {ResponseKey::Command(CM_EXAMPLE_FIRST), &TMainWnd::CMExample},
    {ResponseKey::Command(CM_EXAMPLE_FIRST + 1), &TMainWnd::CMExample},
    {ResponseKey::Command(CM_EXAMPLE_FIRST + 2), &TMainWnd::CMExample},
};

// A key handled through the table does not go on to the base class from here, so a handler that
// needs the default behaviour must call it itself.
bool TMainWnd::DispatchResponse(ResponseKey key, RTMessage msg) {
    if (DispatchFromTable(this, table, key, msg)) return true;
    return TWindow::DispatchResponse(key, msg);
}

// Sets up only what needs no window handle. MemDC and MemBitmap stay null until SetupWindow, so
// nothing may draw on the canvas before then.
TMainWnd::TMainWnd(TWindowsObject* parent, const char* title)
    : TWindow(parent, title), Tool(0), NewQ(0), NQ(0), ToolPicture(0), ViewW(0), ViewH(0),
      ScrollX(0), ScrollY(0), Q{}, Probing(0), HScroll(nullptr), VScroll(nullptr), MemDC(nullptr),
      MemBitmap(nullptr) {
    AssignMenu("MainMenu");
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = 640;
    Attr.H = 480;
    // Placeholders: WMSize gives the bars their real places.
    HScroll = new TScrollBar(this, ID_HSCROLL, 0, 0, 1, 1, TRUE);
    // The last argument tells the bars apart: TRUE for horizontal, FALSE for vertical.
    VScroll = new TScrollBar(this, ID_VSCROLL, 0, 0, 1, 1, FALSE);
    // One step is one grid cell.
    HScroll->LineMagnitude = 50;
    HScroll->PageMagnitude = 50;
    VScroll->LineMagnitude = 50;
    VScroll->PageMagnitude = 50;
    // Tool and ToolPicture describe the same tool and must agree; the matching picture is set at
    // the end of the constructor.
    Tool = TOOL_CHARGES;
    NewQ = 1;
    // Each readout's unit text names its label picture in Gif.
    static const int tops[READOUT_COUNT] = {5, 50, 100, 145, 190, 235, 285};
    static const char* const pictures[READOUT_COUNT] = {"0", "1", "2", "3", "4", "5", "6"};
    // The index follows the READOUT_* order, which ties the three arrays together: k = 3 is E, at
    // top 145 with picture "3". Reordering those constants means reordering tops and pictures too.
    for (int k = 0; k < READOUT_COUNT; ++k)
        Disp[k].init(5, tops[k], 95, 1, k == READOUT_PROGRESS ? 4 : 6, "gif", pictures[k]);
    HINSTANCE module = ResourceModule();
    // The resource numbers do not follow the order of these lines: field lines use 102 and
    // equipotentials 101.
    Q_Cursor = LoadCursor(module, 100);
    E_Cursor = LoadCursor(module, 102);
    V_Cursor = LoadCursor(module, 101);
    L_Cursor = LoadCursor(module, 103);
    Dig_Cursor = LoadCursor(module, 104);
    Hand_Cursor = LoadCursor(module, 105);
    // A null module asks for the system's own cursor instead of one from the program's resources.
    Arr_Cursor = LoadCursor(nullptr, IDC_ARROW);
    ToolPicture = PICTURE_TOOL_CHARGES;
    Probing = 0;
}

// Both handles are still null if the window was never set up, hence the tests.
TMainWnd::~TMainWnd() {
    // The context first, so that the canvas is no longer selected when it is deleted.
    if (MemDC != nullptr) DeleteDC(MemDC);
    if (MemBitmap != nullptr) DeleteObject(MemBitmap);
}

void TMainWnd::GetWindowClass(WNDCLASS& window_class) {
    // The base class fills the structure first; called later, it could overwrite the icon and
    // cursor chosen here.
    TWindow::GetWindowClass(window_class);
    window_class.hIcon = LoadIcon(ResourceModule(), "ProgramIcon");
    // No class cursor: the window sets the pointer itself on every move.
    window_class.hCursor = nullptr;
}

void TMainWnd::SetupWindow() {
    // The base set-up runs first, and HWindow must already exist because the canvas is made to
    // match its context.
    TWindow::SetupWindow();
    HDC screen = GetDC(HWindow);
    MemDC = CreateCompatibleDC(screen);
    // Made from the screen context, not MemDC: a new memory context holds a monochrome bitmap, and
    // a bitmap compatible with it would be monochrome too.
    MemBitmap = CreateCompatibleBitmap(screen, CANVAS_SIDE, CANVAS_SIDE);
    ReleaseDC(HWindow, screen);
    SelectObject(MemDC, MemBitmap);
    // The canvas keeps its figures too, for the pictures that stay sharp when enlarged.
    GdiStartRecording(MemDC);
    // Recording has to be on already, or the grid would be missing from the kept figures. The 1
    // clears the canvas to white first, since a new bitmap's contents are undefined.
    MakeGrid(MemDC, 1);
    // With this starting scroll, client point (300, 200) lies over canvas point (350, 350): 300 -
    // 100 + 150 and 200 + 150.
    ScrollX = 150;
    ScrollY = 150;
    NQ = 0;
    // The menu and the status line come last, when the canvas, scroll position and charge count
    // have their starting values.
    UpdateEditMenu();
    ShowStatus();
}

BOOL TMainWnd::CanClose() {
    // Only an explicit Yes closes the window; if the box cannot be shown, MessageBox returns 0 and
    // the window stays open.
    return MessageBox(HWindow, Tr("Czy chcesz zakończyć pracę z programem?"), "Poltrax",
                      MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TMainWnd::CMAbout(RTMessage) {
    // The first line names the platform the program runs on; the version and the licence
    // follow the four lines of the box.
    const std::string text = Fill(Tr("Poltrax %1\n"
                                     "Napisali twórcy programów do nauki fizyki\n"
                                     "Konsultacje i testy:\n"
                                     "nauczyciele fizyki i ich uczniowie\n"
                                     "\n"
                                     "Wersja %2\n"
                                     "Licencja MIT"),
                                  Tr(kPlatformName), poltrax::kVersion);
    MessageBox(HWindow, text.c_str(), Tr("O programie..."), MB_ICONINFORMATION | MB_OK);
}

// In OWL, CloseWindow consults CanClose first, so quitting from the menu asks the same question as
// closing the window.
void TMainWnd::CMQuit(RTMessage) { CloseWindow(); }
