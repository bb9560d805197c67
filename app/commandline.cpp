// SPDX-License-Identifier: MIT
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace totalres {

namespace {

// The options that Qt takes from the command line itself, as QApplication
// documents them: with a value that follows, and on their own.
constexpr auto QtOptionsWithValue = std::to_array<std::string_view>(
    {"-display", "-geometry", "-icon", "-name", "-platform", "-platformpluginpath",
     "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-session",
     "-style", "-stylesheet", "-title"});
constexpr auto QtOptionsAlone =
    std::to_array<std::string_view>({"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"});

bool isOneOf(std::string_view option, auto&& options)
{
    return std::find(options.begin(), options.end(), option) != options.end();
}

// Qt reads "--style" as "-style", and a value after "=" in the same word.
std::string_view asQtSpells(std::string_view argument)
{
    if (argument.starts_with("--"))
        argument.remove_prefix(1);
    return argument.substr(0, argument.find('='));
}

// Qt's own help needs a running application for the program's name, which
// is not there yet; with --help-all, Qt's options follow the program's.
[[noreturn]] void showHelp(const QCommandLineParser& parser, bool all)
{
    QString text =
        parser.helpText().replace("<executable_name>", QCoreApplication::applicationName());
    if (all) {
        text += "\nQt's own options:\n";
        for (const std::string_view option : QtOptionsWithValue)
            text +=
                "  " + QString::fromLatin1(option.data(), qsizetype(option.size())) + " <value>\n";
        for (const std::string_view option : QtOptionsAlone)
            text += "  " + QString::fromLatin1(option.data(), qsizetype(option.size())) + "\n";
    }
    std::fputs(qPrintable(text), stdout);
    std::exit(0);
}

[[noreturn]] void refuse(const QString& why)
{
    const QString program = QCoreApplication::applicationName();
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", qPrintable(program),
                 qPrintable(why), qPrintable(program));
    std::exit(2);
}

} // namespace

void answerCommandLine(int argc, char* argv[])
{
    QStringList own{QString::fromLocal8Bit(argc > 0 ? argv[0] : "")};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const std::string_view qtSpelling = asQtSpells(argument);
        const bool takesValue = isOneOf(qtSpelling, QtOptionsWithValue);
        if (takesValue && argument.find('=') == std::string_view::npos)
            ++i; // Qt's value follows
        else if (!takesValue && !isOneOf(qtSpelling, QtOptionsAlone))
            own << QString::fromLocal8Bit(argv[i]);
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
    if (parser.isSet(help) || parser.isSet("help-all"))
        showHelp(parser, parser.isSet("help-all"));
    if (parser.isSet(version))
        parser.showVersion();
    if (const QStringList arguments = parser.positionalArguments(); !arguments.isEmpty())
        refuse("takes no arguments, but was given '" + arguments.constFirst() + "'");
}

} // namespace totalres
