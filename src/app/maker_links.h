#pragma once
// Addresses on the maker's web server. The host is a build setting
// (app_build_settings.h) whose default is a reserved name, so a build contacts
// nothing real unless told to.
#include <QUrl>

namespace MakerLinks {

QUrl helpPage();          // the help (FAQ) page
QUrl donationPage();      // the donation page
QUrl versionInfo();       // the version-information text of the update check

} // namespace MakerLinks
