/*
 * Keeps the typed slots of one array store in two parallel heap blocks, one tag byte and one value
 * cell per slot, and handles their allocation, growth, copying and filling under the run's memory
 * bound. Init and Resize are the only places that allocate the blocks. Both ask MemoryBound first;
 * a failed Init leaves the store empty, and a failed Resize leaves it unchanged. Each setter first
 * calls MakeRoom for the position, then PrepareSlot (or PrepareNumberSlot) to switch the slot's
 * tag, freeing an owned text or making a fresh one, and count tracks how many slots are set. A
 * text cell belongs to its slot and is deleted by FreeSlot, by Free or by a change of type.
 */
#include "interpreter/arrays/DArray_class.h"

#include "support/MemoryBound.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Writes the cells of a large store (see Init).
void TouchLargeCells(DArray_Class::Cell* cells, size_t count)
{
    // Small stores are left unwritten; only when the whole block reaches the large-allocation size
    // are its pages zeroed.
    if (count * sizeof(DArray_Class::Cell) >= MemoryBound::LargeAllocation)
        std::memset(static_cast<void*>(cells), 0, count * sizeof(DArray_Class::Cell));
}

} // namespace

bool DArray_Class::Init(int n)
{
    // The current store is released first, so a failed Init leaves an empty store rather than the
    // old one.
    Free();
    // A request below 10, zero or negative included, becomes 10; Init(3) gives capacity 10.
    int wanted = n > 10 ? n : 10;
    // The bound is asked about both blocks together: SlotBytes counts one tag byte plus one Cell
    // per slot.
    if (wanted > MaxCapacity || MemoryBound::RefusesAllocation(SlotBytes(wanted))) return false;
    // Only set slots are ever read, so the cells need no values; but a large
    // store's pages are touched at once, so that the resident size shows
    // what the memory bound let it take (its next look would otherwise let
    // more arrays in before any is filled).
    char* freshTypes = new (std::nothrow) char[static_cast<size_t>(wanted)];
    // The cells are allocated only if the tags were, so either failure reaches the same cleanup,
    // where deleting a null tag block does nothing.
    Cell* freshCells = freshTypes ? new (std::nothrow) Cell[static_cast<size_t>(wanted)] : nullptr;
    if (!freshCells) {
        delete[] freshTypes;
        return false;
    }
    // Every tag starts Unset, and count is already 0 from Free.
    std::memset(freshTypes, Tag::Unset, static_cast<size_t>(wanted));
    TouchLargeCells(freshCells, static_cast<size_t>(wanted));
    types = freshTypes;
    cells = freshCells;
    capacity = wanted;
    return true;
}

void DArray_Class::FreeSlot(int position)
{
    // Only a text slot owns heap memory; number slots need nothing freed.
    if (types[position] == Tag::String) delete cells[position].s;
    types[position] = Tag::Unset;
}

void DArray_Class::Free()
{
    // With no store the capacity is 0, so the loop never reads the null tag block.
    for (int k = 0; k < capacity; ++k) {
        if (types[k] == Tag::String) delete cells[k].s;
    }
    delete[] types;
    delete[] cells;
    types = nullptr;
    cells = nullptr;
    capacity = 0;
    count = 0;
}

int DArray_Class::Resize(int n)
{
    // As in Init, a size below 10 is raised to 10, and asking for the current size succeeds
    // without any work.
    if (n < 10) n = 10;
    if (n == capacity && types) return 1;
    // With no blocks yet, a resize is a first Init.
    if (!types) return Init(n) ? 1 : 0;
    if (n > MaxCapacity || MemoryBound::RefusesAllocation(SlotBytes(n))) return 0;
    char* freshTypes = new (std::nothrow) char[static_cast<size_t>(n)];
    Cell* freshCells = freshTypes ? new (std::nothrow) Cell[static_cast<size_t>(n)] : nullptr;
    if (!freshCells) {
        delete[] freshTypes;
        return 0;
    }
    // The values move: text cells change owner, they are not copied.
    int kept = n < capacity ? n : capacity;
    std::memcpy(freshTypes, types, static_cast<size_t>(kept));
    std::memcpy(static_cast<void*>(freshCells), cells, static_cast<size_t>(kept) * sizeof(Cell));
    if (n > kept) std::memset(freshTypes + kept, Tag::Unset, static_cast<size_t>(n - kept));
    if (n > kept) TouchLargeCells(freshCells + kept, static_cast<size_t>(n - kept));
    // The dropped slots are freed in the old blocks after the copy, so only their texts are
    // deleted; the kept texts now belong to freshCells.
    for (int k = kept; k < capacity; ++k)
        FreeSlot(k);
    delete[] types;
    delete[] cells;
    types = freshTypes;
    cells = freshCells;
    capacity = n;
    if (count > n) count = n;
    return 1;
}

bool DArray_Class::MakeRoom(int position, bool grow)
{
    if (position < 0 || !types) return false;
    if (position < capacity) return true;
    // Growth doubles once. It is refused when doubling could pass MaxCapacity, and a position
    // beyond twice the old capacity still fails after the resize. With capacity 10, position 15
    // grows the store to 20 and succeeds, while position 25 also resizes to 20 but returns false.
    if (!grow || capacity > MaxCapacity / 2) return false;
    if (!Resize(capacity * 2)) return false;
    return position < capacity;
}

bool DArray_Class::PrepareSlot(int position, char type)
{
    char& slot = types[position];
    // The same type is already set, so a text slot keeps its existing cell and the caller
    // overwrites it.
    if (slot == type) return true;
    AnsiString* text = nullptr;
    // The new text is made before the old value is freed, so on failure the slot keeps its old tag
    // and value.
    if (type == Tag::String) {
        text = new (std::nothrow) AnsiString;
        if (!text) return false;
    }
    // An unset slot becomes set and is counted; a set slot changes type without changing count.
    if (slot == Tag::Unset)
        ++count;
    else
        FreeSlot(position);
    slot = type;
    if (text) cells[position].s = text;
    return true;
}

int DArray_Class::SetValue(int position, char type, const void* value, bool grow)
{
    if (!value) return 0;
    switch (type) {
    case Tag::Int:
        return SetInt(position, *static_cast<const int32_t*>(value), grow);
    case Tag::Float:
        return SetFloat(position, *static_cast<const double*>(value), grow);
    case Tag::String:
        return SetString(position, *static_cast<const AnsiString*>(value), grow);
    default:
        return 0;
    }
}

int DArray_Class::SetString(int position, const AnsiString& value, bool grow)
{
    // The bound is asked about the text's length before the slot is touched; by the time the copy
    // is tried, the slot is already tagged as text.
    if (!MakeRoom(position, grow) || MemoryBound::RefusesAllocation(value.size())
        || !PrepareSlot(position, Tag::String))
        return 0;
    try {
        *cells[position].s = value;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

void* DArray_Class::GetValue(int position) const
{
    // Inside compares as unsigned, so a negative position is outside too.
    if (!Inside(position)) return nullptr;
    switch (types[position]) {
    case Tag::Int:
        // Number pointers point into the cell block and go stale on Resize; a text pointer is the
        // heap cell itself.
        return &cells[position].i;
    case Tag::Float:
        return &cells[position].f;
    case Tag::String:
        return cells[position].s;
    default:
        return nullptr;
    }
}

char DArray_Class::GetNumber(int position, int32_t* intValue, double* floatValue) const
{
    // An outside, unset or text slot leaves both outputs at 0.
    char type = GetType(position);
    int32_t i = 0;
    double f = 0;
    if (type == Tag::Int) {
        i = cells[position].i;
        f = i;
    } else if (type == Tag::Float) {
        f = cells[position].f;
        i = ToInt(f);
    }
    if (intValue) *intValue = i;
    if (floatValue) *floatValue = f;
    return type;
}

int32_t DArray_Class::ToInt(double x)
{
    // NaN compares false with both limits, so it is caught first. 3e9 gives 2147483647, and -2.7
    // gives -2.
    if (std::isnan(x)) return 0;
    if (x > 2147483647.0) return 2147483647;
    if (x < -2147483648.0) return -2147483648;
    return static_cast<int32_t>(x);
}

DArray_Class* DArray_Class::Clone() const
{
    // Capacity is 0 only when the store's allocation failed.
    if (capacity <= 0) return nullptr;
    // The texts are copied one by one: the memory bound hears of them all at
    // once, before the first.
    std::size_t textBytes = 0;
    // Two texts of 5 and 20 characters add TextCellBytes(5) + TextCellBytes(20).
    for (int k = 0; k < capacity; ++k)
        if (types[k] == Tag::String) textBytes += TextCellBytes(cells[k].s->size());
    if (MemoryBound::RefusesAllocation(textBytes)) return nullptr;
    // DArray_Class(0) makes a 10-slot store, which Init then replaces with one of the source's
    // capacity.
    DArray_Class* copy = new (std::nothrow) DArray_Class(0);
    if (!copy) return nullptr;
    if (!copy->Init(capacity)) {
        delete copy;
        return nullptr;
    }
    for (int k = 0; k < capacity; ++k) {
        // grow is false because the copy has the same capacity; any failed set discards the whole
        // copy.
        if (types[k] != Tag::Unset && !copy->SetValue(k, types[k], GetValue(k), false)) {
            delete copy;
            return nullptr;
        }
    }
    return copy;
}

// The fills free each slot before setting it, so that a slot whose new value
// cannot be allocated ends unset and uncounted.
bool DArray_Class::FillInt(int32_t value)
{
    // An empty store reports false even though nothing failed.
    bool ok = capacity >= 1;
    for (int k = 0; k < capacity; ++k) {
        if (types[k] != Tag::Unset) {
            FreeSlot(k);
            --count;
        }
        ok = SetInt(k, value, false) && ok;
    }
    return ok;
}

bool DArray_Class::FillFloat(double value)
{
    bool ok = capacity >= 1;
    for (int k = 0; k < capacity; ++k) {
        if (types[k] != Tag::Unset) {
            FreeSlot(k);
            --count;
        }
        ok = SetFloat(k, value, false) && ok;
    }
    return ok;
}

bool DArray_Class::FillString(const AnsiString& value)
{
    if (MemoryBound::RefusesAllocation(static_cast<std::size_t>(capacity) * TextCellBytes(value.size()))) return false;
    bool ok = capacity >= 1;
    for (int k = 0; k < capacity; ++k) {
        if (types[k] != Tag::Unset) {
            FreeSlot(k);
            --count;
        }
        ok = SetString(k, value, false) && ok;
    }
    return ok;
}
