// SPDX-License-Identifier: MIT
#include "platform/fontconfiguration.h"

#include "platform/signalfreethread.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>
#include <qpa/qplatformnativeinterface.h>

#include <fontconfig/fontconfig.h>

#include <cstddef>
#include <cstdlib>

namespace totalres {

namespace {

// What fontconfig's reading takes of a stack is some kilobytes; this leaves
// ample room.
constexpr std::size_t ReadingStackBytes = std::size_t{1024} * 1024;

// The names Qt may look for a platform theme plugin by as it starts:
// QT_QPA_PLATFORMTHEME's and -platformtheme's, those it takes from the
// desktop (XDG_CURRENT_DESKTOP and the like, lowercased, "x-" or not; gtk3,
// gnome and kde for the desktops it knows; generic and unknown otherwise),
// and the portal's inside a sandbox. Every word of the command line counts
// as a name, so that no way of giving -platformtheme is missed.
QStringList themeNamesQtMayTry(int argc, char* argv[])
{
    QStringList names = {"gtk3",    "gnome", "kde", "generic", "unknown", "xdgdesktopportal",
                         "flatpak", "snap"};
    for (const char* variable : {"QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP",
                                 "XDG_SESSION_DESKTOP", "DESKTOP_SESSION"}) {
        const QString value =
            QString::fromLocal8Bit(std::getenv(variable)).toLower().replace(';', ':');
        for (const QString& name : value.split(':', Qt::SkipEmptyParts)) {
            names.append(name);
            if (name.startsWith("x-"))
                names.append(name.mid(2));
        }
    }
    for (int i = 1; i < argc; ++i)
        if (argv[i])
            names.append(QString::fromLocal8Bit(argv[i]).toLower());
    return names;
}

// Whether Qt may load a platform theme plugin as it starts: one in a folder
// Qt looks in (its own, QT_PLUGIN_PATH's and the program's) answers to a
// name it may try. Where a qt.conf beside the program may name other
// folders, it may.
bool aThemePluginMayLoad(int argc, char* argv[])
{
    const QString programFolder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    if (QFileInfo::exists(programFolder + "/qt.conf"))
        return true;
    QStringList folders = {QLibraryInfo::path(QLibraryInfo::PluginsPath), programFolder};
    folders += QString::fromLocal8Bit(std::getenv("QT_PLUGIN_PATH")).split(':', Qt::SkipEmptyParts);
    const QStringList names = themeNamesQtMayTry(argc, argv);
    for (const QString& folder : folders) {
        const QDir themes(folder + "/platformthemes");
        for (const QString& file : themes.entryList(QDir::Files)) {
            const QJsonObject data =
                QPluginLoader(themes.filePath(file)).metaData().value("MetaData").toObject();
            const QJsonArray keys = data.value("Keys").toArray();
            for (const auto& key : keys)
                if (names.contains(key.toString(), Qt::CaseInsensitive))
                    return true;
        }
    }
    return false;
}

} // namespace

FontConfigurationReading::FontConfigurationReading(int argc, char* argv[])
{
    if (aThemePluginMayLoad(argc, argv))
        return;
    if (const char* id = std::getenv("DESKTOP_STARTUP_ID")) {
        startupId_ = id;
        unsetenv("DESKTOP_STARTUP_ID");
    }
    // The reading needs little of a stack: a thread's default 8 MiB would
    // stay reserved for as long as the program runs, in the C library's
    // cache of the stacks of threads that ended.
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    pthread_attr_setstacksize(&attributes, ReadingStackBytes);
    pthread_t thread;
    const int made = withSignalsBlocked([&] {
        return pthread_create(
            &thread, &attributes,
            [](void*) -> void* {
                FcInit();
                return nullptr;
            },
            nullptr);
    });
    pthread_attr_destroy(&attributes);
    // Without a thread, Qt reads the configuration itself.
    if (made == 0)
        reading_ = thread;
}

FontConfigurationReading::~FontConfigurationReading()
{
    awaitReading();
}

void FontConfigurationReading::awaitReading()
{
    if (reading_)
        pthread_join(*reading_, nullptr);
    reading_.reset();
}

void FontConfigurationReading::finish()
{
    awaitReading();
    if (!startupId_)
        return;
    // Qt's X11 platform takes the id in through its native interface, as it
    // does from the environment, and tells the desktop the launch is over
    // once the first window shows. Elsewhere the environment has it back.
    using SetStartupId = void (*)(const char*);
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    // The function comes as a void* (*)(), its own type to be put back;
    // void (*)() is the type that any function's may pass through.
    const auto setStartupId =
        native ? reinterpret_cast<SetStartupId>(reinterpret_cast<void (*)()>(
                     native->nativeResourceFunctionForIntegration("setstartupid")))
               : nullptr;
    if (QGuiApplication::platformName() == "xcb" && setStartupId)
        setStartupId(startupId_->c_str());
    else
        setenv("DESKTOP_STARTUP_ID", startupId_->c_str(), 1);
    startupId_.reset();
}

} // namespace totalres
