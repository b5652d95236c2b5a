#include "aboutbox.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>

namespace trevalk {
namespace {

const QColor kLinkBlue(0, 0, 255);
const QColor kLinkPressed(128, 0, 0);

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    SetColour(kLinkBlue);
}

void LinkLabel::SetColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    SetColour(kLinkPressed);
    QCoreApplication::processEvents();
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    SetColour(kLinkBlue);
    QCoreApplication::processEvents();
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TAboutBox::TAboutBox(QWidget* parent, const QString& folder, Opener opener)
    : QDialog(parent), opener_(std::move(opener)) {
    QString base = folder;
    if (!base.endsWith('/')) base += '/';
    readme_ = QUrl::fromLocalFile(base + "README.md");

    setObjectName("AboutBox");
    setWindowTitle("Info");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(298, 244);

    auto* icon = new QLabel(this);
    icon->setObjectName("ProgramIcon");
    icon->setGeometry(8, 8, 49, 49);
    icon->setScaledContents(true);
    const QIcon windowIcon = parent != nullptr ? parent->windowIcon() : QIcon();
    if (!windowIcon.isNull()) icon->setPixmap(windowIcon.pixmap(49, 49));

    QLabel* product = AddLabel(this, "ProductName", "Trevalk ", QRect(72, 12, 218, 22));
    QFont bold = product->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    product->setFont(bold);
    product->setText(product->text() + "1.3.4");  // FormCreate: name and version in one line
    AddLabel(this, "Notice", "Vier gewinnt spielen und analysieren", QRect(72, 38, 218, 16));
    AddLabel(this, "Label2", "email:", QRect(8, 70, 60, 16));
    comments_ = new LinkLabel(this);
    comments_->setObjectName("Comments");
    comments_->setGeometry(72, 70, 218, 16);
    comments_->setWordWrap(true);
    comments_->setText(kMailAddress);
    AddLabel(this, "Label3", "website", QRect(8, 90, 60, 16));
    label1_ = new LinkLabel(this);
    label1_->setObjectName("Label1");
    label1_->setGeometry(72, 90, 218, 16);
    lblThx_ = AddLabel(this, "lblTHX", "", QRect(8, 118, 282, 16));
    QLabel* names = AddLabel(this, "Label4", "allen, die mitgespielt und mitgetestet haben",
                             QRect(16, 134, 274, 30));
    names->setWordWrap(true);
    lblBook_ = AddLabel(this, "lblBook", "", QRect(8, 168, 282, 16));
    AddLabel(this, "Label5", "den Autoren der Vier-gewinnt-Datenbank (UCI)", QRect(16, 184, 274, 16));

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKButton");
    ok->setGeometry(111, 210, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(comments_, &LinkLabel::clicked, this, &TAboutBox::CommentsClick);
    connect(label1_, &LinkLabel::clicked, this, &TAboutBox::Label1Click);
    FormShow();
}

void TAboutBox::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TAboutBox::FormShow() {
    label1_->setText((isGerman ? GermanPage() : EnglishPage()).toLocalFile());
    lblThx_->setText(isGerman ? QString::fromUtf8("Dank für Kritik, Tips, Tests und/oder Bier an: ")
                              : QString("thx for tips, tricks, criticisms and/or beer to:"));
    lblBook_->setText(isGerman ? QString::fromUtf8("und für Teile des Eröffnungsbuches an:")
                               : QString("and for parts of the opening book to:"));
}

void TAboutBox::CommentsClick() { OpenLink(QUrl(QString("mailto:") + kMailAddress)); }

void TAboutBox::Label1Click() { OpenLink(isGerman ? HomePage() : EnglishPage()); }

void TAboutBox::OpenLink(const QUrl& address) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    if (opener_) opener_(address);
    // The hourglass stays a moment, so that the click visibly did something while the
    // desktop starts the viewer.
    QThread::msleep(300);
    QApplication::restoreOverrideCursor();
}

}  // namespace trevalk
