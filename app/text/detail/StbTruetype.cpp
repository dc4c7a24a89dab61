// The one place stb's TrueType reader is compiled; FontFace uses it to draw glyphs.

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
