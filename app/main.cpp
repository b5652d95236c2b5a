// Trevalk: plays and analyses Connect Four in one window.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "mainform.h"
#include "messagetable.h"

int main(int argc, char** argv) {
    // No language is loaded yet: every message text is empty.
    trevalk::ClearMessageTexts();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Trevalk");
    QApplication::setApplicationDisplayName("Trevalk");
    try {
        trevalk::Tmainform mainform;
        mainform.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, "Trevalk", QString::fromLocal8Bit(error.what()));
        return 1;
    }
}
