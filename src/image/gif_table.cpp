/*
 * Defines the shared picture table, whose slots stay null until filled.
 */
#include "image/gif_table.h"

GIFImage* Gif[PICTURE_COUNT] = {};
