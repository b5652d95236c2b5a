// trevalk-make-pictures: draws the pictures of the window into a folder (data/ of the
// source tree): the board cells "back.bmp", "Yellow.bmp" and "Red.bmp", the side-to-move
// pictures "smally.bmp" and "smallr.bmp", the tool button pictures "<button>.png" and
// "<button>-disabled.png", and the window icon "Trevalk.png". Each also at twice the
// size, "<name>@2x.<suffix>", for screens with two device pixels per logical pixel.
// With a second folder (packaging/icons/hicolor) it also draws the program's icon for the
// desktop in the sizes of the icon theme, "<N>x<N>/apps/io.github.trevalk.Trevalk.png".
//
// Usage: trevalk-make-pictures FOLDER [ICON_THEME_FOLDER]
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <functional>

#include "app/discdrawing.h"

namespace {

constexpr int kIcon = 18;  // tool button picture

using trevalk::DrawDisc;
using trevalk::kBoardBlue;
using trevalk::kBoardDark;
using trevalk::kBoardLight;
using trevalk::kRedDisc;
using trevalk::kYellowDisc;

// An image of the given logical size drawn at scale device pixels per logical pixel: a
// painter on it works in logical pixels.
QImage Canvas(int width, int height, int scale, QImage::Format format) {
    QImage image(width * scale, height * scale, format);
    image.setDevicePixelRatio(scale);
    return image;
}

QImage Cell(const trevalk::DiscColours* disc, int scale) {
    return trevalk::CellImage(disc, trevalk::kCellPicture, scale);
}

QImage Small(const trevalk::DiscColours& disc, int scale) {
    return trevalk::SmallDiscImage(disc, trevalk::kSmallPicture, scale);
}

QImage Icon(const std::function<void(QPainter&)>& draw, int scale) {
    QImage image = Canvas(kIcon, kIcon, scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

// The disabled form of a tool picture: grey, pale, with a light shadow below right, one
// logical pixel away.
QImage Disabled(const QImage& normal) {
    const QImage source = normal.convertToFormat(QImage::Format_ARGB32);
    const int offset = static_cast<int>(normal.devicePixelRatio());
    QImage grey(source.size(), QImage::Format_ARGB32);
    grey.fill(Qt::transparent);
    QImage shadow = grey;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            const int alpha = qAlpha(pixel);
            if (alpha == 0) continue;
            const int level = 120 + qGray(pixel) / 4;
            grey.setPixel(x, y, qRgba(level, level, level, alpha * 3 / 4));
            if (x + offset < source.width() && y + offset < source.height())
                shadow.setPixel(x + offset, y + offset, qRgba(255, 255, 255, alpha * 3 / 4));
        }
    }
    QPainter p(&shadow);
    p.drawImage(0, 0, grey);
    return shadow;
}

void DrawNew(QPainter& p) {
    // An empty board.
    p.setPen(QPen(kBoardDark, 1));
    p.setBrush(kBoardBlue);
    p.drawRoundedRect(QRectF(1.5, 3.5, 15, 12), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 244, 250));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) p.drawEllipse(QRectF(2.9 + c * 3.5, 4.9 + r * 3.5, 2.6, 2.6));
    p.setBrush(kYellowDisc.base);
    p.setPen(QPen(kYellowDisc.rim, 0.6));
    p.drawEllipse(QRectF(12.5, 0.5, 5, 5));
}

void DrawLoad(QPainter& p) {
    // An open folder.
    p.setPen(QPen(QColor(150, 100, 10), 1));
    p.setBrush(QColor(235, 190, 80));
    QPainterPath back;
    back.moveTo(1.5, 4.5);
    back.lineTo(6.5, 4.5);
    back.lineTo(8, 6);
    back.lineTo(15.5, 6);
    back.lineTo(15.5, 15.5);
    back.lineTo(1.5, 15.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(252, 220, 120));
    QPainterPath front;
    front.moveTo(1.5, 15.5);
    front.lineTo(4.5, 8.5);
    front.lineTo(17.5, 8.5);
    front.lineTo(15.5, 15.5);
    front.closeSubpath();
    p.drawPath(front);
}

void DrawSave(QPainter& p) {
    // A floppy disk.
    p.setPen(QPen(QColor(20, 30, 80), 1));
    p.setBrush(QColor(50, 70, 160));
    p.drawRoundedRect(QRectF(1.5, 1.5, 15, 15), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 245, 245));
    p.drawRect(QRectF(4, 2, 10, 6));
    p.setBrush(QColor(185, 190, 200));
    p.drawRect(QRectF(5, 11, 8, 5.5));
    p.setBrush(QColor(50, 70, 160));
    p.drawRect(QRectF(10, 12, 2, 3.5));
}

void DrawBack(QPainter& p) {
    // A curved arrow to the left: take back.
    QPen pen(QColor(30, 110, 40), 2.4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(5, 7);
    arc.cubicTo(11, 5.5, 16, 8, 15, 12.5);
    arc.cubicTo(14.5, 14.5, 12, 15.5, 10, 15.5);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 110, 40));
    QPainterPath head;
    head.moveTo(0.5, 7.2);
    head.lineTo(7, 2);
    head.lineTo(7, 12);
    head.closeSubpath();
    p.drawPath(head);
}

void DrawStart(QPainter& p) {
    // A green arrow pointing down into a column: start the computer's move.
    p.setPen(QPen(QColor(20, 100, 20), 1));
    p.setBrush(QColor(60, 180, 60));
    QPainterPath arrow;
    arrow.moveTo(6, 1.5);
    arrow.lineTo(12, 1.5);
    arrow.lineTo(12, 8);
    arrow.lineTo(16, 8);
    arrow.lineTo(9, 16.5);
    arrow.lineTo(2, 8);
    arrow.lineTo(6, 8);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

void DrawCancel(QPainter& p) {
    // A red stop sign with a white cross.
    p.setPen(QPen(QColor(120, 0, 0), 1));
    QRadialGradient g(QPointF(7, 6), 10);
    g.setColorAt(0, QColor(255, 110, 100));
    g.setColorAt(1, QColor(200, 10, 10));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 6), QPointF(12, 12));
    p.drawLine(QPointF(12, 6), QPointF(6, 12));
}

void DrawRateAll(QPainter& p) {
    // Three bars for three verdicts: won, open, lost.
    const QColor colours[3] = {QColor(40, 160, 50), QColor(230, 180, 20), QColor(210, 40, 40)};
    const double heights[3] = {13, 9, 5};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(colours[i].darker(150), 1));
        p.setBrush(colours[i]);
        p.drawRect(QRectF(2.5 + i * 5, 16.5 - heights[i], 3.5, heights[i]));
    }
}

void DrawAllWins(QPainter& p) {
    // A magnifying glass over a yellow disc.
    p.setPen(QPen(kYellowDisc.rim, 0.8));
    p.setBrush(kYellowDisc.base);
    p.drawEllipse(QRectF(2.5, 2.5, 9, 9));
    p.setPen(QPen(QColor(40, 40, 40), 1.6));
    p.setBrush(QColor(200, 230, 255, 90));
    p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    p.setPen(QPen(QColor(60, 40, 20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11.5, 11.5), QPointF(16, 16));
}

void DrawHelp(QPainter& p) {
    // A blue circle with a question mark.
    QRadialGradient g(QPointF(7, 6), 10);
    g.setColorAt(0, QColor(120, 170, 255));
    g.setColorAt(1, QColor(20, 70, 180));
    p.setPen(QPen(QColor(10, 40, 110), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1.5, 1.5, 15, 15), Qt::AlignCenter, "?");
}

void DrawExit(QPainter& p) {
    // A door left open with an arrow leaving through it.
    p.setPen(QPen(QColor(90, 50, 20), 1));
    p.setBrush(QColor(150, 95, 45));
    p.drawRect(QRectF(2.5, 1.5, 8, 15));
    p.setBrush(QColor(40, 30, 20));
    p.drawRect(QRectF(3.5, 2.5, 6, 13));
    p.setBrush(QColor(190, 130, 70));
    QPainterPath door;
    door.moveTo(3.5, 2.5);
    door.lineTo(7.5, 4);
    door.lineTo(7.5, 17);
    door.lineTo(3.5, 15.5);
    door.closeSubpath();
    p.drawPath(door);
    p.setPen(QPen(QColor(200, 20, 20), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 9), QPointF(16, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 20, 20));
    QPainterPath head;
    head.moveTo(17.5, 9);
    head.lineTo(13.5, 5.5);
    head.lineTo(13.5, 12.5);
    head.closeSubpath();
    p.drawPath(head);
}

// The window and desktop icon, drawn on 64 logical pixels and shown at size pixels.
QImage WindowIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(QPen(kBoardDark, 2));
    p.setBrush(kBoardBlue);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 8, 8);
    DrawDisc(p, QRectF(7, 7, 24, 24), kYellowDisc);
    DrawDisc(p, QRectF(33, 7, 24, 24), kRedDisc);
    DrawDisc(p, QRectF(7, 33, 24, 24), kRedDisc);
    DrawDisc(p, QRectF(33, 33, 24, 24), kYellowDisc);
    return image;
}

bool Save(const QImage& image, const QString& path) {
    if (image.save(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// "name.suffix" at scale 1, "name@2x.suffix" at scale 2.
QString ScaledName(const QString& name, const char* suffix, int scale) {
    return scale == 1 ? name + suffix : name + QString("@%1x").arg(scale) + suffix;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: trevalk-make-pictures FOLDER [ICON_THEME_FOLDER]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QString folder = QString::fromLocal8Bit(argv[1]);
    if (!folder.endsWith('/')) folder += '/';
    const std::pair<const char*, void (*)(QPainter&)> buttons[] = {
        {"btnNew", DrawNew},     {"btnLoad", DrawLoad},       {"btnSave", DrawSave},
        {"btnBack", DrawBack},   {"btnZieh", DrawStart},      {"btnCancel", DrawCancel},
        {"btnSWe", DrawRateAll}, {"btnAllWins", DrawAllWins}, {"btnHelp", DrawHelp},
        {"btnExit", DrawExit}};
    bool ok = true;
    for (const int scale : {1, 2}) {
        ok = Save(Cell(nullptr, scale), folder + ScaledName("back", ".bmp", scale)) && ok;
        ok = Save(Cell(&kYellowDisc, scale), folder + ScaledName("Yellow", ".bmp", scale)) && ok;
        ok = Save(Cell(&kRedDisc, scale), folder + ScaledName("Red", ".bmp", scale)) && ok;
        ok = Save(Small(kYellowDisc, scale), folder + ScaledName("smally", ".bmp", scale)) && ok;
        ok = Save(Small(kRedDisc, scale), folder + ScaledName("smallr", ".bmp", scale)) && ok;
        for (const auto& [name, draw] : buttons) {
            const QImage normal = Icon(draw, scale);
            ok = Save(normal, folder + ScaledName(name, ".png", scale)) && ok;
            const QString disabled = ScaledName(QString(name) + "-disabled", ".png", scale);
            ok = Save(Disabled(normal), folder + disabled) && ok;
        }
        ok = Save(WindowIcon(64 * scale), folder + ScaledName("Trevalk", ".png", scale)) && ok;
    }
    if (argc == 3) {
        QString theme = QString::fromLocal8Bit(argv[2]);
        if (!theme.endsWith('/')) theme += '/';
        for (const int size : {48, 64, 128, 256}) {
            const QString apps = theme + QString("%1x%1/apps/").arg(size);
            if (!QDir().mkpath(apps)) {
                std::fprintf(stderr, "cannot make %s\n", qPrintable(apps));
                ok = false;
                continue;
            }
            ok = Save(WindowIcon(size), apps + "io.github.trevalk.Trevalk.png") && ok;
        }
    }
    return ok ? 0 : 1;
}
