#pragma once

#include "wizard/UConvertControllers.h"
#include "wizard/UDataConvertView.h"
#include "wizard/UUIPackage.h"

#include <memory>

class QAbstractButton;
class QsciScintilla;

namespace tessaline {

class TQuerySourceOptions;

//! The query of a query source: "edtSql" and, when the page has them, "btnGetFields" and "btnRun".
class TSourceQueryUIPackage : public TPartUIPackage {
public:
    void Bind(QWidget *owner) override;

    QsciScintilla *edtSql = nullptr;
    QAbstractButton *btnGetFields = nullptr;
    QAbstractButton *btnRun = nullptr;
};

//! A query source: its query bundle, owned.
class TQuerySourceUIPackage : public TPartUIPackage {
public:
    TQuerySourceUIPackage();
    ~TQuerySourceUIPackage() override;

    void Bind(QWidget *owner) override;

    TSourceQueryUIPackage &Query() const { return *m_query; }

private:
    std::unique_ptr<TSourceQueryUIPackage> m_query;
};

//! The SQL editor, coloured for the source database. Editing the text alone tells nobody; "Show
//! Data" does.
class TSourceQueryView : public TDataConvertView {
public:
    explicit TSourceQueryView(TSourceQueryUIPackage &package);

    QString Sql() const;
    void SetSql(const QString &sql);
    bool Validate() override;

private:
    TSourceQueryUIPackage &m_package;
};

//! The query text of a query source.
class TSourceQueryController : public TDataConvertController {
protected:
    void InitUI() override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;

private:
    TSourceQueryView &View() const;
};

//! A query of the source database.
class TQuerySourceController : public TSourceSetController {
public:
    TQuerySourceController();

    void SetOptions(TDataConvertModel *options) override;

protected:
    void InitUIForSubControllers() override;

private:
    TSourceQueryController *m_query;
};

} // namespace tessaline
