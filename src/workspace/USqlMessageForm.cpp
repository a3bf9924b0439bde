/*
 * Sets up the statement message dialog. SetupSqlView turns its editor into a read-only,
 * word-wrapped SQL view whose lexer is parented to the editor. The two setters fill the message
 * label, coloured through its style sheet, and the statement.
 */
#include "workspace/USqlMessageForm.h"

#include "ui_USqlMessageForm.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

namespace tessaline {

void SetupSqlView(QsciScintilla *editor) {
    editor->setLexer(new QsciLexerSQL(editor));
    editor->setReadOnly(true);
    editor->setWrapMode(QsciScintilla::WrapWord);
    editor->setUtf8(true);
}

TSqlMessageForm::TSqlMessageForm(QWidget *parent) : QDialog(parent), ui(new Ui::TSqlMessageForm) {
    ui->setupUi(this);
    SetupSqlView(ui->edtSql);
}

TSqlMessageForm::~TSqlMessageForm() {
    delete ui;
}

void TSqlMessageForm::SetMessage(const QString &text, bool red) {
    ui->txtMessage->setText(text);
    // The style sheet sets the colour each time, so a red message does not stay red for the next
    // one.
    ui->txtMessage->setStyleSheet(red ? QStringLiteral("color: red") : QStringLiteral("color: black"));
}

void TSqlMessageForm::SetSql(const QString &sql) {
    ui->edtSql->setText(sql);
}

} // namespace tessaline
