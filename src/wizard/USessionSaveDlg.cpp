/*
 * Asks where to save a conversion session and checks that the chosen file can be written.
 * SessionSaveFileName turns the typed text into a full file name: it puts a bare name in the
 * product documents folder, adds the default extension, and runs a write test. TSessionSaveDlg
 * runs it when either confirm button is pressed. On success it keeps the name and whether a batch
 * file is wanted, then closes with accept; on failure it shows the message and stays open.
 */
#include "wizard/USessionSaveDlg.h"

#include "base/UFolders.h"
#include "log/UInteraction.h"
#include "session/UConvertSession.h"
#include "ui_USessionSaveDlg.h"
#include "wizard/UFileChooser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessaline {

namespace {

//! Empty when the program may write the file, else the reason. A file made for the test goes again,
//! so that saving finds no empty file to keep as a backup.
QString WriteTest(const QString &fileName) {
    QFile file(fileName);
    const bool existed = file.exists();
    // Append leaves an existing file's contents alone. A new file is created with WriteOnly and
    // removed again afterwards.
    if (!file.open(existed ? QIODevice::Append : QIODevice::WriteOnly))
        return file.errorString();
    file.close();
    if (!existed)
        file.remove();
    return QString();
}

} // namespace

QString SessionSaveFileName(const QString &typed, const QString &defaultExt, QString &message) {
    QString name = typed.trimmed();
    if (name.isEmpty()) {
        message = QStringLiteral("Please choose/enter Sessoin file.");
        return QString();
    }
    // Any slash, after native separators are converted, marks a path, which is kept as typed. For
    // example, "my run" becomes "my_run" inside the documents folder.
    if (!QDir::fromNativeSeparators(name).contains(u'/')) {
        const QString folder = GetProductDocumentsFolder();
        ForceFolders(folder);
        name = folder + QDir::separator() + name.replace(u' ', u'_');
    }
    // The default extension is added only when the name has none: "run.bak" stays as it is, while
    // "run" gains "." plus the default.
    if (QFileInfo(name).suffix().isEmpty() && !defaultExt.isEmpty())
        name += u'.' + defaultExt;
    const QString failure = WriteTest(name);
    if (!failure.isEmpty()) {
        message = QStringLiteral("Can not create Session file \"") + name + QStringLiteral("\": ") + failure +
                  QStringLiteral(", please select another file.");
        return QString();
    }
    return name;
}

TSessionSaveDlg::TSessionSaveDlg(const TConvertSession &session, QWidget *parent)
    : QDialog(parent), ui(new Ui::TSessionSaveDlg),
      // The file dialog wants the filter's parts apart: "Caption(*.ext)|*.ext" shows as "Caption(*.ext)".
      m_filter(session.Filter().section(u'|', 0, 0)), m_defaultExt(session.DefaultExt()) {
    ui->setupUi(this);
    // Line breaks in the title become two spaces, so the label shows one line.
    ui->lblSession->setText(QStringLiteral("Save Session (") +
                            session.GetTitle().replace(QStringLiteral("\r\n"), QStringLiteral("  ")) + u')');
    ui->edtFileName->setText(session.FileName());
    connect(ui->btnBrowse, &QToolButton::clicked, this, &TSessionSaveDlg::Browse);
    connect(ui->btnOK, &QPushButton::clicked, this, [this] { Confirm(false); });
    connect(ui->btnSaveAndMakeBatch, &QPushButton::clicked, this, [this] { Confirm(true); });
}

TSessionSaveDlg::~TSessionSaveDlg() {
    delete ui;
}

void TSessionSaveDlg::Confirm(bool makeBatchFile) {
    QString message;
    const QString fileName = SessionSaveFileName(ui->edtFileName->text(), m_defaultExt, message);
    if (fileName.isEmpty()) {
        Interaction().ShowMessage(message);
        // Focus returns to the name field so the user can correct it at once.
        ui->edtFileName->setFocus();
        return;
    }
    m_fileName = fileName;
    m_makeBatchFile = makeBatchFile;
    accept();
}

void TSessionSaveDlg::Browse() {
    const QString file =
        ChooseFile(this, TFileChoice::Save, m_defaultExt, m_filter, ui->edtFileName->text().trimmed());
    if (!file.isEmpty())
        ui->edtFileName->setText(file);
}

} // namespace tessaline
