#include "session/UConvertSessionExecutor.h"

#include "base/UException.h"
#include "base/UFolders.h"
#include "base/URunMode.h"
#include "engine/UConvertItem.h"
#include "engine/UConvertOptions.h"
#include "engine/UIterativeConverter.h"
#include "log/UExceptionStat.h"
#include "log/ULog.h"
#include "session/UConvertSession.h"
#include "session/UItemMapOptions.h"
#include "session/UOutputer.h"
#include "session/USetOptions.h"

#include <QFile>

namespace tessaline {

TConvertSessionExecutor::TConvertSessionExecutor() : m_converter(std::make_unique<TGridDataConverter>()) {}

TConvertSessionExecutor::~TConvertSessionExecutor() = default;

void TConvertSessionExecutor::SetSession(TTaskSession *session) {
    TSessionExecutor::SetSession(session);
    m_convertSession = dynamic_cast<TConvertSession *>(session);
    m_converter->SetItem(m_convertSession ? &m_convertSession->ConvertItem() : nullptr);
}

void TConvertSessionExecutor::Say(const QString &text, TLogLevel level) {
    if (Outputer())
        Outputer()->Output(text, level);
    TLog::Global().Debug(text);
}

void TConvertSessionExecutor::BeforeConvertAll() {
    try {
        for (const TRunNote &note : m_convertSession->BeforeConvertAll())
            Say(note.Text, note.Warning ? TLogLevel::Warn : TLogLevel::Info);
    } catch (const std::exception &e) {
        m_convertSession->AfterConvertAll();
        const QString message = ExceptionMessage(e);
        if (Outputer())
            Outputer()->Output(message, TLogLevel::Error);
        TLog::Global().Error(QStringLiteral("In ConvertSession.BeforeConvertAll, ") + message);
    }
}

bool TConvertSessionExecutor::Execute() {
    if (IsGUIMode())
        DumpTemplate();
    bool result = false;
    try {
        if (!m_convertSession)
            throw Exception(QStringLiteral("TConvertSessionExecutor.Execute: no conversion session"));
        m_itemCount = m_convertSession->ItemCount();
        if (m_batchOutputer) {
            m_batchOutputer->Reset();
            m_batchOutputer->SetTotal(m_itemCount);
        }
        if (auto *outputer = dynamic_cast<TConvertOutputer *>(Outputer())) {
            outputer->SetStatus(&m_converter->Status());
            outputer->Attach();
        }
        ConvertAll();
        result = true;
    } catch (const std::exception &e) {
        const QString message = ExceptionMessage(e);
        if (Outputer())
            Outputer()->Output(message, TLogLevel::Error);
        TLog::Global().Error(QStringLiteral("In TConvertSessionExecutor.Execute, ") + message);
    }
    TExceptionStat::ReportIfErrors(QStringLiteral("Convert Has Exception."));
    return result;
}

void TConvertSessionExecutor::DumpTemplate() {
    if (!m_convertSession)
        return;
    const QString path = GetAppDataFolder(QStringLiteral("Tessaline")) + QStringLiteral("recent.") +
                         m_convertSession->DefaultExt();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        TLog::Global().Debug(QStringLiteral("Cannot create template session file \"") + path +
                             QStringLiteral("\": ") + file.errorString());
        return;
    }
    file.write("\r\n");
    file.close();
    try {
        m_convertSession->SaveParts(path);
        QFile written(path);
        if (written.open(QIODevice::ReadOnly))
            TLog::Global().Debug(QString::fromLocal8Bit(written.readAll()));
    } catch (const std::exception &e) {
        TLog::Global().Debug(QStringLiteral("Cannot dump session file: ") + ExceptionMessage(e));
    }
}

void TConvertSessionExecutor::Stop() {
    m_stopped = true;
    m_converter->Stop();
    if (Outputer())
        Outputer()->Output(QStringLiteral("Stopped"), TLogLevel::Warn);
}

void TConvertSessionExecutor::ConvertAll() {
    const QString word = TConvertTypeOptions::PluralWord(m_convertSession->ConvertTypeOptions().SourceType());
    m_totalRecords = 0;
    QStringList failedItems;
    QStringList succeededItems;
    QStringList resumes;
    Say(QStringLiteral("Start Convert"));
    BeforeConvertAll();
    int started = 0;
    for (int i = 0; i < m_itemCount && !m_stopped; ++i) {
        ++started;
        QString itemName;
        const QString label = m_itemCount > 1 ? m_convertSession->GetItemLabel(i) : QString();
        if (Outputer())
            Outputer()->SetItemLabel(label);
        try {
            m_convertSession->ConfigOne(i);
            itemName = m_convertSession->GetItemDescription();
        } catch (const std::exception &e) {
            ReportItemException(QStringLiteral("ConvertSession.ConfigOne(") + QString::number(i) +
                                    QLatin1Char(')'),
                                ExceptionMessage(e));
            if (itemName.isEmpty())
                itemName = label.isEmpty() ? QStringLiteral("Item on index: ") + QString::number(i) : label;
            failedItems.append(itemName);
            continue;
        }
        if (m_convertSession->CanConvertData()) {
            try {
                m_converter->Execute();
            } catch (const TConnectionLostError &e) {
                // The rows committed before the loss are in the destination and count.
                m_totalRecords += e.CommittedRows();
                ReportItemException(QStringLiteral("GridDataConverter.Execute"),
                                    itemName + QStringLiteral(": ") + e.Message());
                resumes.append(itemName + QStringLiteral(": ") + e.Resume());
                failedItems.append(itemName);
                continue;
            } catch (const std::exception &e) {
                const QString message = ExceptionMessage(e);
                const QString reason =
                    m_converter->CurrentStep().isEmpty() ? message : m_converter->CurrentStep();
                TLog::Global().Debug(QString::asprintf("MaybeExceptReason: %s , DataIndex: %d. ",
                                                       qUtf8Printable(reason), m_converter->LoopCount()));
                ReportItemException(QStringLiteral("GridDataConverter.Execute"), message);
                failedItems.append(itemName);
                continue;
            }
        } else {
            // Nothing is loaded for this item: its counters must not be those of the item before.
            m_converter->Status().SetConvertedRows(0);
            m_converter->Status().SetErrorCount(0);
        }
        // The statements held back until the rows were loaded (indexes, keys) belong to the item: one
        // that fails leaves the item partly converted.
        bool finished = true;
        try {
            m_convertSession->AfterConvertOne(i);
        } catch (const std::exception &e) {
            finished = false;
            const QString message = ExceptionMessage(e);
            if (Outputer())
                Outputer()->Output(message, TLogLevel::Error);
            TLog::Global().Error(QString::asprintf("In ConvertSession.AfterConvertOne(%d), ", i) + message);
        }
        const TConvertStatus &status = m_converter->Status();
        m_totalRecords += status.ConvertedRows();
        QString itemStatus = ItemSuccess;
        if (m_convertSession->CanConvertData() && !ReportRowCounts()) {
            itemStatus = ItemFailed;
            failedItems.append(itemName);
        } else if (!finished || m_converter->IsStopped() || status.ErrorCount() > 0) {
            itemStatus = ItemPartly;
            failedItems.append(itemName);
        } else {
            succeededItems.append(itemName);
        }
        SetItemStatus(itemStatus);
    }
    if (Outputer())
        Outputer()->SetItemLabel(QString());
    m_stopped = false;
    m_failedItemCount = int(failedItems.size()) + (m_itemCount - started);
    Say(QStringLiteral("Total Convert Records: ") + QString::number(m_totalRecords));
    Say(QStringLiteral("End Convert"));
    if (m_itemCount > 1) {
        const qsizetype failed = failedItems.size();
        Say(QStringLiteral("Total ") + QString::number(m_itemCount) + QLatin1Char(' ') + word);
        Say(QStringLiteral("Converted ") + QString::number(started) + QLatin1Char(' ') + word);
        Say(QStringLiteral("Succeeded ") + QString::number(started - failed) + QLatin1Char(' ') + word);
        Say(QStringLiteral("Failed (partly) ") + QString::number(failed) + QLatin1Char(' ') + word);
        if (failed > 0) {
            Say(QStringLiteral("Failed (partly) ") + word + QLatin1Char(':'), TLogLevel::Error);
            for (const QString &name : failedItems)
                Say(name, TLogLevel::Error);
        }
    }
    // Last, so that the log ends with what finishes the job.
    for (const QString &resume : resumes)
        Say(resume, TLogLevel::Error);
    if (m_batchOutputer)
        m_batchOutputer->Finish(m_totalRecords);
    m_convertSession->SourceSetOptions().AfterConvertAll(succeededItems);
    m_convertSession->AfterConvertAll();
}

void TConvertSessionExecutor::ReportItemException(const QString &place, const QString &message) {
    if (TOutputer *outputer = Outputer()) {
        outputer->Output(QStringLiteral("Convert Failed"), TLogLevel::Error);
        outputer->Output(QStringLiteral("ConvertSessionExecutor.Convert ") + place +
                             QStringLiteral(" Exception"),
                         TLogLevel::Error);
        outputer->Output(message, TLogLevel::Error);
        if (message.trimmed() == QStringLiteral("I/O error 32"))
            outputer->Output(QStringLiteral("Please close data file if it is opened in other application."),
                             TLogLevel::Error);
    }
    SetItemStatus(ItemFailed);
    TLog::Global().Error(QStringLiteral("In ") + place + QStringLiteral(", ") + message);
}

bool TConvertSessionExecutor::ReportRowCounts() {
    if (!m_convertSession->ConvertItem().Validates())
        return true;
    const QString prefix = QStringLiteral("Validate: ") + m_convertSession->GetItemDestName();
    const TRowCounts &counts = m_converter->RowCounts();
    if (!counts.Counted) {
        Say(prefix + QStringLiteral(" not counted"));
        return true;
    }
    QString line = prefix + QStringLiteral(" source ") + QString::number(counts.Source) +
                   QStringLiteral(", target ") + QString::number(counts.Target);
    if (counts.Rejected > 0)
        line += QStringLiteral(", rejected ") + QString::number(counts.Rejected);
    const qint64 missing = counts.Missing();
    if (missing == 0) {
        Say(line);
        return true;
    }
    line += missing > 0 ? QStringLiteral(", %1 rows missing").arg(missing)
                        : QStringLiteral(", %1 rows more than the source").arg(-missing);
    Say(line);
    TLog::Global().Error(line);
    return false;
}

void TConvertSessionExecutor::SetItemStatus(const QString &status) {
    if (!m_batchOutputer)
        return;
    m_batchOutputer->StartItem(m_convertSession->GetItemSourceName());
    m_batchOutputer->SetItemStatus(status);
    if (status != ItemFailed)
        m_batchOutputer->SetItemRecords(m_converter->Status().ConvertedRows());
    m_batchOutputer->SetItemDest(m_convertSession->GetItemDestName());
}

} // namespace tessaline
