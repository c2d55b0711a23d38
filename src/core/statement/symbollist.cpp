// Building the symbol list in one pass over the table, with a small open-addressing index.
#include "statement/symbollist.h"

int SymbolList::find(std::string_view s, uint32_t h) const
{
    // A default-built list has no slots, and the mask below would then be wrong, so it reports no
    // match.
    if (m_slots.empty())
        return 0;
    const size_t mask = m_slots.size() - 1;
    // The loop ends at the first empty slot, and there always is one, because add keeps the slots
    // at most half full.
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (slot.index == 0)
            return 0;
        // The stored hash is checked first, so most strings that don't match are rejected without
        // comparing their text.
        if (slot.hash == h && m_symbols[size_t(slot.index) - 1] == s)
            return slot.index;
    }
}

void SymbolList::grow()
{
    // Each slot keeps its hash, so entries are placed again without hashing any string twice.
    std::vector<Slot> slots(m_slots.empty() ? 32 : m_slots.size() * 2);
    const size_t mask = slots.size() - 1;
    for (const Slot &slot : m_slots) {
        if (slot.index == 0)
            continue;
        size_t i = slot.hash & mask;
        while (slots[i].index != 0)
            i = (i + 1) & mask;
        slots[i] = slot;
    }
    m_slots.swap(slots);
}

int SymbolList::add(std::string_view s, uint32_t h)
{
    // Growth comes before the insert: with 16 symbols in 32 slots, adding the 17th gives 34 > 32,
    // so the table doubles to 64.
    if ((m_symbols.size() + 1) * 2 > m_slots.size())
        grow();
    m_symbols.emplace_back(s);
    // Indices are 1-based so that 0 can mark an empty slot.
    const int index = int(m_symbols.size());
    const size_t mask = m_slots.size() - 1;
    size_t i = h & mask;
    while (m_slots[i].index != 0)
        i = (i + 1) & mask;
    m_slots[i] = {h, index};
    return index;
}

SymbolList SymbolList::BuildSymbolList(const StatementTable &table, const RowSelection &rows)
{
    SymbolList list;
    // grow is called up front so find and add always have slots to work with.
    list.grow();
    // Rows outside the selection, and the header row, keep index 0.
    list.m_rowIndex.resize(size_t(table.rowCount()));
    for (const int row : rows.of(table)) {
        const std::string_view symbol = table.cellUtf8(row, Column::Symbol);
        const uint32_t h = hash(symbol);
        int index = list.find(symbol, h);
        if (index == 0)
            index = list.add(symbol, h);
        list.m_rowIndex[size_t(row)] = index;
    }
    return list;
}

QString SymbolList::at(int i) const
{
    const std::string &s = m_symbols.at(size_t(i));
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QStringList SymbolList::toStringList() const
{
    QStringList names;
    names.reserve(count());
    for (int i = 0; i < count(); ++i)
        names.append(at(i));
    return names;
}

int SymbolList::SymbolIndex(const QString &symbol) const
{
    const QByteArray utf8 = symbol.toUtf8();
    return SymbolIndex(std::string_view(utf8.constData(), size_t(utf8.size())));
}
