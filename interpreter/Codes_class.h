#pragma once

#include "base/Values.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// One keyword table: statements, built-in functions or named constants. Entries
// keep their registration order (the keyword lists and "first registered wins"
// depend on it); a hash index beside the list makes lookups constant time.
// The language's own tables are data of the program, index included, made
// when it is compiled: a run starts without building them.
class Codes_Class {
public:
    struct Node {
        std::string_view name; // trimmed and lower-cased
        int code = 0;
        int minArgs = 0;
        int maxArgs = 0;
        int defaultArg = 0;
        std::string_view signature;
        int group = 0;
    };

    // A table that grows by Add.
    Codes_Class() = default;
    // A table over fixed entries and their index (see FixedCodes below),
    // which must outlive it. Adding to it copies them first.
    Codes_Class(std::span<const Node> fixedNodes, std::span<const int32_t> fixedBuckets)
        : view(fixedNodes)
        , bucketView(fixedBuckets)
    { }
    Codes_Class(Codes_Class&&) = default;
    Codes_Class& operator=(Codes_Class&&) = default;
    Codes_Class(const Codes_Class&) = delete;
    Codes_Class& operator=(const Codes_Class&) = delete;

    // Appends an entry (no duplicate check), keeping copies of its texts.
    // Returns 1.
    int Add(std::string_view name, int code, int minArgs = 0, int maxArgs = 0, int defaultArg = 0,
        std::string_view signature = {}, int group = 0);
    // Finds the first entry of that name (case-insensitive, blanks trimmed).
    // Writes the outputs that are given and returns 1; returns 0 when absent and
    // leaves the outputs unchanged.
    int Find(std::string_view name, int* code = nullptr, int* minArgs = nullptr, int* maxArgs = nullptr,
        int* defaultArg = nullptr, AnsiString* signature = nullptr, int* group = nullptr) const;
    // The entry itself, or null. Lower-cases the key like Find.
    const Node* Lookup(std::string_view name) const;
    // Replaces text with the names in registration order, each followed by CR LF.
    void ListNames(AnsiString& text) const;
    void Clear();
    // Room for `count` entries, so that filling a table of known size moves
    // and rehashes nothing.
    void Reserve(size_t count);

    int count() const { return static_cast<int>(view.size()); }
    std::span<const Node> entries() const { return view; }

    // The index's hash of a name; the same when the program is compiled.
    static constexpr size_t HashOf(std::string_view name)
    {
        uint64_t hash = 14695981039346656037ull;
        for (const char c : name) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
        return static_cast<size_t>(hash ^ (hash >> 29));
    }
    // Open addressing: a power of two at least twice the number of names.
    static constexpr size_t BucketCountFor(size_t names)
    {
        size_t count = 16;
        while (count < names * 2)
            count *= 2;
        return count;
    }

private:
    // The entries and their index: the fixed data, or the vectors below once
    // the table has grown. Each bucket holds a position in the entries (the
    // first registered of that name) or -1.
    std::span<const Node> view;
    std::span<const int32_t> bucketView;
    std::vector<Node> nodes;
    std::vector<int32_t> buckets;
    size_t indexed = 0;
    // The texts the table copied, each where it was put first.
    std::vector<std::unique_ptr<const AnsiString>> owned;

    std::string_view Own(std::string_view text);
    void MakeGrowable();
    void Append(const Node& node);
    size_t BucketOf(std::span<const int32_t> index, std::string_view name) const;
    void Rehash(size_t bucketCount);
};

// A table's entries with their index, made when the program is compiled from
// names that are already trimmed and lower-cased.
template <size_t N> struct FixedCodes {
    std::array<Codes_Class::Node, N> nodes {};
    std::array<int32_t, Codes_Class::BucketCountFor(N)> buckets {};

    constexpr explicit FixedCodes(const std::array<Codes_Class::Node, N>& entries)
        : nodes(entries)
    {
        buckets.fill(-1);
        const size_t mask = buckets.size() - 1;
        for (size_t at = 0; at < N; ++at) {
            size_t bucket = Codes_Class::HashOf(nodes[at].name) & mask;
            while (buckets[bucket] >= 0 && nodes[static_cast<size_t>(buckets[bucket])].name != nodes[at].name)
                bucket = (bucket + 1) & mask;
            if (buckets[bucket] < 0) buckets[bucket] = static_cast<int32_t>(at);
        }
    }
    Codes_Class Table() const { return Codes_Class(nodes, buckets); }
};

// The three tables of the language, built once per process and shared read-only.
struct Vocabulary {
    Codes_Class statements;
    Codes_Class functions;
    Codes_Class constants;

    static const Vocabulary& instance();
    // The keyword texts of kinds 0 (commands), 1 (functions), 2 (statements),
    // 3 (constants) and 4 (operators). Any other kind leaves text unchanged.
    void KeywordList(int kind, AnsiString& text) const;
};
