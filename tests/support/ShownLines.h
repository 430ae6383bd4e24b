#pragma once

#include <QAbstractTextDocumentLayout>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <vector>

// The texts of the lines a document's first paragraph is shown in, as its
// layout breaks them: what tells a wrap at blanks from a wrap anywhere.
inline std::vector<QString> ShownLines(QTextDocument* document)
{
    const QTextBlock block = document->firstBlock();
    document->documentLayout()->blockBoundingRect(block); // lays the block out
    // The block's text is made anew on every call: taken once, not once a line.
    const QString text = block.text();
    std::vector<QString> lines;
    for (int k = 0; k < block.layout()->lineCount(); ++k) {
        const QTextLine line = block.layout()->lineAt(k);
        lines.push_back(text.mid(line.textStart(), line.textLength()));
    }
    return lines;
}
