#pragma once

#include <QString>
#include <QStringList>

namespace tessaline {

class TUniScript;

//! The variables of a script run: a line "DEFINE x = 5" defines x, and "&&x" anywhere in the text then
//! stands for 5; a "&name" that no definition covers is a macro whose value the user is asked for.
//! Main thread only.
class TDefinedValuesParser {
public:
    //! Reads and rewrites the script's text (the script is not owned).
    explicit TDefinedValuesParser(TUniScript &script) : m_script(script) {}

    //! The definitions of the script's lines, each "name=value", in line order. A line's "DEFINE" to
    //! the line end is split into words as a command line is, and every word after "DEFINE" is a
    //! definition; blanks around "=" do not count. The lines stay in the script.
    void CollectDefines();
    //! Replaces each "&&name" whose name has a definition (names compare without regard to case, the
    //! first definition wins) by its value, and stores the text back into the script.
    void ApplyDefines();
    const QStringList &Definitions() const { return m_definitions; }

    //! The value of a macro from the user: an input box "Set Value" asking "Enter value for "name"";
    //! empty when the box is cancelled.
    static QString AskValue(const QString &name);
    //! The text with each line that is a DEFINE command made empty, so that no server sees a command
    //! of the client while every other statement keeps its line.
    static QString WithoutDefineCommands(const QString &text);
    //! The text split into words as a command line is: blanks separate, double quotes group and go,
    //! and a pair of double quotes that starts a word is skipped.
    static QStringList SplitWords(const QString &text);

private:
    TUniScript &m_script;
    QStringList m_definitions;
};

} // namespace tessaline
