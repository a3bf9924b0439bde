#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class TViewDataForm;
}

namespace tessaline {

class TDBDictionary;
class TDBObjectFactory;
class TDataSetModel;
class TUniQuery;

//! The rows of a select statement in a read-only grid, fetched block by block as the user scrolls,
//! with the number of records where the database can count them. Main thread only.
class TViewDataForm : public QDialog {
    Q_OBJECT

public:
    explicit TViewDataForm(QWidget *parent = nullptr);
    ~TViewDataForm() override;

    //! Reads from the side's connection (not owned).
    void Bind(TDBObjectFactory *factory);
    //! Runs the statement and shows its first rows and count, without waiting.
    void OpenData(const QString &sql);
    //! OpenData, then shows the window modally and closes the query afterwards.
    void ShowData(const QString &sql);

private:
    Ui::TViewDataForm *ui;
    std::unique_ptr<TUniQuery> m_query;
    TDBDictionary *m_dictionary = nullptr;
    TDataSetModel *m_model;
};

} // namespace tessaline
