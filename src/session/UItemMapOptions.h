#pragma once

#include "engine/UConvertOptions.h"

#include <QList>
#include <QString>

namespace tessaline {

class TDestSetOptions;
class TSourceSetOptions;

//! A line a session has for the run's log before its first item. A warning tells of something the
//! run cannot do as the session asks.
struct TRunNote {
    QString Text;
    bool Warning = false;
};

//! The source and destination names of one item of a session.
struct TItemNames {
    QString Source;
    QString Dest;
};

//! Pairs the items of a session's source set with those of its destination set (neither owned) and
//! points both at one pair before each item is converted.
class TItemMapOptions : public TDataConvertModel {
public:
    void SetSourceSet(TSourceSetOptions *sourceSet) { m_sourceSet = sourceSet; }
    TSourceSetOptions *SourceSet() const { return m_sourceSet; }
    void SetDestSet(TDestSetOptions *destSet) { m_destSet = destSet; }
    TDestSetOptions *DestSet() const { return m_destSet; }

    //! The source set's count.
    virtual int ItemCount() const;
    virtual void SelectItem(int index) {}
    //! The names of item index, known before the item is selected (so that the messages of an item
    //! that cannot even be selected name it, and a window can list the items); empty when none.
    virtual TItemNames ItemNames(int index) const;
    //! "source -> destination" of item index; empty when it has no source name.
    QString ItemLabel(int index) const;
    //! Finishes item index after its rows are loaded.
    virtual void AfterConvertOne(int index) {}
    //! Prepares a run of every item, which may choose the order the items run in; returns the lines
    //! for the run's log. Nothing here.
    virtual QList<TRunNote> BeforeConvertAll() { return {}; }
    //! Forgets what BeforeConvertAll prepared.
    virtual void AfterConvertAll() {}
    //! After BeforeConvertAll: the items of the run (places of its order) in groups that may run
    //! alongside each other, each group in the run's order and the groups by their first item. Items
    //! that depend on each other are in one group. Here one group of every item.
    virtual QList<QList<int>> IndependentGroups() const;
    //! What another process needs to run these items (places of the run's order) as this run
    //! would, for PrepareRunPart; empty where the map cannot hand items over (here).
    virtual QString RunPart(const QList<int> &places) const { return {}; }
    //! In place of BeforeConvertAll, in a process that runs part of another process's run: the part's
    //! items become the places 0 to n-1 of the run's order, in the part's order. Returns n; throws
    //! Exception for a part this map cannot run.
    virtual int PrepareRunPart(const QString &part);

    //! Stores nothing.
    void SaveToFile(TMyIniFile &, const QString &) const override {}
    void LoadFromFile(const TMyIniFile &, const QString &) override {}
    //! Equal to any map of the same class.
    bool SameAs(const TDataConvertModel &other) const override;

private:
    TSourceSetOptions *m_sourceSet = nullptr;
    TDestSetOptions *m_destSet = nullptr;
};

//! "source -> destination", the label of an item in a session's messages.
QString ItemLabelOf(const QString &sourceName, const QString &destName);

//! One source item into one destination item: nothing to pair, but a destination that asks for a new
//! table gets it from its source before the item prepares, and its indexes after the rows.
class T1To1ItemMapOptions : public TItemMapOptions {
public:
    void SelectItem(int index) override;
    void AfterConvertOne(int index) override;
};

//! Several source items into one destination: the destination is prepared for the first item and
//! its writer serves every later one.
class TNTo1ItemMapOptions : public TItemMapOptions {
public:
    void SelectItem(int index) override;
    TItemNames ItemNames(int index) const override;
};

} // namespace tessaline
