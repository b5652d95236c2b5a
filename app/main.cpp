// Trevalk: plays and analyses Connect Four in one window.
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "app/mainform.h"
#include "app/windowseam.h"
#include "settings/messagetable.h"

int main(int argc, char** argv) {
    // --help and --version answer before the toolkit looks for a display.
    const trevalk::WindowArguments early =
        trevalk::ParseWindowArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (early.help) {
        std::fputs(trevalk::WindowUsage().c_str(), stdout);
        return 0;
    }
    if (early.version) {
        std::puts("Trevalk " TREVALK_VERSION);
        return 0;
    }

    // No language is loaded yet: every message text is empty.
    trevalk::ClearMessageTexts();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Trevalk");
    // The desktop entry's name: lets the desktop match the window with its icon.
    QApplication::setDesktopFileName("io.github.trevalk.Trevalk");

    // The toolkit has taken its own options (-platform, -style, ...) out by now.
    std::vector<std::string> rest;
    for (const QString& argument : QApplication::arguments().mid(1))
        rest.push_back(QFile::encodeName(argument).toStdString());
    const trevalk::WindowArguments arguments = trevalk::ParseWindowArguments(rest);
    if (!arguments.error.empty()) {
        std::fprintf(stderr, "Trevalk: %s (Trevalk --help lists the options)\n",
                     arguments.error.c_str());
        return 2;
    }
    try {
        // A screenshot never waits on a message box: its messages go to standard error.
        trevalk::QtWindowSeam noWaitSeam(/*neverWait=*/true);
        trevalk::Tmainform::Options options;
        if (!arguments.screenshot.empty()) options.seam = &noWaitSeam;
        trevalk::Tmainform mainform(options);
        mainform.show();
        if (!arguments.positionFile.empty())
            mainform.OpenPositionFile(QFile::decodeName(arguments.positionFile.c_str()));
        if (!arguments.screenshot.empty()) {
            QApplication::processEvents();
            const QString file = QFile::decodeName(arguments.screenshot.c_str());
            if (!mainform.grab().save(file, "PNG")) {
                std::fprintf(stderr, "Trevalk: cannot write %s\n", arguments.screenshot.c_str());
                return 1;
            }
            return 0;
        }
        return QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, "Trevalk", QString::fromLocal8Bit(error.what()));
        return 1;
    }
}
