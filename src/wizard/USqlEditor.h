#pragma once

class QsciScintilla;

namespace tessaline {

class TUniConnection;

//! Sets up a SQL editor as every SQL editor of the program has it: UTF-8 text with Unix line ends,
//! line numbers, the standard SQL colouring and the pop-up menu Cut, Copy, Paste, Undo, Select All
//! (actions "mniCut", "mniCopy", "mniPaste", "mniUndo", "mniSelectAll").
void SetupSqlEditor(QsciScintilla *editor);
//! Colours the editor after the script rules of the connection's server; a connection without a
//! known provider keeps the standard colouring.
void ColourSqlEditorFor(QsciScintilla *editor, TUniConnection *connection);

} // namespace tessaline
