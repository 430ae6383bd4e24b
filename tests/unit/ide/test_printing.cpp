#include "ide/IdeSettings.h"
#include "ide/PreferencesModel.h"
#include "ide/editor/BasicScheme.h"
#include "ide/editor/EditorPrinting.h"
#include "ide/editor/QtPrintSurface.h"
#include "ide/editor/SchemePainter.h"
#include "ide/editor/SxEditor.h"
#include "interpreter/Codes_class.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <sstream>

#include <string>
#include <vector>

namespace {

// Pages of 50 lines of 9 pixels ("X" is 8 high, a line 8 + 8 div 8), each
// character 6 wide; every call is recorded.
class RecordingSurface : public PrintSurface {
public:
    // header holds the texts drawn at y 0 while header is true; lines holds the body, one entry
    // per printed line.
    struct Page {
        std::vector<std::string> header;
        std::vector<std::string> lines;
    };
    std::vector<Page> pages;
    struct Run {
        std::string text;
        TColor colour;
        TFontStyles style;
    };
    // Every Text call in order, with its colour and style, so a test can inspect syntax colouring
    // run by run.
    std::vector<Run> runs;
    bool ended = false;
    // The copy count last passed to Begin.
    int copies = 0;
    // Texts at the top of a page are the header's when the job has one.
    bool header = true;

    // 600 wide with 6-wide characters gives 100 columns per printed line.
    int PageWidth() const override { return 600; }
    // 450 high, so 50 lines of 9 pixels fit on a page.
    int PageHeight() const override { return 50 * 9; }
    int TextWidth(const AnsiString& text) const override { return 6 * static_cast<int>(text.size()); }
    int TextHeight(const AnsiString&) const override { return 8; }
    // Begin opens the first page and each NewPage opens another, so pages.size() is the number of
    // pages begun.
    bool Begin(const AnsiString&, int count) override
    {
        copies = count;
        pages.emplace_back();
        return true;
    }
    void NewPage() override { pages.emplace_back(); }
    // A text at x 0 starts a new body line, and any later text on that line is appended to it. A
    // line drawn as several coloured runs is therefore recorded as one string. A text at x other
    // than 0 on an empty page also starts a line.
    void Text(int x, int y, const AnsiString& text, TColor colour, TFontStyles style) override
    {
        runs.push_back({ text, colour, style });
        Page& page = pages.back();
        if (y == 0 && header) {
            page.header.push_back(text);
        } else if (x == 0 || page.lines.empty()) {
            page.lines.push_back(text);
        } else {
            page.lines.back() += text;
        }
        (void)x;
    }
    // Tracks the furthest right edge of any cell text before recording it like other text.
    void CellText(int x, int y, const AnsiString& text, TColor colour, TFontStyles style) override
    {
        rightmost = std::max(rightmost, x + TextWidth(text));
        Text(x, y, text, colour, style);
    }
    // The right edge of the program text printed furthest right.
    int rightmost = 0;
    void End() override { ended = true; }
};

class PrintingTest : public ::testing::Test {
protected:
    // The lines are joined by CRLF with none after the last, so the editor holds exactly 120
    // lines.
    void SetUp() override
    {
        AnsiString text;
        for (int k = 1; k <= 120; ++k)
            text += "line " + std::to_string(k) + (k < 120 ? "\r\n" : "");
        editor.SetText(text);
    }
    TsxEditor editor;
};

TEST_F(PrintingTest, PagesWithAndWithoutAHeader)
{
    struct Case {
        const char* name;
        int options;
        int from, to;
        std::vector<size_t> linesPerPage;
        std::vector<std::string> headers;
        std::string firstLine;
    };
    const Case cases[] = {
        { "page numbers", EditorPrinting::PageNumber, 1, 3, { 49, 49, 22 }, { "Page:1/3", "Page:2/3", "Page:3/3" },
            "line 1" },
        { "no header", 0, 1, 3, { 50, 50, 20 }, { "", "", "" }, "line 1" },
        { "page 2 of 3", EditorPrinting::PageNumber, 2, 2, { 49 }, { "Page:2/3" }, "line 50" },
        { "all pages when the range is empty", EditorPrinting::PageNumber, 0, 0, { 49, 49, 22 },
            { "Page:1/3", "Page:2/3", "Page:3/3" }, "line 1" },
    };
    for (const Case& c : cases) {
        RecordingSurface surface;
        // Only a job that shows a header may have its y 0 texts taken as the header, so a body
        // line at the top is not misread.
        surface.header = c.options != 0;
        EditorPrinting::Job job;
        job.options = c.options;
        // Three pages are expected whether the header takes a line or not.
        EXPECT_EQ(EditorPrinting::TotalPages(editor, surface, job), 3) << c.name;
        // The test expects a copy count of 0 to reach Begin as 1.
        EditorPrinting::Print(editor, surface, job, c.from, c.to, 0);
        ASSERT_EQ(surface.pages.size(), c.linesPerPage.size()) << c.name;
        for (size_t k = 0; k < surface.pages.size(); ++k) {
            EXPECT_EQ(surface.pages[k].lines.size(), c.linesPerPage[k]) << c.name << " page " << k;
            // The last header text is the page number, or "" on a page with no header.
            EXPECT_EQ(surface.pages[k].header.empty() ? "" : surface.pages[k].header.back(), c.headers[k]) << c.name;
        }
        EXPECT_EQ(surface.pages[0].lines.front(), c.firstLine) << c.name;
        EXPECT_TRUE(surface.ended);
        EXPECT_EQ(surface.copies, 1);
    }
}

TEST_F(PrintingTest, ALineLongerThanThePageGoesOnOverTheNextPrintedLines)
{
    // 100 columns fit between the margins; the first two lines need 3 and 2
    // printed lines, which the pages count.
    AnsiString text = std::string(250, 'a') + "\r\n" + std::string(99, 'b') + "c\r\n";
    for (int k = 3; k <= 120; ++k)
        text += "line " + std::to_string(k) + (k < 120 ? "\r\n" : "");
    editor.SetText(text);
    RecordingSurface surface;
    EditorPrinting::Job job;
    job.options = EditorPrinting::PageNumber;
    EXPECT_EQ(EditorPrinting::TotalPages(editor, surface, job), 3);
    EditorPrinting::Print(editor, surface, job, 1, 3, 1);
    ASSERT_EQ(surface.pages.size(), 3u);
    const std::vector<std::string>& first = surface.pages[0].lines;
    ASSERT_GE(first.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 5),
        (std::vector<std::string> { std::string(100, 'a'), std::string(100, 'a'), std::string(50, 'a'),
            std::string(99, 'b') + "c", "line 3" }));
    EXPECT_EQ(surface.pages[2].lines.back(), "line 120");
    EXPECT_EQ(surface.pages[2].lines.size(), 24u);
    // 100 characters of 6 pixels end exactly at 600, the page width.
    EXPECT_LE(surface.rightmost, surface.PageWidth());

    // A page range counts printed lines: page 1 alone ends 49 printed lines in.
    RecordingSurface firstPage;
    EditorPrinting::Print(editor, firstPage, job, 1, 1, 1);
    ASSERT_EQ(firstPage.pages.size(), 1u);
    EXPECT_EQ(firstPage.pages[0].lines.size(), 49u);
    EXPECT_EQ(firstPage.pages[0].lines.back(), "line 47");
}

TEST_F(PrintingTest, TheHeaderCarriesCaptionTimeAndPage)
{
    RecordingSurface surface;
    EditorPrinting::Job job;
    // Only Time is asked for, yet the header's second text still ends with the page number; the
    // caption comes first.
    job.options = EditorPrinting::Time;
    job.caption = "prog.bas";
    job.time = "2026/01/02 03:04:05";
    editor.SetText("one line");
    EditorPrinting::Print(editor, surface, job, 1, 1, 2);
    EXPECT_EQ(
        surface.pages.at(0).header, (std::vector<std::string> { "prog.bas", "Time:2026/01/02 03:04:05 Page:1/1" }));
    EXPECT_EQ(surface.copies, 2);
}

TEST_F(PrintingTest, SelectedLinesOnly)
{
    editor.SetBlockBegin({ 0, 59 });
    editor.SetBlockEnd({ 3, 61 });
    RecordingSurface surface;
    EditorPrinting::Job job;
    job.options = EditorPrinting::Selected | EditorPrinting::PageNumber;
    EditorPrinting::Print(editor, surface, job, 1, 3, 1);
    ASSERT_EQ(surface.pages.size(), 1u);
    EXPECT_EQ(surface.pages[0].lines, (std::vector<std::string> { "line 60", "line 61", "line 62" }));
    EXPECT_EQ(surface.pages[0].header.back(), "Page:1/1");
}

TEST_F(PrintingTest, ColoursAndStylesFollowTheOptions)
{
    TsxPainter painter;
    SetupBasicScheme(painter);
    AnsiString commands;
    Vocabulary::instance().KeywordList(0, commands);
    // Loads the interpreter's command keywords into the painter's first word group, so "print" is
    // highlighted as a keyword.
    painter.FindWords(BasicWordGroups[0])->SetWordsText(commands);
    PreferencesModel defaults;
    defaults.EditorDefaults();
    // Applies the default editor settings, which give keywords the colour and style checked below.
    IdeSettingsFile::ApplyToPainter(defaults.settings, painter);
    editor.SetPainter(&painter);
    editor.SetText("print x");

    auto printRuns = [&](int options) {
        RecordingSurface surface;
        // No option here asks for a header, so every text counts as body.
        surface.header = false;
        EditorPrinting::Job job;
        job.options = options;
        EditorPrinting::Print(editor, surface, job, 1, 1, 1);
        return surface.runs;
    };
    const auto plain = printRuns(0);
    for (const auto& run : plain) {
        // Without Colour and Syntax every run is black and plain.
        EXPECT_EQ(run.colour, 0u) << run.text;
        EXPECT_EQ(run.style, 0) << run.text;
    }
    const auto styled = printRuns(EditorPrinting::Colour | EditorPrinting::Syntax);
    ASSERT_FALSE(styled.empty());
    EXPECT_EQ(styled[0].text, "print");
    EXPECT_EQ(styled[0].colour, 0x008000u);
    EXPECT_EQ(styled[0].style, FontStyle::Bold);
    // Detaches the local painter before it is destroyed at the end of the test.
    editor.SetPainter(nullptr);
}

// A printer that writes a PDF into a folder of its own, with the margins the
// environment gives a new printer.
struct PdfPrinter {
    // folder is declared before path, so it is constructed first and path can use its
    // folder.path().
    PdfPrinter()
        : path(folder.path() + "/out.pdf")
        , printer(QPrinter::HighResolution)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // Applies the margins a new printer would get, so the PDF tests see the usual layout.
        SetDefaultPageMargins(printer);
    }
    QTemporaryDir folder;
    QString path;
    QPrinter printer;
};

TEST_F(PrintingTest, APdfHasThePagesCounted)
{
    PdfPrinter pdf;
    // A default font at size 10, which gives at least two pages for the 120 lines.
    QtPrintSurface surface(pdf.printer, TFontInfo {}, 10);
    EditorPrinting::Job job;
    job.options = EditorPrinting::PageNumber;
    const int total = EditorPrinting::TotalPages(editor, surface, job);
    EXPECT_GE(total, 2);
    EditorPrinting::Print(editor, surface, job, 1, total, 1);
    QFile file(pdf.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(file.readAll());
    // The [^s] keeps the "/Type /Pages" tree node out of the count, so only page objects are
    // matched.
    EXPECT_EQ(content.count(QRegularExpression("/Type\\s*/Page[^s]")), total);
}

// The page descriptions of a PDF that Qt wrote: its compressed streams that
// draw text, unpacked.
std::vector<std::string> PageContents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray pdf = file.readAll();
    std::vector<std::string> pages;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
        at += 7;
        const qsizetype end = pdf.indexOf("endstream", at);
        if (end < 0) break;
        // qUncompress reads zlib data behind its expected size.
        QByteArray packed(4, '\0');
        packed[0] = 0x01; // 16 MB at most
        packed += pdf.mid(at, end - at);
        const QByteArray page = qUncompress(packed);
        // Only streams that hold a text object (BT) are kept.
        if (page.contains("BT")) pages.push_back(page.toStdString());
        at = end;
    }
    return pages;
}

// The glyphs a page of such a PDF draws, in the page's drawing units, y the
// baseline; glyph numbers count the characters of a font as it met them.
struct Glyph {
    double x = 0;
    double y = 0;
    std::string id;
};
// Each BT...ET run takes its font from the first "/F<n> " inside it. Each "x y Td <hex> Tj" pair
// then gives one glyph, named by that font and the hex code.
std::vector<Glyph> GlyphsOf(const std::string& page)
{
    std::vector<Glyph> glyphs;
    QRegularExpressionMatchIterator runs
        = QRegularExpression(R"(BT\n(.*?)ET)", QRegularExpression::DotMatchesEverythingOption)
              .globalMatch(QString::fromStdString(page));
    while (runs.hasNext()) {
        const QString run = runs.next().captured(1);
        const QString font = QRegularExpression(R"((/F\d+) )").match(run).captured(1);
        QRegularExpressionMatchIterator moves
            = QRegularExpression(R"(([-\d.]+) ([-\d.]+) Td <([0-9A-Fa-f]+)> Tj)").globalMatch(run);
        Glyph at;
        for (bool first = true; moves.hasNext(); first = false) {
            const QRegularExpressionMatch move = moves.next();
            // A run's first move is from the line's origin, the others from
            // the glyph before; the text matrix turns y over.
            at.x = (first ? 0 : at.x) + move.captured(1).toDouble();
            at.y = (first ? 0 : at.y) - move.captured(2).toDouble();
            at.id = (font + move.captured(3)).toStdString();
            glyphs.push_back(at);
        }
    }
    return glyphs;
}

TEST_F(PrintingTest, APrintoutKeepsTheMarginsAndEveryColumn)
{
    TsxPainter painter;
    SetupBasicScheme(painter);
    // Making "rlocate" a command splits the line into differently coloured runs, which must still
    // fall on the column grid.
    painter.FindWords("Commands")->SetWordsText("rlocate");
    editor.SetPainter(&painter);
    editor.SetText("rlocate 100,\"abc\" rlocate");
    PdfPrinter pdf;
    QtPrintSurface surface(pdf.printer, TFontInfo {}, 14);
    EditorPrinting::Job job;
    job.options = EditorPrinting::Syntax | EditorPrinting::Colour;
    EditorPrinting::Print(editor, surface, job, 1, 1, 1);
    editor.SetPainter(nullptr);
    const std::vector<std::string> pages = PageContents(pdf.path);
    ASSERT_EQ(pages.size(), 1u);
    const QString page = QString::fromStdString(pages[0]);

    // The page's drawing starts at the corner of the margins (in points).
    const QRegularExpressionMatch origin
        = QRegularExpression(R"(([-\d.]+) 0 0 ([-\d.]+) ([-\d.]+) ([-\d.]+) cm)").match(page);
    ASSERT_TRUE(origin.hasMatch());
    const QPageLayout layout = pdf.printer.pageLayout();
    EXPECT_NEAR(origin.captured(3).toDouble(), layout.margins(QPageLayout::Point).left(), 1.0);
    // PDF y grows upward from the page's bottom, so the top margin's corner sits at the full
    // height minus the top margin.
    EXPECT_NEAR(origin.captured(4).toDouble(),
        layout.fullRect(QPageLayout::Point).height() - layout.margins(QPageLayout::Point).top(), 1.0);

    // Every glyph stands on a column's edge: the characters fill the
    // columns from 0, each once.
    const int cell = surface.CellWidth();
    std::vector<int> columns;
    for (const Glyph& glyph : GlyphsOf(pages[0])) {
        // Each glyph must sit at a whole unit and on a multiple of the cell width; each one gives
        // its column number.
        ASSERT_EQ(glyph.x, std::floor(glyph.x));
        ASSERT_EQ(static_cast<int>(glyph.x) % cell, 0);
        columns.push_back(static_cast<int>(glyph.x) / cell);
    }
    std::sort(columns.begin(), columns.end());
    std::vector<int> expected(editor.Lines()[0].size());
    std::iota(expected.begin(), expected.end(), 0);
    // After sorting, the columns must be exactly 0 to n-1 for an n-character line. That means no
    // character is dropped or drawn twice where the coloured runs meet.
    EXPECT_EQ(columns, expected);
}

TEST_F(PrintingTest, APdfLosesNoTextPastTheRightMargin)
{
    const AnsiString line = "addlistbox \"Colour\", 120, 106, 200, \"Red\" + crlf() + \"Green\" + crlf() + \"Blue\" + "
                            "crlf() + \"Purple\"";
    editor.SetText("setlistbox \"Colour\", 1\r\n" + line + "\r\nend");
    PdfPrinter pdf;
    QtPrintSurface surface(pdf.printer, TFontInfo {}, 14);
    // The number of whole cells between the margins; the long line is asserted to need more than
    // this.
    const int columns = surface.PageWidth() / surface.CellWidth();
    ASSERT_LT(columns, static_cast<int>(line.size()));
    EditorPrinting::Job job;
    job.options = EditorPrinting::PageNumber;
    EditorPrinting::Print(editor, surface, job, 1, 1, 1);
    const std::vector<std::string> pages = PageContents(pdf.path);
    ASSERT_EQ(pages.size(), 1u);

    // The body's glyphs, printed line by printed line, spell the text, and
    // none passes the right margin.
    std::map<double, std::vector<Glyph>> rows;
    for (const Glyph& glyph : GlyphsOf(pages[0]))
        rows[glyph.y].push_back(glyph);
    // The map is ordered by y, which grows down the page, so its first row is the header and is
    // erased.
    ASSERT_EQ(rows.size(), 5u); // the header, then 1 + 2 + 1 printed lines
    rows.erase(rows.begin());
    std::string printed;
    std::string glyphs;
    std::vector<std::string> rowTexts;
    for (auto& [y, row] : rows) {
        std::sort(row.begin(), row.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
        for (const Glyph& glyph : row) {
            // No glyph's cell may reach past the page width.
            EXPECT_LE(glyph.x + surface.CellWidth(), surface.PageWidth());
            glyphs += glyph.id + " ";
        }
        EXPECT_EQ(row.front().x, 0) << y;
        rowTexts.push_back(std::to_string(row.size()));
    }
    const AnsiString text = "setlistbox \"Colour\", 1" + line + "end";
    // Row lengths are 22 for the first line, then the long line split into a full row and its
    // remainder, then 3 for "end". The count of 22 shows spaces are drawn as glyphs too.
    EXPECT_EQ(rowTexts,
        (std::vector<std::string> {
            "22", std::to_string(columns), std::to_string(line.size() - static_cast<size_t>(columns)), "3" }));
    // Glyph numbers stand one for one for the characters of the text.
    std::map<std::string, char> charOf;
    std::map<char, std::string> glyphOf;
    std::istringstream ids(glyphs);
    std::string id;
    size_t k = 0;
    // charOf rejects a glyph standing for two characters, and glyphOf a character drawn as two
    // glyphs, so glyphs and text map one to one.
    for (; ids >> id && k < text.size(); ++k) {
        EXPECT_EQ(charOf.emplace(id, text[k]).first->second, text[k]) << k;
        EXPECT_EQ(glyphOf.emplace(text[k], id).first->second, id) << k;
    }
    // Every character of the text must be matched, with no glyph left over.
    EXPECT_EQ(k, text.size());
    EXPECT_FALSE(ids >> id);
}

} // namespace
