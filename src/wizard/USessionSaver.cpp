#include "wizard/USessionSaver.h"

#include "log/UInteraction.h"
#include "session/UConvertSession.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace tessaline {

namespace {

TSessionSaver::TFileChooser &FileChooser() {
    static TSessionSaver::TFileChooser chooser;
    return chooser;
}

QString ChooseFile(const TConvertSession &session) {
    if (FileChooser())
        return FileChooser()(session);
    // The file dialog wants the filter's parts apart: "Caption(*.ext)|*.ext" shows as "Caption(*.ext)".
    const QString filter = session.Filter().section(QLatin1Char('|'), 0, 0);
    QString name = QFileDialog::getSaveFileName(QApplication::activeWindow(), QObject::tr("Save Session"),
                                                session.FileName(), filter);
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty() && !session.DefaultExt().isEmpty())
        name += QLatin1Char('.') + session.DefaultExt();
    return name;
}

} // namespace

bool TSessionSaver::ConfirmSave(const TConvertSession &session) const {
    if (session.IsBlank() || !session.IsChanged())
        return false;
    return Interaction().Confirm(QStringLiteral("Save changed session now?\r\n") + session.GetTitle());
}

bool TSessionSaver::SaveSession(TConvertSession &session) const {
    const QString name = ChooseFile(session);
    if (name.isEmpty())
        return false;
    session.SaveToFile(name);
    return QFileInfo::exists(name);
}

void TSessionSaver::SetFileChooser(TFileChooser chooser) {
    FileChooser() = std::move(chooser);
}

} // namespace tessaline
