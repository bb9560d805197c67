// SPDX-License-Identifier: MIT
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace totalres {

namespace {

// The program's options, the same for the answer without a display and the
// check of what Qt left.
struct Options {
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();

    Options()
    {
        // Qt's options are words after one dash, and so are these.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(
            "Finds the total resistance of resistors wired all in series or all in parallel.\n"
            "Qt's own options, such as -platform, -style and -display, are taken as well.");
    }
};

int refuse(const QString& why)
{
    const QString program = QCoreApplication::applicationName();
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", qPrintable(program),
                 qPrintable(why), qPrintable(program));
    return 2;
}

} // namespace

std::optional<int> answerHelpOrVersion(int argc, char* argv[])
{
    // The parser reads the words as they are, Qt's own options among them
    // unread, so only --help and --version count here.
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    Options options;
    options.parser.parse(words);
    const bool help = options.parser.isSet(options.help);
    if (!help && !options.parser.isSet(options.version))
        return std::nullopt;
    // A core application alone answers them, without opening a display.
    const QCoreApplication core(argc, argv);
    if (help)
        options.parser.showHelp(0);
    options.parser.showVersion();
}

std::optional<int> refuseWhatIsLeft(const QStringList& arguments)
{
    Options options;
    if (!options.parser.parse(arguments))
        return refuse(options.parser.errorText());
    if (const QStringList left = options.parser.positionalArguments(); !left.isEmpty())
        return refuse("takes no arguments, but was given '" + left.constFirst() + "'");
    // Qt's own help, its options among it, as Qt gives it.
    if (options.parser.isSet("help-all"))
        options.parser.process(arguments);
    return std::nullopt;
}

} // namespace totalres
