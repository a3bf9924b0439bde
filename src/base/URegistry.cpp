/*
 * Offers registry-style keys "Software\<maker>\<store>\<group>..." on QSettings in the native
 * format. ParseKey splits a key into a store and groups, OpenPath matches each part against
 * existing names without regard to case and enters the groups, and the public functions read,
 * write, list or delete values through that QSettings. Names are escaped so "/" and "\" survive
 * QSettings' separators, and unescaped when listed. Keys outside the maker key are ignored: reads
 * give defaults, lists are empty and writes do nothing. The recent-files helpers keep one list as
 * values File1, File2 and so on in one key.
 */
#include "base/URegistry.h"

#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace tessaline {

namespace {

// The organisation QSettings puts every store under; a key's second part must match it.
const QString Organisation = QStringLiteral("Corvane");

// A key as QSettings sees it: the store below the maker key and the groups inside it, each
// name escaped.
struct TRegPath {
    QString store; // empty for the maker key itself
    QStringList groups;
};

// QSettings takes "/" and "\" in a name as separators; registry names may hold both.
QString EscapeName(const QString &name) {
    // "%" is escaped as well, so UnescapeName can undo every escape: "a/b%" becomes "a%2Fb%25".
    QString escaped;
    escaped.reserve(name.size());
    for (const QChar c : name) {
        if (c == u'%')
            escaped += QStringLiteral("%25");
        else if (c == u'/')
            escaped += QStringLiteral("%2F");
        else if (c == u'\\')
            escaped += QStringLiteral("%5C");
        else
            escaped += c;
    }
    return escaped;
}

QString UnescapeName(const QString &name) {
    if (!name.contains(u'%'))
        return name;
    QString plain;
    plain.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Near the end the view is shorter than two characters, matches no code, and the "%" is
        // kept as it is: "%2" stays "%2".
        const QStringView code = QStringView(name).mid(i + 1, 2);
        if (name[i] == u'%' && code.compare(u"25", Qt::CaseInsensitive) == 0) {
            plain += u'%';
            i += 2;
        } else if (name[i] == u'%' && code.compare(u"2F", Qt::CaseInsensitive) == 0) {
            plain += u'/';
            i += 2;
        } else if (name[i] == u'%' && code.compare(u"5C", Qt::CaseInsensitive) == 0) {
            plain += u'\\';
            i += 2;
        } else {
            plain += name[i];
        }
    }
    return plain;
}

QStringList UnescapeNames(const QStringList &names) {
    QStringList plain;
    plain.reserve(names.size());
    for (const QString &name : names)
        plain.append(UnescapeName(name));
    return plain;
}

// The spelling under which a name already exists, so that names compare without case.
std::optional<QString> ExistingName(const QStringList &existing, const QString &name) {
    // Linear search; the first match without regard to case wins.
    for (const QString &candidate : existing) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return std::nullopt;
}

std::optional<TRegPath> ParseKey(const QString &key) {
    // Empty parts are skipped, so doubled or trailing backslashes do not matter. For
    // "Software\X\Store\A\B", Store is the store and A, B are its groups.
    const QStringList parts = key.split(u'\\', Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts[0].compare(QLatin1String("Software"), Qt::CaseInsensitive) != 0 ||
        parts[1].compare(Organisation, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    TRegPath path;
    if (parts.size() > 2)
        path.store = EscapeName(parts[2]);
    for (qsizetype i = 3; i < parts.size(); ++i)
        path.groups.append(EscapeName(parts[i]));
    return path;
}

// The stores that exist: the subkeys of the maker key.
QStringList StoreNames() {
#ifdef Q_OS_WIN
    // On Windows the stores are the registry subkeys under the maker key.
    return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Corvane"), QSettings::NativeFormat)
        .childGroups();
#else
    // The probe settings object is used only to learn the folder of the organisation's native
    // files; each ".conf" file there counts as a store.
    const QString probe =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, Organisation, QStringLiteral("probe"))
            .fileName();
    QStringList names;
    const QString suffix = QStringLiteral(".conf");
    for (QString file :
         QDir(QFileInfo(probe).absolutePath()).entryList({QLatin1Char('*') + suffix}, QDir::Files)) {
        file.chop(suffix.size());
        names.append(file);
    }
    return names;
#endif
}

void RemoveStore(const QString &store) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, Organisation, store);
    // The store is emptied and synced before its registry key or file is removed.
    settings.clear();
    settings.sync();
#ifdef Q_OS_WIN
    QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Corvane"), QSettings::NativeFormat).remove(store);
#else
    QFile::remove(settings.fileName());
#endif
}

// The key's store entered down to its group; nullptr for a key that cannot be opened. `exists`
// tells whether the whole path was there already.
std::unique_ptr<QSettings> OpenPath(const TRegPath &path, bool *exists = nullptr) {
    // The maker key itself cannot be opened, so values directly under it are never read or
    // written.
    if (path.store.isEmpty())
        return nullptr;
    // An existing store is opened under its stored spelling, so a key that differs only in case
    // reaches the same store.
    const std::optional<QString> store = ExistingName(StoreNames(), path.store);
    bool found = store.has_value();
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, Organisation,
                                                store.value_or(path.store));
    for (const QString &group : path.groups) {
        const std::optional<QString> existing = ExistingName(settings->childGroups(), group);
        // found stays true only if the store and every group on the path already exist.
        found = found && existing.has_value();
        settings->beginGroup(existing.value_or(group));
    }
    if (exists)
        *exists = found;
    return settings;
}

std::unique_ptr<QSettings> OpenKey(const QString &key, bool *exists = nullptr) {
    const std::optional<TRegPath> path = ParseKey(key);
    return path ? OpenPath(*path, exists) : nullptr;
}

QString ValueName(const QSettings &settings, const QString &name) {
    const QString escaped = EscapeName(name);
    // Uses the spelling the value already has, else the escaped name as given.
    return ExistingName(settings.childKeys(), escaped).value_or(escaped);
}

bool IsMakerKey(const QString &key) {
    const std::optional<TRegPath> path = ParseKey(key);
    return path && path->store.isEmpty();
}

} // namespace

QString ReadRegString(const QString &key, const QString &name) {
    const std::unique_ptr<QSettings> settings = OpenKey(key);
    if (!settings)
        return QString();
    const QString valueName = ValueName(*settings, name);
    // A missing value is written as empty, so after the first read RegValueExists reports it.
    if (!settings->contains(valueName)) {
        settings->setValue(valueName, QString());
        return QString();
    }
    return settings->value(valueName).toString();
}

void WriteRegString(const QString &key, const QString &name, const QString &value) {
    if (const std::unique_ptr<QSettings> settings = OpenKey(key))
        settings->setValue(ValueName(*settings, name), value);
}

int ReadRegInteger(const QString &key, const QString &name, int defaultValue) {
    const std::unique_ptr<QSettings> settings = OpenKey(key);
    if (!settings)
        return defaultValue;
    bool ok = false;
    // A missing value gives an invalid variant that does not convert, so the default is returned.
    const int value = settings->value(ValueName(*settings, name)).toInt(&ok);
    return ok ? value : defaultValue;
}

void WriteRegInteger(const QString &key, const QString &name, int value) {
    if (const std::unique_ptr<QSettings> settings = OpenKey(key))
        settings->setValue(ValueName(*settings, name), value);
}

bool RegKeyExists(const QString &key) {
    if (IsMakerKey(key))
        return !StoreNames().isEmpty();
    bool exists = false;
    // OpenKey returns a settings object even for a path that is not there, so exists decides.
    return OpenKey(key, &exists) && exists;
}

bool RegValueExists(const QString &key, const QString &name) {
    const std::unique_ptr<QSettings> settings = OpenKey(key);
    return settings && settings->contains(ValueName(*settings, name));
}

QStringList GetRegSubKeyNames(const QString &key) {
    if (IsMakerKey(key))
        return UnescapeNames(StoreNames());
    const std::unique_ptr<QSettings> settings = OpenKey(key);
    return settings ? UnescapeNames(settings->childGroups()) : QStringList();
}

QStringList GetRegValueNames(const QString &key) {
    const std::unique_ptr<QSettings> settings = OpenKey(key);
    return settings ? UnescapeNames(settings->childKeys()) : QStringList();
}

void DeleteRegKey(const QString &key) {
    const std::optional<TRegPath> path = ParseKey(key);
    if (!path || path->store.isEmpty())
        return;
    if (path->groups.isEmpty()) {
        // Only an existing store, found without regard to case, is removed.
        if (const std::optional<QString> store = ExistingName(StoreNames(), path->store))
            RemoveStore(*store);
        return;
    }
    // The last group is removed from inside its parent; with a single group the parent is the
    // store itself.
    TRegPath parent = *path;
    parent.groups.removeLast();
    bool exists = false;
    const std::unique_ptr<QSettings> settings = OpenPath(parent, &exists);
    if (!exists)
        return;
    if (const std::optional<QString> group = ExistingName(settings->childGroups(), path->groups.back()))
        settings->remove(*group);
}

void DeleteRegValue(const QString &key, const QString &name) {
    bool exists = false;
    const std::unique_ptr<QSettings> settings = OpenKey(key, &exists);
    // exists stays false when OpenKey returns nullptr, so this check also covers a key that cannot
    // be opened.
    if (!exists)
        return;
    if (const std::optional<QString> valueName = ExistingName(settings->childKeys(), EscapeName(name)))
        settings->remove(*valueName);
}

QString ReadUserEnvironment(const QString &name) {
#ifdef Q_OS_WIN
    // On Windows this reads the user's stored environment in the registry, not the current
    // process's environment.
    return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Environment"), QSettings::NativeFormat)
        .value(name)
        .toString();
#else
    return qEnvironmentVariable(name.toLocal8Bit().constData());
#endif
}

namespace {

QString RecentValueName(int index) {
    // Value names are 1-based: index 0 is "File1".
    return QStringLiteral("File") + QString::number(index + 1);
}

} // namespace

QStringList ReadRecentFiles(const QString &key, int maxCount) {
    QStringList files;
    // The list ends at the first missing value; empty values are skipped without ending it.
    for (int i = 0; i < maxCount; ++i) {
        // Checked first because ReadRegString would create a missing value.
        if (!RegValueExists(key, RecentValueName(i)))
            break;
        const QString file = ReadRegString(key, RecentValueName(i));
        if (!file.isEmpty())
            files.append(file);
    }
    return files;
}

void AddRecentFile(const QString &key, const QString &fileName, int maxCount) {
    if (fileName.isEmpty())
        return;
    QStringList files = ReadRecentFiles(key, maxCount);
    // Removes any earlier entry of the name without regard to case and puts it first: [a, b, c]
    // with "B" and maxCount 3 gives [B, a, c].
    files.removeIf([&](const QString &file) { return file.compare(fileName, Qt::CaseInsensitive) == 0; });
    files.prepend(fileName);
    // Only maxCount entries are written and the slots beyond the list are deleted: [x] plus "y"
    // with maxCount 3 writes File1=y and File2=x and deletes File3.
    for (int i = 0; i < maxCount; ++i) {
        if (i < files.size())
            WriteRegString(key, RecentValueName(i), files.at(i));
        else
            DeleteRegValue(key, RecentValueName(i));
    }
}

} // namespace tessaline
