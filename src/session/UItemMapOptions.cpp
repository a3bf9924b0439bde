/*
 * Gives the base item map its defaults: the item count taken from the source set, no names, a
 * single group holding every item, and no way to hand items to another process. The 1-to-1 map
 * lets a table destination create its table from the source before each item and finish it
 * afterwards. The N-to-1 map selects each source item and marks the shared destination as first
 * and/or last.
 */
#include "session/UItemMapOptions.h"

#include "base/UException.h"
#include "session/UNItemSetOptions.h"
#include "session/USetOptions.h"
#include "session/UTableDestOptions.h"

#include <numeric>

namespace tessaline {

int TItemMapOptions::ItemCount() const {
    // With no source set there are zero items, so IndependentGroups returns one empty group.
    return m_sourceSet ? m_sourceSet->ItemCount() : 0;
}

bool TItemMapOptions::SameAs(const TDataConvertModel &other) const {
    // Only the dynamic types are compared, because the base map stores no fields.
    return typeid(*this) == typeid(other);
}

TItemNames TItemMapOptions::ItemNames(int) const {
    return {};
}

QString TItemMapOptions::ItemLabel(int index) const {
    const TItemNames names = ItemNames(index);
    // For example, names "A" and "B" give "A -> B"; a blank source name gives an empty label even
    // if the destination is named.
    return names.Source.isEmpty() ? QString() : ItemLabelOf(names.Source, names.Dest);
}

QString ItemLabelOf(const QString &sourceName, const QString &destName) {
    return sourceName + QStringLiteral(" -> ") + destName;
}

TItemNames TNTo1ItemMapOptions::ItemNames(int index) const {
    const auto *sourceSet = dynamic_cast<const TNItemSourceSetOptions *>(SourceSet());
    if (!sourceSet || !DestSet())
        return {};
    // QList::value returns an empty string for an index out of range, so an unknown item gets an
    // empty source name.
    return {sourceSet->ChoiceOptions().ItemNames().value(index), ItemNameOf(DestSet()->DestOptions())};
}

void T1To1ItemMapOptions::SelectItem(int) {
    if (!SourceSet() || !DestSet())
        return;
    // Only table destinations take part; any other destination is left untouched.
    if (auto *dest = dynamic_cast<TTableDestOptions *>(&DestSet()->DestOptions()))
        dest->CreateTableIfMissing(SourceSet()->SourceOptions());
}

void T1To1ItemMapOptions::AfterConvertOne(int) {
    if (!DestSet())
        return;
    if (auto *dest = dynamic_cast<TTableDestOptions *>(&DestSet()->DestOptions()))
        dest->FinishCreatedTable();
}

void TNTo1ItemMapOptions::SelectItem(int index) {
    SourceSet()->SelectItem(index);
    TDestOptions &dest = DestSet()->DestOptions();
    dest.SetIntoOne(true);
    dest.SetIsFirstItem(index == 0);
    // With three items, index 0 is first and index 2 is last; with a single item, both flags are
    // true.
    dest.SetIsLastItem(index == ItemCount() - 1);
}

QList<QList<int>> TItemMapOptions::IndependentGroups() const {
    QList<int> all(ItemCount());
    // Fills the list with 0 to ItemCount()-1 in order.
    std::iota(all.begin(), all.end(), 0);
    return {all};
}

int TItemMapOptions::PrepareRunPart(const QString &) {
    // Always throws, because the base map offers no run parts.
    throw Exception(QStringLiteral("The items of this session run in one process only"));
}

} // namespace tessaline
