// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/scripteddialogs.h"
#include "ui/circuit.h"

namespace totalres {

// The main window over scripted boxes, loaded and shown: where each widget
// test of it begins.
struct ScriptedSession {
    ScriptedDialogs dialogs;
    Circuit circuit{dialogs};

    ScriptedSession()
    {
        circuit.Load();
        circuit.show();
    }
};

} // namespace totalres
