/*
 * Implements the element-wise members of Arrays_Class. Each one finds its array by name and gets
 * the store through StoreOf, then walks the store's positions, writing through the store's setters
 * with a false last argument or straight into its cells. Single-array fills go through the Fill
 * and Diagonal templates, which call a lambda per position. Two-array work goes through Pair,
 * which demands equal dimension counts, sizes and capacities. Integer results wrap to 32 bits
 * through Wrapped, and text fills ask the memory bound before writing anything.
 */
#include "interpreter/arrays/ArraySupport.h"
#include "support/MemoryBound.h"

#include <algorithm>

// Whole-array work element by element: scaling, bit operations, fills,
// copies, sums and differences of two arrays, diagonals and colour combining.
// Unless said otherwise every slot of the store is visited, and unset slots
// and texts pass through unchanged.

using namespace arraywork;

namespace {

// The store of a defined array, or null (the caller answers error 72 or 71).
DArray_Class* StoreOf(Arrays_Class::Node* node)
{
    // A node with no store, or with a store of zero capacity, counts as having no store at all.
    return node && node->data && node->data->capacity > 0 ? node->data.get() : nullptr;
}

// Keeps the low 32 bits in two's complement, e.g. 2147483647 + 1 = 2147483648 becomes -2147483648.
int32_t Wrapped(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Kinds 0 to 4 are AND, OR, XOR, shift left and shift right; any other kind is NOT, which ignores
// s. The shift count takes only the low five bits of s, so 33 shifts by 1. The left shift goes
// through unsigned, so bits pushed out of the top are dropped.
int32_t Combine(int32_t t, int32_t s, int kind)
{
    const uint32_t shift = static_cast<uint32_t>(s) & 31u;
    switch (kind) {
    case 0:
        return t & s;
    case 1:
        return t | s;
    case 2:
        return t ^ s;
    case 3:
        return static_cast<int32_t>(static_cast<uint32_t>(t) << shift);
    case 4:
        return t >> shift;
    default:
        return ~t;
    }
}

// The positions of a store that the array's sizes cover.
int CoveredPositions(const Arrays_Class::Node& node)
{
    // A negative Covered result falls back to the whole capacity; otherwise the count is capped at
    // the capacity, e.g. sizes covering 120 in a store of 100 give 100.
    const int64_t covered = Arrays_Class::Covered(node);
    const int capacity = node.data ? node.data->capacity : 0;
    return covered < 0 ? capacity : static_cast<int>(std::min<int64_t>(covered, capacity));
}

// Does not stop at a refused position: `store(...)` is called before `&& stored`, so later
// positions are still written. A single failure anywhere makes the result ArrayWrongDataType.
template <typename Store> ArrayResult Fill(Arrays_Class& arrays, std::string_view name, Store store)
{
    Arrays_Class::Node* node = arrays.Find(name);
    if (!node) return ErrorCode::ArrayNotDefined;
    DArray_Class* data = StoreOf(node);
    if (!data) return ErrorCode::ArrayWrongDataType;
    const int positions = CoveredPositions(*node);
    bool stored = true;
    for (int k = 0; k < positions; ++k)
        stored = store(*data, k) && stored;
    if (!stored) return ErrorCode::ArrayWrongDataType;
    return std::nullopt;
}

// Finds both arrays of an element-wise operation and checks that they match.
ArrayResult Pair(
    Arrays_Class& arrays, std::string_view source, std::string_view target, DArray_Class*& s, DArray_Class*& t)
{
    Arrays_Class::Node* sourceNode = arrays.Find(source);
    Arrays_Class::Node* targetNode = arrays.Find(target);
    if (!sourceNode || !targetNode) return ErrorCode::ArrayNotDefined;
    if (sourceNode->dimCount != targetNode->dimCount || sourceNode->dims != targetNode->dims)
        return ErrorCode::ArraysDifferInDimension;
    s = StoreOf(sourceNode);
    t = StoreOf(targetNode);
    if (!s || !t) return ErrorCode::ArrayWrongDataType;
    // The loops that follow index the source by the target's capacity, so the two capacities must
    // agree as well as the sizes.
    if (s->capacity != t->capacity) return ErrorCode::ArraysDifferInDimension;
    return std::nullopt;
}

enum class Arithmetic { Add, Subtract };

// Both sides must be set. A text source is skipped by subtraction, while addition turns the target
// into its text form followed by the source text. A text target appends the source's text form on
// addition and is left alone by subtraction. Two ints are worked in 64 bits and wrapped; any other
// mix is worked in double and stored as float, e.g. int 3 + float 0.5 gives float 3.5.
ArrayResult ElementWise(Arrays_Class& arrays, std::string_view source, std::string_view target, Arithmetic op)
{
    DArray_Class* s = nullptr;
    DArray_Class* t = nullptr;
    if (const ArrayResult error = Pair(arrays, source, target, s, t)) return error;
    const bool add = op == Arithmetic::Add;
    bool stored = true;
    for (int k = 0; k < t->capacity; ++k) {
        const char tt = t->GetType(k);
        const char st = s->GetType(k);
        if (tt == Tag::Unset || st == Tag::Unset) continue;
        if (st == Tag::String) {
            if (!add) continue;
            // A text source joins the target's text form.
            const AnsiString suffix = *s->cells[k].s;
            stored = t->SetString(k, ElementText(*t, k) + suffix, false) && stored;
            continue;
        }
        if (tt == Tag::String) {
            if (add) t->cells[k].s->append(ElementText(*s, k));
            continue;
        }
        if (tt == Tag::Int && st == Tag::Int) {
            const int64_t a = t->cells[k].i;
            const int64_t b = s->cells[k].i;
            // e.g. 2147483647 + 1 stores -2147483648 rather than overflowing.
            t->cells[k].i = Wrapped(add ? a + b : a - b);
            continue;
        }
        double a = 0;
        double b = 0;
        NumberAt(*t, k, a);
        NumberAt(*s, k, b);
        t->SetFloat(k, add ? a + b : a - b, false);
    }
    if (!stored) return ErrorCode::ArrayWrongDataType;
    return std::nullopt;
}

// Visits the matrix in row-major order, position r * columns + c, telling `store` whether the
// position is on the main diagonal. For a 2 x 3 matrix, positions 0 and 4 take the value and the
// other four take zero or the empty text.
template <typename Store> ArrayResult Diagonal(Arrays_Class& arrays, std::string_view name, Store store)
{
    Arrays_Class::Node* node = arrays.Find(name);
    if (!node) return ErrorCode::ArrayNotDefined;
    if (!IsMatrix(*node)) return ErrorCode::ArrayWrongDimension;
    DArray_Class* data = StoreOf(node);
    if (!data) return ErrorCode::ArrayWrongDataType;
    const int rows = node->dims[0];
    const int columns = node->dims[1];
    bool stored = true;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            stored = store(*data, r * columns + c, r == c) && stored;
    if (!stored) return ErrorCode::ArrayWrongDataType;
    return std::nullopt;
}

// Whether the run's memory bound refuses a text in every position of the
// array, `length` characters long: the fill makes them all in one statement.
bool RefusesTextFill(const Arrays_Class& arrays, std::string_view name, std::size_t length)
{
    // The estimate is the covered positions times the bytes one text cell takes. An undefined
    // array, or one without a store, is not refused here, which leaves the fill itself to answer
    // its error.
    const Arrays_Class::Node* node = arrays.Find(name);
    if (!node || !node->data) return false;
    return MemoryBound::RefusesAllocation(
        static_cast<std::size_t>(CoveredPositions(*node)) * DArray_Class::TextCellBytes(length));
}

} // namespace

// Ints are multiplied in 64 bits and wrapped, e.g. 100000 * 100000 = 10000000000 stores
// 1410065408; floats are scaled in place. The whole capacity is walked, not only the covered
// positions.
ArrayResult Arrays_Class::ScaleByInt(std::string_view name, int32_t k)
{
    Node* node = Find(name);
    if (!node) return ErrorCode::ArrayNotDefined;
    DArray_Class* data = StoreOf(node);
    if (!data) return ErrorCode::ArrayWrongDataType;
    for (int p = 0; p < data->capacity; ++p) {
        if (data->types[p] == Tag::Int)
            data->cells[p].i = Wrapped(static_cast<int64_t>(data->cells[p].i) * k);
        else if (data->types[p] == Tag::Float)
            data->cells[p].f *= k;
    }
    return std::nullopt;
}

ArrayResult Arrays_Class::ScaleByFloat(std::string_view name, double x)
{
    Node* node = Find(name);
    if (!node) return ErrorCode::ArrayNotDefined;
    DArray_Class* data = StoreOf(node);
    if (!data) return ErrorCode::ArrayWrongDataType;
    // An int becomes a float holding the product, e.g. int 3 scaled by 0.5 becomes float 1.5.
    for (int p = 0; p < data->capacity; ++p) {
        if (data->types[p] == Tag::Float)
            data->cells[p].f *= x;
        else if (data->types[p] == Tag::Int)
            data->SetFloat(p, data->cells[p].i * x, false);
    }
    return std::nullopt;
}

ArrayResult Arrays_Class::BitOperation(std::string_view name, int32_t v, int kind)
{
    Node* node = Find(name);
    if (!node) return ErrorCode::ArrayNotDefined;
    DArray_Class* data = StoreOf(node);
    if (!data) return ErrorCode::ArrayWrongDataType;
    for (int p = 0; p < data->capacity; ++p) {
        const char type = data->types[p];
        // The number goes through IntegerOf and is stored back as an int, so a float cell becomes
        // an int; e.g. kind 3 with v 4 turns 3 into 48.
        if (type == Tag::Int || type == Tag::Float) data->SetInt(p, Combine(IntegerOf(*data, p), v, kind), false);
    }
    return std::nullopt;
}

ArrayResult Arrays_Class::FillInt(std::string_view name, int32_t value)
{
    return Fill(*this, name, [value](DArray_Class& data, int k) { return data.SetInt(k, value, false) == 1; });
}

ArrayResult Arrays_Class::FillFloat(std::string_view name, double value)
{
    return Fill(*this, name, [value](DArray_Class& data, int k) { return data.SetFloat(k, value, false) == 1; });
}

ArrayResult Arrays_Class::FillString(std::string_view name, const AnsiString& value)
{
    // The whole fill is checked against the bound first, so a refused fill answers OutOfMemory
    // before any element changes.
    if (RefusesTextFill(*this, name, value.size())) return ErrorCode::OutOfMemory;
    return Fill(*this, name, [&value](DArray_Class& data, int k) { return data.SetString(k, value, false) == 1; });
}

ArrayResult Arrays_Class::Copy(std::string_view source, std::string_view target)
{
    const Node* node = Find(source);
    if (!node) return ErrorCode::ArrayNotDefined;
    // A source without a store, or a Clone that gives null, answers OutOfMemory.
    std::unique_ptr<DArray_Class> copy(node->data ? node->data->Clone() : nullptr);
    if (!copy) return ErrorCode::OutOfMemory;
    Install(target, node->dims, std::move(copy));
    return std::nullopt;
}

ArrayResult Arrays_Class::AddArrays(std::string_view source, std::string_view target)
{
    return ElementWise(*this, source, target, Arithmetic::Add);
}

ArrayResult Arrays_Class::SubtractArrays(std::string_view source, std::string_view target)
{
    return ElementWise(*this, source, target, Arithmetic::Subtract);
}

ArrayResult Arrays_Class::BitOperationArrays(std::string_view source, std::string_view target, int kind)
{
    DArray_Class* s = nullptr;
    DArray_Class* t = nullptr;
    if (const ArrayResult error = Pair(*this, source, target, s, t)) return error;
    // The target's tag decides which positions change; the source value at the same position,
    // whatever its tag, goes through IntegerOf.
    for (int k = 0; k < t->capacity; ++k) {
        const char type = t->types[k];
        if (type == Tag::Int || type == Tag::Float)
            t->SetInt(k, Combine(IntegerOf(*t, k), IntegerOf(*s, k), kind), false);
    }
    return std::nullopt;
}

ArrayResult Arrays_Class::DiagonalInt(std::string_view name, int32_t value)
{
    return Diagonal(*this, name,
        [value](DArray_Class& data, int k, bool onDiagonal) { return data.SetInt(k, onDiagonal ? value : 0, false); });
}

ArrayResult Arrays_Class::DiagonalFloat(std::string_view name, double value)
{
    return Diagonal(*this, name, [value](DArray_Class& data, int k, bool onDiagonal) {
        return data.SetFloat(k, onDiagonal ? value : 0.0, false);
    });
}

ArrayResult Arrays_Class::DiagonalString(std::string_view name, const AnsiString& value)
{
    if (RefusesTextFill(*this, name, value.size())) return ErrorCode::OutOfMemory;
    return Diagonal(*this, name, [&value](DArray_Class& data, int k, bool onDiagonal) {
        return data.SetString(k, onDiagonal ? value : AnsiString(), false);
    });
}

// Packs three matrices into ints, with red in the low byte, green times 256 and blue times 65536,
// e.g. 255, 128, 1 gives 255 + 32768 + 65536 = 98303. Values are not clamped, so a red of 300
// spills into green.
ArrayResult Arrays_Class::CombineColors(
    std::string_view red, std::string_view green, std::string_view blue, std::string_view target)
{
    const Node* sources[3] = { Find(red), Find(green), Find(blue) };
    for (const Node* source : sources)
        if (!source) return ErrorCode::ArrayNotDefined;
    for (const Node* source : sources)
        if (!IsMatrix(*source) || source->dims != sources[0]->dims || !source->data)
            return ErrorCode::ArrayWrongDimension;
    // The sizes are copied by value, and the colours go into a new store that is installed only at
    // the end, so a target that names a source is read in full before it is replaced.
    const std::vector<int> sizes = sources[0]->dims;
    auto store = NewStore(SizeProduct(sizes));
    // Past the checks the target counts as made: without room for the result
    // it is removed, whether it stood before or names a source.
    if (!store) {
        Remove(target);
        return ErrorCode::OutOfMemory;
    }
    const int positions = sizes[0] * sizes[1];
    for (int k = 0; k < positions; ++k) {
        const int64_t colour = static_cast<int64_t>(IntegerOf(*sources[0]->data, k))
            + static_cast<int64_t>(IntegerOf(*sources[1]->data, k)) * 256
            + static_cast<int64_t>(IntegerOf(*sources[2]->data, k)) * 65536;
        store->SetInt(k, Wrapped(colour), false);
    }
    Install(target, sizes, std::move(store));
    return std::nullopt;
}
