#include "wizard/USqlEditor.h"

#include "base/UException.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniProvider.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

namespace tessaline {

namespace {

//! SQL colouring after the script rules of the side's server: its script commands ("/" lines and
//! the client commands that go with them, or "GO" lines) are coloured only where its tools know
//! them, and backquoted names only where the server quotes names so.
class TSqlSyntaxLexer : public QsciLexerSQL {
public:
    TSqlSyntaxLexer(const TScriptRules &rules, QObject *parent) : QsciLexerSQL(parent), m_rules(rules) {
        setQuotedIdentifiers(rules.Lexer.BacktickNames);
        setFoldComments(true);
        QFont font(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        setDefaultFont(font);
        setFont(font);
    }

    const char *keywords(int set) const override {
        // Set 4 holds the client commands of scripts that end blocks with "/" lines.
        if (set == 4)
            return m_rules.SlashLines ? QsciLexerSQL::keywords(set) : nullptr;
        if (set == 5)
            return m_rules.GoLines ? "go" : nullptr;
        return QsciLexerSQL::keywords(set);
    }

private:
    TScriptRules m_rules;
};

QString MenuText(const char *text) {
    return QCoreApplication::translate("TSqlEditor", text);
}

} // namespace

void SetupSqlEditor(QsciScintilla *editor) {
    editor->setUtf8(true);
    editor->setEolMode(QsciScintilla::EolUnix);
    editor->setMarginLineNumbers(0, true);
    editor->setMarginWidth(0, QStringLiteral("0000"));
    // The horizontal scroll bar shows only for lines that are wider than the editor.
    editor->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
    editor->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, true);
    editor->setLexer(new TSqlSyntaxLexer(TScriptRules(), editor));
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *popup = new QMenu(editor);
    const struct {
        const char *name;
        QString text;
        QKeySequence key;
        void (QsciScintilla::*slot)();
    } items[] = {{"mniCut", MenuText("Cut"), QKeySequence::Cut, &QsciScintilla::cut},
                 {"mniCopy", MenuText("Copy"), QKeySequence::Copy, &QsciScintilla::copy},
                 {"mniPaste", MenuText("Paste"), QKeySequence::Paste, &QsciScintilla::paste},
                 {"mniUndo", MenuText("Undo"), QKeySequence::Undo, &QsciScintilla::undo},
                 {"mniSelectAll", MenuText("Select All"), QKeySequence::SelectAll, nullptr}};
    for (const auto &item : items) {
        QAction *action = popup->addAction(item.text);
        action->setObjectName(QLatin1String(item.name));
        action->setShortcut(item.key);
        if (item.slot)
            QObject::connect(action, &QAction::triggered, editor, item.slot);
        else
            QObject::connect(action, &QAction::triggered, editor, [editor] { editor->selectAll(true); });
    }
    QObject::connect(editor, &QWidget::customContextMenuRequested, editor,
                     [editor, popup](const QPoint &pos) { popup->popup(editor->mapToGlobal(pos)); });
}

void ColourSqlEditorFor(QsciScintilla *editor, TUniConnection *connection) {
    try {
        editor->setLexer(new TSqlSyntaxLexer(connection->Provider().ScriptRules(), editor));
    } catch (const Exception &) {
        // A connection without a known provider keeps the standard colouring.
    }
}

} // namespace tessaline
