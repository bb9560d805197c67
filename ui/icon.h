#pragma once

#include <QIcon>
#include <QImage>

// The yellow lightning bolt, drawn at 16 and 32 pixels.
QIcon boltIcon();

// The drawing at `size` pixels: the 32-pixel one where size is a multiple of
// 32, else the 16-pixel one, enlarged pixel by pixel so it stays crisp.
QImage boltImage(int size);
