// The argument grammar: arguments separated by NUL bytes in the input, as the process gets them.
// Every argument counts, every name=value argument defines its name, the first one wins, and the
// list's text form reads back as the same list.
#include "FuzzSupport.h"
#include "base/UCmdLineArgs.h"
#include "base/UStrUtils.h"

using namespace tessaline;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList arguments = fuzz::TextOf(data, size).split(QChar(u'\0'));
    const TCmdLineArgs args(arguments);
    if (args.Count() != arguments.size())
        fuzz::Fail("an argument was lost", QString::number(arguments.size()), QString::number(args.Count()));

    for (QString argument : arguments) {
        argument.remove(u'"');
        const qsizetype equals = argument.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString name = argument.left(equals);
        if (!args.Has(name))
            fuzz::Fail("a name=value argument defines no name", argument);
        // The first argument of that name, compared without case, gives the value.
        for (QString first : arguments) {
            first.remove(u'"');
            const qsizetype at = first.indexOf(u'=');
            if (at >= 0 && first.left(at).compare(name, Qt::CaseInsensitive) == 0) {
                const QString expected = TrimBlanks(first.mid(at + 1));
                if (args.Value(name) != expected)
                    fuzz::Fail("the value is not the first argument's", expected, args.Value(name));
                break;
            }
        }
    }

    // Values with line breaks cannot survive a text form of one entry a line.
    const TNameValueList &list = args.List();
    bool lineBreaks = false;
    for (int i = 0; i < list.Count(); ++i)
        lineBreaks = lineBreaks || list.Line(i).contains(u'\n') || list.Line(i).contains(u'\r');
    if (!lineBreaks) {
        TNameValueList again(TNameCase::Insensitive);
        again.SetText(list.Text());
        if (again.Count() != list.Count())
            fuzz::Fail("the text form reads back as another number of entries", list.Text(), again.Text());
        for (int i = 0; i < list.Count(); ++i) {
            if (again.Line(i) != list.Line(i) || again.Name(i) != list.Name(i) ||
                again.Value(i) != list.Value(i))
                fuzz::Fail("the text form reads back as another entry", list.Line(i), again.Line(i));
        }
    }
    return 0;
}
