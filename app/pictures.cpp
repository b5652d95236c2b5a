#include "app/pictures.h"

#include "control/datafiles.h"

namespace trevalk {
namespace {

// The picture of folder/name when it passes the check against the manifest of the shipped
// files (a damaged or cut one would show black squares); null otherwise.
QPixmap CheckedPicture(const QString& folder, const QString& name) {
    const DataFile file = ReadDataFile(folder.toStdString(), name.toStdString());
    QPixmap picture;
    if (file.state != DataFileState::Good ||
        !picture.loadFromData(reinterpret_cast<const uchar*>(file.bytes.data()),
                              static_cast<uint>(file.bytes.size())))
        return QPixmap();
    return picture;
}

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
    return CheckedPicture(folder, name);
}

QPixmap LoadPicture2x(const QString& folder, const QString& name) {
    QPixmap picture = CheckedPicture(folder, TwiceAsLargeName(name));
    if (picture.isNull()) return picture;
    picture.setDevicePixelRatio(2.0);
    return picture;
}

}  // namespace trevalk
