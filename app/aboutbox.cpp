/*
 * Builds the information window and its link label. The constructor creates every label empty,
 * places them in a grid head and a vertical column, and fixes the window to its layout's size.
 * SetTexts fills the labels later, so before it runs only the product line shows text. LinkLabel
 * changes its text colour on press and release and emits clicked only for a left-button release
 * inside itself. The window connects that signal to ManualClick, which closes the window and then
 * calls the README function given to the constructor.
 */
#include "app/aboutbox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevalk {
namespace {

// The link's colours: blue at rest, dark red from a press until the release.
const QColor kLinkBlue(0, 0, 255);
const QColor kLinkPressed(128, 0, 0);

// A plain-text label that wraps its words, so that a long translation takes more lines
// instead of being cut at the window's edge.
QLabel* AddLabel(QWidget* parent, const char* name) {
    // The label is parented to the window, so Qt deletes it with the window; plain text shows any
    // markup in a translation literally.
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    // Starts in the resting colour; the press and release handlers switch between the two.
    SetColour(kLinkBlue);
}

// Copies the palette, changes only the text colour and sets it back, so the label's other palette
// colours stay as they were.
void LinkLabel::SetColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    SetColour(kLinkPressed);
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    SetColour(kLinkBlue);
    QLabel::mouseReleaseEvent(event);
    // The colour returns to blue on any release, but only a left-button release inside the label's
    // rectangle counts as a click, so dragging off the label before releasing cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TAboutBox::TAboutBox(QWidget* parent, const QString& version, std::function<void()> showReadme)
    : QDialog(parent), showReadme_(std::move(showReadme)) {
    setObjectName("AboutBox");
    // Asks for a title bar without the minimize, maximize and close buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* icon = new QLabel(this);
    icon->setObjectName("ProgramIcon");
    icon->setFixedSize(49, 49);
    icon->setScaledContents(true);
    // With no parent, or a parent without an icon, the icon label stays empty; the pixmap is taken
    // at the label's fixed 49 by 49 size.
    const QIcon windowIcon = parent != nullptr ? parent->windowIcon() : QIcon();
    if (!windowIcon.isNull()) icon->setPixmap(windowIcon.pixmap(49, 49));

    QLabel* product = AddLabel(this, "ProductName");
    QFont bold = product->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    product->setFont(bold);
    // The product line is the only text set here; it does not depend on the language.
    product->setText("Trevalk " + version);
    notice_ = AddLabel(this, "Notice");
    manual_ = AddLabel(this, "Label3");
    manualLink_ = new LinkLabel(this);
    manualLink_->setObjectName("Label1");
    manualLink_->setWordWrap(true);
    thanks_ = AddLabel(this, "lblTHX");
    players_ = AddLabel(this, "Label4");
    book_ = AddLabel(this, "lblBook");
    bookAuthors_ = AddLabel(this, "Label5");
    licence_ = AddLabel(this, "Licence");
    credits_ = AddLabel(this, "Credits");

    auto* head = new QGridLayout;
    // The icon spans rows 0 and 1 of column 0, beside the name and notice; row 2 puts the manual's
    // caption under it and the link beside it. Only column 1 stretches.
    head->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    head->addWidget(product, 0, 1);
    head->addWidget(notice_, 1, 1);
    head->addWidget(manual_, 2, 0);
    head->addWidget(manualLink_, 2, 1);
    head->setColumnStretch(1, 1);
    head->setHorizontalSpacing(12);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addSpacing(8);
    layout->addWidget(thanks_);
    layout->addWidget(players_);
    layout->addSpacing(4);
    layout->addWidget(book_);
    layout->addWidget(bookAuthors_);
    layout->addSpacing(8);
    layout->addWidget(licence_);
    layout->addWidget(credits_);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // The window is held at its layout's size hint, so it grows or shrinks to fit whatever texts
    // SetTexts puts in.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The two labels under the thanks and under the book are set in by 8 pixels.
    for (QLabel* indented : {players_, bookAuthors_}) indented->setIndent(8);
    // Wide enough for the usual texts on one line each; longer ones wrap.
    for (QLabel* label : {notice_, thanks_, players_, book_, bookAuthors_, licence_, credits_})
        label->setMinimumWidth(300);

    connect(manualLink_, &LinkLabel::clicked, this, &TAboutBox::ManualClick);
}

void TAboutBox::SetTexts(const Texts& texts) {
    setWindowTitle(texts.title);
    notice_->setText(texts.notice);
    manual_->setText(texts.manual);
    manualLink_->setText(texts.manualLink);
    thanks_->setText(texts.thanks);
    players_->setText(texts.players);
    book_->setText(texts.book);
    bookAuthors_->setText(texts.bookAuthors);
    licence_->setText(texts.licence);
    credits_->setText(texts.credits);
}

void TAboutBox::ManualClick() {
    // The README opens in a window of the program; the information window closes, so
    // that the help window is not hidden behind a modal window.
    accept();
    // An empty function object is skipped, so a window built without a README action still closes
    // on the link.
    if (showReadme_) showReadme_();
}

}  // namespace trevalk
