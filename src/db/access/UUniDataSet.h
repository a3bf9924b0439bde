#pragma once

#include "db/access/UUniField.h"

#include <memory>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

namespace tessaline {

class TResultSet;
class TResultBlock;
class TUniConnection;

//! The rows of one result, read forward: the common ground of queries and metadata. After Open
//! the first row is current (Eof when there is none); Next moves on. Main thread only.
class TUniDataSet {
public:
    explicit TUniDataSet(TUniConnection *connection = nullptr);
    TUniDataSet(const TUniDataSet &) = delete;
    TUniDataSet &operator=(const TUniDataSet &) = delete;
    virtual ~TUniDataSet();

    TUniConnection *Connection() const { return m_connection; }
    virtual void SetConnection(TUniConnection *connection);

    //! Whether a result is open.
    bool Active() const;
    //! True past the last row, and when no result is open.
    bool Eof() const;
    void Next();
    //! 1-based number of the current row; 0 when there is none.
    qint64 RecNo() const { return Eof() ? 0 : m_recNo; }
    virtual void Close();

    int FieldCount() const { return int(m_fields.size()); }
    TUniField &Fields(int index) const;
    //! Names compare without regard to case; null when there is no such field.
    TUniField *FindField(const QString &name) const;
    //! Throws Exception "Field 'name' not found" when there is no such field.
    TUniField &FieldByName(const QString &name) const;
    QStringList FieldNames() const;

    //! Whether texts of fixed-length character columns lose their trailing blanks (default off).
    bool TrimFixedChar() const { return m_trimFixedChar; }
    void SetTrimFixedChar(bool on) { m_trimFixedChar = on; }

    //! Reads the rest of the open result into memory so that the connection is free for another
    //! statement; reading goes on from memory. Does nothing when no cursor is open.
    void BufferResult();
    //! Whether the result still holds a cursor on the server.
    bool HasOpenCursor() const;
    //! Closes the result and frees every handle on the connection; called before it disconnects.
    virtual void ReleaseHandles();
    //! The connection is being destroyed: release its handles and forget it.
    void ConnectionDestroyed();

protected:
    //! Makes result the open result and moves to its first row.
    void SetResult(std::unique_ptr<TResultSet> result);
    //! Takes over the open result of another data set where it stands.
    void TakeResultFrom(TUniDataSet &other);
    TResultSet *Result() const { return m_result.get(); }
    //! Rows of the open result handed out so far, the current block included.
    qint64 RowsRead() const;
    //! Whether the last row of the result has been fetched.
    bool ResultExhausted() const;

private:
    friend class TUniField;
    void BuildFields();
    const TResultBlock *CurrentBlock() const;
    int CurrentRow() const { return m_row; }

    TUniConnection *m_connection;
    std::unique_ptr<TResultSet> m_result;
    std::vector<std::unique_ptr<TUniField>> m_fields;
    QHash<QString, int> m_fieldIndex;
    bool m_trimFixedChar = false;
    int m_row = 0;
    qint64 m_recNo = 0;
    bool m_eof = true;
};

} // namespace tessaline
