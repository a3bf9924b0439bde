#pragma once

#include <QStringList>

namespace tessaline::test {

//! Names that SQL must never read as its own text: quotes of every kind, statement ends, comment
//! marks, a line break, a tab, blanks at the ends, letters beyond Latin, a keyword.
inline const QStringList &HostileNames() {
    static const QStringList names{"dq\"x",
                                   "sq'x",
                                   "bq`x",
                                   "[sb]",
                                   "a]b",
                                   "semi;drop table t",
                                   "dash--x",
                                   "/*open",
                                   "close*/",
                                   "line\nbreak",
                                   "tab\tx",
                                   " padded ",
                                   "\u0422\u0430\u0431\u043b\u0438\u0446\u0430",
                                   "\u03a0\u03af\u03bd\u03b1\u03ba\u03b1\u03c2",
                                   "\u8868\u683c",
                                   "select"};
    return names;
}

} // namespace tessaline::test
