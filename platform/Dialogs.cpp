/*
 * Holds the process-wide dialog service that dialogs() returns and setDialogs() swaps. The
 * headless variant writes each caption and prompt to its error stream and reads answers a line at
 * a time from its input stream, falling back to the preset or initial value when input has ended.
 * The scripted variant records each request as a text line in shown and answers from its queues.
 * Free helpers flatten message-form text, normalise line ends and turn a filter string into name
 * filters.
 */
#include "platform/Dialogs.h"
#include "platform/Waits.h"

#include <cstdio>

#include <unistd.h>

#include <algorithm>

#include "platform/RegularFiles.h"
#include "platform/RichText.h"

#include <cstdlib>
#include <fstream>
#include <memory>

namespace platform {

namespace {
HeadlessDialogs headlessDialogs;
// Starts at the headless variant, and setDialogs(nullptr) returns to it, so current is never null.
Dialogs* current = &headlessDialogs;

// A file larger than this is not shown whole; no message form needs more.
constexpr std::streamsize MaxShownFile = 16 * 1024 * 1024;

// Reads at most MaxShownFile bytes into a buffer of that size, then shrinks it to the count read;
// a longer file is cut off, and an unopened one gives empty text.
AnsiString ReadShownFile(const AnsiString& name)
{
    // Only a regular file is shown: a pipe would block the dialog for ever.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularStream(name, "rb"), std::fclose);
    if (!file) return {};
    AnsiString bytes(static_cast<size_t>(MaxShownFile), '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    return bytes;
}

// A whole line that reads as a number (blanks around it allowed).
bool ReadsAsNumber(const AnsiString& line, double& value)
{
    const char* start = line.c_str();
    char* end = nullptr;
    // strtod skips leading blanks itself; only spaces and tabs may follow, so "12 " reads as 12
    // and "12x" does not.
    value = std::strtod(start, &end);
    if (end == start) return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}

template <typename T> T TakeFront(std::deque<T>& queue, T fallback)
{
    // Returns the fallback on an empty queue, so an exhausted script behaves like a user who
    // accepted the preset.
    if (queue.empty()) return fallback;
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}
} // namespace

Dialogs& dialogs()
{
    return *current;
}

void setDialogs(Dialogs* dialogs)
{
    current = dialogs ? dialogs : &headlessDialogs;
}

AnsiString MessageFormText(const MessageFormRequest& request)
{
    // Mode 1 shows the given text; any other mode shows the rich-text file's content as plain
    // text.
    if (request.mode == 1) return request.text;
    return RichTextToPlain(ReadShownFile(request.rtfFile));
}

// Each CR or CRLF becomes one LF: "a\r\nb\rc" becomes "a\nb\nc".
AnsiString WithNewlines(const AnsiString& text)
{
    AnsiString out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r') {
            out += '\n';
            if (k + 1 < text.size() && text[k + 1] == '\n') ++k;
        } else {
            out += text[k];
        }
    }
    return out;
}

void HeadlessDialogs::Write(const AnsiString& caption, const AnsiString& text)
{
    // What the program printed comes first, as it was made first.
    std::fflush(stdout);
    std::fprintf(err, "%s: %s\n", caption.c_str(), WithNewlines(text).c_str());
    std::fflush(err);
}

// True when any byte came, even a bare newline, so an empty answer gives empty text rather than
// the fallback; false only at end of input with nothing read.
bool HeadlessDialogs::ReadLine(AnsiString& line)
{
    line.clear();
    if (!in) return false;
    int c = 0;
    bool any = false;
    while ((c = ReadByteWaiting(in)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

int HeadlessDialogs::ShowMessageForm(const MessageFormRequest& request)
{
    Write(request.caption, MessageFormText(request));
    return 1;
}

AnsiString HeadlessDialogs::AskInput(int, int, const AnsiString& prompt, const AnsiString& initial, int)
{
    Write("Input", prompt);
    AnsiString line;
    return ReadLine(line) ? line : initial;
}

AnsiString HeadlessDialogs::InputBox(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback)
{
    Write(caption, prompt);
    AnsiString line;
    return ReadLine(line) ? line : fallback;
}

int HeadlessDialogs::PromptColor(int preset)
{
    Write("Quorvatine--Color", std::to_string(preset));
    AnsiString line;
    double value = 0;
    // The range test also turns away NaN, since every comparison with it is false; the cast
    // truncates, so "3.9" gives 3.
    if (!ReadLine(line) || !ReadsAsNumber(line, value) || !(value >= -2147483648.0 && value <= 2147483647.0))
        return preset;
    return static_cast<int>(value);
}

int ScriptedDialogs::ShowMessageForm(const MessageFormRequest& request)
{
    messageForms.push_back(request);
    // Each entry is a kind word, then the fields joined by "|", for tests to compare.
    shown.push_back("message " + request.caption + "|" + MessageFormText(request));
    return TakeFront(messageAnswers, 1);
}

AnsiString ScriptedDialogs::AskInput(int x, int y, const AnsiString& prompt, const AnsiString& initial, int width)
{
    shown.push_back("input " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "|" + prompt
        + "|" + initial);
    return TakeFront(inputAnswers, initial);
}

AnsiString ScriptedDialogs::InputBox(const AnsiString& caption, const AnsiString& prompt, const AnsiString& fallback)
{
    shown.push_back("inputbox " + caption + "|" + prompt + "|" + fallback);
    return TakeFront(inputAnswers, fallback);
}

int ScriptedDialogs::PromptColor(int preset)
{
    shown.push_back("colour " + std::to_string(preset));
    return TakeFront(colourAnswers, preset);
}

namespace {

AnsiString CurrentFolder()
{
    char buffer[4096];
    // An empty text when the working folder cannot be read or does not fit the buffer.
    return ::getcwd(buffer, sizeof buffer) ? AnsiString(buffer) : AnsiString();
}

} // namespace

AnsiString HeadlessDialogs::chooseFile(const FileDialogRequest& request)
{
    // What the program printed comes first, as it was made first.
    std::fflush(stdout);
    std::fprintf(err, "%s: %s\n", request.title.c_str(), request.initialName.c_str());
    std::fflush(err);
    AnsiString line;
    int c;
    while ((c = ReadByteWaiting(in)) != EOF && c != '\n')
        line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // An empty line cancels the choice; a path starting with "/" is kept, any other is joined to
    // the request's folder or the working folder, so "pics\a.bmp" with folder "/home" gives
    // "/home/pics/a.bmp".
    if (line.empty()) return {};
    std::replace(line.begin(), line.end(), '\\', '/');
    if (line[0] == '/') return line;
    AnsiString folder = request.folder.empty() ? CurrentFolder() : request.folder;
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + line;
}

AnsiString ScriptedDialogs::chooseFile(const FileDialogRequest& request)
{
    requests.push_back(request);
    if (answers.empty()) return {};
    AnsiString answer = answers.front();
    answers.pop_front();
    return answer;
}

// Splits on "|" into name and pattern pairs, with ";" between patterns becoming a space:
// "Bitmaps|*.bmp;*.dib|All|*.*" gives "Bitmaps (*.bmp *.dib)" and "All (*.*)". A name left without
// patterns is dropped.
std::vector<AnsiString> QtNameFilters(const AnsiString& filter)
{
    std::vector<AnsiString> parts;
    size_t start = 0;
    // The test allows start == size, so an empty part after a final bar is still collected.
    while (start <= filter.size()) {
        const size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == AnsiString::npos ? AnsiString::npos : bar - start));
        if (bar == AnsiString::npos) break;
        start = bar + 1;
    }
    std::vector<AnsiString> filters;
    for (size_t k = 0; k + 1 < parts.size(); k += 2) {
        const AnsiString& name = parts[k];
        const AnsiString& patterns = parts[k + 1];
        AnsiString spaced;
        for (char c : patterns)
            spaced += c == ';' ? ' ' : c;
        filters.push_back(name + " (" + spaced + ")");
    }
    return filters;
}

} // namespace platform
