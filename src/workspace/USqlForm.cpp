#include "workspace/USqlForm.h"

#include "base/UException.h"
#include "base/UTextFiles.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/UDefinedValuesParser.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniQuery.h"
#include "db/access/UUniScript.h"
#include "log/UInteraction.h"
#include "log/ULog.h"
#include "ui_USqlForm.h"
#include "wizard/UFileChooser.h"
#include "wizard/USqlEditor.h"
#include "workspace/UDataSetModel.h"
#include "workspace/USqlMruList.h"
#include "workspace/UTextViewerForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <Qsci/qsciscintilla.h>

namespace tessaline {

namespace {

// Milliseconds as locale-formatted seconds, e.g. 1500 gives "1.5" in a locale that uses a decimal
// point.
QString Seconds(qint64 milliseconds) {
    return QLocale().toString(double(milliseconds) / 1000.0, 'g', 15);
}

// Each character becomes its Latin-1 byte in upper-case hex, e.g. "AB" gives "4142".
QString Hexadecimal(const QString &bytes) {
    return QString::fromLatin1(bytes.toLatin1().toHex().toUpper());
}

// The line of the text's first character that is no blank, counted from 0.
int FirstTextLine(const QString &text) {
    // Only leading whitespace is walked. For example, "\n\n  select" gives 2, and text that is all
    // blank gives its count of newlines.
    int line = 0;
    for (const QChar c : text) {
        if (!c.isSpace())
            break;
        if (c == u'\n')
            ++line;
    }
    return line;
}

const QString SqlFilter = QStringLiteral("Sql file (*.sql)");

//! The marker of the line a run failed at.
constexpr int ErrorMarker = 1;

} // namespace

TSqlForm::TSqlForm(QWidget *parent)
    : QWidget(parent), ui(new Ui::TSqlForm), m_statusPanel(new QLabel(this)),
      m_mruList(std::make_unique<TSqlMruList>()), m_textViewer(new TTextViewerForm(this)),
      m_model(new TDataSetModel(this)) {
    ui->setupUi(this);
    m_statusPanel->setObjectName(QStringLiteral("SqlStatusPanel"));
    ui->SqlStatusBar->addWidget(m_statusPanel, 1);
    ui->SqlGrid->setModel(m_model);
    ui->splSql->setStretchFactor(0, 2);
    ui->splSql->setStretchFactor(1, 3);
    // The info pane shows until a run leaves a result.
    ShowGrid(false);

    // F8 and F5 both run. WidgetWithChildrenShortcut limits the shortcuts to focus inside this
    // form, so several open forms do not clash.
    ui->actRun->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F5)});
    ui->actRun->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ui->actLoad->setShortcut(QKeySequence::Open);
    ui->actLoad->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ui->actSave->setShortcut(QKeySequence::Save);
    ui->actSave->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QStyle *look = style();
    ui->actLoad->setIcon(look->standardIcon(QStyle::SP_DialogOpenButton));
    ui->actSave->setIcon(look->standardIcon(QStyle::SP_DialogSaveButton));
    ui->actClear->setIcon(look->standardIcon(QStyle::SP_DialogResetButton));
    ui->actRun->setIcon(look->standardIcon(QStyle::SP_MediaPlay));
    ui->actWrap->setIcon(look->standardIcon(QStyle::SP_ArrowForward));
    // Adding the actions to the form is what makes their shortcuts live.
    addActions({ui->actLoad, ui->actSave, ui->actClear, ui->actRun, ui->actWrap});
    ui->tbLoad->setDefaultAction(ui->actLoad);
    ui->tbSave->setDefaultAction(ui->actSave);
    ui->tbClear->setDefaultAction(ui->actClear);
    ui->tbRun->setDefaultAction(ui->actRun);
    ui->btnWrap->setDefaultAction(ui->actWrap);
    // The open button's drop-down lists the files used last.
    auto *recent = new QMenu(ui->tbLoad);
    recent->setObjectName(QStringLiteral("mnuRecentSql"));
    ui->tbLoad->setMenu(recent);
    ui->tbLoad->setPopupMode(QToolButton::MenuButtonPopup);
    // The menu is rebuilt each time it opens, so it shows the list as it stands then.
    connect(recent, &QMenu::aboutToShow, this, &TSqlForm::FillRecentMenu);

    connect(ui->actLoad, &QAction::triggered, this, &TSqlForm::OpenSqlFile);
    connect(ui->actSave, &QAction::triggered, this, &TSqlForm::SaveSqlFile);
    connect(ui->actClear, &QAction::triggered, ui->edtSql, &QsciScintilla::clear);
    connect(ui->actRun, &QAction::triggered, this, &TSqlForm::Run);
    connect(ui->actWrap, &QAction::toggled, this, [this](bool on) {
        ui->edtSql->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    });

    const struct {
        QToolButton *button;
        QStyle::StandardPixmap icon;
    } navigator[] = {
        {ui->nbFirst, QStyle::SP_MediaSkipBackward}, {ui->nbPrior, QStyle::SP_MediaSeekBackward},
        {ui->nbNext, QStyle::SP_MediaSeekForward},   {ui->nbLast, QStyle::SP_MediaSkipForward},
        {ui->nbPost, QStyle::SP_DialogApplyButton},  {ui->nbCancel, QStyle::SP_DialogCancelButton}};
    for (const auto &button : navigator)
        button.button->setIcon(look->standardIcon(button.icon));
    // A step of -1 - rowCount always clamps to row 0, e.g. 5 rows at row 3 gives 3 - 6 = -3, which
    // becomes 0.
    connect(ui->nbFirst, &QToolButton::clicked, this, [this] { MoveRecord(-1 - m_model->rowCount()); });
    connect(ui->nbPrior, &QToolButton::clicked, this, [this] { MoveRecord(-1); });
    connect(ui->nbNext, &QToolButton::clicked, this, [this] { MoveRecord(1); });
    connect(ui->nbLast, &QToolButton::clicked, this, [this] {
        // All blocks are fetched first, so the move lands on the result's last row and not just
        // the last fetched one.
        m_model->FetchAll();
        MoveRecord(m_model->rowCount());
    });
    connect(ui->nbPost, &QToolButton::clicked, this, &TSqlForm::ApplyUpdates);
    connect(ui->nbCancel, &QToolButton::clicked, this, [this] {
        // The open cell editor is dropped first, so its value is not written back after the
        // updates are cancelled.
        ui->SqlGrid->CancelEditor();
        m_model->CancelUpdates();
    });
    auto updatesChanged = [this](bool pending) {
        ui->nbPost->setEnabled(pending);
        ui->nbCancel->setEnabled(pending);
    };
    connect(m_model, &TDataSetModel::UpdatesChanged, this, updatesChanged);
    // Post and Cancel start disabled until the model reports pending edits.
    updatesChanged(false);
    connect(ui->SqlGrid, &QAbstractItemView::clicked, this, &TSqlForm::CellClicked);

    SetupEditor();
}

TSqlForm::~TSqlForm() {
    // The grid reads the query's result: it goes first.
    m_model->Detach();
    if (m_query)
        m_query->Close();
    delete ui;
}

void TSqlForm::SetupEditor() {
    QsciScintilla *editor = ui->edtSql;
    SetupSqlEditor(editor);
    // A Background marker colours the whole line.
    editor->markerDefine(QsciScintilla::Background, ErrorMarker);
    editor->setMarkerBackgroundColor(QColor(255, 220, 220), ErrorMarker);
}

void TSqlForm::Bind(TDBObjectFactory *factory) {
    m_factory = factory;
    TUniConnection *connection = factory->GetConnection();
    // The old query is destroyed by the assignment below, so the grid lets go of it first.
    m_model->Detach();
    m_query = std::make_unique<TUniQuery>(connection);
    m_script = std::make_unique<TUniScript>(connection);
    m_script->SetDataSet(m_query.get());
    m_definedValues = std::make_unique<TDefinedValuesParser>(*m_script);
    // Rows come a block at a time as the grid asks for them; free SQL text goes to the server as it
    // is, ":name" included.
    m_query->SetSpecificOption(QStringLiteral("FetchAll"), QStringLiteral("False"));
    m_query->SetFetchRows(TDataSetModel::BlockRows);
    m_query->SetParamCheck(false);
    m_query->SetTrimFixedChar(false);
    ColourSqlEditorFor(ui->edtSql, connection);
}

void TSqlForm::SetSqlText(const QString &text) {
    ui->edtSql->setText(text);
}

void TSqlForm::LoadSqlFile(const QString &fileName) {
    QString text = ReadTextFile(fileName);
    // Lines are kept with LF only in the editor; SaveSqlFile writes CR LF again.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    SetSqlText(text);
    m_mruList->AddFile(fileName);
}

void TSqlForm::ShowStandalone() {
    setParent(nullptr, Qt::Window);
    resize(624, 442);
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Runs before the window shows; without a bound factory Run returns at once.
    Run();
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &TSqlForm::Closed, &loop, &QEventLoop::quit);
    show();
    // The local loop returns when Closed is emitted, so this call blocks until the window closes.
    loop.exec();
}

void TSqlForm::closeEvent(QCloseEvent *event) {
    m_model->Detach();
    if (m_query)
        m_query->Close();
    QWidget::closeEvent(event);
    // Closed is emitted only for a close that was accepted.
    if (event->isAccepted())
        emit Closed();
}

QString TSqlForm::StatementText() const {
    return ui->edtSql->hasSelectedText() ? ui->edtSql->selectedText() : ui->edtSql->text();
}

void TSqlForm::Run() {
    // Before Bind there is no query or script to run with.
    if (!m_factory)
        return;
    m_affectedRows = 0;
    m_elapsed = 0;
    QElapsedTimer clock;
    clock.start();
    SetStatus(QString());
    SetInfo(tr("Executing..."), false);
    ui->edtSql->markerDeleteAll(ErrorMarker);
    const QString text = StatementText();
    int firstLine = 0;
    if (ui->edtSql->hasSelectedText()) {
        int lineTo = 0;
        int indexFrom = 0;
        int indexTo = 0;
        // With a selection, firstLine becomes the selection's starting line (counted from 0), so
        // reported lines match the editor; the whole text starts at 0.
        ui->edtSql->getSelection(&firstLine, &indexFrom, &lineTo, &indexTo);
    }
    // The dictionary decides from the text whether a record count is asked for.
    m_query->SetQueryRecCount(m_factory->GetDictionary()->CanUseRecordCount(text));

    const bool resultSet = Execute(text, firstLine);

    // The first line of the info pane, the "Executing..." set above, is removed together with its
    // line break, and the run's messages stay.
    QTextCursor first(ui->memInfo->document()->firstBlock());
    first.select(QTextCursor::BlockUnderCursor);
    first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    first.removeSelectedText();
    if (resultSet) {
        ShowGrid(true);
        ui->SqlGrid->resizeColumnsToContents();
        ui->SqlGrid->LimitColumnWidths(200);
        QString status;
        // Counting may throw; the catch turns counting off and the status then shows only the
        // time, e.g. "12 record(s)  0.25 second(s)" becomes "0.25 second(s)".
        if (m_query->QueryRecCount()) {
            try {
                status = QString::number(m_query->RecordCount()) + QStringLiteral(" record(s)  ");
            } catch (const Exception &) {
                // A result whose rows cannot be counted shows none.
                m_query->SetQueryRecCount(false);
            }
        }
        SetStatus(status + Seconds(clock.elapsed()) + QStringLiteral(" second(s)"));
    } else {
        m_elapsed = clock.elapsed();
        ShowGrid(false);
        AddInfo(QString::number(m_affectedRows) + QStringLiteral(" Affected"));
        AddInfo(Seconds(m_elapsed) + QStringLiteral(" seconds. "));
    }
}

bool TSqlForm::Execute(const QString &text, int firstLine) {
    // The script holds the raw text first because the DEFINE handling below reads and rewrites it.
    m_script->SetSQL(text);
    TLog::Global().Debug(text);
    ui->edtSql->viewport()->setCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([this] { ui->edtSql->viewport()->setCursor(Qt::IBeamCursor); });
    // Keeps the pane's text but turns it back to black.
    SetInfo(ui->memInfo->toPlainText(), false);
    ShowGrid(false);
    m_model->Detach();
    m_query->Close();

    m_definedValues->CollectDefines();
    // The defines are collected and then applied to the script's SQL before the DEFINE lines are
    // stripped.
    m_definedValues->ApplyDefines();
    // DEFINE lines are the client's; the server sees the rest, each statement on its own line.
    m_script->SetSQL(TDefinedValuesParser::WithoutDefineCommands(m_script->SQL()));
    // Earlier macro values are cleared, so every macro in this text is asked for again.
    m_script->ClearMacros();
    for (const QString &name : m_script->MacroNames())
        m_script->SetMacroValue(name, TDefinedValuesParser::AskValue(name));

    // The lowered text picks the path. "  SELECT ..." opens as a query, while text starting with
    // anything else, such as "with", runs as a script.
    const QString lowered = m_script->SQL().trimmed().toLower();
    if (!lowered.startsWith(QLatin1String("select")) && !lowered.startsWith(QLatin1String("pragma")))
        return ExecuteScript(firstLine);
    const QString sql = m_script->ExpandMacros(m_script->SQL());
    if (lowered.startsWith(QLatin1String("pragma")) || lowered.contains(QLatin1String(" pivot")))
        m_query->SetQueryRecCount(false);
    return OpenQuery(sql, firstLine + FirstTextLine(sql));
}

bool TSqlForm::OpenQuery(const QString &sql, int line) {
    m_query->SetSQL(sql);
    try {
        m_query->Execute();
    } catch (const Exception &e) {
        const QString message = e.Message();
        // On this message the query is executed once more. A second failure is not caught in this
        // method.
        if (message.trimmed() == QLatin1String("Invalid expression")) {
            m_query->Execute();
        } else if (m_query->QueryRecCount() &&
                   (message.startsWith(QLatin1String("23")) ||
                    message.startsWith(QLatin1String("Cannot access field 'count(*)' as type Integer")))) {
            // Counting is turned off before the retry, so the recursion runs at most once.
            m_query->SetQueryRecCount(false);
            return OpenQuery(sql, line);
        } else {
            // The line goes out counted from 1; ShowError subtracts 1 again for the editor.
            ShowError(message, sql.trimmed(), line + 1);
            return false;
        }
    }
    // An active query has a result set; otherwise the statement only changed rows.
    if (m_query->Active()) {
        m_model->Attach(m_query.get(), sql, m_factory->GetDictionary());
        return true;
    }
    if (m_query->RowsAffected() > 0)
        AddInfo(QString::number(m_query->RowsAffected()) + QStringLiteral(" Affected"));
    return false;
}

bool TSqlForm::ExecuteScript(int firstLine) {
    bool failed = false;
    // The handler takes failed and firstLine by reference. It is only valid during this call,
    // which is why the guard below removes it.
    m_script->SetOnError(
        [&](TUniScript &script, const Exception &error, const QString &statement, TErrorAction &action) {
            const TScriptStatement *current = script.CurrentStatement();
            ShowError(error.Message(), statement, firstLine + (current ? current->Line : 1));
            // The script stops at its first failing statement.
            action = TErrorAction::Abort;
            failed = true;
        });
    m_script->SetAfterExecute([this](TUniScript &, const QString &, qint64 rows) {
        if (rows <= 0)
            return;
        m_affectedRows += rows;
        // Progress shows each time the running total lands on a multiple of 1000. For example,
        // batches of 300 rows give 300, 600, 900 and so on, and the first one shown is 3000.
        if (m_affectedRows % 1000 == 0) {
            SetInfo(tr("Executing... ") + QString::number(m_affectedRows) + tr(" Affected"), false);
            ProcessMessages();
        }
    });
    {
        // The handlers see this run's locals.
        const auto forget = qScopeGuard([this] {
            m_script->SetOnError(nullptr);
            m_script->SetAfterExecute(nullptr);
        });
        m_script->Execute();
    }
    if (failed) {
        // A failed statement may leave the session in a state the next run should not meet.
        m_model->Detach();
        // The grid is detached above, before the connection drops.
        Reconnect();
        return false;
    }
    if (!m_query->Active())
        return false;
    // The grid is given the text of the statement that produced the result.
    m_model->Attach(m_query.get(), m_script->ResultStatement(), m_factory->GetDictionary());
    return true;
}

void TSqlForm::Reconnect() {
    TUniConnection *connection = m_factory->GetConnection();
    connection->Disconnect();
    connection->Connect();
}

void TSqlForm::ShowError(const QString &message, const QString &statement, int line) {
    AddInfo(message);
    AddInfo(tr("Line %1: %2").arg(line).arg(statement));
    // A blank line separates one error from the next.
    AddInfo(QString());
    SetInfo(ui->memInfo->toPlainText(), true);
    ShowGrid(false);
    // Marker and cursor take the line counted from 0.
    ui->edtSql->markerAdd(line - 1, ErrorMarker);
    ui->edtSql->setCursorPosition(line - 1, 0);
    ui->edtSql->ensureLineVisible(line - 1);
    ui->edtSql->setFocus();
}

void TSqlForm::SetInfo(const QString &text, bool error) {
    QPalette palette = ui->memInfo->palette();
    palette.setColor(QPalette::Text, error ? QColor(Qt::red) : QColor(Qt::black));
    ui->memInfo->setPalette(palette);
    // Passing the pane's current text only recolours it and leaves the text untouched.
    if (text != ui->memInfo->toPlainText())
        ui->memInfo->setPlainText(text);
}

void TSqlForm::AddInfo(const QString &line) {
    ui->memInfo->appendPlainText(line);
}

void TSqlForm::ShowGrid(bool grid) {
    ui->pnlResult->setCurrentWidget(grid ? ui->pnlGrid : ui->pnlInfo);
}

void TSqlForm::SetStatus(const QString &text) {
    m_statusPanel->setText(text);
}

void TSqlForm::OpenSqlFile() {
    const QString fileName = ChooseFile(this, TFileChoice::Open, QStringLiteral("sql"), SqlFilter);
    if (!fileName.isEmpty())
        LoadSqlFile(fileName);
}

void TSqlForm::SaveSqlFile() {
    QString text = ui->edtSql->text();
    // An empty editor opens no dialog.
    if (text.isEmpty())
        return;
    const QString fileName = ChooseFile(this, TFileChoice::Save, QStringLiteral("sql"), SqlFilter);
    if (fileName.isEmpty())
        return;
    // Every line is written with CR LF, the last one too.
    if (text.endsWith(u'\n'))
        text.chop(1);
    // After the trailing LF is chopped, every LF becomes CR LF; WriteTextFile is trusted here to
    // end the last line.
    text.replace(u'\n', QStringLiteral("\r\n"));
    WriteTextFile(text, fileName);
    m_mruList->AddFile(fileName);
    Interaction().ShowMessage(QStringLiteral("Sql File ") + u'"' + fileName + u'"' +
                              QStringLiteral(" Saved"));
}

void TSqlForm::FillRecentMenu() {
    QMenu *menu = ui->tbLoad->menu();
    // Actions from the last opening are removed before the list is read again.
    menu->clear();
    for (const QString &file : m_mruList->Files()) {
        QAction *action = menu->addAction(file);
        // The file name is captured by value, since the loop variable does not outlive the loop.
        connect(action, &QAction::triggered, this, [this, file] { LoadSqlFile(file); });
    }
}

void TSqlForm::ApplyUpdates() {
    // A value still in an open cell editor is posted first, so it is part of the updates.
    ui->SqlGrid->PostEditor();
    try {
        m_model->ApplyUpdates();
    } catch (const Exception &e) {
        // The edits stay waiting; the message shows in red, and its first line under the grid.
        AddInfo(e.Message());
        AddInfo(QString());
        SetInfo(ui->memInfo->toPlainText(), true);
        SetStatus(e.Message().section(u'\n', 0, 0).trimmed());
    }
}

void TSqlForm::CellClicked(const QModelIndex &index) {
    if (!index.isValid())
        return;
    const TFieldType type = m_model->FieldType(index.column());
    const QString value = m_model->CurrentValue(index.row(), index.column());
    // Byte values open in the viewer as hex.
    if (type == ftVarBytes) {
        m_textViewer->ShowText(Hexadecimal(value));
        return;
    }
    if (type != ftMemo && type != ftWideMemo)
        return;
    // Long texts are the common kind on some servers: the viewer opens for a value that the cell
    // cannot show whole.
    const int room = ui->SqlGrid->columnWidth(index.column()) - 8;
    if (value.contains(u'\n') || ui->SqlGrid->fontMetrics().horizontalAdvance(value) > room)
        m_textViewer->ShowText(value);
}

void TSqlForm::MoveRecord(int step) {
    const int rows = m_model->rowCount();
    // An empty grid has no row to move to.
    if (rows == 0)
        return;
    const QModelIndex current = ui->SqlGrid->currentIndex();
    // Without a current cell the move starts from row 0, column 0, and the row is clamped. For
    // example, 10 rows at row 8 with step 5 ends at row 9.
    const int row = qBound(0, (current.isValid() ? current.row() : 0) + step, rows - 1);
    ui->SqlGrid->setCurrentIndex(m_model->index(row, current.isValid() ? current.column() : 0));
}

} // namespace tessaline
