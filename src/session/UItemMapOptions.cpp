#include "session/UItemMapOptions.h"

#include "session/USetOptions.h"

namespace tessaline {

int TItemMapOptions::ItemCount() const {
    return m_sourceSet ? m_sourceSet->ItemCount() : 0;
}

bool TItemMapOptions::SameAs(const TDataConvertModel &other) const {
    return typeid(*this) == typeid(other);
}

void TNTo1ItemMapOptions::SelectItem(int index) {
    SourceSet()->SelectItem(index);
    TDestOptions &dest = DestSet()->DestOptions();
    dest.SetIntoOne(true);
    dest.SetIsFirstItem(index == 0);
    dest.SetIsLastItem(index == ItemCount() - 1);
}

} // namespace tessaline
