/*
 * Builds the language's three keyword tables (statements, functions, constants) at compile time
 * from the vocabulary include files, and looks names up in them without regard to case or
 * surrounding blanks. Each table's names are folded to lower case into one contiguous character
 * array, and its nodes view slices of that array before they are handed to FixedCodes and then to
 * the Vocabulary singleton. Codes_Class keeps an open-addressed index of node positions with
 * linear probing, reading through views that first point at the fixed data; the first Add or
 * Reserve copies that data into the table's own vectors so it can grow. KeywordList cuts the
 * editor's word lists out of a table's names, in table order, between marker lines.
 */
#include "interpreter/Codes_class.h"
#include "base/AsciiCase.h"

#include "interpreter/KeywordCodes.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// The name without the blanks around it.
std::string_view Trimmed(std::string_view name)
{
    // Every byte up to the space, control characters included, counts as a blank: for a leading
    // space and a trailing tab around Print, first stops at 1 and last at 6, giving Print.
    size_t first = 0;
    size_t last = name.size();
    while (first < last && static_cast<unsigned char>(name[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(name[last - 1]) <= ' ')
        --last;
    return name.substr(first, last - first);
}

// Added names are folded here and looked-up keys the same way, so a name matches whatever its case
// or surrounding blanks.
AnsiString Normalised(std::string_view name)
{
    AnsiString key(Trimmed(name));
    for (char& c : key)
        c = AsciiLower(c);
    return key;
}

struct StatementRow {
    const char* name;
    int code;
};

struct FunctionRow {
    const char* name;
    int code;
    int minArgs;
    int maxArgs;
    int defaultArg;
    const char* signature;
    int group;
};

struct ConstantRow {
    const char* name;
    int value;
};

// An alias row takes the code of the statement it names, so both words resolve to one code.
constexpr StatementRow statementRows[] = {
#define STATEMENT(name, word, code) { word, code },
#define STATEMENT_ALIAS(name, word) { word, Code(StatementCode::name) },
#include "interpreter/vocabulary/statements.inc"
#undef STATEMENT_ALIAS
#undef STATEMENT
};

constexpr FunctionRow functionRows[] = {
#define FUNCTION(name, word, code, minArgs, maxArgs, defaultArg, signature, group)                                     \
    { word, code, minArgs, maxArgs, defaultArg, signature, group },
#define FUNCTION_ALIAS(name, word, minArgs, maxArgs, defaultArg, signature, group)                                     \
    { word, Code(FunctionCode::name), minArgs, maxArgs, defaultArg, signature, group },
#include "interpreter/vocabulary/functions.inc"
#undef FUNCTION_ALIAS
#undef FUNCTION
};

// The include file is read with no macro, so it must hold complete name and value initialisers
// itself.
constexpr ConstantRow constantRows[] = {
#include "interpreter/vocabulary/constants.inc"
};

// The fixed index needs names as lookups fold them: trimmed (as they are
// written) and in lower case (folded here, as a few are written otherwise).
template <typename Row, size_t N> constexpr bool AllTrimmed(const Row (&rows)[N])
{
    for (const Row& row : rows) {
        const std::string_view name = row.name;
        if (name.empty() || static_cast<unsigned char>(name.front()) <= ' '
            || static_cast<unsigned char>(name.back()) <= ' ')
            return false;
    }
    return true;
}
static_assert(AllTrimmed(statementRows) && AllTrimmed(functionRows) && AllTrimmed(constantRows),
    "keywords are written without blanks around them");

// The total length of a table's names with no separators (for print and if alone, 7), which sizes
// the folded array.
template <typename Row, size_t N> constexpr size_t NameBytes(const Row (&rows)[N])
{
    size_t bytes = 0;
    for (const Row& row : rows)
        bytes += std::string_view(row.name).size();
    return bytes;
}

// Every name of a table in lower case, one after another.
template <size_t Bytes, typename Row, size_t N> constexpr std::array<char, Bytes> FoldedNames(const Row (&rows)[N])
{
    std::array<char, Bytes> text {};
    size_t at = 0;
    for (const Row& row : rows)
        for (const char c : std::string_view(row.name))
            text[at++] = AsciiLower(c);
    return text;
}

// Each node's name views its slice of names in row order, so rows and names must come from one
// table; at advances by each name's length, so the slices are consecutive. The views outlive the
// call, so names must be static.
template <typename Row, size_t N, size_t Bytes, typename MakeNode>
constexpr std::array<Codes_Class::Node, N> NodesOf(
    const Row (&rows)[N], const std::array<char, Bytes>& names, MakeNode make)
{
    std::array<Codes_Class::Node, N> nodes {};
    size_t at = 0;
    for (size_t k = 0; k < N; ++k) {
        const size_t length = std::string_view(rows[k].name).size();
        nodes[k] = make(rows[k]);
        nodes[k].name = std::string_view(names.data() + at, length);
        at += length;
    }
    return nodes;
}

constexpr auto statementNames = FoldedNames<NameBytes(statementRows)>(statementRows);
constexpr auto functionNames = FoldedNames<NameBytes(functionRows)>(functionRows);
constexpr auto constantNames = FoldedNames<NameBytes(constantRows)>(constantRows);

// Statement and constant nodes carry only a code (a constant's value); argument counts, signature
// and group stay zero or empty.
constexpr FixedCodes statementCodes(NodesOf(statementRows, statementNames, [](const StatementRow& row) {
    return Codes_Class::Node { {}, row.code, 0, 0, 0, {}, 0 };
}));
constexpr FixedCodes functionCodes(NodesOf(functionRows, functionNames, [](const FunctionRow& row) {
    return Codes_Class::Node { {}, row.code, row.minArgs, row.maxArgs, row.defaultArg,
        row.signature ? std::string_view(row.signature) : std::string_view(), row.group };
}));
constexpr FixedCodes constantCodes(NodesOf(constantRows, constantNames, [](const ConstantRow& row) {
    return Codes_Class::Node { {}, row.value, 0, 0, 0, {}, 0 };
}));

constexpr std::string_view lineEnd = "\r\n";

// The position of `name` as a whole line of a CR LF list (at the start of the
// text or right after a CR LF), or npos.
size_t FindLine(const AnsiString& list, std::string_view name)
{
    AnsiString line(name);
    line += lineEnd;
    // A match not preceded by CR LF is part of a longer name: searching and in band CR LF and CR
    // LF first hits at 1, which is skipped, then at 6, right after a CR LF.
    for (size_t at = list.find(line); at != AnsiString::npos; at = list.find(line, at + 1)) {
        if (at == 0 || (at >= 2 && list.compare(at - 2, 2, lineEnd) == 0)) return at;
    }
    return AnsiString::npos;
}

// The names from line `from` (inclusive) to line `to` (exclusive), without the
// CR LF that ends the last name taken. An absent `to` means the end of the list.
bool CutLines(const AnsiString& list, std::string_view from, std::string_view to, AnsiString& out)
{
    size_t begin = from.empty() ? 0 : FindLine(list, from);
    size_t end = to.empty() ? list.size() : FindLine(list, to);
    // The length check keeps end - begin - 2 from wrapping, so equal markers or a to before from
    // fail. ListNames ends every name with CR LF, so a cut to the end drops the last one too.
    if (begin == AnsiString::npos || end == AnsiString::npos || end < begin + lineEnd.size()) return false;
    out = list.substr(begin, end - begin - lineEnd.size());
    return true;
}

} // namespace

// Each text sits behind its own unique_ptr, so growing owned moves only pointers and the returned
// view keeps pointing at the same characters.
std::string_view Codes_Class::Own(std::string_view text)
{
    return *owned.emplace_back(std::make_unique<const AnsiString>(text));
}

// Copies fixed entries into the vectors, which the table then views.
void Codes_Class::MakeGrowable()
{
    // The views already point at the vectors: the table is growable.
    if (view.data() == nodes.data() && bucketView.data() == buckets.data()) return;
    nodes.assign(view.begin(), view.end());
    buckets.assign(bucketView.begin(), bucketView.end());
    // indexed is recounted from the copied buckets, since a repeated name holds a node but no
    // bucket.
    indexed = 0;
    for (const int32_t at : buckets)
        if (at >= 0) ++indexed;
    view = nodes;
    bucketView = buckets;
}

int Codes_Class::Add(
    std::string_view name, int code, int minArgs, int maxArgs, int defaultArg, std::string_view signature, int group)
{
    MakeGrowable();
    const std::string_view ownName = Own(Normalised(name));
    const std::string_view ownSignature = signature.empty() ? std::string_view() : Own(signature);
    Append({ ownName, code, minArgs, maxArgs, defaultArg, ownSignature, group });
    // Always reports 1; a name already present is still appended, but lookups keep finding its
    // first entry.
    return 1;
}

void Codes_Class::Append(const Node& node)
{
    // Keeps the index at most half full and its size a power of two, which BucketOf's mask needs
    // and which ensures its probe meets an empty bucket. On an empty index the first call makes 16
    // buckets; with 16, the ninth name doubles them to 32.
    if ((indexed + 1) * 2 > buckets.size()) Rehash(std::max<size_t>(16, buckets.size() * 2));
    const size_t bucket = BucketOf(buckets, node.name);
    // A name already there keeps its first entry.
    if (buckets[bucket] < 0) {
        buckets[bucket] = static_cast<int32_t>(nodes.size());
        ++indexed;
    }
    nodes.push_back(node);
    // The view is renewed after each push_back, since the vector may have moved.
    view = nodes;
}

// The bucket of `name`, or the empty bucket where it would go.
size_t Codes_Class::BucketOf(std::span<const int32_t> index, std::string_view name) const
{
    // Linear probing stops at an empty bucket (-1) or at the one whose node has this name; the
    // loop has no other exit, so the index must keep an empty bucket.
    const size_t mask = index.size() - 1;
    for (size_t bucket = HashOf(name) & mask;; bucket = (bucket + 1) & mask) {
        const int32_t at = index[bucket];
        if (at < 0 || view[static_cast<size_t>(at)].name == name) return bucket;
    }
}

void Codes_Class::Rehash(size_t bucketCount)
{
    buckets.assign(bucketCount, -1);
    bucketView = buckets;
    indexed = 0;
    // Nodes are reinserted in order, so of two equal names the earlier again takes the bucket.
    for (size_t at = 0; at < nodes.size(); ++at) {
        const size_t bucket = BucketOf(buckets, nodes[at].name);
        if (buckets[bucket] < 0) {
            buckets[bucket] = static_cast<int32_t>(at);
            ++indexed;
        }
    }
}

const Codes_Class::Node* Codes_Class::Lookup(std::string_view name) const
{
    // An empty index answers nothing; BucketOf needs at least one bucket.
    if (bucketView.empty()) return nullptr;
    // Keys are folded in a buffer on the stack when they fit, as nearly all do.
    char buffer[64];
    const std::string_view trimmed = Trimmed(name);
    AnsiString longKey;
    std::string_view key;
    // A key of up to 64 bytes is folded into buffer just as Normalised would fold it; a longer key
    // falls back to a heap string.
    if (trimmed.size() <= sizeof buffer) {
        for (size_t k = 0; k < trimmed.size(); ++k)
            buffer[k] = AsciiLower(trimmed[k]);
        key = std::string_view(buffer, trimmed.size());
    } else {
        longKey = Normalised(trimmed);
        key = longKey;
    }
    const int32_t at = bucketView[BucketOf(bucketView, key)];
    return at < 0 ? nullptr : &view[static_cast<size_t>(at)];
}

// Fills only the outputs that are not null and returns 1, or returns 0 with none touched when the
// name is absent.
int Codes_Class::Find(std::string_view name, int* code, int* minArgs, int* maxArgs, int* defaultArg,
    AnsiString* signature, int* group) const
{
    const Node* node = Lookup(name);
    if (!node) return 0;
    if (code) *code = node->code;
    if (minArgs) *minArgs = node->minArgs;
    if (maxArgs) *maxArgs = node->maxArgs;
    if (defaultArg) *defaultArg = node->defaultArg;
    if (signature) signature->assign(node->signature);
    if (group) *group = node->group;
    return 1;
}

// Every node in table order, repeated names included, each followed by CR LF: the text that
// KeywordList's markers cut.
void Codes_Class::ListNames(AnsiString& text) const
{
    text.clear();
    for (const Node& node : view) {
        text += node.name;
        text += lineEnd;
    }
}

void Codes_Class::Clear()
{
    nodes.clear();
    buckets.clear();
    indexed = 0;
    // The stored texts go with the nodes whose names view them, and both views are emptied, so
    // Lookup finds no buckets.
    owned.clear();
    view = {};
    bucketView = {};
}

void Codes_Class::Reserve(size_t count)
{
    MakeGrowable();
    nodes.reserve(count);
    view = nodes;
    // The index only grows here, never shrinks.
    const size_t bucketCount = BucketCountFor(count);
    if (bucketCount > buckets.size()) Rehash(bucketCount);
}

const Vocabulary& Vocabulary::instance()
{
    // Built on the first call from the fixed tables and shared by every caller.
    static const Vocabulary vocabulary { statementCodes.Table(), functionCodes.Table(), constantCodes.Table() };
    return vocabulary;
}

// On a failed cut or an unknown kind, text is left as it was; on success it is replaced whole.
void Vocabulary::KeywordList(int kind, AnsiString& text) const
{
    AnsiString list;
    AnsiString result;
    switch (kind) {
    case 0: // commands: serout up to the statements that no list shows, then the include directive
        statements.ListNames(list);
        if (!CutLines(list, "serout", "oldstyle", result)) return;
        result += "\r\n#include";
        break;
    case 1: // functions, without the older fil aliases at the end
        functions.ListNames(list);
        if (!CutLines(list, {}, "fildir", result)) return;
        break;
    case 2: { // block and flow words, the on-event statements and end words, then sub
        statements.ListNames(list);
        AnsiString events;
        // Two slices, from the start to the line before and and from ontimer to the end, joined by
        // a CR LF because CutLines drops the one that ended the first slice.
        if (!CutLines(list, {}, "and", result) || !CutLines(list, "ontimer", {}, events)) return;
        result += lineEnd;
        result += events;
        result += "\r\nsub";
        break;
    }
    case 3: // constants
        constants.ListNames(list);
        if (!CutLines(list, {}, {}, result)) return;
        break;
    case 4: // word operators
        statements.ListNames(list);
        if (!CutLines(list, "and", "serout", result)) return;
        break;
    default:
        return;
    }
    text = std::move(result);
}
