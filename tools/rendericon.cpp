// SPDX-License-Identifier: MIT
// Writes the bolt drawing as a PNG at the given size, for the icon theme.
#include "ui/icon.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.png\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size % 16 != 0 || !totalres::boltImage(size).save(argv[2], "PNG")) {
        std::fprintf(stderr, "cannot write a %s-pixel icon to %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
