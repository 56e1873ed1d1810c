// The encoder the image tests make their PNG and JPEG files with.
#pragma once

#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
