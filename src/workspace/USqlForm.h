#pragma once

#include <memory>

#include <QString>
#include <QWidget>

namespace Ui {
class TSqlForm;
}

class QLabel;

namespace tessaline {

class Exception;
class TDataSetModel;
class TDBObjectFactory;
class TDefinedValuesParser;
class TSqlMruList;
class TTextViewerForm;
class TUniQuery;
class TUniScript;

//! Runs statements and scripts against one database side: the editor's selection or whole text, its
//! DEFINE variables substituted and its macros asked for; a result shows in an editable grid whose
//! edits wait until they are posted, anything else as messages with the rows affected. Runs block
//! the window; a script lets pending messages through every 1000 affected rows. Main thread only.
class TSqlForm : public QWidget {
    Q_OBJECT

public:
    explicit TSqlForm(QWidget *parent = nullptr);
    ~TSqlForm() override;

    //! Uses the side's connection (the factory is not owned and outlives the window).
    void Bind(TDBObjectFactory *factory);
    void SetSqlText(const QString &text);
    //! Loads the editor from the file and records it as recently used.
    void LoadSqlFile(const QString &fileName);
    //! Runs the editor's selection, or its whole text when nothing is selected.
    void Run();
    //! Makes the window a top-level one of its own, runs the editor's statement and shows the
    //! window modally until it is closed.
    void ShowStandalone();

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    //! The statement text of a run: the selection, or the whole text when there is none.
    QString StatementText() const;
    //! Runs the text; true when it ended with a result set in the grid.
    bool Execute(const QString &text, int firstLine);
    //! Runs the text as a script; true when a statement left a result.
    bool ExecuteScript(int firstLine);
    bool OpenQuery(const QString &text, int firstLine);
    //! Shows an error in red with the line of the editor it stands at, and puts the cursor there.
    void ShowError(const QString &message, const QString &statement, int line);
    void SetInfo(const QString &text, bool error);
    void AddInfo(const QString &line);
    void ShowGrid(bool grid);
    void SetStatus(const QString &text);
    void Reconnect();

    void OpenSqlFile();
    void SaveSqlFile();
    void FillRecentMenu();
    void ApplyUpdates();
    void CellClicked(const QModelIndex &index);
    void MoveRecord(int step);
    void SetupEditor();

    Ui::TSqlForm *ui;
    QLabel *m_statusPanel;
    TDBObjectFactory *m_factory = nullptr;
    std::unique_ptr<TUniQuery> m_query;
    std::unique_ptr<TUniScript> m_script;
    std::unique_ptr<TDefinedValuesParser> m_definedValues;
    std::unique_ptr<TSqlMruList> m_mruList;
    TTextViewerForm *m_textViewer;
    TDataSetModel *m_model;
    qint64 m_affectedRows = 0;
    qint64 m_elapsed = 0;
};

} // namespace tessaline
