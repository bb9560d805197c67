// SPDX-License-Identifier: MIT
#include "app/commandline.h"

#include "app/qtoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace totalres {

namespace {

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Qt's own help needs a running application for the program's name, which
// is not there yet; with --help-all, Qt's options follow the program's.
[[noreturn]] void showHelp(const QCommandLineParser& parser, bool all)
{
    QString text =
        parser.helpText().replace("<executable_name>", QCoreApplication::applicationName());
    if (all) {
        text += "\nQt's own options:\n";
        for (const QtOption& option : qtOptions()) {
            text += "  -" + latin1(option.name);
            if (option.value != QtValue::None)
                text += " <" + latin1(option.valueName) + ">";
            if (option.value == QtValue::FollowingOrJoined)
                text += ", -" + latin1(option.name) + "=<" + latin1(option.valueName) + ">";
            if (option.reader == QtReader::X11 || option.reader == QtReader::PlatformWhereX11First)
                text += "  (X11)";
            text += "\n";
        }
    }
    std::fputs(qPrintable(text), stdout);
    std::exit(0);
}

[[noreturn]] void refuse(const QString& why)
{
    const QString program = QCoreApplication::applicationName();
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", qPrintable(program),
                 qPrintable(why), qPrintable(program));
    // Exit handlers would tear down a QApplication that may stand by now.
    std::fflush(stderr);
    std::_Exit(2);
}

} // namespace

void answerCommandLine(int argc, char* argv[])
{
    QStringList own{QString::fromLocal8Bit(argc > 0 ? argv[0] : "")};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const std::optional<QtArgument> qt = qtArgument(argument);
        if (!qt) {
            // Qt would leave "-display=:1" be, and use DISPLAY.
            const std::string_view name = argument.substr(0, argument.find('='));
            if (const std::optional<QtArgument> misspelt = qtArgument(name);
                misspelt && name != argument)
                refuse("Qt's option '" + QString::fromLocal8Bit(name) + "' takes " +
                       (misspelt->option->value == QtValue::None
                            ? "no value"
                            : "its value as the next argument, not after '='"));
            own << QString::fromLocal8Bit(argv[i]);
            continue;
        }
        if (qt->joined || qt->option->value == QtValue::None)
            continue;
        // Qt would take the option with no value and do nothing with it.
        if (++i == argc)
            refuse("Qt's option '" + QString::fromLocal8Bit(argv[i - 1]) + "' needs a value");
    }

    QCommandLineParser parser;
    // Qt's options are words after one dash, and so are the program's.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        "Finds the total resistance of resistors wired all in series or all in parallel.\n"
        "Qt's own options, such as -display, -platform and -style, are taken as well.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    if (!parser.parse(own))
        refuse(parser.errorText());
    // An argument beside --help or --version is refused like any other.
    if (const QStringList arguments = parser.positionalArguments(); !arguments.isEmpty())
        refuse("takes no arguments, but was given '" + arguments.constFirst() + "'");
    if (parser.isSet(help) || parser.isSet("help-all"))
        showHelp(parser, parser.isSet("help-all"));
    if (parser.isSet(version))
        parser.showVersion();
}

void refuseWhatQtLeft(int argc, char* argv[])
{
    if (argc > 1)
        refuse("Qt's platform \"" + QGuiApplication::platformName() + "\" does not take '" +
               QString::fromLocal8Bit(argv[1]) + "'");
}

} // namespace totalres
