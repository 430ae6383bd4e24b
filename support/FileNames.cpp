/*
 * Maps names written for Windows onto this file system, and splits, matches and cleans path texts.
 * Resolve walks a name one component at a time and asks FindComponent for the entry in the folder
 * built so far, so each later component is looked up inside the folder actually found. ConfineTo
 * sets a root shared at file scope, and Resolve checks it first through Absolute and lexical
 * normalisation. MatchesMasks splits a ";" list and passes each trimmed mask through MatchesMask's
 * dot rules to MatchWildcard, and ListCurrentFolder filters and sorts the entries of "." with it.
 */
#include "support/FileNames.h"
#include "base/AsciiCase.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <dirent.h>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileNames {

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool EqualIgnoringCase(const AnsiString& a, const AnsiString& b)
{
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (AsciiLower(a[k]) != AsciiLower(b[k])) return false;
    return true;
}

// Orders names by their ASCII-lowered text, which gives a strict order that std::sort can use.
bool LessIgnoringCase(const AnsiString& a, const AnsiString& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k) {
        const char x = AsciiLower(a[k]);
        const char y = AsciiLower(b[k]);
        // Lowered bytes are compared as unsigned, so bytes from 0x80 on sort after ASCII.
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Names equal but for case fall back to plain comparison, so "A" sorts before "a" and the
    // order stays deterministic.
    return a < b;
}

bool Exists(const AnsiString& path)
{
    struct stat status { };
    // lstat does not follow links, so a dangling symbolic link still counts as present and is
    // never swapped for a case match.
    return ::lstat(path.c_str(), &status) == 0;
}

// The component as it exists in folder: itself, else the single entry that
// differs only in case, else itself.
AnsiString FindComponent(const AnsiString& folder, const AnsiString& component)
{
    // An empty folder means the current folder, and the root is joined without doubling its "/".
    const AnsiString joined = folder.empty() ? component : folder == "/" ? "/" + component : folder + "/" + component;
    // An exact hit is taken before reading the folder, which spares a directory scan for names
    // already spelled right.
    if (component == "." || component == ".." || Exists(joined)) return component;
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!directory) return component;
    AnsiString found;
    int matches = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const AnsiString candidate = entry->d_name;
        if (EqualIgnoringCase(candidate, component)) {
            found = candidate;
            ++matches;
        }
    }
    ::closedir(directory);
    // No case match, or two or more (for example "File" and "FILE" when looking for "file"),
    // leaves the component as given.
    return matches == 1 ? found : component;
}

size_t LastSeparator(const AnsiString& name)
{
    for (size_t k = name.size(); k > 0; --k)
        if (IsSeparator(name[k - 1])) return k - 1;
    return AnsiString::npos;
}

// The position of the extension's dot, npos when the name part has none.
size_t ExtensionDot(const AnsiString& name)
{
    // A separator met before any dot means the dot belongs to a folder: "d.x/name" gives npos, and
    // "a.b.c" gives 3.
    for (size_t k = name.size(); k > 0; --k) {
        if (IsSeparator(name[k - 1])) return AnsiString::npos;
        if (name[k - 1] == '.') return k - 1;
    }
    return AnsiString::npos;
}

bool MatchWildcard(const char* mask, const char* name)
{
    // Iterative matching with one backtrack point for the last "*": linear in
    // practice, and never exponential on masks full of stars.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*mask == '*') {
            star = mask++;
            resume = name;
        } else if (*mask == '?' || (*mask && AsciiLower(*mask) == AsciiLower(*name))) {
            ++mask;
            ++name;
        } else if (star) {
            // On a mismatch after a star, the star takes one more name character and matching
            // restarts just after it. For "*b" against "ab": the star is set, 'b' fails on 'a',
            // then "b" matches "b".
            mask = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest.
    while (*mask == '*')
        ++mask;
    return *mask == 0;
}

bool MatchesMask(const AnsiString& name, AnsiString mask)
{
    if (mask.empty()) return false;
    // A dot anywhere in the name counts, not only in an extension.
    const bool hasDot = name.find('.') != AnsiString::npos;
    // "*.*" and "NAME.*" also match names without any extension.
    if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0) {
        if (MatchWildcard(mask.c_str(), name.c_str())) return true;
        // For "*.*" against "README", the first match fails for want of a dot, and "*" then
        // matches.
        return !hasDot && MatchWildcard(mask.substr(0, mask.size() - 2).c_str(), name.c_str());
    }
    // "NAME." matches only names without a dot.
    if (mask.back() == '.') {
        mask.pop_back();
        return !hasDot && MatchWildcard(mask.c_str(), name.c_str());
    }
    return MatchWildcard(mask.c_str(), name.c_str());
}

} // namespace

bool StartsWithDrive(const AnsiString& name)
{
    if (name.size() < 2 || name[1] != ':') return false;
    const char c = AsciiLower(name[0]);
    return c >= 'a' && c <= 'z';
}

namespace {
// Holds an absolute, lexically normal path without a trailing "/" (apart from "/" itself). Empty
// disables confinement.
AnsiString confinedRoot;

bool OutsideConfinement(const AnsiString& path)
{
    if (confinedRoot.empty()) return false;
    const AnsiString normal = std::filesystem::path(Absolute(path)).lexically_normal().string();
    // The starts-with test uses root plus "/", so "/tmp/ab" is not inside "/tmp/a". The root
    // itself is inside.
    return normal != confinedRoot && normal.rfind(confinedRoot + "/", 0) != 0;
}
} // namespace

void ConfineTo(const AnsiString& root)
{
    confinedRoot = root.empty() ? root : std::filesystem::path(Absolute(root)).lexically_normal().string();
    // Stripping trailing slashes lets OutsideConfinement add exactly one "/".
    while (confinedRoot.size() > 1 && confinedRoot.back() == '/')
        confinedRoot.pop_back();
}

std::optional<AnsiString> Resolve(const AnsiString& name)
{
    // Confinement is judged on the name as given, before any case finding.
    if (name.empty() || StartsWithDrive(name) || OutsideConfinement(name)) return std::nullopt;
    AnsiString folder = IsSeparator(name[0]) ? "/" : "";
    size_t start = 0;
    bool first = true;
    // Using "<=" lets the part after the last separator be read. Empty parts from doubled or
    // trailing separators are skipped.
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        const AnsiString component = name.substr(start, end - start);
        if (!component.empty()) {
            // For "\DATA\file.TXT", where /data holds file.txt, the folder grows from "/" to
            // "/data" and then to "/data/file.txt".
            const AnsiString found = FindComponent(folder, component);
            if (folder.empty())
                folder = found;
            else if (folder == "/")
                folder += found;
            else
                folder += "/" + found;
            first = false;
        }
        if (end >= name.size()) break;
        start = end + 1;
    }
    // Only a name made wholly of separators reaches here with no component, and it resolves to
    // "/".
    if (first) return folder.empty() ? std::nullopt : std::optional<AnsiString>(folder);
    // A trailing separator stays: it says the name is a folder.
    if (IsSeparator(name.back()) && folder != "/") folder += "/";
    return folder;
}

AnsiString FolderOf(const AnsiString& name)
{
    const size_t last = LastSeparator(name);
    if (last == AnsiString::npos) return {};
    // The root's separator stays ("\x" gives "\"), as does a doubled one's first.
    if (last == 0 || IsSeparator(name[last - 1])) return name.substr(0, last + 1);
    return name.substr(0, last);
}

AnsiString PathOf(const AnsiString& name)
{
    const size_t last = LastSeparator(name);
    // "a/b" gives "a/", and "b" gives an empty text.
    return last == AnsiString::npos ? AnsiString() : name.substr(0, last + 1);
}

AnsiString NameOf(const AnsiString& name)
{
    const size_t last = LastSeparator(name);
    return last == AnsiString::npos ? name : name.substr(last + 1);
}

AnsiString ExtensionOf(const AnsiString& name)
{
    const size_t dot = ExtensionDot(name);
    // "x.tar.gz" gives ".gz".
    return dot == AnsiString::npos ? AnsiString() : name.substr(dot);
}

AnsiString DriveOf(const AnsiString& name)
{
    return StartsWithDrive(name) ? name.substr(0, 2) : AnsiString();
}

AnsiString ChangeExtension(const AnsiString& name, const AnsiString& extension)
{
    const size_t dot = ExtensionDot(name);
    // The extension is appended as given, so it carries its own dot: ("a.txt", "") gives "a", and
    // ("a", ".bak") gives "a.bak".
    return (dot == AnsiString::npos ? name : name.substr(0, dot)) + extension;
}

bool MatchesMasks(const AnsiString& name, const AnsiString& masks)
{
    size_t start = 0;
    for (;;) {
        const size_t end = masks.find(';', start);
        // The blanks around a mask are cut by position, never one erase at a
        // time: a mask of millions of blanks must not take quadratic time.
        const size_t stop = end == AnsiString::npos ? masks.size() : end;
        size_t first = start;
        size_t last = stop;
        while (first < last && masks[first] == ' ')
            ++first;
        while (last > first && masks[last - 1] == ' ')
            --last;
        // An empty entry, such as the one from ";;" or from blanks only, gives an empty mask,
        // which MatchesMask rejects.
        if (MatchesMask(name, masks.substr(first, last - first))) return true;
        if (end == AnsiString::npos) return false;
        start = end + 1;
    }
}

std::vector<AnsiString> ListCurrentFolder(EntryKind kind, const AnsiString& masks)
{
    std::vector<AnsiString> names;
    DIR* directory = ::opendir(".");
    if (!directory) return names;
    while (const dirent* entry = ::readdir(directory)) {
        const AnsiString name = entry->d_name;
        // Every name starting with '.' is skipped: hidden entries as well as "." and "..".
        if (name.empty() || name[0] == '.') continue;
        struct stat status { };
        // stat follows links, so a link to a file lists as a file. Entries that vanish or cannot
        // be stat'd are dropped.
        if (::stat(name.c_str(), &status) != 0) continue;
        // Entries that are neither regular files nor folders are listed under neither kind.
        const bool wanted = kind == EntryKind::Files ? S_ISREG(status.st_mode) : S_ISDIR(status.st_mode);
        if (wanted && MatchesMasks(name, masks)) names.push_back(name);
    }
    ::closedir(directory);
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

double ToDateTime(const timespec& when)
{
    tm local {};
    const time_t seconds = when.tv_sec;
    if (!::localtime_r(&seconds, &local)) return -1.0;
    // Days from 1 March of year 0 in the proleptic Gregorian calendar, counted
    // as civil dates are, then moved to 30 December 1899.
    auto daysFromCivil = [](long long y, unsigned m, unsigned d) {
        // Treating January and February as the end of the previous year puts any leap day last in
        // its year.
        y -= m <= 2;
        // An era is 400 years of 146097 days. Taking 399 off first rounds negative years down
        // rather than toward zero.
        const long long era = (y >= 0 ? y : y - 399) / 400;
        const unsigned yoe = static_cast<unsigned>(y - era * 400);
        // The day of a March-based year, where March is 0.
        const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + static_cast<long long>(doe);
    };
    const long long days = daysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                               static_cast<unsigned>(local.tm_mday))
        - daysFromCivil(1899, 12, 30);
    // Nanoseconds are truncated to whole milliseconds.
    const long long milliseconds = when.tv_nsec / 1000000;
    // 12:00:00 gives a fraction of 0.5.
    const double secondsOfDay = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + milliseconds / 1000.0;
    return static_cast<double>(days) + secondsOfDay / 86400.0;
}

AnsiString CurrentFolder()
{
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) return buffer.data();
        // Only ERANGE retries. The buffer doubles from 4096 to at most 2 MiB, and any other
        // failure gives an empty text.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
}

AnsiString Absolute(const AnsiString& name)
{
    AnsiString path = name;
    // Backslashes become "/" first, so "\x" counts as absolute. Neither "." nor ".." is removed.
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path[0] == '/') return path;
    AnsiString folder = CurrentFolder();
    // With the current folder unknown, folder becomes "/" and a relative name is joined to the
    // root.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + path;
}

AnsiString CleanPath(const AnsiString& path)
{
    if (path.empty()) return path;
    const bool absolute = path[0] == '/';
    std::vector<AnsiString> kept;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == AnsiString::npos) end = path.size();
        AnsiString component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".") continue;
        // "a/../../b" gives "../b". With nothing kept, ".." stays, so "/../a" stays "/../a".
        if (component == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
            continue;
        }
        kept.push_back(std::move(component));
    }
    AnsiString clean = absolute ? "/" : "";
    for (size_t k = 0; k < kept.size(); ++k)
        clean += (k ? "/" : "") + kept[k];
    // "a/.." leaves nothing, which gives ".".
    return clean.empty() ? AnsiString(".") : clean;
}

} // namespace FileNames
