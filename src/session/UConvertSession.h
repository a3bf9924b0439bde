#pragma once

#include "engine/UConvertItem.h"
#include "session/UConvertSessionObjectFactory.h"

#include <memory>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline {

class TConvertMiscOptions;
class TConvertRowsSelectOptions;
class TConvertTypeOptions;
class TDataConvertModel;
class TDestSetOptions;
class TItemMapOptions;
class TMyIniFile;
struct TRunNote;
class TSourceSetOptions;

//! A job kept in a session file: its file name, the file settings of its type and the registry list
//! of the type's recently used files. Main thread only.
class TTaskSession {
public:
    //! The longest recently used list.
    static constexpr int MaxRecentFiles = 10;

    explicit TTaskSession(const TSessionFileSetting &fileSetting) : m_fileSetting(fileSetting) {}
    TTaskSession(const TTaskSession &) = delete;
    TTaskSession &operator=(const TTaskSession &) = delete;
    virtual ~TTaskSession() = default;

    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    const TSessionFileSetting &FileSetting() const { return m_fileSetting; }
    const QString &Filter() const { return m_fileSetting.Filter; }
    const QString &DefaultExt() const { return m_fileSetting.DefaultExt; }
    //! The ini section of the session: the type's, else "Convert".
    QString Section() const;

    //! Puts the file first in the type's recently used list.
    void AddToRecentFiles(const QString &fileName) const;
    //! The recently used files of a registry list name, the latest first.
    static QStringList RecentFiles(const QString &registryListName);

private:
    QString m_fileName;
    TSessionFileSetting m_fileSetting;
};

//! One conversion job: the six option objects (convert type, source set, destination set, item map,
//! rows select, misc; in the order they are saved, loaded, compared and logged) and the conversion
//! item that each item of the job is configured into in turn. Main thread only.
class TConvertSession : public TTaskSession {
public:
    //! Builds the parts for the convert type through the factory (not owned; it outlives the session).
    TConvertSession(const TConvertSessionObjectFactory &factory, std::unique_ptr<TConvertTypeOptions> options,
                    const TSessionFileSetting &fileSetting);
    ~TConvertSession() override;

    TConvertTypeOptions &ConvertTypeOptions() const { return *m_convertTypeOptions; }
    TSourceSetOptions &SourceSetOptions() const { return *m_sourceSetOptions; }
    TDestSetOptions &DestSetOptions() const { return *m_destSetOptions; }
    TItemMapOptions &ItemMapOptions() const { return *m_itemMapOptions; }
    TConvertRowsSelectOptions &RowsSelectOptions() const { return *m_rowsSelectOptions; }
    TConvertMiscOptions &MiscOptions() const { return *m_miscOptions; }
    TConvertItem &ConvertItem() const { return *m_convertItem; }
    const std::vector<TDataConvertModel *> &Parts() const { return m_parts; }

    //! Keeps an existing file as file + ".bak", records the file as recently used and saves the parts.
    void SaveToFile(const QString &fileName);
    //! Writes the parts into the session's section, replacing the section; nothing else is touched.
    void SaveParts(const QString &fileName) const;
    //! Records the file as recently used and loads the parts; a file without a convert type takes
    //! its extension's. Reads strictly: a value that cannot be read, a missing key the session
    //! cannot do without, or an unknown key that looks like a slip of a missing one throws before
    //! anything is done with the file; what is only doubtful (a missing session section, a section
    //! or a key the session does not read) is logged as a warning and appended to warnings.
    void LoadFromFile(const QString &fileName, QStringList *warnings = nullptr);
    bool SameAs(const TConvertSession &other) const;
    //! Not saved yet and without a destination or without items.
    bool IsBlank() const;
    //! Differs from its file, or has none.
    bool IsChanged() const;
    //! A new, empty session of the same convert type.
    std::unique_ptr<TConvertSession> CreateEmptyCopy() const;
    //! "From : " + the source set's description + CR LF + "To : " + the destination set's.
    QString GetDescription() const;
    //! The file name, else the description.
    QString GetTitle() const;
    int ItemCount() const;

    //! Prepares a run of every item (the item map's); returns the lines for the run's log.
    QList<TRunNote> BeforeConvertAll();
    //! Ends the run BeforeConvertAll prepared.
    void AfterConvertAll();
    //! Points the conversion item at item index of the run.
    void ConfigOne(int index);
    bool CanConvertData() const;
    void AfterConvertOne(int index);
    //! The current source item's short description ("DB: ..., Table: ...").
    QString GetItemDescription() const;
    //! "source -> destination" of item index, known before ConfigOne; empty when the session has no
    //! names for it.
    QString GetItemLabel(int index) const;
    QString GetItemSourceName() const;
    QString GetItemDestName() const;

private:
    void LoadParts(const QString &fileName, QStringList *warnings);
    //! Warns of the doubts about the file's sections and keys, then throws for a key that stands
    //! for a missing one.
    void CheckSections(const TMyIniFile &file, const QString &section, QStringList *warnings) const;

    const TConvertSessionObjectFactory &m_factory;
    std::unique_ptr<TConvertTypeOptions> m_convertTypeOptions;
    std::unique_ptr<TSourceSetOptions> m_sourceSetOptions;
    std::unique_ptr<TDestSetOptions> m_destSetOptions;
    std::unique_ptr<TItemMapOptions> m_itemMapOptions;
    std::unique_ptr<TConvertRowsSelectOptions> m_rowsSelectOptions;
    std::unique_ptr<TConvertMiscOptions> m_miscOptions;
    std::vector<TDataConvertModel *> m_parts;
    std::unique_ptr<TConvertItem> m_convertItem;
};

} // namespace tessaline
