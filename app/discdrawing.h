// The drawings of the board: a cell (blue with a round hole, empty or holding a red or
// yellow disc) and the small disc of the side-to-move picture. trevalk-make-pictures
// saves them as the picture files at the window's first size; the window draws them
// again at whatever size its board has, so that they stay sharp when it grows.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace trevalk {

// The size of a board cell and of the side-to-move picture at the window's first size.
inline constexpr int kCellPicture = 49;
inline constexpr int kSmallPicture = 25;

struct DiscColours {
    QColor light, base, dark, rim;
};
extern const DiscColours kYellowDisc;
extern const DiscColours kRedDisc;
extern const QColor kBoardBlue, kBoardLight, kBoardDark;
// The window's panel colour, the background of the side-to-move picture.
extern const QColor kPanelColour;

// A disc with a light from the upper left, a darker rim and an inner ring.
void DrawDisc(QPainter& p, const QRectF& r, const DiscColours& c);

// A board cell of size logical pixels drawn at scale device pixels per logical pixel
// (disc: nullptr for an empty hole).
QImage CellImage(const DiscColours* disc, qreal size, qreal scale);

// The side-to-move picture: the disc on the panel's colour.
QImage SmallDiscImage(const DiscColours& disc, qreal size, qreal scale);

}  // namespace trevalk
