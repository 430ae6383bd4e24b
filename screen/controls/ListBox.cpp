/*
 * A drop-down list (a QComboBox that cannot be edited) built from a NewListBox, whose items are
 * given as lines of text. The program numbers items from 1 and uses 0 for no selection; ItemIndex
 * maps those numbers to Qt's indexes. When sorting is on, SortItems reorders all items after each
 * change to the list. A choice made by the user reaches onChoice.
 */
#include "screen/controls/ListBox.h"

#include "pictures/Palette.h"
#include "platform/gui/QtText.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace controls;

namespace {

// An item as the 8-bit text the program sees, each byte in capitals as the
// text functions fold it (the Windows-1252 letters that have a capital there).
AnsiString FoldedItem(const QString& item)
{
    AnsiString text = platform::fromQString(item);
    // Each byte is mapped to its character, uppercased, and mapped back. When the capital has no
    // byte, the byte stays as it was.
    for (char& byte : text) {
        const QChar upper
            = QChar(static_cast<char16_t>(platform::byteToCharacter(static_cast<unsigned char>(byte)))).toUpper();
        char folded = 0;
        if (platform::characterToByte(upper.unicode(), folded)) byte = folded;
    }
    return text;
}

// Base colours the open list and Button the closed box; the colour property is read back from
// Base.
void SetBackColour(QComboBox& box, int windowsColor)
{
    QPalette colours = box.palette();
    colours.setColor(QPalette::Base, ToQColor(windowsColor));
    colours.setColor(QPalette::Button, ToQColor(windowsColor));
    box.setPalette(colours);
}

} // namespace

ListBox::ListBox(const ControlSurface& surface, const NewListBox& made)
    : QComboBox(surface.parent)
    , palette(surface.palette)
{
    setEditable(false);
    setFont(ControlFont(FontHeight::Template));
    setMaxVisibleItems(20);
    addItems(platform::linesOf(made.items));
    // A new list starts with no item shown.
    setCurrentIndex(-1);
    SetBackColour(*this, surface.brushColour);
    QPalette colours = QComboBox::palette();
    colours.setColor(QPalette::Text, ToQColor(surface.fontColour));
    colours.setColor(QPalette::ButtonText, ToQColor(surface.fontColour));
    setPalette(colours);
    PlaceControl(*this, made.left, made.top, made.width > 0 ? made.width : 100, sizeHint().height());
    SetHint(*this, made.hint);
    // activated is emitted for choices made by the user and not for setCurrentIndex, so program
    // selections call no handler.
    connect(this, &QComboBox::activated, this, [this] {
        if (onChoice) onChoice();
    });
}

// A sorted list box keeps its items in byte order ignoring case; the shown
// item stays.
void ListBox::SortItems()
{
    if (!sorted) return;
    // The shown text is kept so it can be found again after the items are added back.
    const QString shown = currentIndex() >= 0 ? currentText() : QString();
    const bool selected = currentIndex() >= 0;
    QStringList items;
    for (int k = 0; k < count(); ++k)
        items << itemText(k);
    std::vector<std::pair<AnsiString, QString>> keyed;
    for (const QString& item : items)
        keyed.emplace_back(FoldedItem(item), item);
    // Compared as unsigned bytes, as the text functions compare.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
            [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    });
    items.clear();
    for (const auto& entry : keyed)
        items << entry.second;
    clear();
    addItems(items);
    // indexOf finds the first equal item, so among duplicates the first one becomes the shown
    // item.
    setCurrentIndex(selected ? static_cast<int>(items.indexOf(shown)) : -1);
}

int ListBox::ItemIndex(int n) const
{
    // Numbers below 1 give -1, and numbers past the end give the last item; with 3 items, 5 gives
    // index 2.
    if (n < 1 || count() == 0) return -1;
    return std::min(n, count()) - 1;
}

void ListBox::Action(ControlProperty action, const AnsiString& text)
{
    switch (action) {
    case ControlProperty::ListBoxClearing:
        clear();
        break;
    case ControlProperty::ListBoxNewItem:
        addItem(platform::toQString(text));
        SortItems();
        break;
    case ControlProperty::ListBoxItems:
        clear();
        addItems(platform::linesOf(text));
        setCurrentIndex(-1);
        SortItems();
        break;
    default:
        break;
    }
}

void ListBox::SetProperty(ControlProperty property, int value)
{
    switch (property) {
    case ControlProperty::ListBoxSelected:
        // Zero clears the selection, and a negative value or one past the end selects the last
        // item. With 3 items, -1 gives index 2 and 2 gives index 1.
        setCurrentIndex(value == 0 ? -1 : ItemIndex(value < 1 ? count() : value));
        break;
    case ControlProperty::ListBoxEnabled:
        setEnabled(value != 0);
        break;
    case ControlProperty::ListBoxHidden:
        setVisible(value == 0);
        break;
    case ControlProperty::ListBoxSorted:
        sorted = value != 0;
        SortItems();
        break;
    case ControlProperty::ListBoxItemDeletion:
        // A number below 1 deletes nothing, while a number past the end deletes the last item.
        if (ItemIndex(value) >= 0) removeItem(ItemIndex(value));
        break;
    case ControlProperty::ListBoxColour:
        SetBackColour(*this, palette.PaletteColor(value));
        break;
    default:
        break;
    }
}

int ListBox::Property(ControlProperty property) const
{
    switch (property) {
    case ControlProperty::ListBoxSelected:
        // Qt's -1 for no selection becomes 0.
        return currentIndex() + 1;
    case ControlProperty::ListBoxEnabled:
        return isEnabled();
    case ControlProperty::ListBoxHidden:
        return IsHidden(*this);
    case ControlProperty::ListBoxSorted:
        return sorted;
    case ControlProperty::ListBoxItemCount:
        return count();
    case ControlProperty::ListBoxColour:
        return palette.PaletteIndexOf(FromQColor(QComboBox::palette().color(QPalette::Base)));
    case ControlProperty::ListBoxLeft:
        return x();
    case ControlProperty::ListBoxTop:
        return y();
    case ControlProperty::ListBoxWidth:
        return width();
    case ControlProperty::ListBoxFocused:
        return hasFocus();
    default:
        return 0;
    }
}

AnsiString ListBox::Text(ControlProperty property, int n) const
{
    switch (property) {
    case ControlProperty::ListBoxShownText:
        return currentIndex() < 0 ? AnsiString() : platform::fromQString(currentText());
    case ControlProperty::ListBoxItems: {
        AnsiString all;
        for (int k = 0; k < count(); ++k)
            all += platform::fromQString(itemText(k)) + "\r\n";
        return all;
    }
    case ControlProperty::ListBoxItem:
        return ItemIndex(n) < 0 ? AnsiString() : platform::fromQString(itemText(ItemIndex(n)));
    case ControlProperty::ListBoxFont:
        return FontText(*this, palette);
    default:
        return {};
    }
}

// The height is the widget's own.
void ListBox::SetDimensions(int left, int top, int width, int)
{
    ReplaceDimensions(*this, left, top, width, -1);
}
