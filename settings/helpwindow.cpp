#include "helpwindow.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace trevalk {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    setObjectName("HelpWindow");
    setWindowTitle("Trevalk Hilfe");
    setWindowFlags(Qt::Window);
    setModal(false);
    browser_->setObjectName("helpBrowser");
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(560, 480);
}

bool HelpWindow::ShowTopic(const QString& file, const QString& topic) {
    if (!QFileInfo(file).isFile() || !QFileInfo(file).isReadable()) return false;
    if (file != file_) {
        // The file's name does not end in .html: tell the browser what it holds.
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) return false;
        browser_->setHtml(QString::fromUtf8(in.readAll()));
        file_ = file;
    }
    topic_ = topic;
    browser_->scrollToAnchor(topic);
    show();
    raise();
    activateWindow();
    return true;
}

}  // namespace trevalk
