// Replacement of matches by a text with "$" substitutions.
#include "support/regex/Regexp.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {
// One piece of a replacement text: a literal run or a substitution.
struct Piece {
    enum class Kind { Literal, Group, Before, After, LastGroup, Input };
    Kind kind = Kind::Literal;
    std::string text;
    int group = 0;
};

void AddLiteral(std::vector<Piece>& pieces, const std::string& text)
{
    if (pieces.empty() || pieces.back().kind != Piece::Kind::Literal) pieces.push_back(Piece {});
    pieces.back().text += text;
}

void AddSubstitution(std::vector<Piece>& pieces, Piece::Kind kind, int group = 0)
{
    Piece piece;
    piece.kind = kind;
    piece.group = group;
    pieces.push_back(piece);
}

// Splits the replacement text once per replace operation. Digits after "$"
// name the group only as far as such a group exists: the last digit is dropped
// (and stays literal) while the number exceeds the group count.
std::vector<Piece> ScanReplacement(const std::string& replacement, const CRegexpA& expression)
{
    std::vector<Piece> pieces;
    std::size_t index = 0;
    std::size_t size = replacement.size();
    while (index < size) {
        char character = replacement[index];
        if (character != '$' || index + 1 == size) {
            AddLiteral(pieces, std::string(1, character));
            ++index;
            continue;
        }
        char next = replacement[index + 1];
        switch (next) {
        case '$':
            AddLiteral(pieces, "$");
            index += 2;
            continue;
        case '&':
            AddSubstitution(pieces, Piece::Kind::Group, 0);
            index += 2;
            continue;
        case '`':
            AddSubstitution(pieces, Piece::Kind::Before);
            index += 2;
            continue;
        case '\'':
            AddSubstitution(pieces, Piece::Kind::After);
            index += 2;
            continue;
        case '+':
            AddSubstitution(pieces, Piece::Kind::LastGroup);
            index += 2;
            continue;
        case '_':
            AddSubstitution(pieces, Piece::Kind::Input);
            index += 2;
            continue;
        default:
            break;
        }
        if (next >= '0' && next <= '9') {
            std::size_t digits = 0;
            while (digits < 3 && index + 1 + digits < size && replacement[index + 1 + digits] >= '0'
                && replacement[index + 1 + digits] <= '9')
                ++digits;
            for (; digits > 0; --digits) {
                int number = std::stoi(replacement.substr(index + 1, digits));
                if (number <= expression.GroupCount()) {
                    AddSubstitution(pieces, Piece::Kind::Group, number);
                    break;
                }
            }
            if (digits > 0) {
                index += 1 + digits;
            } else {
                AddLiteral(pieces, "$");
                ++index;
            }
            continue;
        }
        if (next == '{') {
            std::size_t close = replacement.find('}', index + 2);
            if (close != std::string::npos) {
                int number = expression.RegexGroupNumber(replacement.substr(index + 2, close - index - 2));
                if (number >= 0)
                    AddSubstitution(pieces, Piece::Kind::Group, number);
                else
                    AddLiteral(pieces, replacement.substr(index, close + 1 - index));
                index = close + 1;
                continue;
            }
        }
        AddLiteral(pieces, "$");
        ++index;
    }
    return pieces;
}

std::size_t GroupLength(const std::string& text, const MatchResult& match, int group)
{
    int start = match.GroupStart(group);
    int end = match.GroupEnd(group);
    if (start < 0 || end < start || static_cast<std::size_t>(start) > text.size()) return 0;
    return std::min(static_cast<std::size_t>(end - start), text.size() - static_cast<std::size_t>(start));
}

void AppendGroup(std::string& out, const std::string& text, const MatchResult& match, int group)
{
    std::size_t length = GroupLength(text, match, group);
    if (length > 0) out.append(text, static_cast<std::size_t>(match.GroupStart(group)), length);
}

// The group "$+" stands for: the highest-numbered one that took part in the match, or -1.
int LastGroup(const MatchResult& match)
{
    for (int group = match.MaxGroupNumber(); group >= 0; --group)
        if (match.GroupStart(group) >= 0) return group;
    return -1;
}

void CheckResultLength(std::size_t length, std::size_t bound)
{
    if (length > bound) throw std::length_error("regular-expression replacement past the text bound");
}

// The length of a match's substitution, counted before any of it is built: one
// piece may stand for the whole text, and a replacement may hold many pieces.
std::size_t SubstitutionLength(const std::vector<Piece>& pieces, const std::string& text, const MatchResult& match)
{
    auto matchStart = std::min(static_cast<std::size_t>(match.GroupStart(0)), text.size());
    auto matchEnd = std::min(static_cast<std::size_t>(match.GroupEnd(0)), text.size());
    std::size_t length = 0;
    for (const Piece& piece : pieces) {
        switch (piece.kind) {
        case Piece::Kind::Literal:
            length += piece.text.size();
            break;
        case Piece::Kind::Group:
            length += GroupLength(text, match, piece.group);
            break;
        case Piece::Kind::Before:
            length += matchStart;
            break;
        case Piece::Kind::After:
            length += text.size() - matchEnd;
            break;
        case Piece::Kind::LastGroup:
            if (int group = LastGroup(match); group >= 0) length += GroupLength(text, match, group);
            break;
        case Piece::Kind::Input:
            length += text.size();
            break;
        }
    }
    return length;
}

// Appends a match's substitution, whose length was counted and checked.
void AppendSubstitution(
    std::string& out, const std::vector<Piece>& pieces, const std::string& text, const MatchResult& match)
{
    auto matchStart = std::min(static_cast<std::size_t>(match.GroupStart(0)), text.size());
    auto matchEnd = std::min(static_cast<std::size_t>(match.GroupEnd(0)), text.size());
    for (const Piece& piece : pieces) {
        switch (piece.kind) {
        case Piece::Kind::Literal:
            out += piece.text;
            break;
        case Piece::Kind::Group:
            AppendGroup(out, text, match, piece.group);
            break;
        case Piece::Kind::Before:
            out.append(text, 0, matchStart);
            break;
        case Piece::Kind::After:
            out.append(text, matchEnd, std::string::npos);
            break;
        case Piece::Kind::LastGroup:
            if (int group = LastGroup(match); group >= 0) AppendGroup(out, text, match, group);
            break;
        case Piece::Kind::Input:
            out += text;
            break;
        }
    }
}

struct Replaced {
    int start;
    int end;
    std::string text;
};

// Checks that the text from `copied` up to the match and a substitution of
// `length` bytes still fit the bound, then copies that text. A match that a
// recursion into a group of the other direction placed partly before the
// previous one's end overlaps the text already taken: that part is neither
// copied again nor taken twice.
void AppendGap(std::string& out, const std::string& text, std::size_t& copied, int start, int end, std::size_t length,
    std::size_t bound)
{
    auto matchStart = static_cast<std::size_t>(start);
    CheckResultLength(out.size() + (matchStart > copied ? matchStart - copied : 0) + length, bound);
    if (matchStart > copied) out.append(text, copied, matchStart - copied);
    copied = std::max(copied, static_cast<std::size_t>(end));
}
} // namespace

std::string CRegexpA::RegexReplace(const std::string& text, const std::string& replacement, int start, int count,
    MatchResult* result, CContext* context) const
{
    std::vector<Piece> pieces = ScanReplacement(replacement, *this);
    CContext ownContext;
    CContext& run = context ? *context : ownContext;
    // One step budget covers the whole replace, as much as one search of the
    // text may take: a pattern that works hard for each of many matches ends
    // (as "no match" from there on) rather than multiplying the work.
    const int64_t searchBase = run.baseStepBudget;
    const int64_t perText = CContext::kStepsPerTextByte * static_cast<int64_t>(text.size());
    int64_t stepsLeft = searchBase + perText;
    struct RestoreBase {
        CContext& run;
        int64_t base;
        ~RestoreBase() { run.baseStepBudget = base; }
    } restore { run, searchBase };
    bool backwards = RunsRightToLeft();
    // Left to right the new text grows as matches are found; right to left the matches come from the end
    // and are joined in text order afterwards.
    std::vector<Replaced> replaced;
    std::size_t pending = 0;
    std::string out;
    std::size_t copied = 0;
    int length = static_cast<int>(text.size());
    int position = start < 0 ? (backwards ? length : 0) : (backwards ? std::min(start, length) : start);
    for (int done = 0; count < 0 || done < count; ++done) {
        run.baseStepBudget = stepsLeft - perText;
        MatchResult match = RegexMatch(text, position, &run);
        stepsLeft -= run.steps;
        if (!match.IsMatched()) break;
        const std::size_t substitutionLength = SubstitutionLength(pieces, text, match);
        if (backwards) {
            // The pieces wait to be joined: their sum alone must stay inside the bound.
            pending += substitutionLength;
            CheckResultLength(pending, run.resultBound);
            std::string substitution;
            substitution.reserve(substitutionLength);
            AppendSubstitution(substitution, pieces, text, match);
            replaced.push_back({ match.GroupStart(0), match.GroupEnd(0), std::move(substitution) });
        } else {
            AppendGap(out, text, copied, match.GroupStart(0), match.GroupEnd(0), substitutionLength, run.resultBound);
            AppendSubstitution(out, pieces, text, match);
        }
        if (result) *result = std::move(match);
        // The search always moves on (see RegexMatch); should it ever not, stop rather than loop for ever.
        if (backwards ? run.nextStart > position : run.nextStart < position) break;
        position = run.nextStart;
    }
    for (auto piece = replaced.rbegin(); piece != replaced.rend(); ++piece) {
        AppendGap(out, text, copied, piece->start, piece->end, piece->text.size(), run.resultBound);
        out += piece->text;
    }
    // The text after the last match counts too.
    CheckResultLength(out.size() + (text.size() - std::min(copied, text.size())), run.resultBound);
    out.append(text, std::min(copied, text.size()), std::string::npos);
    return out;
}
