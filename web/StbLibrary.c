/* Debian ships stb's code as a library for the desktop; for WebAssembly it is compiled here from
   the same headers. */
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_truetype.h>
