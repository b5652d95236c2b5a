#include "app/discdrawing.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace trevalk {

const QColor kBoardBlue(28, 76, 178);
const QColor kBoardLight(70, 125, 225);
const QColor kBoardDark(14, 42, 110);
const QColor kPanelColour(239, 239, 239);
const DiscColours kYellowDisc{QColor(255, 250, 170), QColor(250, 207, 20), QColor(196, 140, 0),
                              QColor(150, 104, 0)};
const DiscColours kRedDisc{QColor(255, 150, 140), QColor(220, 30, 30), QColor(150, 10, 12),
                           QColor(105, 5, 8)};

namespace {

const QColor kHole(226, 233, 244);

// An image of size logical pixels (drawn on a design of design pixels) at scale device
// pixels per logical pixel; its painter works in the design's pixels.
QImage Canvas(qreal size, qreal scale, QImage::Format format) {
    const int pixels = std::max(1, static_cast<int>(std::lround(size * scale)));
    QImage image(pixels, pixels, format);
    image.setDevicePixelRatio(scale);
    return image;
}

}  // namespace

void DrawDisc(QPainter& p, const QRectF& r, const DiscColours& c) {
    QRadialGradient body(r.center() - QPointF(r.width() * 0.18, r.height() * 0.2), r.width() * 0.7);
    body.setColorAt(0.0, c.light);
    body.setColorAt(0.45, c.base);
    body.setColorAt(1.0, c.dark);
    p.setPen(QPen(c.rim, r.width() > 30 ? 1.2 : 0.8));
    p.setBrush(body);
    p.drawEllipse(r);
    const QRectF inner =
        r.adjusted(r.width() * 0.2, r.height() * 0.2, -r.width() * 0.2, -r.height() * 0.2);
    QColor ring = c.dark;
    ring.setAlpha(110);
    p.setPen(QPen(ring, r.width() > 30 ? 1.5 : 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(inner);
}

QImage CellImage(const DiscColours* disc, qreal size, qreal scale) {
    constexpr int kCell = kCellPicture;
    QImage image = Canvas(size, scale, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is made for kCell pixels and stretched to the asked size.
    const qreal stretch = image.width() / scale / kCell;
    p.scale(stretch, stretch);
    QLinearGradient face(0, 0, kCell, kCell);
    face.setColorAt(0.0, kBoardLight);
    face.setColorAt(0.5, kBoardBlue);
    face.setColorAt(1.0, kBoardDark);
    p.fillRect(QRectF(0, 0, kCell, kCell), face);
    p.fillRect(QRectF(0, 0, kCell, 1), kBoardLight.lighter(115));
    p.fillRect(QRectF(0, 0, 1, kCell), kBoardLight.lighter(115));
    const QRectF hole(5, 5, kCell - 10, kCell - 10);
    // The hole's edge: dark above, light below, as a hole cut into the board.
    QLinearGradient edge(hole.topLeft(), hole.bottomRight());
    edge.setColorAt(0.0, kBoardDark.darker(130));
    edge.setColorAt(1.0, kBoardLight.lighter(130));
    p.setPen(Qt::NoPen);
    p.setBrush(edge);
    p.drawEllipse(hole.adjusted(-1.5, -1.5, 1.5, 1.5));
    if (disc == nullptr) {
        QRadialGradient inside(hole.center() + QPointF(3, 4), hole.width() * 0.6);
        inside.setColorAt(0.0, kHole);
        inside.setColorAt(0.8, kHole.darker(104));
        inside.setColorAt(1.0, kHole.darker(125));
        p.setBrush(inside);
        p.drawEllipse(hole);
    } else {
        p.setBrush(kBoardDark.darker(150));
        p.drawEllipse(hole);
        DrawDisc(p, hole.adjusted(0.5, 0.5, -0.5, -0.5), *disc);
    }
    return image;
}

QImage SmallDiscImage(const DiscColours& disc, qreal size, qreal scale) {
    QImage image = Canvas(size, scale, QImage::Format_RGB32);
    image.fill(kPanelColour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stretch = image.width() / scale / kSmallPicture;
    p.scale(stretch, stretch);
    DrawDisc(p, QRectF(1.5, 1.5, kSmallPicture - 3, kSmallPicture - 3), disc);
    return image;
}

}  // namespace trevalk
