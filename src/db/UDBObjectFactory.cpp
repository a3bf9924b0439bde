#include "db/UDBObjectFactory.h"

namespace tessaline {

TDBObjectFactory::TDBObjectFactory(const QString &kind) : m_kind(kind) {}

TDBObjectFactory::~TDBObjectFactory() = default;

} // namespace tessaline
