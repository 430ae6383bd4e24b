#include "platform/gui/LineBreakRuns.h"

#include <QFontMetrics>
#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>

int LongestUnbreakableRun(const QString& text)
{
    // The boundary finder uses the same Unicode line-breaking rules as the
    // text layout, so a blank that gives no break (as before "!") is no
    // break here either.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype longest = 0;
    qsizetype previous = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        longest = std::max(longest, at - previous);
        previous = at;
    }
    return static_cast<int>(std::min<qsizetype>(longest, INT_MAX));
}

int WordBoundaryRunLimit(int lineWidth, const QFontMetrics& metrics)
{
    constexpr int linesPerRun = 8;
    const int characterWidth = std::max(metrics.averageCharWidth(), 1);
    return linesPerRun * std::max(lineWidth, characterWidth) / characterWidth;
}
