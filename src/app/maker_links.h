#pragma once
// Addresses on the maker's web server and the links of the information window.
// All are build settings whose defaults are reserved names, so a build
// contacts nothing real unless told to.
#include <QString>
#include <QUrl>

namespace MakerLinks {

QUrl helpPage();          // the help (FAQ) page
QUrl donationPage();      // the donation page
QUrl versionInfo();       // the version-information text of the update check

// The addresses that the information window shows as its links, as texts:
// each link opens exactly the address that it shows.
QString webSite();           // the maker's web site
QString mailAddress();       // the maker's mail address
QString secondWebSite();     // a second author's web site
QString secondMailAddress(); // a second author's mail address
QString devToolSite();       // the development tool's web site

} // namespace MakerLinks
