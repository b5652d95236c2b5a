// The help window: the help file (an HTML document beside the program) in a browser of
// our own, opened at a topic, which is an anchor of the document ("Inhalt", "6"); it
// also shows the information page (an HTML document of its own) and the README. Links
// to web addresses open in the desktop's browser.
#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace trevalk {

class HelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows file at topic and brings the window to the front. A missing or unreadable
    // file shows nothing and gives false.
    bool ShowTopic(const QString& file, const QString& topic);
    // Shows an HTML document (the information page) from its start; false as ShowTopic.
    bool ShowPage(const QString& file);
    // Shows a Markdown file (the README) from its start; false as ShowTopic.
    bool ShowMarkdown(const QString& file);
    // The topic shown last (empty before the first).
    QString Topic() const { return topic_; }
    QTextBrowser* Browser() const { return browser_; }

  private:
    bool Load(const QString& file, bool markdown);
    bool ShowFromStart(const QString& file, bool markdown);
    QTextBrowser* browser_;
    QString file_;
    QString topic_;
};

}  // namespace trevalk
