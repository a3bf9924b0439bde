#pragma once

#include <QDialog>

class QsciScintilla;

namespace Ui {
class TSqlMessageForm;
}

namespace tessaline {

//! A message about a statement, with the statement beside it in a read-only SQL editor. Main
//! thread only.
class TSqlMessageForm : public QDialog {
    Q_OBJECT

public:
    explicit TSqlMessageForm(QWidget *parent = nullptr);
    ~TSqlMessageForm() override;

    //! The message in black, or in red for a fault.
    void SetMessage(const QString &text, bool red = false);
    void SetSql(const QString &sql);

private:
    Ui::TSqlMessageForm *ui;
};

//! Makes the editor a read-only SQL view with SQL colouring; the lexer belongs to the editor.
void SetupSqlView(QsciScintilla *editor);

} // namespace tessaline
