/*
 * Wraps a single source or destination options object as a set. The base constructors create that
 * object through the session object factory by type name. The one-item classes pass describing,
 * saving, loading, file keys, comparison, after-load handling and descriptions straight to it.
 * ItemDescriptionOf and ItemNameOf use the TNamedItem interface when the options implement it,
 * else the general description or an empty name.
 */
#include "session/USetOptions.h"

#include "session/UConvertSessionObjectFactory.h"
#include "session/UDBSubOptions.h"

namespace tessaline {

QString ItemDescriptionOf(const TDataConvertModel &item) {
    // The cross cast works for options that inherit TNamedItem beside their model base, as
    // TQuerySourceOptions does, and gives null for the others.
    const auto *named = dynamic_cast<const TNamedItem *>(&item);
    return named ? named->GetItemDescription() : item.GetDescription();
}

QString ItemNameOf(const TDataConvertModel &item) {
    const auto *named = dynamic_cast<const TNamedItem *>(&item);
    return named ? named->GetItemName() : QString();
}

// The options are made from the factory by type name during construction, and the set keeps the
// type name beside them.
TSourceSetOptions::TSourceSetOptions(const TConvertSessionObjectFactory &factory, const QString &sourceType)
    : m_sourceType(sourceType), m_sourceOptions(factory.NewSourceOptions(sourceType)) {}

TSourceSetOptions::~TSourceSetOptions() = default;

TDestSetOptions::TDestSetOptions(const TConvertSessionObjectFactory &factory, const QString &destType)
    : m_destType(destType), m_destOptions(factory.NewDestOptions(destType)) {}

TDestSetOptions::~TDestSetOptions() = default;

// ---- T1ItemSourceSetOptions

QString T1ItemSourceSetOptions::Describe() const {
    // Describe uses the item description, which can differ from GetDescription: a query source
    // gives its shortened query here and its full description with field types there.
    return ItemDescriptionOf(SourceOptions());
}

void T1ItemSourceSetOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    SourceOptions().SaveToFile(file, section);
}

void T1ItemSourceSetOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    SourceOptions().LoadFromFile(file, section);
}

TFileKeys T1ItemSourceSetOptions::FileKeys() const {
    return SourceOptions().FileKeys();
}

bool T1ItemSourceSetOptions::SameAs(const TDataConvertModel &other) const {
    // Only another one-item source set can be equal, and then its wrapped options decide.
    const auto *o = dynamic_cast<const T1ItemSourceSetOptions *>(&other);
    return o && SourceOptions().SameAs(o->SourceOptions());
}

void T1ItemSourceSetOptions::AfterLoad() {
    SourceOptions().AfterLoad();
}

QString T1ItemSourceSetOptions::GetDescription() const {
    return SourceOptions().GetDescription();
}

// ---- T1ItemDestSetOptions

QString T1ItemDestSetOptions::Describe() const {
    return ItemDescriptionOf(DestOptions());
}

void T1ItemDestSetOptions::SaveToFile(TMyIniFile &file, const QString &section) const {
    DestOptions().SaveToFile(file, section);
}

void T1ItemDestSetOptions::LoadFromFile(const TMyIniFile &file, const QString &section) {
    DestOptions().LoadFromFile(file, section);
}

TFileKeys T1ItemDestSetOptions::FileKeys() const {
    return DestOptions().FileKeys();
}

bool T1ItemDestSetOptions::SameAs(const TDataConvertModel &other) const {
    // As for sources, only another one-item destination set can be equal, and the wrapped options
    // decide.
    const auto *o = dynamic_cast<const T1ItemDestSetOptions *>(&other);
    return o && DestOptions().SameAs(o->DestOptions());
}

void T1ItemDestSetOptions::AfterLoad() {
    DestOptions().AfterLoad();
}

QString T1ItemDestSetOptions::GetDescription() const {
    return DestOptions().GetDescription();
}

} // namespace tessaline
