/*
 * Keeps named variables, each an int, float or string held in a Node, and finds them by name
 * through an open-addressed hash index in slots. Nodes are also chained from head to tail in the
 * order they were added, and NextAsText walks that chain with its cursor. Every Set and Store path
 * goes through ChangeType, which switches a node's type and points value at the member holding it
 * before the new value is written. Clear returns nodes to a bounded spare list that Append reuses,
 * and gives the table a new identity.
 */
#include "interpreter/Variables_class.h"
#include "base/NameIndex.h"

#include "support/FloatText.h"
#include "support/MemoryBound.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <utility>

uint64_t Variables_Class::NewIdentity()
{
    // The counter is shared by every table and is atomic, so each call returns a distinct value,
    // starting at 1.
    static std::atomic<uint64_t> next { 1 };
    return next++;
}

Variables_Class::~Variables_Class()
{
    // Clear moves up to 64 nodes onto spareNodes rather than freeing them, so those spares are
    // deleted afterwards.
    Clear();
    while (spareNodes) {
        Node* next = spareNodes->next;
        delete spareNodes;
        spareNodes = next;
    }
}

Variables_Class::Node* Variables_Class::FindHashed(std::string_view name, uint64_t hash) const
{
    if (slots.empty()) return nullptr;
    // The mask spans the index only when slots.size() is a power of two. An empty slot ends the
    // search, so the index must never fill; Append calls GrowIndex before count would exceed half
    // of slots.size().
    const size_t mask = slots.size() - 1;
    for (size_t k = hash & mask;; k = (k + 1) & mask) {
        Node* node = slots[k];
        if (!node) return nullptr;
        // The stored hash is compared first, so SameName runs only on a hash match.
        if (node->hash == hash && SameName(node->name, name)) return node;
    }
}

Variables_Class::Node* Variables_Class::Find(std::string_view name) const
{
    return FindHashed(name, HashName(name));
}

Variables_Class::Node& Variables_Class::FindOrAppendHashed(std::string_view name, uint64_t hash)
{
    Node* node = FindHashed(name, hash);
    // A missing name gets a new node, so this lookup never returns without a node.
    return node ? *node : *Append(name, hash);
}

void Variables_Class::GrowIndex()
{
    GrowNameIndex(slots, head);
}

Variables_Class::Node* Variables_Class::Append(std::string_view name, uint64_t hash)
{
    // The index grows first, so that a failed allocation leaves the table
    // unchanged.
    if (static_cast<size_t>(count + 1) * 2 > slots.size()) GrowIndex();
    // A spare node left by Clear is reused before a new one is allocated. The unique_ptr holds a
    // fresh node until its name is set, so a throwing assign frees it.
    Node* node = spareNodes;
    if (node) {
        node->name.assign(name.data(), name.size());
        spareNodes = node->next;
        --spareCount;
        node->next = nullptr;
    } else {
        auto fresh = std::make_unique<Node>();
        fresh->name.assign(name.data(), name.size());
        node = fresh.release();
    }
    node->hash = hash;
    // Appending at the tail keeps the chain in the order names were first added, which is the
    // order NextAsText reports.
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
    ++count;
    const size_t mask = slots.size() - 1;
    size_t k = hash & mask;
    // Probing matches FindHashed. Append does not check for an existing name, because
    // FindOrAppendHashed looks first.
    while (slots[k])
        k = (k + 1) & mask;
    slots[k] = node;
    return node;
}

// Gives the node the tag and points `value` at the matching member. A text
// left behind by an earlier type is released.
void Variables_Class::ChangeType(Node& node, char tag)
{
    // A node already of this type is left untouched, value included.
    if (node.type == tag) return;
    // Swapping with a fresh string frees the buffer, which clear() would keep.
    if (node.type == Tag::String) AnsiString().swap(node.textValue);
    node.intValue = 0;
    node.floatValue = 0;
    node.type = tag;
    switch (tag) {
    case Tag::Int:
        node.value = &node.intValue;
        break;
    case Tag::Float:
        node.value = &node.floatValue;
        break;
    case Tag::String:
        node.value = &node.textValue;
        break;
    default:
        // Any other tag leaves the node with no value member, so ValueOf returns null for it.
        node.value = nullptr;
        break;
    }
}

int Variables_Class::Set(std::string_view name, char tag, const void* value)
{
    Store(FindOrAppend(name), tag, value);
    return 1;
}

void Variables_Class::Store(Node& node, char tag, const void* value)
{
    ChangeType(node, tag);
    // A null value leaves the node zeroed after a type change, or holding its old value when the
    // tag is unchanged: a null Int stored over an Int of 7 keeps 7.
    if (!value) return;
    switch (tag) {
    case Tag::Int:
        node.intValue = *static_cast<const int32_t*>(value);
        break;
    case Tag::Float:
        node.floatValue = *static_cast<const double*>(value);
        break;
    case Tag::String:
        node.textValue = *static_cast<const AnsiString*>(value);
        break;
    default:
        break;
    }
}

void Variables_Class::StoreValue(Node& node, const Value& value)
{
    switch (value.tag) {
    case Tag::Int:
        Store(node, Tag::Int, &value.i);
        break;
    case Tag::Float:
        Store(node, Tag::Float, &value.f);
        break;
    case Tag::String:
        Store(node, Tag::String, &value.s);
        break;
    default:
        // Tags other than int, float and string set only the node's type.
        Store(node, value.tag, nullptr);
        break;
    }
}

void Variables_Class::StoreValue(Node& node, Value&& value)
{
    // Strings of at least MemoryBound::LargeAllocation characters are moved in; shorter ones are
    // copied through the const overload.
    if (value.tag == Tag::String && value.s.size() >= MemoryBound::LargeAllocation)
        StoreText(node, std::move(value.s));
    else
        StoreValue(node, static_cast<const Value&>(value));
}

void Variables_Class::StoreText(Node& node, AnsiString&& value)
{
    ChangeType(node, Tag::String);
    node.textValue = std::move(value);
}

void Variables_Class::CopyValue(const Node& node, Value& result)
{
    result.tag = node.type;
    switch (node.type) {
    case Tag::Int:
        result.i = node.intValue;
        break;
    case Tag::Float:
        result.f = node.floatValue;
        break;
    case Tag::String:
        // The size is checked before the copy. std::bad_alloc leaves result.s untouched, though
        // result.tag is already set.
        if (MemoryBound::RefusesAllocation(node.textValue.size())) throw std::bad_alloc();
        result.s = node.textValue;
        break;
    default:
        break;
    }
}

int Variables_Class::SetInt(std::string_view name, int32_t value)
{
    Node& node = FindOrAppend(name);
    ChangeType(node, Tag::Int);
    node.intValue = value;
    return 1;
}

int Variables_Class::SetFloat(std::string_view name, double value)
{
    Node& node = FindOrAppend(name);
    ChangeType(node, Tag::Float);
    node.floatValue = value;
    return 1;
}

int Variables_Class::SetString(std::string_view name, const AnsiString& value)
{
    Node& node = FindOrAppend(name);
    ChangeType(node, Tag::String);
    node.textValue = value;
    return 1;
}

int Variables_Class::SetString(std::string_view name, AnsiString&& value)
{
    StoreText(FindOrAppend(name), std::move(value));
    return 1;
}

int Variables_Class::SetValue(std::string_view name, const Value& value)
{
    StoreValue(FindOrAppend(name), value);
    return 1;
}

int Variables_Class::SetValue(std::string_view name, Value&& value)
{
    StoreValue(FindOrAppend(name), std::move(value));
    return 1;
}

char Variables_Class::TypeOf(std::string_view name) const
{
    const Node* node = Find(name);
    // 0 stands for a name not in the table.
    return node ? node->type : 0;
}

void* Variables_Class::ValueOf(std::string_view name) const
{
    const Node* node = Find(name);
    return node ? node->value : nullptr;
}

bool Variables_Class::Get(std::string_view name, Value& result) const
{
    const Node* node = Find(name);
    if (!node) return false;
    CopyValue(*node, result);
    return true;
}

bool Variables_Class::NextAsText(AnsiString& name, char& tag, AnsiString& text)
{
    if (!head) return false;
    // A null cursor starts the walk at head, both on the first call and after the last node has
    // been read.
    Node* node = cursor ? cursor : head;
    if (node->name.empty()) {
        name = "No_Name_Has_Been_Assigned";
        tag = Tag::Unset;
    } else {
        name = node->name;
        tag = node->type;
    }
    // For an unnamed node, the text still follows node->type even though the reported tag is
    // Tag::Unset.
    switch (node->type) {
    case Tag::Int:
        text = IntToStr(node->intValue);
        break;
    case Tag::Float:
        text = FloatToStr(node->floatValue);
        break;
    case Tag::String:
        text = node->textValue;
        break;
    default:
        text = "Not A Valid Value Type";
        break;
    }
    cursor = node->next;
    // The result says whether another node follows, not whether this call read one. With nodes a
    // and b, calls give a with true, b with false, then a again with true.
    return cursor != nullptr;
}

void Variables_Class::Clear()
{
    // Kept for reuse, each back in the state of a new node; beyond a few
    // dozen they are freed, so that one large scope does not pin memory.
    constexpr int keptSpares = 64;
    Node* node = head;
    while (node) {
        Node* next = node->next;
        // Spares kept from earlier clears count toward keptSpares, so only the first nodes up to
        // that limit are kept.
        if (spareCount < keptSpares) {
            node->type = 0;
            node->value = nullptr;
            node->intValue = 0;
            node->floatValue = 0.0;
            // Only a text buffer larger than an empty string's is released; a smaller one is
            // cleared and kept.
            if (node->textValue.capacity() > AnsiString().capacity())
                AnsiString().swap(node->textValue);
            else
                node->textValue.clear();
            node->next = spareNodes;
            spareNodes = node;
            ++spareCount;
        } else {
            delete node;
        }
        node = next;
    }
    head = tail = cursor = nullptr;
    count = 0;
    // A small index is emptied in place; a large one is released, so that a
    // table reused for small scopes does not wipe a large index each time.
    constexpr size_t keptSlots = 256;
    // A released index has size 0, so FindHashed returns null at once and the next Append grows it
    // through GrowIndex.
    if (slots.size() > keptSlots)
        std::vector<Node*>().swap(slots);
    else
        std::fill(slots.begin(), slots.end(), nullptr);
    // Each clear gets a value no table has had before, so an identity recorded earlier no longer
    // matches this table.
    tableIdentity = NewIdentity();
}
