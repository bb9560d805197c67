#pragma once

#include "circuit.h"
#include "scripteddialogs.h"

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
