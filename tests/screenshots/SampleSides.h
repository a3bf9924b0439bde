#pragma once

#include <QString>

namespace tessaline {
class TDBObjectFactory;
}

namespace tessaline::screenshots {

//! Publishes two connected SQLite sides as the program's source and target, with the factories the
//! wizards need: a source with a few small tables and an empty target, in the scenes' throw-away
//! home. Built at the first call; lives until the program ends.
void PublishSampleSides();

//! The sample source's customers: the first count of twelve people in six cities (orders emptied).
void FillSampleCustomers(int count);

//! A side of the kind that is not connected, one per kind, living until the program ends.
TDBObjectFactory *UnconnectedSide(const QString &kind);

} // namespace tessaline::screenshots
