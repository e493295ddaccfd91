#pragma once
// What the user is told, and which page opens, for a version-information reply.
#include <QString>

namespace Fncts {

// Returns True while the interface is busy (call again later), else False.
bool VrfVerMaJ(const QString& shortVersion, const QString& txtAJour, const QString& txtNouv,
               const QString& txtImpossible, const QString& btnOk, const QString& btnHistoric,
               const QString& btnSiteWeb, const QString& btnFermer);

} // namespace Fncts
