/*
 * Converts between AnsiString bytes and QString, one character per byte, through the Windows-1252
 * tables of platform/AnsiText.h. Also splits a text into lines.
 */
#include "platform/gui/QtText.h"

namespace platform {

QString toQString(const AnsiString& text)
{
    QString result;
    result.resize(static_cast<qsizetype>(text.size()));
    for (size_t k = 0; k < text.size(); ++k)
        result[static_cast<qsizetype>(k)]
            = QChar(static_cast<char16_t>(byteToCharacter(static_cast<unsigned char>(text[k]))));
    return result;
}

QStringList linesOf(const AnsiString& text)
{
    QString all = toQString(text);
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = all.split(QLatin1Char('\n'));
    // A final break leaves one empty last piece, dropped here: "a\r\nb\r\n" gives ["a", "b"], and
    // an empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

AnsiString fromQString(const QString& text)
{
    AnsiString result;
    result.reserve(static_cast<size_t>(text.size()));
    for (qsizetype k = 0; k < text.size(); ++k) {
        char16_t unit = text[k].unicode();
        // A surrogate pair is one character that Windows-1252 lacks.
        if (QChar::isHighSurrogate(unit) && k + 1 < text.size() && text[k + 1].isLowSurrogate()) ++k;
        char byte = '?';
        if (!QChar::isSurrogate(unit)) characterToByte(unit, byte);
        result.push_back(byte);
    }
    return result;
}

} // namespace platform
