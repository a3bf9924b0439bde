/*
 * Holds a conversion session as six option parts and saves and loads them as one section of an
 * INI-style file. The constructor builds the parts through the factory and links the item-map
 * options to the source and destination set options. m_parts fixes the order in which the parts
 * are saved, loaded and compared. Loading first checks the file's sections and keys, then loads
 * each part in turn and checks the convert type right after the type options load. ConfigOne
 * selects an item and points the single shared convert item at this session's options; the
 * Before/After methods around a run pass straight through to the item-map options.
 */
#include "session/UConvertSession.h"

#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "base/URegistry.h"
#include "base/UStrUtils.h"
#include "engine/UConvertOptions.h"
#include "log/ULog.h"
#include "session/UItemMapOptions.h"
#include "session/ULogonBatchFileCreator.h"
#include "session/USetOptions.h"

#include <algorithm>
#include <optional>

#include <QFile>
#include <QFileInfo>

namespace tessaline {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString RecentListKey(const QString &registryListName) {
    // The recent-files list lives under the product's registry key, in a subkey named by the
    // session setting.
    return ProductRegKey + QLatin1Char('\\') + registryListName;
}

} // namespace

// ---- TTaskSession

QString TTaskSession::Section() const {
    // "Convert" is used when the file setting names no section.
    return m_fileSetting.Section.isEmpty() ? QStringLiteral("Convert") : m_fileSetting.Section;
}

QStringList TTaskSession::RecentFiles(const QString &registryListName) {
    return ReadRecentFiles(RecentListKey(registryListName), MaxRecentFiles);
}

void TTaskSession::AddToRecentFiles(const QString &fileName) const {
    // A session whose setting names no registry list does not track recent files.
    if (!m_fileSetting.RegistryListName.isEmpty())
        AddRecentFile(RecentListKey(m_fileSetting.RegistryListName), fileName, MaxRecentFiles);
}

// ---- TConvertSession

TConvertSession::TConvertSession(const TConvertSessionObjectFactory &factory,
                                 std::unique_ptr<TConvertTypeOptions> options,
                                 const TSessionFileSetting &fileSetting)
    : TTaskSession(fileSetting), m_factory(factory), m_convertTypeOptions(std::move(options)) {
    // The set and item-map options are made from the type options, so those must already be owned
    // here.
    m_sourceSetOptions = factory.NewSourceSetOptions(*m_convertTypeOptions);
    m_destSetOptions = factory.NewDestSetOptions(*m_convertTypeOptions);
    m_itemMapOptions = factory.NewItemMapOptions(*m_convertTypeOptions);
    m_rowsSelectOptions = std::make_unique<TConvertRowsSelectOptions>();
    m_miscOptions = std::make_unique<TConvertMiscOptions>();
    // The item-map options keep raw pointers to the set options; the session owns them all, so
    // they stay valid for its lifetime.
    m_itemMapOptions->SetSourceSet(m_sourceSetOptions.get());
    m_itemMapOptions->SetDestSet(m_destSetOptions.get());
    // The type options come first, so the convert type is loaded and checked before any other part
    // loads.
    m_parts = {m_convertTypeOptions.get(), m_sourceSetOptions.get(),  m_destSetOptions.get(),
               m_itemMapOptions.get(),     m_rowsSelectOptions.get(), m_miscOptions.get()};
    m_convertItem = std::make_unique<TConvertItem>();
}

TConvertSession::~TConvertSession() = default;

void TConvertSession::SaveToFile(const QString &fileName) {
    // The file name and the recent list are updated before the write, and they stay updated even
    // when the save throws.
    SetFileName(fileName);
    if (QFileInfo::exists(fileName)) {
        // A backup that cannot be made does not stop the save.
        const QString backup = fileName + QStringLiteral(".bak");
        // The old backup is removed first because QFile::copy fails when the target file already
        // exists.
        QFile::remove(backup);
        QFile::copy(fileName, backup);
    }
    AddToRecentFiles(fileName);
    SaveParts(fileName);
}

void TConvertSession::SaveParts(const QString &fileName) const {
    TMyIniFile file(QFileInfo(fileName).absoluteFilePath());
    const QString section = Section();
    file.BeginUpdate();
    // The section is wholly the session's: keys an older save wrote and this one does not are gone.
    file.EraseSection(section);
    for (const TDataConvertModel *part : m_parts)
        part->SaveToFile(file, section);
    file.EndUpdate();
}

void TConvertSession::LoadFromFile(const QString &fileName, QStringList *warnings) {
    SetFileName(fileName);
    // The file name and the recent list are set before the load, so a load that throws still
    // leaves them changed.
    AddToRecentFiles(fileName);
    LoadParts(fileName, warnings);
}

void TConvertSession::CheckSections(const TMyIniFile &file, const QString &section,
                                    QStringList *warnings) const {
    QStringList doubts;
    for (const QString &name : file.ReadSections()) {
        // Section names are matched without regard to case: the type options' session sections and
        // the source and target database sections.
        const bool known = TConvertTypeOptions::SessionSections.contains(name, Qt::CaseInsensitive) ||
                           name.compare(SourceDBSection, Qt::CaseInsensitive) == 0 ||
                           name.compare(TargetDBSection, Qt::CaseInsensitive) == 0;
        if (!known)
            doubts.append(file.Place(name) +
                          QStringLiteral(" is no section of a session file; it is ignored"));
    }
    // Only the first slip is kept and thrown, and only after every doubt has been reported.
    std::optional<Exception> slip;
    if (!file.SectionExists(section)) {
        doubts.append(file.Place(section) + QStringLiteral(" is missing"));
    } else {
        TFileKeys keys;
        for (const TDataConvertModel *part : m_parts)
            keys += part->FileKeys();
        // For each key that no part knows, the check looks for a known key absent from the file
        // that IsNearMiss pairs with it. For example, "Sourse=x" next to a missing "Source" is
        // taken as a slip, while an unknown key with no such partner only gives a warning.
        for (const QString &key : file.ReadSection(section)) {
            if (keys.Knows(key))
                continue;
            // A slip in a key's name would quietly give the key its default: Append for a load type.
            const auto missing =
                std::find_if(keys.Keys.cbegin(), keys.Keys.cend(), [&](const QString &known) {
                    // A known key that the file already holds is no candidate, because its value
                    // is already set.
                    return !file.ValueExists(section, known) && IsNearMiss(key, known);
                });
            if (missing == keys.Keys.cend())
                doubts.append(file.Place(section) + QLatin1Char(' ') + key +
                              QStringLiteral(" is no key of this session type; it is ignored"));
            else if (!slip)
                slip =
                    file.MissingKeyError(section, *missing,
                                         key + QLatin1Char('=') + file.ReadString(section, key, QString()) +
                                             QStringLiteral(" looks like a slip of it"));
        }
    }
    // Warnings are logged and handed back even when a slip is thrown right after.
    for (const QString &doubt : std::as_const(doubts)) {
        TLog::Global().Warn(doubt);
        if (warnings)
            warnings->append(doubt);
    }
    if (slip)
        throw *slip;
}

void TConvertSession::LoadParts(const QString &fileName, QStringList *warnings) {
    const TMyIniFile file(QFileInfo(fileName).absoluteFilePath());
    const QString section = Section();
    // Runs before any part loads, so a slip stops the load before the parts change.
    CheckSections(file, section, warnings);
    for (TDataConvertModel *part : m_parts) {
        part->LoadFromFile(file, section);
        // The check runs right after the type options load and before their AfterLoad.
        if (part == m_convertTypeOptions.get())
            m_factory.CheckConvertType(file, section, m_convertTypeOptions->ConvertType());
        part->AfterLoad();
    }
    // A file that names no convert type gets one from its extension with a leading dot; a file
    // without an extension passes empty text.
    if (m_convertTypeOptions->ConvertType().isEmpty()) {
        const QString suffix = QFileInfo(fileName).suffix();
        m_convertTypeOptions->SetConvertType(
            m_factory.GetConvertTypeByExt(suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
    }
}

bool TConvertSession::SameAs(const TConvertSession &other) const {
    // Parts are compared by position, so both sessions must list them in the same order.
    if (m_parts.size() != other.m_parts.size())
        return false;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (!m_parts[i]->SameAs(*other.m_parts[i]))
            return false;
    }
    return true;
}

bool TConvertSession::IsBlank() const {
    // A session with a file is never blank; otherwise it is blank when the destination describes
    // to empty text or there are no items.
    if (!FileName().isEmpty())
        return false;
    return m_destSetOptions->Describe().isEmpty() || ItemCount() == 0;
}

bool TConvertSession::IsChanged() const {
    // A session that was never saved always counts as changed.
    if (FileName().isEmpty())
        return true;
    auto options = std::make_unique<TConvertTypeOptions>();
    options->SetConvertType(m_convertTypeOptions->ConvertType());
    // A fresh session of the same convert type reloads the saved file without collecting warnings;
    // a slip in that file throws from here.
    const std::unique_ptr<TConvertSession> saved = m_factory.NewSession(std::move(options));
    saved->LoadParts(FileName(), nullptr);
    return !SameAs(*saved);
}

std::unique_ptr<TConvertSession> TConvertSession::CreateEmptyCopy() const {
    // The empty copy keeps only the convert, source, destination and source store types, and
    // DeriveMissingTypes is run on them before the new session is built.
    auto options = std::make_unique<TConvertTypeOptions>();
    options->SetConvertType(m_convertTypeOptions->ConvertType());
    options->SetSourceType(m_convertTypeOptions->SourceType());
    options->SetDestType(m_convertTypeOptions->DestType());
    options->SetSourceStoreType(m_convertTypeOptions->SourceStoreType());
    options->DeriveMissingTypes();
    return m_factory.NewSession(std::move(options));
}

QString TConvertSession::GetDescription() const {
    return QStringLiteral("From : ") + m_sourceSetOptions->Describe() + CrLf + QStringLiteral("To : ") +
           m_destSetOptions->Describe();
}

QString TConvertSession::GetTitle() const {
    return FileName().isEmpty() ? GetDescription() : FileName();
}

int TConvertSession::ItemCount() const {
    return m_itemMapOptions->ItemCount();
}

QList<TRunNote> TConvertSession::BeforeConvertAll() {
    return m_itemMapOptions->BeforeConvertAll();
}

void TConvertSession::AfterConvertAll() {
    m_itemMapOptions->AfterConvertAll();
}

void TConvertSession::ConfigOne(int index) {
    // The item is selected before the parts are logged and the options are handed to the convert
    // item.
    m_itemMapOptions->SelectItem(index);
    TLogger &log = TLog::Global();
    for (const TDataConvertModel *part : m_parts)
        log.Debug(part->GetDescription());
    const bool multiItem = ItemCount() > 1;
    log.Debug(QStringLiteral("TConvertSession.ConfigOne(%1), MultiItem: %2").arg(index).arg(multiItem));
    TConvertItem &item = *m_convertItem;
    // A single convert item is reused for every item; the pointers it receives point into this
    // session's parts.
    item.SetMultiItem(multiItem);
    item.SetConvertTypeOptions(m_convertTypeOptions.get());
    item.SetSourceOptions(&m_sourceSetOptions->SourceOptions());
    item.SetDestOptions(&m_destSetOptions->DestOptions());
    item.SetRowsSelectOptions(m_rowsSelectOptions.get());
    item.SetMiscOptions(m_miscOptions.get());
}

bool TConvertSession::CanConvertData() const {
    return m_destSetOptions->DestOptions().CanConvertData();
}

void TConvertSession::AfterConvertOne(int index) {
    m_itemMapOptions->AfterConvertOne(index);
}

QString TConvertSession::GetItemDescription() const {
    return ItemDescriptionOf(m_sourceSetOptions->SourceOptions());
}

QString TConvertSession::GetItemLabel(int index) const {
    return m_itemMapOptions->ItemLabel(index);
}

QString TConvertSession::GetItemSourceName() const {
    return ItemNameOf(m_sourceSetOptions->SourceOptions());
}

QString TConvertSession::GetItemDestName() const {
    return ItemNameOf(m_destSetOptions->DestOptions());
}

} // namespace tessaline
