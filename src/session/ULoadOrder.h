#pragma once

#include <QList>

namespace tessaline {

//! Item Referenced must be loaded before item Referencing (positions in the user's order).
struct TLoadDependency {
    int Referenced = 0;
    int Referencing = 0;
};

//! The order in which to load items, and the cycles that no order can satisfy.
struct TLoadOrder {
    //! Item positions in the order to load them.
    QList<int> Order;
    //! The items of each cycle in the user's order; the cycles in load order.
    QList<QList<int>> Cycles;
};

//! Orders count items so that every referenced item comes before the items that reference it,
//! keeping the user's order wherever no dependency says otherwise: an item without dependencies
//! keeps its place, and among the others the earliest one that may go next goes next. A
//! self-reference is no dependency. The items of a cycle go together, in the user's order, where
//! the earliest of them would go.
TLoadOrder LoadOrder(int count, const QList<TLoadDependency> &dependencies);

} // namespace tessaline
