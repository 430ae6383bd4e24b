#pragma once

class QString;

// The most characters of the text that stand between two neighbouring places
// where Qt's line breaking may end a line (a line break counts as such a
// place). Laying out such a run with a wrap at word boundaries takes Qt time
// that grows with the square of its length once it spans many lines.
int LongestUnbreakableRun(const QString& text);
