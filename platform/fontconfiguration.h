// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include <pthread.h>

// Qt reads the desktop's font configuration, fontconfig's files and its
// caches, in the one thread that shows the windows, the first time it
// measures a text: some milliseconds of every start. A thread of its own
// reads it instead, while QApplication is made, and Qt finds it read.
//
// fontconfig reads the environment as it goes, and the C library's getenv()
// is not safe against a setenv() or unsetenv() meanwhile. So the reading
// starts once the program has made its own changes, and only where Qt
// changes nothing while it starts: DESKTOP_STARTUP_ID, which Qt's X11
// platform takes out of the environment, is taken out before and handed to
// Qt once it stands; and where Qt may load a platform theme plugin, which
// may change it (Qt's GTK theme sets the cursor's), the reading is left to
// Qt.
namespace totalres {

class FontConfigurationReading {
public:
    // Before QApplication, once the program has done changing the
    // environment; from Qt's options in argv it learns the platform theme
    // asked for.
    FontConfigurationReading(int argc, char* argv[]);
    FontConfigurationReading(const FontConfigurationReading&) = delete;
    FontConfigurationReading& operator=(const FontConfigurationReading&) = delete;
    ~FontConfigurationReading();

    // Once QApplication stands, before the first window: waits for the
    // reading to end, then gives Qt the startup notification's id, as Qt
    // would have taken it from the environment.
    void finish();

private:
    void awaitReading();

    std::optional<pthread_t> reading_;
    std::optional<std::string> startupId_;
};

} // namespace totalres
