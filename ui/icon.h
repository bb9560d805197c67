#pragma once

#include <QIcon>

// The yellow lightning bolt, drawn at 16 and 32 pixels.
QIcon boltIcon();
