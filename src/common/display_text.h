#pragma once
// Texts go on screen with their line ends made into line feeds: the stored
// texts keep a lone carriage return as their line end, which Qt's plain-text
// rendering would not break on.
#include <QString>

QString displayText(const QString& text);
