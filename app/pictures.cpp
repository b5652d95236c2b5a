#include "app/pictures.h"

namespace trevalk {
namespace {

QString TwiceAsLargeName(const QString& name) {
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? name + "@2x" : name.left(dot) + "@2x" + name.mid(dot);
}

}  // namespace

QPixmap LoadPicture(const QString& folder, const QString& name, qreal devicePixelRatio) {
    if (devicePixelRatio > 1.0) {
        QPixmap large = LoadPicture2x(folder, name);
        if (!large.isNull()) return large;
    }
    QPixmap picture;
    if (!picture.load(folder + name)) return QPixmap();
    return picture;
}

QPixmap LoadPicture2x(const QString& folder, const QString& name) {
    QPixmap picture;
    if (!picture.load(folder + TwiceAsLargeName(name))) return QPixmap();
    picture.setDevicePixelRatio(2.0);
    return picture;
}

}  // namespace trevalk
