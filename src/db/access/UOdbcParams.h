#pragma once

// Binding of statement parameters: one row-wise buffer per statement that holds every row of the
// parameter arrays; it is bound once and refilled per execution. Only .cpp files of
// src/db/access include this header.

#include "db/access/UOdbc.h"

#include <vector>

namespace tessaline {

class TUniParams;
class TUniParamValue;
class TUniProvider;

//! The parameter buffer of one statement handle.
class TParamBuffer {
public:
    //! Lays out and fills rows 0 .. rows-1 of the parameters, and binds each "?" of positions (its
    //! parameter's index) to its parameter's slot; binds again only when the layout changed.
    void Bind(SQLHSTMT statement, const TUniParams &params, const std::vector<int> &positions, int rows,
              const TUniProvider &provider);
    //! Whether some value goes as long data, sent in pieces at execution, which needs rows to run
    //! one at a time.
    bool HasLongData() const { return m_hasLongData; }
    //! The next execution runs all bound rows, with a status per row.
    void SelectAll(SQLHSTMT statement, SQLUSMALLINT *statuses, SQLULEN *processed);
    //! The next execution runs the bound row alone.
    void SelectRow(SQLHSTMT statement, int row);
    //! Answers the driver's requests for long data of the row after SQLExecute returned
    //! SQL_NEED_DATA; returns the execution's final return code.
    SQLRETURN SendLongData(SQLHSTMT statement, SQLRETURN rc, const TUniParams &params, int row);
    //! Binds the "?"s of another statement that repeats this statement's parameters once per row
    //! to rows first .. first+count-1, to run them in one execution of one row.
    void BindRows(SQLHSTMT statement, int first, int count);
    //! Changes whenever the layout or the place of the rows changes: rows bound by BindRows stay
    //! valid while it stays the same.
    quint64 Generation() const { return m_generation; }
    //! Forgets the binding (after the statement was freed or prepared anew).
    void Reset();

    struct TSlot {
        SQLSMALLINT CType = SQL_C_WCHAR;
        SQLSMALLINT SqlType = SQL_VARCHAR;
        SQLULEN ColumnSize = 1;
        SQLSMALLINT Digits = 0;
        SQLLEN ElementSize = 0;
        SQLLEN ValueOffset = 0;
        SQLLEN IndicatorOffset = 0;
        bool LongData = false;
        //! Characters or bytes the slot was laid out for.
        qsizetype Capacity = 0;
        bool operator==(const TSlot &other) const = default;
    };

private:
    void Fill(const TUniParams &params, int rows, const TUniProvider &provider);
    void BindRow(SQLHSTMT statement, int row);

    std::vector<TSlot> m_slots;
    std::vector<int> m_classes;
    std::vector<int> m_positions;
    std::vector<char> m_buffer;
    SQLLEN m_rowSize = 0;
    // The row whose addresses the parameters are bound to.
    int m_boundRow = -1;
    SQLHSTMT m_boundTo = SQL_NULL_HSTMT;
    const char *m_boundBuffer = nullptr;
    bool m_hasLongData = false;
    // Whether the statement is set to run one row (its attributes need not be set again).
    bool m_rowSelected = false;
    SQLHSTMT m_selectedOn = SQL_NULL_HSTMT;
    quint64 m_generation = 0;
};

} // namespace tessaline
