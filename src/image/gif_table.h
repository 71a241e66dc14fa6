#pragma once
// The fourteen panel pictures: 0-6 the readout labels, 7-10 the tool pictures, 11 and 12 the
// pictures shown while the potential map and the automatic field lines are made, 13 the move
// tool's picture. Start-up fills
// the table and empties it again at exit.

class GIFImage;

extern GIFImage* Gif[14];
