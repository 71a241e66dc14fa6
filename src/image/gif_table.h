#pragma once
// The fourteen panel pictures: 0-6 the readout labels, 7-10 the tool pictures, 11 and 12 the
// pictures shown while the potential map and the automatic field lines are made, 13 the move
// tool's picture. Start-up fills
// the table and empties it again at exit.

class GIFImage;

constexpr int PICTURE_COUNT = 14;
// Readout k's label is picture k; then come these.
constexpr int PICTURE_TOOL_CHARGES = 7;
constexpr int PICTURE_TOOL_EQUIPOTENTIALS = 8;
constexpr int PICTURE_TOOL_FIELD_LINES = 9;
constexpr int PICTURE_TOOL_TEST_CHARGE = 10;
constexpr int PICTURE_MAP_BUSY = 11;
constexpr int PICTURE_FIELD_LINES_BUSY = 12;
constexpr int PICTURE_TOOL_MOVE_CHARGE = 13;

extern GIFImage* Gif[PICTURE_COUNT];
