#pragma once

#include "wizard/UConvertControllers.h"
#include "wizard/UDataConvertView.h"
#include "wizard/UUIPackage.h"

#include <memory>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QLabel;

namespace tessaline {

class TDBDictionary;
class TDestTableCreator;
class TTableDestOptions;

//! The destination schema: "lblDestSchema", "cbbDestSchema" and, when the page has it, "grdTableList".
class TDestSchemaUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    QLabel *lblDestSchema = nullptr;
    QComboBox *cbbDestSchema = nullptr;
    QAbstractItemView *grdTableList = nullptr;
};

//! The destination table: "cbbDestTable", "btnNewTable", "btnRefreshTables", "cbbLoadType",
//! "lblUpdateKey", "cbbUpdateKey" and, when the page has them, "btnShowTableData" and
//! "btnShowTableCount".
class TDestTableUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    QComboBox *cbbDestTable = nullptr;
    QAbstractButton *btnNewTable = nullptr;
    QAbstractButton *btnRefreshTables = nullptr;
    QComboBox *cbbLoadType = nullptr;
    QLabel *lblUpdateKey = nullptr;
    QComboBox *cbbUpdateKey = nullptr;
    QAbstractButton *btnShowTableData = nullptr;
    QAbstractButton *btnShowTableCount = nullptr;
};

//! A destination table with its schema, both owned.
class TTableDestUIPackage : public TPartUIPackage {
public:
    TTableDestUIPackage();
    ~TTableDestUIPackage() override;

    void Bind(QWidget *owner) override;

    TDestSchemaUIPackage &Schema() const { return *m_schema; }
    TDestTableUIPackage &Table() const { return *m_table; }

private:
    std::unique_ptr<TDestSchemaUIPackage> m_schema;
    std::unique_ptr<TDestTableUIPackage> m_table;
};

//! The schema drop-down over the destination dictionary.
class TDestSchemaView : public TDataConvertView {
public:
    TDestSchemaView(TDestSchemaUIPackage &package, TDBDictionary &dictionary);

    //! The first schema when the name is not in the list.
    void SelectSchema(const QString &name);
    QString Schema() const;

private:
    //! The tables of the chosen schema, when the page lists them.
    void FillTableList();

    TDestSchemaUIPackage &m_package;
    TDBDictionary &m_dictionary;
};

//! The destination table with its load type and update key, the new-table and refresh buttons and
//! the buttons that show the table's rows and their count.
class TDestTableView : public TDataConvertView {
public:
    TDestTableView(TDestTableUIPackage &package, TDBDictionary &dictionary);
    ~TDestTableView() override;

    //! The source the create-table dialog starts from (not owned).
    void SetSourceOptions(TSourceOptions *source) { m_source = source; }
    //! Refills the tables when the schema changes, keeping the table when the new schema has it.
    void SetSchema(const QString &schema);
    const QString &Schema() const { return m_schema; }
    //! Also refills the update keys.
    void SelectTable(const QString &name);
    QString TableName() const;
    void SelectLoadType(const QString &loadType);
    QString LoadType() const;
    void SelectUpdateKey(const QString &key);
    QString UpdateKey() const;
    //! Chooses the source item's table when the schema has one of its name.
    void ProposeTable(const QString &name);
    bool Validate() override;

private:
    void FillTables();
    void FillUpdateKeys();
    void ShowUpdateKey();
    void NewTable();
    void RefreshTables();
    void ShowTableData(const QString &sql);

    TDestTableUIPackage &m_package;
    TDBDictionary &m_dictionary;
    std::unique_ptr<TDestTableCreator> m_creator;
    TSourceOptions *m_source = nullptr;
    QString m_schema;
};

//! The schema part of a destination table.
class TDestSchemaController : public TDataConvertController {
protected:
    void InitUI() override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;

private:
    TDestSchemaView &View() const;
};

//! The table part of a destination table.
class TDestTableController : public TDataConvertController {
public:
    TDestTableView &View() const;

protected:
    void InitUI() override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;
};

//! A destination table of the target database.
class TTableDestController : public TDestSetController {
public:
    TTableDestController();

    void SetOptions(TDataConvertModel *options) override;
    //! The item's source options (the set's current item) for the create-table dialog.
    void SetSourceOptions(TSourceOptions *source);
    void SourceChanged() override;
    void ViewDest() override;

protected:
    void InitUIForSubControllers() override;

private:
    TTableDestOptions &DestOptions() const;

    TDestSchemaController *m_schema;
    TDestTableController *m_table;
    TSourceOptions *m_source = nullptr;
};

//! The destination side of a session with one item: its item's controller gets the whole bundle.
class T1ItemDestSetController : public TDestSetController {
public:
    //! The item's controller, owned.
    explicit T1ItemDestSetController(std::unique_ptr<TTableDestController> item);

    void SetOptions(TDataConvertModel *options) override;
    void SetSourceSetOptions(TSourceSetOptions *options) override;
    void SourceChanged() override;
    void ViewDest() override;

protected:
    void InitUIForSubControllers() override;

private:
    TTableDestController *m_item;
};

} // namespace tessaline
