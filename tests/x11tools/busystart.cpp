// SPDX-License-Identifier: MIT
// A start that computes: a Qt generic plugin that, once QApplication loads
// it while it is made, keeps the main thread computing for the seconds its
// argument names, as a slow machine or a font cache built on the first start
// would, then says so on standard error. Loaded with
// QT_QPA_GENERIC_PLUGINS=busystart:SECONDS and QT_PLUGIN_PATH naming the
// folder above its "generic" folder.
#include <QGenericPlugin>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdio>

namespace totalres {

class BusyStart : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "busystart.json")

public:
    QObject* create(const QString& key, const QString& argument) override
    {
        Q_UNUSED(key)
        const int seconds = argument.toInt();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        // Nothing but arithmetic: the thread never waits, so it makes no
        // voluntary context switch all along.
        volatile unsigned long sum = 0;
        while (std::chrono::steady_clock::now() < until)
            for (int i = 0; i < 100000; ++i)
                sum = sum + static_cast<unsigned long>(i);
        std::fprintf(stderr, "busystart: computed for %d s\n", seconds);
        // Qt keeps what a plugin makes, and warns of one that makes nothing.
        return new QObject;
    }
};

} // namespace totalres

#include "busystart.moc"
