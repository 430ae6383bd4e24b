#pragma once

class QFontMetrics;
class QString;

// The most characters of the text that stand between two neighbouring places
// where Qt's line breaking may end a line (a line break counts as such a
// place). Laying out such a run with a wrap at word boundaries takes Qt time
// that grows with the square of its length once it spans many lines.
int LongestUnbreakableRun(const QString& text);

// The longest such run that may still wrap at word boundaries on lines
// lineWidth pixels wide in a font. Laying a run out costs about its length
// times the lines it spans; up to the few lines this allows, that stays a
// small multiple of breaking it anywhere, which takes linear time whatever
// the text.
int WordBoundaryRunLimit(int lineWidth, const QFontMetrics& metrics);
