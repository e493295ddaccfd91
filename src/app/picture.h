#pragma once
// A picture made of one design at three resolutions: the base file and its
// "@2x" and "@3x" versions. Drawn at its own (logical) size, it uses the
// version that suits the screen.
#include <QPixmap>
#include <QSize>
#include <QString>
#include <array>
#include <memory>

class Picture {
public:
    // The three files folder/baseName.png, baseName@2x.png, baseName@3x.png;
    // nullptr when one of them cannot be read.
    static std::unique_ptr<Picture> load(const QString& folder, const QString& baseName);

    // Size in logical pixels: the size of the base file.
    QSize size() const { return versions_[0].size(); }
    // The version for this device pixel ratio, marked with its own ratio so
    // that drawing it covers size() logical pixels.
    QPixmap pixmapFor(qreal devicePixelRatio) const;

private:
    std::array<QPixmap, 3> versions_;
};
