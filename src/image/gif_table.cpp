#include "image/gif_table.h"

GIFImage* Gif[14] = {};
