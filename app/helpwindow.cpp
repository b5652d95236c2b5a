/*
 * Shows HTML or Markdown help files in a non-modal window that holds one text browser. Load puts a
 * file's text into the browser and remembers its name, so the file last shown is not read again.
 * ShowTopic then scrolls to an anchor and records it. ShowPage and ShowMarkdown go through
 * ShowFromStart, which scrolls to the top and clears the recorded topic.
 */
#include "app/helpwindow.h"

#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace trevalk {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    setObjectName("HelpWindow");
    setWindowFlags(Qt::Window);
    setModal(false);
    browser_->setObjectName("helpBrowser");
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(560, 480);
}

bool HelpWindow::Load(const QString& file, bool markdown) {
    if (!QFileInfo(file).isFile() || !QFileInfo(file).isReadable()) return false;
    // The same file as last time is not read again: the browser keeps its content, and only the
    // scroll position changes.
    if (file == file_) return true;
    // The help file's name does not end in .html: tell the browser what it holds.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QString text = QString::fromUtf8(in.readAll());
    // Relative links and pictures are found beside the file.
    browser_->setSearchPaths({QFileInfo(file).absolutePath()});
    if (markdown)
        browser_->setMarkdown(text);
    else
        browser_->setHtml(text);
    file_ = file;
    return true;
}

bool HelpWindow::ShowTopic(const QString& file, const QString& topic) {
    if (!Load(file, false)) return false;
    topic_ = topic;
    browser_->scrollToAnchor(topic);
    show();
    // Raising and activating brings a window that is already open to the front as well.
    raise();
    activateWindow();
    return true;
}

bool HelpWindow::ShowPage(const QString& file) {
    return ShowFromStart(file, false);
}

bool HelpWindow::ShowMarkdown(const QString& file) {
    return ShowFromStart(file, true);
}

bool HelpWindow::ShowFromStart(const QString& file, bool markdown) {
    if (!Load(file, markdown)) return false;
    // Clearing the topic makes Topic() empty while a page, not a topic, is shown.
    topic_.clear();
    browser_->verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
    return true;
}

}  // namespace trevalk
