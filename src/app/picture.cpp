/*
 * Loads a picture's three resolutions, all or none, and picks the one to draw by the screen's
 * ratio.
 */
#include "picture.h"

#include <QDir>

std::unique_ptr<Picture> Picture::load(const QString& folder, const QString& baseName)
{
    auto picture = std::make_unique<Picture>();
    const QDir dir(folder);
    for (int scale = 1; scale <= 3; ++scale) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        QPixmap& version = picture->versions_[scale - 1];
        if (!version.load(dir.filePath(baseName + suffix + QStringLiteral(".png"))))
            return nullptr;
        version.setDevicePixelRatio(scale);
    }
    return picture;
}

QPixmap Picture::pixmapFor(qreal devicePixelRatio) const
{
    // A ratio between two versions takes the larger: 1.5 gets the @2x pixmap, scaled down rather
    // than up. Above 3, @3x still serves.
    if (devicePixelRatio > 2.0)
        return versions_[2];
    if (devicePixelRatio > 1.0)
        return versions_[1];
    return versions_[0];
}
