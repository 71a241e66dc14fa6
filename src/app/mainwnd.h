#pragma once
// The program's only window and the owner of all its state: the panel of readouts on the left,
// and beside it a scrolled view onto the 800 x 800 canvas into which every field picture is
// drawn.
//
// Coordinates: client (0, 0) is the top-left of the client area; the panel covers client x
// 0..99. A client point (cx, cy) lies over canvas point (cx - 100 + ScrollX, cy + ScrollY).

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/place_charge.h"
#include "field/canvas.h"
#include "field/ladunek.h"
#include "field/potential_map.h"
#include "field/probe.h"
#include "history/history.h"
#include "panel/display.h"
#include "platform/owl/owl.h"
#include "platform/user/beside_client.h"

constexpr int PANEL_WIDTH = 100;

// The tools a left click on the canvas uses, as Tool holds them.
constexpr std::int16_t TOOL_CHARGES = 1;
constexpr std::int16_t TOOL_EQUIPOTENTIALS = 2;
constexpr std::int16_t TOOL_FIELD_LINES = 3;
constexpr std::int16_t TOOL_TEST_CHARGE = 4;
constexpr std::int16_t TOOL_MOVE_CHARGE = 5;  // takes a charge and moves it

// The panel's readouts, top to bottom, as Disp holds them.
constexpr int READOUT_X = 0;
constexpr int READOUT_Y = 1;
constexpr int READOUT_V = 2;
constexpr int READOUT_E = 3;
constexpr int READOUT_EX = 4;
constexpr int READOUT_EY = 5;
constexpr int READOUT_PROGRESS = 6;
constexpr int READOUT_COUNT = 7;

// Menu command numbers.
constexpr int CM_CHARGE_FIRST = 100;  // +5 .. -5 elementary charges: 100..109
constexpr int CM_CHARGE_LAST = 109;
constexpr int CM_REMOVEALLQ = 110;
constexpr int CM_REMOVELASTQ = 111;
constexpr int CM_VLINES = 200;
constexpr int CM_AUTOVLINES = 201;
constexpr int CM_ELINES = 202;
constexpr int CM_AUTOELINES = 203;
constexpr int CM_CLEAR = 210;
constexpr int CM_QUIT = 300;
constexpr int CM_ABOUT = 301;
constexpr int CM_FILELOAD = 302;
constexpr int CM_FILESAVE = 303;
constexpr int CM_SAVEPICTURE = 304;
constexpr int CM_COPYPICTURE = 305;
constexpr int CM_TESTCHARGE = 400;
// The commands beyond the first menu, one list so that no two share a number; the menu
// resource gives each item the number named here.
constexpr int CM_PLACECHARGE = 112;       // Ładunek: a charge at a point typed into a dialog
constexpr int CM_FIELDARROWS = 204;       // Pole: arrows of the field on a lattice
constexpr int CM_SINGLEFIELDLINES = 205;  // Pole: field lines, each drawn once
constexpr int CM_SCENELOAD = 306;         // Plik: scenes (the whole history)
constexpr int CM_SCENESAVE = 307;
constexpr int CM_PRINTPICTURE = 308;   // Plik: printing the picture
constexpr int CM_EXAMPLE_FIRST = 320;  // Plik -> Przykłady: one command a scene
constexpr int CM_EXAMPLE_LAST = 339;
constexpr int CM_MOVETOOL = 401;  // Ładunek: the tool that takes a charge and moves it
constexpr int CM_UNDO = 500;      // Edycja
constexpr int CM_REDO = 501;
constexpr int CM_ZOOM_FIRST = 600;  // Widok: 1x, 2x, 3x: 600..602
constexpr int CM_ZOOM_LAST = 602;
constexpr int CM_ZOOMIN = 603;
constexpr int CM_ZOOMOUT = 604;

// Child ids of the scroll bars.
constexpr int ID_HSCROLL = 100;
constexpr int ID_VSCROLL = 101;

class TMainWnd : public TWindow {
public:
    TMainWnd(TWindowsObject* parent, const char* title);
    ~TMainWnd() override;

    BOOL CanClose() override;
    void SetupWindow() override;
    void Paint(HDC hdc, PAINTSTRUCT& paint) override;

    // The message-response table: window messages, child notifications and menu commands
    // bound to their handlers, looked up in this order before the library's defaults.
    static const ResponseEntry<TMainWnd> table[];
    bool DispatchResponse(ResponseKey key, RTMessage msg) override;

    // Handlers of the response table.
    void HandleScrollX(RTMessage msg);
    void HandleScrollY(RTMessage msg);
    void WMLButtonDown(RTMessage msg);
    void WMRButtonDown(RTMessage msg);
    void WMRButtonUp(RTMessage msg);
    void WMMouseMove(RTMessage msg);
    void WMSize(RTMessage msg) override;
    void WMCommand(RTMessage msg) override;
    void CMAbout(RTMessage msg);
    void CMQuit(RTMessage msg);
    void CMRemoveAllQ(RTMessage msg);
    void CMRemoveLastQ(RTMessage msg);
    void CMAutoDrawELines(RTMessage msg);
    void CMClear(RTMessage msg);
    void CMAutoDrawVLines(RTMessage msg);
    // Arrows of the field on a lattice, shaded by its strength; the field lines drawn once each.
    void CMFieldArrows(RTMessage msg);
    void CMSingleFieldLines(RTMessage msg);
    // The whole canvas as a picture for other programs: into a PNG file chosen in the save
    // dialog, or onto the clipboard.
    void CMSavePicture(RTMessage msg);
    void CMCopyPicture(RTMessage msg);
    void CMPrintPicture(RTMessage msg);
    void CMZoom(RTMessage msg);
    void CMZoomIn(RTMessage msg);
    void CMZoomOut(RTMessage msg);
    // What a printed picture says under it: the scene or charge file's name, if any, and the day.
    std::string PrintCaption() const;
    void CMFileLoad(RTMessage msg);
    void CMFileSave(RTMessage msg);
    // Escape takes the reference point away.
    void WMKeyDown(RTMessage msg);
    // The pointer has left the client area: the status line no longer reads the field under it.
    void WMMouseLeave(RTMessage msg);
    // Asks for a point and a charge and places it as a click there with the charge tool would.
    void CMPlaceCharge(RTMessage msg);

    // The picture as a history (mainwnd_history.cpp). Every action that changes the table or
    // the canvas is a step: recorded, then played by the operations above; undo, redo, a
    // dragged charge and a loaded scene play the same steps again.
    void CMUndo(RTMessage msg);
    void CMRedo(RTMessage msg);
    void CMSceneLoad(RTMessage msg);
    void CMSceneSave(RTMessage msg);
    void CMExample(RTMessage msg);
    void WMLButtonUp(RTMessage msg);
    // Records a step after the steps done (dropping those that could be redone) and plays it.
    void RecordStep(Action step);
    // A charge of q at a canvas point, as the charge tool's click places it: one step of the
    // history. Warns instead, changing nothing, when the table is full.
    void RecordCharge(int canvas_x, int canvas_y, int q);
    const History& Steps() const { return history_; }
    // Makes the table and the canvas again from the steps done; from_start leaves the kept
    // pictures aside and plays every step.
    void ReplayHistory(bool from_start);
    // Plays the scene's steps after the steps done; the message box names the file and line
    // of a fault, and then nothing changes. Returns 1 when the scene was played.
    int SceneLoad(std::istream& file, const std::string& name, bool fresh);
    // Reads the scene file and plays it (afresh, or after the steps done as if its actions
    // stood there); what keeps it from being read is told.
    void SceneFileLoad(const std::string& name, bool fresh = true);
    // The name of the scene or charge file last loaded or saved, empty before the first.
    const std::string& LastFileName() const { return last_file_; }
    // A kind of step added beside the built-in ones: its scene word, numbers and name, and
    // how the window plays it.
    static void RegisterStepKind(const ActionType& type,
                                 void (*play)(TMainWnd& window, const Action& step));
    // The plays of the arrow lattice's and the once-drawn field lines' steps.
    void DrawFieldArrows();
    void DrawSingleFieldLines();

    // Loads the charge file named when the program was started, once its window is shown.
    void OpenAtStart(const std::string& name);
    // Loads a charge file as the load command does once a name is chosen: any failure to open
    // or read it is told in a message box, and the whole window is repainted.
    void LoadChargeFile(const std::string& name);
    // Replaces the charge table by the charges of a charge file and redraws the canvas; a file
    // without a count leaves both as they were. Whatever keeps the file from being read whole
    // is told in a message box naming the file. Returns 1 when every charge was read, else 0.
    int DataLoad(std::istream& file, const std::string& name);
    // Writes the charge table as a charge file. Returns 1.
    int DataSave(std::ostream& file);

    // Draws the grid and the axes; clears the canvas to white first when clear is nonzero.
    void MakeGrid(HDC hdc, std::int16_t clear);
    // Places a charge of NewQ under the client point, or warns when the table is full.
    void InsertQ(int x, int y);
    // The potential of all charges at a canvas pixel: the sum of q / r, 0.71 q at a charge's
    // own pixel.
    float GetGlobalV(int x, int y);
    // Traces the equipotential line through the pixel under the client point.
    void DrawVLine(int x, int y);
    // Fixes the test-charge arrow shown on the screen into the canvas, in red.
    void StampArrow();
    // Traces the field line through the client point, both ways, in green into the canvas.
    void DrawELine(float x, float y);
    // What a left click at the client point does with the current tool.
    void ToolClick(int x, int y);
    // Places a charge of q under the client point, or warns when the table is full.
    void InsertCharge(int x, int y, std::int16_t q);
    // The probe's readings at a canvas point, as its readouts show them.
    ProbeReading ProbeAt(int cx, int cy);

    // The status line below the client area, for the pointer over canvas point (cx, cy), or
    // with the pointer off the view when pointer is false; and all its text on one line.
    StatusLine StatusLineFor(bool pointer, int cx, int cy);
    std::string StatusText(int cx, int cy);
    // Sets the reference point of the status line's distance and potential difference at a
    // canvas point, or takes it away.
    void SetReference(int cx, int cy);
    void RemoveReference();

    display Disp[READOUT_COUNT];  // x, y, V, E, Ex, Ey, progress (READOUT_*)
    std::int16_t Tool;            // one of TOOL_*
    std::int16_t NewQ;            // charge of the next placed charge
    std::int16_t NQ;              // charges in use in Q
    std::int16_t ToolPicture;     // index into Gif of the tool's picture, PICTURE_TOOL_*
    std::int16_t ViewW;           // size of the visible part of the canvas
    std::int16_t ViewH;
    std::int16_t ScrollX;  // canvas point shown at the view's top-left
    std::int16_t ScrollY;
    ladunek Q[MAX_CHARGES];
    std::int16_t Probing;  // nonzero while the right-button probe is held
    TScrollBar* HScroll;   // child 100
    TScrollBar* VScroll;   // child 101
    HDC MemDC;             // the canvas context; MemBitmap stays selected in it
    HBITMAP MemBitmap;     // the canvas, 800 x 800

    // Beside the panel's readouts, shown by the host around the client area: the status line,
    // the reference point (a canvas point, marked over the view by the host, never drawn), and
    // the scale of the potential map on the canvas, until the canvas is cleared.
    bool PointerOverView = false;
    std::int16_t PointerCX = 0, PointerCY = 0;
    bool HasReference = false;
    std::int16_t ReferenceX = 0, ReferenceY = 0;
    bool HasMapScale = false;
    MapScale ShownMapScale{};
    PlaceChargeFields PlaceFields;  // what the placing dialog showed last

protected:
    void GetWindowClass(WNDCLASS& window_class) override;

private:
    void SetToolCursor(int x);
    void ShowPosition(int x, int y);
    void ShowProbe(int x, int y);
    void MoveArrow(int x, int y);
    void RedrawCharges();
    void InvalidateView();

    // The steps' plays (the bodies of the commands that record them).
    void ClearLines();
    void RemoveLastCharge();
    void RemoveAllCharges();
    void DrawAutoELines();
    // A long command's busy picture, straight onto the screen in the tool picture's place, and
    // the hourglass; then the cursor back and the progress readout at 0.
    void ShowBusy(int picture);
    void EndBusy();
    void DrawMap();
    void LoadCharges(const std::vector<ChargePosition>& charges);
    void PlayStep(const Action& step);
    // Makes the table and the canvas those after the first n steps (and the tentative one).
    void ReplayTo(std::size_t n, const Action* tentative = nullptr);
    HistoryPicture TakePicture() const;
    void AfterStep();
    void UpdateEditMenu();
    bool NextIsUndoOrRedo();
    void CatchUpSteps();
    void StampStep();
    void BeginDrag(int x, int y);
    void DragMove(RTMessage msg);
    void DragTo(int x, int y);
    void EndDrag(bool keep, int x, int y);
    // Puts a dragged charge back; false when none is held.
    bool EscapeDrag();

    History history_;
    bool replaying_ = false;  // steps played again, not as the user takes them
    std::string last_file_;
    // The charge the move tool holds while its button is down.
    struct Drag {
        bool active = false;
        int press_x = 0, press_y = 0;  // canvas
        int shown_x = 0, shown_y = 0;  // the release point the picture now shows
        TableCharge taken;             // as it was when taken
        Action step;
    } drag_;
    bool OverView(int x, int y) const;
    void ModifiedClick(int x, int y, WPARAM keys);
    void ShowStatus();
    void ShowReferenceMark();
    void ForgetMapScale();
};
