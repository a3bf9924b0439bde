#pragma once

#include "wizard/UConvertControllers.h"
#include "wizard/UDataConvertView.h"
#include "wizard/UUIPackage.h"

#include <memory>

#include <QStringList>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;

namespace tessaline {

class TDBDictionary;
class TTableSourceOptions;

//! The source schema: "lblSourceSchema", "cbbSourceSchema", "chkShowViews".
class TSourceSchemaUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    QLabel *lblSourceSchema = nullptr;
    QComboBox *cbbSourceSchema = nullptr;
    QCheckBox *chkShowViews = nullptr;
};

//! The source table: "lblSourceTable", "cbbSourceTable" and, when the page has it,
//! "btnShowSourceTableData".
class TSourceTableUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    QLabel *lblSourceTable = nullptr;
    QComboBox *cbbSourceTable = nullptr;
    QAbstractButton *btnShowSourceTableData = nullptr;
};

//! A source table with its schema; the set type tells whether the page chooses the table.
class TTableSourceUIPackage : public TPartUIPackage {
public:
    TTableSourceUIPackage();
    ~TTableSourceUIPackage() override;

    void Bind(QWidget *owner) override;

    TSourceSchemaUIPackage &Schema() const { return *m_schema; }
    TSourceTableUIPackage &Table() const { return *m_table; }
    QString SetType = TSourceOptions::SetType1To1;

private:
    std::unique_ptr<TSourceSchemaUIPackage> m_schema;
    std::unique_ptr<TSourceTableUIPackage> m_table;
};

//! The schema drop-down and the "Show Views" box over the source dictionary.
class TSourceSchemaView : public TDataConvertView {
public:
    TSourceSchemaView(TSourceSchemaUIPackage &package, TDBDictionary &dictionary);

    //! Tells the user when the schema is not in the list.
    void SelectSchema(const QString &name);
    QString Schema() const;
    bool ShowViews() const;
    void SetShowViews(bool on);
    bool Validate() override;

private:
    TSourceSchemaUIPackage &m_package;
};

//! The table drop-down, listing the tables (and with "Show Views" the views) of one schema.
class TSourceTableView : public TDataConvertView {
public:
    TSourceTableView(TSourceTableUIPackage &package, TDBDictionary &dictionary);

    //! Both refill the list only when the value changes.
    void SetSchema(const QString &schema);
    const QString &Schema() const { return m_schema; }
    void SetShowViews(bool on);
    bool ShowViews() const { return m_showViews; }
    //! Tells the user when the table is not in the list.
    void SelectTable(const QString &name);
    QString TableName() const;
    bool Validate() override;

private:
    void FillTables();

    TSourceTableUIPackage &m_package;
    TDBDictionary &m_dictionary;
    QString m_schema;
    bool m_showViews = false;
};

//! The schema part of a table source.
class TSourceSchemaController : public TDataConvertController {
protected:
    void InitUI() override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;

private:
    TSourceSchemaView &View() const;
};

//! The table part of a table source.
class TSourceTableController : public TDataConvertController {
public:
    TSourceTableView &View() const;

protected:
    void InitUI() override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
};

//! A source table of the source database: its schema and its table.
class TTableSourceController : public TSourceSetController {
public:
    TTableSourceController();

    void SetOptions(TDataConvertModel *options) override;
    void SetSourceName(const QString &name) override;

protected:
    void InitUIForSubControllers() override;

private:
    TTableSourceOptions &SourceOptions() const;

    TSourceSchemaController *m_schema;
    TSourceTableController *m_table;
};

//! The dictionary of the source database; throws when no source side is published.
TDBDictionary &SourceDictionary();
//! The dictionary of the destination database; throws when no destination side is published.
TDBDictionary &DestDictionary();
//! The current schema of the dictionary, or its default schema when none is chosen.
QString StartSchema(TDBDictionary &dictionary);
//! Puts the items into the drop-down and selects the text again when it is still there; raises no
//! change of the drop-down.
void FillComboBox(QComboBox *combo, const QStringList &items, const QString &text);

} // namespace tessaline
