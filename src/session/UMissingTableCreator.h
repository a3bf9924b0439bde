#pragma once

#include <memory>

#include <QString>

namespace tessaline {

class TCreateDestTableCommand;
class TNameValueList;
class TRunForeignKeys;

//! Creates the destination table of one item at a time when the target schema lacks it, through the
//! process-wide source and target sides. A table made from a source table gets its indexes only after
//! its rows are loaded (FinishCreatedTable), so that they are built once over the data, and its
//! identity counters are moved past the loaded keys then. Main thread only.
class TMissingTableCreator {
public:
    TMissingTableCreator();
    ~TMissingTableCreator();

    //! From the source table's description, with the foreign keys the run's keys give it (none
    //! without); returns the destination table's name as the target spells it (destTable itself when
    //! the table exists). A table that cannot be made throws Exception with its statement and the
    //! database's message.
    QString FromSourceTable(const QString &sourceSchema, const QString &sourceTable,
                            const QString &destSchema, const QString &destTable,
                            TRunForeignKeys *foreignKeys = nullptr);
    //! From the field kinds of the source's columns (name -> "ftInteger", ...), for a source without a
    //! description of its own (a query); the name is first made a table name of the target kind.
    QString FromFieldKinds(const QString &destSchema, const QString &destTable,
                           const TNameValueList &fieldKinds);
    //! The current item's table was created for it.
    bool Created() const { return m_created; }
    //! Runs the statements held back for the table created for the current item, once its rows are
    //! loaded: the identity counters move past the loaded keys, then the indexes are built. Throws
    //! Exception with every statement that failed.
    void FinishCreatedTable();

private:
    //! Forgets the previous item and gives the command of the target side.
    TCreateDestTableCommand &StartItem();

    std::unique_ptr<TCreateDestTableCommand> m_command;
    bool m_created = false;
    bool m_finishPending = false;
};

} // namespace tessaline
