#include "app/commandline.h"

namespace trevalk {

WindowArguments ParseWindowArguments(const std::vector<std::string>& arguments) {
    WindowArguments parsed;
    const auto fail = [&parsed](const std::string& message) {
        if (parsed.error.empty()) parsed.error = message;
    };
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool option = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!option) {
            if (!parsed.positionFile.empty())
                fail("only one position file can be opened");
            else if (argument.empty())
                fail("the position file's name is empty");
            else
                parsed.positionFile = argument;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            parsed.help = true;
        } else if (argument == "--version" || argument == "-v") {
            parsed.version = true;
        } else if (argument == "--screenshot") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                fail("--screenshot needs the name of a PNG file");
            } else {
                parsed.screenshot = arguments[++i];
            }
        } else {
            fail("unknown option " + argument);
        }
    }
    return parsed;
}

std::string WindowUsage() {
    return R"(Usage: Trevalk [OPTION]... [FILE.4gp]
Plays and analyses Connect Four in a window. FILE.4gp is a position file to open at
start, as "Stellung laden" does (a double click on a .4gp file in a file manager).

Options:
  --screenshot PNG  show the window (with FILE.4gp opened), save a picture of it as PNG
                    and end; with QT_QPA_PLATFORM=offscreen no display is needed
  -h, --help        print this help and end
  -v, --version     print the version and end
  --                every argument after it is a file name
Qt's own options (-platform offscreen, -style Fusion, ...) are understood as well.

Files: the pictures, book files, lang.cfg and Trevalk.hlp beside the program, or in
../share/trevalk beside it when it is installed. The settings file Trevalk.INI lies
beside the program when the data files are there too and the folder is writable,
otherwise in $XDG_CONFIG_HOME/Trevalk/ (by default ~/.config/Trevalk/).
)";
}

}  // namespace trevalk
