#pragma once
// The mounted volumes as the absolute path texts see them. On Linux there is
// one volume, the root folder, under a fixed name; tests hand in lists of their
// own made on temporary folders.
#include <QList>
#include <QString>

#include "folder_item.h"

namespace Fncts {

struct Volume {
    QString name;       // the first part of an absolute path text
    FolderItem folder;  // the folder at the top of the volume
    bool visible = true;
    bool readable = true;
};

// Listed by index: the first volume has index 0.
using VolumeList = QList<Volume>;

inline constexpr char kRootVolumeName[] = "Root";

// The system's volumes, asked for anew at each call.
VolumeList SystemVolumes();

} // namespace Fncts
