#include "ide/editor/EditorPrinting.h"

#include "ide/editor/CustomPainter.h"
#include "ide/editor/EditorCore.h"
#include "ide/editor/QzText.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

namespace EditorPrinting {

namespace {

bool HasHeader(int options)
{
    return options & (Caption | PageNumber | Time);
}

struct Metrics {
    int lineHeight = 1;
    int charWidth = 1;
    int linesPerPage = 1;
    // The columns between the page's margins: a longer line goes on over
    // the next printed lines rather than off the paper's edge.
    int columns = 1;
};

Metrics MetricsOf(const PrintSurface& surface)
{
    Metrics m;
    m.charWidth = std::max(1, surface.CellWidth());
    const int h = std::max(1, surface.TextHeight("X"));
    m.lineHeight = h + h / 8;
    m.linesPerPage = std::max(2, surface.PageHeight() / m.lineHeight);
    m.columns = std::max(1, surface.PageWidth() / m.charWidth);
    return m;
}

int RowsPerPage(const Metrics& m, const Job& job)
{
    return HasHeader(job.options) ? m.linesPerPage - 1 : m.linesPerPage;
}

// The lines to print: the selected ones, or all.
void LineRange(const EditorCore& editor, const Job& job, int& first, int& last)
{
    if ((job.options & Selected) && editor.BlockNotEmpty()) {
        first = std::min(editor.BlockBegin().y, editor.BlockEnd().y);
        last = std::max(editor.BlockBegin().y, editor.BlockEnd().y);
        last = std::min(last, editor.Lines().Count() - 1);
        return;
    }
    first = 0;
    last = editor.Lines().Count() - 1;
}

// One printed line: the columns of a text line from firstColumn (1-based)
// that fit between the margins.
struct Row {
    int line;
    int firstColumn;
};

// The printed lines of the text lines first to last; an empty line is one.
std::vector<Row> RowsOf(const EditorCore& editor, const Metrics& m, int first, int last)
{
    std::vector<Row> rows;
    for (int line = first; line <= last; ++line) {
        const int length = static_cast<int>(editor.Lines()[line].size());
        for (int column = 1; column == 1 || column <= length; column += m.columns)
            rows.push_back({ line, column });
    }
    return rows;
}

void PrintHeader(PrintSurface& surface, const Job& job, const Metrics& m, int& y, const AnsiString& pageText)
{
    if (!job.caption.empty()) surface.Text(0, 0, job.caption, 0, 0);
    AnsiString text = pageText;
    if (job.options & Time) {
        const AnsiString now = job.time.empty()
            ? AnsiString(QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm:ss").toLatin1().constData())
            : job.time;
        text = "Time:" + now + " " + text;
    }
    if (!text.empty())
        surface.Text(surface.PageWidth() - surface.TextWidth(text) - surface.TextWidth("W"), 0, text, 0, 0);
    y = m.lineHeight;
}

// A stretch of a line in one colour and style, columns 1-based.
struct Run {
    int first;
    AnsiString text;
    TColor colour;
    TFontStyles style;
};

// The runs of a line as the painter colours it on the screen, in the
// colours and styles the options keep.
std::vector<Run> RunsOf(EditorCore& editor, const Job& job, int line)
{
    TsxCustomPainter* scheme = editor.Painter();
    AnsiString text;
    if (scheme) {
        scheme->SetLineIndex(line);
        text = scheme->CurrentLineText();
    } else {
        text = editor.Lines()[line];
    }
    std::vector<Run> runs;
    const int length = static_cast<int>(text.size());
    int column = 1;
    while (column <= length) {
        TsxPaintAttr attr;
        attr.Style = job.fontStyle;
        attr.ColorFront = (job.options & Colour) ? job.fontColour : 0;
        int last = scheme ? scheme->Paintline(column, attr) : length;
        last = std::clamp(last, column, length);
        runs.push_back({ column, text.substr(static_cast<size_t>(column - 1), static_cast<size_t>(last - column + 1)),
            (job.options & Colour) ? attr.ColorFront : 0, (job.options & Syntax) ? attr.Style : job.fontStyle });
        column = last + 1;
    }
    return runs;
}

// Prints the part of the runs that falls into the row's columns.
void PrintRow(PrintSurface& surface, const Metrics& m, const std::vector<Run>& runs, const Row& row, int y)
{
    const int end = row.firstColumn + m.columns; // exclusive
    for (const Run& run : runs) {
        const int runEnd = run.first + static_cast<int>(run.text.size());
        const int from = std::max(run.first, row.firstColumn);
        const int to = std::min(runEnd, end);
        if (from >= to) continue;
        surface.CellText((from - row.firstColumn) * m.charWidth, y,
            run.text.substr(static_cast<size_t>(from - run.first), static_cast<size_t>(to - from)), run.colour,
            run.style);
    }
}

} // namespace

int TotalPages(const EditorCore& editor, const PrintSurface& surface, const Job& job)
{
    const Metrics m = MetricsOf(surface);
    int first = 0, last = 0;
    LineRange(editor, job, first, last);
    const int rows = static_cast<int>(RowsOf(editor, m, first, last).size());
    const int perPage = RowsPerPage(m, job);
    return std::max(1, (rows + perPage - 1) / perPage);
}

void Print(EditorCore& editor, PrintSurface& surface, const Job& job, int fromPage, int toPage, int copies)
{
    const Metrics m = MetricsOf(surface);
    const int total = TotalPages(editor, surface, job);
    if (!surface.Begin(job.caption, copies > 0 ? copies : 1)) return;
    const bool header = HasHeader(job.options);
    const int perPage = RowsPerPage(m, job);

    int firstLine = 0, lastLine = 0;
    LineRange(editor, job, firstLine, lastLine);
    const std::vector<Row> rows = RowsOf(editor, m, firstLine, lastLine);
    // Pages count printed lines, so a page range may begin or end inside a
    // long line. The selected lines are numbered as pages of their own
    // ("Page:1/1"), which is what the total counts.
    int first = 0;
    int last = static_cast<int>(rows.size()) - 1;
    int page = 1;
    if (!((job.options & Selected) && editor.BlockNotEmpty()) && !(toPage < fromPage || fromPage < 1)) {
        first = (fromPage - 1) * perPage;
        last = std::min(toPage * perPage, static_cast<int>(rows.size())) - 1;
        page = fromPage;
    }
    auto pageText = [&] { return "Page:" + std::to_string(page) + "/" + std::to_string(total); };

    int y = 0;
    if (header) PrintHeader(surface, job, m, y, pageText());
    std::vector<Run> runs;
    int runsLine = -1;
    for (int k = first; k <= last; ++k) {
        if (surface.Aborted()) return;
        if (rows[k].line != runsLine) {
            runsLine = rows[k].line;
            runs = RunsOf(editor, job, runsLine);
        }
        PrintRow(surface, m, runs, rows[k], y);
        y += m.lineHeight;
        if (surface.PageHeight() < y + m.lineHeight && k < last) {
            y = 0;
            if (surface.Aborted()) return;
            surface.NewPage();
            ++page;
            if (header) PrintHeader(surface, job, m, y, pageText());
        }
    }
    if (!surface.Aborted()) surface.End();
}

} // namespace EditorPrinting
