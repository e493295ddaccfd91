/*
 * Builds one visible entry for "/", its readable flag taken from the file system.
 */
#include "volumes.h"

#include <QFileInfo>

namespace Fncts {

VolumeList SystemVolumes()
{
    const QString root = QStringLiteral("/");
    return {Volume{QString::fromLatin1(kRootVolumeName), FolderItem(root), true, QFileInfo(root).isReadable()}};
}

} // namespace Fncts
