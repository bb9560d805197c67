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
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray word(argv[i]);
        for (const char* option : {"-h", "--help", "-help", "-v", "--version", "-version"})
            asked = asked || word == option;
    }
    if (!asked)
        return std::nullopt;
    // A core application alone reads the words without opening a display.
    // Qt's own options stand among them unread, so only --help and
    // --version count here.
    const QCoreApplication core(argc, argv);
    Options options;
    options.parser.parse(QCoreApplication::arguments());
    if (options.parser.isSet(options.help))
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
