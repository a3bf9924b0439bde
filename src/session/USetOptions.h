#pragma once

#include "engine/UConvertOptions.h"

#include <memory>

#include <QString>
#include <QStringList>

namespace tessaline {

class TConvertSessionObjectFactory;

//! The source side of a session as a set of items, with one current source item (owned) that
//! SelectItem points at each item in turn.
class TSourceSetOptions : public TDataConvertModel {
public:
    //! The current item is of the factory's "SourceOptions" class for the source type.
    TSourceSetOptions(const TConvertSessionObjectFactory &factory, const QString &sourceType);
    ~TSourceSetOptions() override;

    const QString &SourceType() const { return m_sourceType; }
    TSourceOptions &SourceOptions() const { return *m_sourceOptions; }

    virtual void SelectItem(int index) = 0;
    virtual int ItemCount() const = 0;
    virtual QString Describe() const = 0;
    //! The names of the items converted without errors, after a whole run.
    virtual void AfterConvertAll(const QStringList &succeededItems) {}

private:
    QString m_sourceType;
    std::unique_ptr<TSourceOptions> m_sourceOptions;
};

//! The destination side of a session as a set of items, with one current destination item (owned).
class TDestSetOptions : public TDataConvertModel {
public:
    //! The current item is of the factory's "DestOptions" class for the destination type.
    TDestSetOptions(const TConvertSessionObjectFactory &factory, const QString &destType);
    ~TDestSetOptions() override;

    const QString &DestType() const { return m_destType; }
    TDestOptions &DestOptions() const { return *m_destOptions; }

    //! Points the current item at the destination item of that name.
    virtual void SelectItem(const QString &name) = 0;
    virtual QString Describe() const = 0;

private:
    QString m_destType;
    std::unique_ptr<TDestOptions> m_destOptions;
};

//! A source side of exactly one item: the set is its item.
class T1ItemSourceSetOptions : public TSourceSetOptions {
public:
    using TSourceSetOptions::TSourceSetOptions;

    void SelectItem(int) override {}
    int ItemCount() const override { return 1; }
    //! The item's short description ("DB: ..., Table: ..." or the query).
    QString Describe() const override;

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;
    void AfterLoad() override;
    QString GetDescription() const override;
};

//! A destination side of exactly one item.
class T1ItemDestSetOptions : public TDestSetOptions {
public:
    using TDestSetOptions::TDestSetOptions;

    void SelectItem(const QString &) override {}
    QString Describe() const override;

    void SaveToFile(TMyIniFile &file, const QString &section) const override;
    void LoadFromFile(const TMyIniFile &file, const QString &section) override;
    TFileKeys FileKeys() const override;
    bool SameAs(const TDataConvertModel &other) const override;
    void AfterLoad() override;
    QString GetDescription() const override;
};

//! How a set of several source items is chosen ("SourceSetChoiceOptions" of a source type).
class TSourceSetChoiceOptions : public TDataConvertModel {
public:
    //! The chosen item names, in order.
    virtual QStringList ItemNames() const = 0;
    //! The name a new destination item of the source item gets.
    virtual QString DefaultDestName(const QString &sourceName) const { return sourceName; }
    virtual void AfterConvertAll(const QStringList &) {}
};

//! Where the items of a destination set live ("DestSetContainOptions" of a destination type).
class TDestSetContainOptions : public TDataConvertModel {};

//! The short description of a source or destination item, as its outputs show it.
QString ItemDescriptionOf(const TDataConvertModel &item);
//! The name of a source or destination item for batch lists; empty when it has none.
QString ItemNameOf(const TDataConvertModel &item);

} // namespace tessaline
