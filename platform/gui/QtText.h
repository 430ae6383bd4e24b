#pragma once

#include "platform/AnsiText.h"

#include <QString>
#include <QStringList>

// Texts cross into widgets and back only through these functions, which use
// Windows-1252 (platform/AnsiText.h).
namespace platform {

QString toQString(const AnsiString& text);

// The lines of a text separated by CR LF (a bare LF also ends a line); a final
// line break adds no empty line.
QStringList linesOf(const AnsiString& text);

// Characters that Windows-1252 cannot represent become '?'.
AnsiString fromQString(const QString& text);

} // namespace platform
