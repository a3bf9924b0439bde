#include "session/UItemMapOptions.h"

#include "session/UNItemSetOptions.h"
#include "session/USetOptions.h"

namespace tessaline {

int TItemMapOptions::ItemCount() const {
    return m_sourceSet ? m_sourceSet->ItemCount() : 0;
}

bool TItemMapOptions::SameAs(const TDataConvertModel &other) const {
    return typeid(*this) == typeid(other);
}

QString TItemMapOptions::ItemLabel(int) const {
    return QString();
}

QString ItemLabelOf(const QString &sourceName, const QString &destName) {
    return sourceName + QStringLiteral(" -> ") + destName;
}

QString TNTo1ItemMapOptions::ItemLabel(int index) const {
    const auto *sourceSet = dynamic_cast<const TNItemSourceSetOptions *>(SourceSet());
    if (!sourceSet || !DestSet())
        return QString();
    return ItemLabelOf(sourceSet->ChoiceOptions().ItemNames().value(index),
                       ItemNameOf(DestSet()->DestOptions()));
}

void TNTo1ItemMapOptions::SelectItem(int index) {
    SourceSet()->SelectItem(index);
    TDestOptions &dest = DestSet()->DestOptions();
    dest.SetIntoOne(true);
    dest.SetIsFirstItem(index == 0);
    dest.SetIsLastItem(index == ItemCount() - 1);
}

} // namespace tessaline
